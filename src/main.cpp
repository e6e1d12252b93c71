#include "shell/singleinstance.h"
#include "app/startup.h"
#include "app/tstartform.h"
#include "platform/appdirs.h"
#include "platform/errors.h"
#include "platform/prompts.h"

#include <QApplication>

using namespace Qt::Literals::StringLiterals;

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    // The application's title: the caption of the standard error box.
    QCoreApplication::setApplicationName(QString::fromUtf16(Startup::ApplicationTitle));
    // The lock outlives the windows, so that no second copy starts while this one closes.
    SingleInstance instance(QString::fromUtf16(Startup::ApplicationTitle));
    if (!instance.tryAcquire()) {
        Prompts::message(nullptr, u"程序已经在运行中!"_s, u"Error"_s, PromptIcon::Information, PromptButtons::Ok);
        return 0;
    }
    try {
        AppDirs::setCurrent(AppDirs(QCoreApplication::applicationDirPath()));
        Startup::createWindows();
        StartForm->show();
        app.exec();
    } catch (const UserError &e) {
        Prompts::error(nullptr, e.message(), QString::fromUtf16(Startup::ApplicationTitle));
    } catch (...) {
        Prompts::error(nullptr, QString(), QString::fromUtf16(Startup::ApplicationTitle));
    }
    Startup::destroyWindows();
    return 0;
}
