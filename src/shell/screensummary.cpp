/*
 * Turns one screen's section of the project file into ready label texts, each a translated caption
 * followed by a value. The link kind decides what Label8 and Label9 hold: IP address and port for
 * a network, COM port and baud rate for serial. It only reads the project, and missing keys get
 * defaults.
 */
#include "shell/screensummary.h"

#include "shell/languagetexts.h"
#include "model/selectiondisplay.h"
#include "platform/inifile.h"

using namespace Qt::Literals::StringLiterals;

ScreenSummary ScreenSummary::read(const IniFile &project, int s, const LanguageTexts &t)
{
    const QString section = u"Scr"_s + QString::number(s);
    ScreenSummary sum;
    // Any non-zero value means network; a missing key means serial.
    if (project.readInteger(section, u"Communicate"_s, 0) != 0) {
        sum.Label6 = t.ScrSettingForm_LabSendMode + t.ScrSetting_Net_Send;
        sum.Label8 = t.ScrSettingForm_LabIP + project.readString(section, u"IP"_s, QString());
        sum.Label9 = t.ScrSettingForm_LabPort + project.readString(section, u"Port"_s, QString());
    } else {
        sum.Label6 = t.ScrSettingForm_LabSendMode + t.ScrSetting_Comm_Send;
        // The port is stored from 0, so a stored 2 shows as COM3 and a missing key as COM1.
        sum.Label8 =
            t.ScrSettingForm_LabComm + u"COM"_s + QString::number(project.readInteger(section, u"Comm"_s, 0) + 1);
        sum.Label9 =
            t.ScrSettingForm_LabBaudRate + SelectionDisplay::baudText(project.readInteger(section, u"Baud"_s, 4));
    }
    sum.Label7 =
        t.ScrSettingForm_LabCardAddress + QString::number(project.readInteger(section, u"CardAddress"_s, 0));
    // Width and height are copied as text, without a numeric check.
    sum.Label10 = t.ScrSettingForm_LabScrWidth + project.readString(section, u"ScrWidth"_s, u"512"_s);
    sum.Label11 = t.ScrSettingForm_LabScrHeigth + project.readString(section, u"ScrHeigth"_s, u"256"_s);
    sum.Label3 = u"显示屏"_s;
    sum.Label1 = project.readString(section, u"name"_s, QString());
    return sum;
}
