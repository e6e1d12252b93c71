#include "screen/tframeact.h"
#include "ui_tframeact.h"

#include <QDateTime>

using namespace Qt::Literals::StringLiterals;

TFrameAct::TFrameAct(QWidget *parent) : QFrame(parent), ui(std::make_unique<Ui::TFrameAct>())
{
    ui->setupUi(this);
    setObjectName(u"FrameAct1"_s);

    // Dates as the short date and times in the 24-hour form, whatever the machine's locale.
    for (QDateEdit *date : {ui->DateTimePicker1, ui->DateTimePicker3}) {
        date->setDisplayFormat(u"yyyy-M-d"_s);
        date->setCalendarPopup(true);
    }
    for (QTimeEdit *time : {ui->DateTimePicker2, ui->DateTimePicker4})
        time->setDisplayFormat(u"H:mm:ss"_s);

    // A new schedule starts today, now, and ends an hour later; when that would pass midnight
    // the end time is now as well.
    const QDateTime now = QDateTime::currentDateTime();
    const QTime start = QTime(now.time().hour(), now.time().minute(), now.time().second());
    ui->DateTimePicker1->setDate(now.date());
    ui->DateTimePicker3->setDate(now.date());
    ui->DateTimePicker2->setTime(start);
    ui->DateTimePicker4->setTime(start.hour() + 1 < 24 ? start.addSecs(3600) : start);
}

TFrameAct::~TFrameAct() = default;
