#include "app/tmainform.h"
#include "platform/appdirs.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    AppDirs::setCurrent(AppDirs(QCoreApplication::applicationDirPath()));
    TMainForm mainForm;
    MainForm = &mainForm;
    mainForm.showMaximized();
    return app.exec();
}
