#include "areas/clock/tframelunarcalendar.h"
#include "ui_tframelunarcalendar.h"

using namespace Qt::Literals::StringLiterals;

TFrameLunarCalendar::TFrameLunarCalendar(QWidget *parent) : QFrame(parent), ui(std::make_unique<Ui::TFrameLunarCalendar>())
{
    ui->setupUi(this);
    setObjectName(u"FrameLunarCalendar1"_s);
}

TFrameLunarCalendar::~TFrameLunarCalendar() = default;
