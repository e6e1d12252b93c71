/*
 * Shows contact lines read from the language's AboutIni and opens the address in the last label
 * when it is clicked. The labels are found by name, and each show reads the layout again before
 * the base class handles the event, so a changed language takes effect at the next show. Without a
 * main window or an AboutIni, showing leaves the labels as they are and a click does nothing.
 */
#include "app/tcallmeform.h"
#include "ui_tcallmeform.h"

#include "shell/shellsettings.h"
#include "app/tmainform.h"

#include <QDesktopServices>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QScreen>
#include <QUrl>

using namespace Qt::Literals::StringLiterals;

LazyWindow<TCallMeForm> CallMeForm;

TCallMeForm::TCallMeForm(QWidget *parent) : QDialog(parent), ui(std::make_unique<Ui::TCallMeForm>())
{
    ui->setupUi(this);
    setObjectName(u"CallMeForm"_s);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    for (int line = 1; line <= ContactLayout::MaxLines; ++line) {
        for (int column = 1; column <= 2; ++column) {
            // The result is used unchecked, so the ui form must hold a label for every line up to
            // MaxLines in both columns.
            QLabel *label = lineLabel(line, column);
            QFont font = label->font();
            font.setPixelSize(15);
            label->setFont(font);
        }
    }
    // Without tracking, Qt sends move events only while a button is held, and the hover look would
    // not appear.
    ui->Label62->setMouseTracking(true);
    ui->Label62->installEventFilter(this);
    if (QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

TCallMeForm::~TCallMeForm() = default;

QLabel *TCallMeForm::lineLabel(int line, int column) const
{
    return findChild<QLabel *>(u"Label"_s + QString::number(line) + QString::number(column));
}

void TCallMeForm::showEvent(QShowEvent *event)
{
    FormShow();
    QDialog::showEvent(event);
}

void TCallMeForm::FormShow()
{
    if (!MainForm || !languageInUse().AboutIni)
        return;
    const ContactLayout layout = ContactLayout::read(*languageInUse().AboutIni);
    resize(layout.width, layout.height);
    // Layout lines count from 0 and labels from 1: lines.at(5) fills Label61 and Label62. Labels
    // past the last line read keep their state.
    for (int i = 0; i < layout.lines.size(); ++i) {
        const ContactLayout::Line &line = layout.lines.at(i);
        QLabel *first = lineLabel(i + 1, 1);
        first->setText(line.text1);
        first->adjustSize();
        first->move(line.left1, line.top1);
        first->show();
        QLabel *second = lineLabel(i + 1, 2);
        second->setText(line.text2);
        second->adjustSize();
        second->move(line.left2, line.top2);
        second->show();
    }
}

void TCallMeForm::Label62Click()
{
    if (!MainForm || !languageInUse().AboutIni)
        return;
    const QString target = languageInUse().AboutIni->readString(u"item6"_s, u"text2"_s, QString()).trimmed();
    if (target.isEmpty())
        return;
    // An address opens in its program: a mail address in the mail program, else the browser.
    QUrl url = QUrl::fromUserInput(target);
    if (target.contains(u'@') && !target.contains(u"://"_s))
        url = QUrl(u"mailto:"_s + target);
    // Other schemes are ignored, such as the file URL that fromUserInput makes of an absolute
    // path.
    if (url.scheme() == u"http"_s || url.scheme() == u"https"_s || url.scheme() == u"mailto"_s)
        QDesktopServices::openUrl(url);
}

bool TCallMeForm::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == ui->Label62) {
        if (event->type() == QEvent::MouseMove) {
            ui->Label62->setCursor(Qt::PointingHandCursor);
            ui->Label62->setStyleSheet(u"color: red;"_s);
        } else if (event->type() == QEvent::MouseButtonRelease) {
            Label62Click();
        }
    }
    // The label's events are passed on, not consumed, so it still handles them itself.
    return QDialog::eventFilter(watched, event);
}
