#pragma once
// Step 2 of the quick-start wizard, the unit-board type: one of the two fixed boards (the
// single-colour P10 and the two-colour F3.75), or the walk through the shipped scan variants
// (saomiao.ini): a test program is sent, then the card is configured with one variant after
// another, one every 8 seconds, family by family (1/16, 1/8, 1/4, 1/2, static scan), while the
// user watches the sign and stops at the variant that shows the test picture right.
//
// Offers: ScanWalk with the handlers of the step (RadioButton1Click, RadioButton2Click,
// RadioButton3Click, Button7Click "开始扫描", Button8Click "停止并保存"), the family timers'
// tick (tick), the scan values it leaves (scan), writeTestProgram, and the fixed boards. The
// window implements ScanWalk::Host; the test send and each step's configuration are callbacks.

#include "wizard/cardconfig.h"
#include "wizard/wizardhost.h"

#include <QObject>
#include <QString>
#include <array>
#include <functional>

class IniFile;
class LinkTiming;
class QTimer;

struct FixedBoard {
    QString caption;
    ScanValues values; // CodingType is left as it is
    QString description;
};

class ScanWalk : public QObject {
    Q_OBJECT
public:
    enum Family { Scan16 = 0, Scan8, Scan4, Scan2, Scan1, FamilyCount };
    static constexpr int IntervalMs = 8000;
    // The variants walked in each family, and the section prefix.
    static int variantCount(Family family);
    static QString sectionPrefix(Family family);

    static FixedBoard p10Board();
    static FixedBoard f375Board();

    // Which controls of the step are enabled.
    struct Controls {
        bool back = true;    // Button4 "上一步"
        bool next = true;    // Button5 "下一步"
        bool cancel = true;  // Button6 "取消"
        bool start = false;  // Button7 "开始扫描"
        bool stop = false;   // Button8 "停止并保存"
        bool choices = true; // RadioButton1 to RadioButton3
        bool operator==(const Controls &) const = default;
    };

    class Host : public WizardHost {
    public:
        virtual void setBoardDescription(const QString &text) { (void)text; } // Label5
        virtual void setWalkProgress(int position) { (void)position; }        // ProgressBar2
        virtual void setControls(const Controls &controls) { (void)controls; }
    };

    // `variants`: saomiao.ini (nullptr: every variant reads as zeros, described "0");
    // `sendTestProgram`: the test program's send (its outcome is not examined);
    // `configure`: one configuration of the card with the scan values in `scan`.
    ScanWalk(Host &host, const IniFile *variants, LinkTiming &timing, std::function<void()> sendTestProgram,
             std::function<bool()> configure, QObject *parent = nullptr);
    ~ScanWalk() override;

    // The scan values of the chosen board or of the variant last read.
    ScanValues scan;
    int VariantNumber = 0;
    int progress() const { return m_progress; }
    const Controls &controls() const { return m_controls; }
    // A family timer is running.
    bool walking() const;
    // A step, or the test program's send, is under way (it waits for the card).
    bool busy() const { return m_stepRunning || m_starting; }
    // Ends the walk where it stands: no further step starts, and a walk still sending its test
    // program does not start. The controls are left to Button8Click.
    void stop();
    bool timerActive(Family family) const;

    void RadioButton1Click();
    void RadioButton2Click();
    void RadioButton3Click();
    void Button7Click();
    void Button8Click();
    // One tick of a family's timer. A tick that comes while a step runs is dropped.
    void tick(Family family);

    // The one-area test program (a 64 x 32 picture area) in the wizard program file.
    static void writeTestProgram(IniFile &wizardIni);

signals:
    // A step or the test program's send has ended.
    void idle();

private:
    void applyBoard(const FixedBoard &board);
    void step(Family family);
    void setControls(const Controls &controls);
    void stopTimers();

    Host &m_host;
    const IniFile *m_variants;
    LinkTiming &m_timing;
    std::function<void()> m_sendTestProgram;
    std::function<bool()> m_configure;
    std::array<QTimer *, FamilyCount> m_timers{};
    Controls m_controls;
    int m_progress = 0;
    bool m_stepRunning = false;
    bool m_starting = false;
    bool m_stoppedWhileStarting = false;
};
