#pragma once
// The work shared by the three sensor readout frames (temperature, humidity, noise): one design,
// controls named by the member (EditTemperature / TemCombFontSize ...). Fills the lists, loads an
// area into the controls without storing, stores every edit and redraws the area.

#include "areas/clock/clockframes.h"

#include <QObject>
#include <QString>

class QComboBox;
class QFrame;
class QLineEdit;
class QToolButton;

class SensorFrame : public QObject {
    Q_OBJECT
public:
    // editName "EditTemperature", prefix "Tem", toolPrefix "TolTemper"; units "+28℃,+28度".
    SensorFrame(QFrame *frame, SensorKind kind, const QString &editName, const QString &prefix,
                const QString &toolPrefix, const QString &units, bool filterCorrections);

    // LoadSensorArea: the controls from the area's keys; writes nothing.
    void load(const QString &section);
    // DrawSensorArea with the controls' values.
    void draw(const QString &section);
    // The change handler: stores the selected area's keys and redraws it.
    void change();

    ClockFrames::SensorFrame values() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QFrame *m_frame;
    SensorKind m_kind;
    bool m_filter;
    bool m_loading = false;
    QLineEdit *m_text;
    QComboBox *m_size, *m_name, *m_color, *m_format, *m_sensor;
    QToolButton *m_bold, *m_italic, *m_underline;
    QLineEdit *m_adjust1, *m_adjust2;
};
