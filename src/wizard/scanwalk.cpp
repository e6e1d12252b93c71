/*
 * Configures the card with one scan variant after another on timers, or takes the values of a
 * fixed board, and leaves the result in scan. Button7Click sends the test program and starts the
 * timer of the first family; tick runs step for the next variant or hands over to the next family,
 * and Button8Click ends the walk. VariantNumber is shared by the families and counts from 1 within
 * the current one. m_starting and m_stepRunning mark the calls during which other events may
 * arrive.
 */
#include "wizard/scanwalk.h"

#include "platform/inifile.h"
#include "platform/linktiming.h"

#include <QScopedValueRollback>
#include <QTimer>

using namespace Qt::Literals::StringLiterals;

int ScanWalk::variantCount(Family family)
{
    // Indexed by Family, so the order must match the enum and FamilyCount is not a valid argument.
    // A full walk makes 34 steps.
    static constexpr int counts[] = {1, 5, 12, 6, 10};
    return counts[family];
}

QString ScanWalk::sectionPrefix(Family family)
{
    // step appends the variant number: the third 1/8 variant is read from "Scan83". "Scan16" is
    // thus the sixth static variant, while the 1/16 family reads "Scan161".
    static const QString prefixes[] = {u"Scan16"_s, u"Scan8"_s, u"Scan4"_s, u"Scan2"_s, u"Scan1"_s};
    return prefixes[family];
}

FixedBoard ScanWalk::p10Board()
{
    return {u"半户外 P10单色"_s, {4, 2, 1, 1, 0}, u"1/4扫 每区16行 下蛇形 8列折行 "_s};
}

FixedBoard ScanWalk::f375Board()
{
    return {u"室内 F3.75双色"_s, {4, 4, 1, 1, 0}, u"1/16扫 直行走线，每区16行 上蛇形 8列折行 "_s};
}

ScanWalk::ScanWalk(Host &host, const IniFile *variants, LinkTiming &timing, std::function<void()> sendTestProgram,
                   std::function<bool()> configure, QObject *parent)
    : QObject(parent), m_host(host), m_variants(variants), m_timing(timing),
      m_sendTestProgram(std::move(sendTestProgram)), m_configure(std::move(configure))
{
    for (int f = 0; f < FamilyCount; ++f) {
        m_timers[f] = new QTimer(this);
        // The family is captured by value, so a timer keeps reporting its own family after the
        // loop has ended.
        connect(m_timers[f], &QTimer::timeout, this, [this, f] { tick(Family(f)); });
    }
}

ScanWalk::~ScanWalk() = default;

bool ScanWalk::timerActive(Family family) const
{
    return m_timers[family]->isActive();
}

bool ScanWalk::walking() const
{
    for (QTimer *timer : m_timers) {
        if (timer->isActive())
            return true;
    }
    return false;
}

void ScanWalk::setControls(const Controls &controls)
{
    m_controls = controls;
    m_host.setControls(controls);
}

void ScanWalk::stopTimers()
{
    for (QTimer *timer : m_timers)
        timer->stop();
}

void ScanWalk::applyBoard(const FixedBoard &board)
{
    m_host.setBoardDescription(board.description);
    // The board's values carry a CodingType of their own, so the current one is saved and put back
    // after the assignment.
    const int coding = scan.CodingType;
    scan = board.values;
    scan.CodingType = coding;
    Controls c = m_controls;
    c.start = false;
    c.stop = false;
    c.next = true;
    setControls(c);
}

void ScanWalk::RadioButton1Click()
{
    applyBoard(p10Board());
}

void ScanWalk::RadioButton2Click()
{
    applyBoard(f375Board());
}

void ScanWalk::RadioButton3Click()
{
    Controls c = m_controls;
    c.start = true;
    // Next stays disabled until Button8Click enables it or a fixed board is chosen.
    c.next = false;
    setControls(c);
    m_host.setBoardDescription(QString());
}

void ScanWalk::writeTestProgram(IniFile &wizardIni)
{
    wizardIni.writeInteger(u"Scan1"_s, u"type"_s, 4);
    wizardIni.writeInteger(u"Scan"_s, u"Dnum"_s, 1);
    wizardIni.writeInteger(u"Scan1"_s, u"width"_s, 64);
    wizardIni.writeInteger(u"Scan1"_s, u"height"_s, 32);
    wizardIni.writeInteger(u"Scan1"_s, u"ScrWay"_s, 3);
    wizardIni.writeInteger(u"Scan1"_s, u"left"_s, 0);
    wizardIni.writeInteger(u"Scan1"_s, u"top"_s, 0);
}

void ScanWalk::Button7Click()
{
    setControls({false, false, false, false, true, false});
    // Cleared before the send, so that a stop from an earlier start cannot cancel this one.
    m_stoppedWhileStarting = false;
    {
        // The rollback clears m_starting when the block is left, even by an exception.
        QScopedValueRollback starting(m_starting, true);
        if (m_sendTestProgram)
            m_sendTestProgram();
    }
    // "停止并保存" pressed while the test program went out cancels the walk.
    if (m_stoppedWhileStarting) {
        emit idle();
        return;
    }
    // Kept at 1 ms or more, because a QTimer with interval 0 fires on every pass of the event
    // loop.
    const int interval = std::max(1, m_timing.scaled(IntervalMs));
    for (QTimer *timer : m_timers)
        timer->setInterval(interval);
    VariantNumber = 0;
    // The first variant is sent when this timer first fires, one interval from now.
    m_timers[Scan16]->start();
    emit idle();
}

void ScanWalk::stop()
{
    if (m_starting)
        m_stoppedWhileStarting = true;
    stopTimers();
}

void ScanWalk::Button8Click()
{
    // VariantNumber and scan are not reset, so the variant on the card at this moment remains the
    // chosen one.
    stop();
    setControls({true, true, true, true, false, true});
    m_progress = 0;
    m_host.setWalkProgress(0);
}

void ScanWalk::tick(Family family)
{
    // A step still waiting for the card (or showing a message) is not run into.
    if (m_stepRunning || !m_timers[family]->isActive())
        return;
    // The count is tested on the tick after the last variant, which gives that variant its full
    // interval too. With Scan8 at 5, this tick stops Scan8 and runs the first variant of Scan4 at
    // once.
    if (family != Scan1 && VariantNumber == variantCount(family)) {
        m_timers[family]->stop();
        VariantNumber = 0;
        const Family next = Family(family + 1);
        // Must be started before the nested call, since tick returns at once for a family whose
        // timer is not active.
        m_timers[next]->start();
        tick(next);
        return;
    }
    step(family);
    emit idle();
}

void ScanWalk::step(Family family)
{
    QScopedValueRollback running(m_stepRunning, true);
    ++VariantNumber;
    Controls c = m_controls;
    // Stop is disabled while the card is being configured and enabled again after success.
    c.stop = false;
    setControls(c);
    m_host.setWalkProgress(++m_progress);

    const QString section = sectionPrefix(family) + QString::number(VariantNumber);
    const auto integer = [&](const QString &key) { return m_variants ? m_variants->readInteger(section, key, 0) : 0; };
    scan.ScanLines = integer(u"ScanLines"_s);
    scan.ScanPlay = integer(u"ScanPlay"_s);
    scan.ScanMove = integer(u"move"_s);
    scan.ScanSnap = integer(u"snap"_s);
    scan.CodingType = integer(u"CodingType"_s);
    m_host.setBoardDescription(m_variants ? m_variants->readString(section, u"beizhu"_s, u"0"_s) : u"0"_s);

    // A missing callback counts as a failed configuration.
    if (m_configure && m_configure()) {
        c = m_controls;
        c.stop = true;
        setControls(c);
        // After the last static variant the walk ends by itself; scan keeps that variant's values
        // and the stop button stays enabled.
        if (family == Scan1 && VariantNumber == variantCount(Scan1)) {
            m_timers[Scan1]->stop();
            VariantNumber = 0;
        }
        return;
    }
    // m_stepRunning is still set while the message shows, so timer ticks are dropped until
    // Button8Click has stopped the timers.
    m_host.message(u"通讯失败"_s);
    Button8Click();
}
