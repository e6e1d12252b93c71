/*
 * Steps a card through candidate scan types on a timer until the user stops it or the ticked
 * families run out. Each family has a checkbox and a timer, and the local arrays list both in the
 * order of ScanLibrary::Families, so one index serves all three. Button6 starts and stops the run,
 * and its caption is also the running flag. A timer tick goes through step to stepOnce, which
 * marks the candidate's row, has the host send it and moves on to the next ticked family.
 * DetectStepCount counts within the current family, so one timer runs at a time.
 */
#include "settings/tdetection.h"
#include "ui_tdetection.h"

#include "platform/appdirs.h"
#include "platform/inifile.h"
#include "platform/linktiming.h"
#include "settings/scanlibrary.h"

#include <QCheckBox>
#include <QShowEvent>
#include <QTimer>

using namespace Qt::Literals::StringLiterals;

LazyWindow<Tdetection> detection;

// The caller's own must outlive the returned pointer: it holds the library when the host has none
// open, and stays empty otherwise.
const IniFile *Tdetection::library(std::unique_ptr<IniFile> &own) const
{
    if (const IniFile *ini = m_host ? m_host->scanLibrary() : nullptr)
        return ini;
    own = std::make_unique<IniFile>(AppDirs::current().writableFile(u"Scan.ini"_s));
    return own.get();
}

Tdetection::Tdetection(QWidget *parent)
    : QDialog(parent), Timer16(new QTimer(this)), Timer8(new QTimer(this)), Timer4(new QTimer(this)),
      Timer2(new QTimer(this)), Timer11(new QTimer(this)), ui(std::make_unique<Ui::Tdetection>())
{
    ui->setupUi(this);
    setObjectName(u"detection"_s);
    QTimer *timers[] = {Timer16, Timer8, Timer4, Timer2, Timer11};
    const char16_t *names[] = {u"Timer16", u"Timer8", u"Timer4", u"Timer2", u"Timer11"};
    for (int f = 0; f < 5; ++f) {
        timers[f]->setObjectName(QString::fromUtf16(names[f]));
        connect(timers[f], &QTimer::timeout, this, [this, f] { step(f); });
    }
    for (QCheckBox *box : {ui->CheckBox1, ui->CheckBox2, ui->CheckBox3, ui->CheckBox4, ui->CheckBox5})
        connect(box, &QCheckBox::clicked, this, &Tdetection::RefreshScanCandidates);
    connect(ui->ListBox2, &QListWidget::itemClicked, this,
            [this](QListWidgetItem *item) { ui->Memo1->setPlainText(item->text()); });
    connect(ui->Button6, &QPushButton::clicked, this, &Tdetection::Button6Click);
    connect(ui->Button8, &QPushButton::clicked, this, &Tdetection::Button8Click);
    // The host is looked up at the call, not here, so setHost may follow the construction.
    ReadParams = [this] {
        if (m_host)
            m_host->readParams();
    };
    SendTestScreen = [this] {
        if (m_host)
            m_host->sendTestScreen();
    };
}

Tdetection::~Tdetection() = default;

void Tdetection::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Spontaneous events come from the window system, for instance when a minimised window is
    // restored; running FormShow then would reset the chosen speed.
    if (!event->spontaneous())
        FormShow();
}

void Tdetection::FormShow()
{
    ui->ComboBox2->clear();
    ui->ComboBox2->addItems({u"快5秒"_s, u"慢8秒"_s});
    ui->ComboBox2->setCurrentIndex(0);
    if (m_host)
        m_host->detectionShown(true);
}

// Closing through the title bar can come here twice, from closeEvent and again from done, so the
// steps must bear repeating.
void Tdetection::released()
{
    // A closed window stops its detection: its later steps would send the stored scan codes.
    stopDetection();
    if (m_host) {
        m_host->closeSerialPort();
        m_host->detectionShown(false);
    }
}

void Tdetection::done(int result)
{
    released();
    QDialog::done(result);
}

void Tdetection::closeEvent(QCloseEvent *event)
{
    released();
    QDialog::closeEvent(event);
}

void Tdetection::RefreshScanCandidates()
{
    std::unique_ptr<IniFile> own;
    const IniFile *ini = library(own);
    ui->ListBox2->clear();
    QCheckBox *boxes[] = {ui->CheckBox1, ui->CheckBox2, ui->CheckBox3, ui->CheckBox4, ui->CheckBox5};
    for (int f = 0; f < 5; ++f) {
        if (!boxes[f]->isChecked())
            continue;
        // One row per candidate in family order; stepOnce computes its row from this layout.
        // Ticking 1/16 and 1/4 gives 1 + 12 = 13 rows.
        const ScanLibrary::Family family = ScanLibrary::Families[f];
        for (int i = 1; i <= family.candidates; ++i)
            ui->ListBox2->addItem(ScanLibrary::candidateRemark(*ini, family.section, i));
    }
}

// Whatever caption is not one of the two start captions counts as running, so a new translation of
// the button has to be added here and in stopDetection.
bool Tdetection::running() const
{
    return ui->Button6->text() != u"开始"_s && ui->Button6->text() != u"Start"_s;
}

void Tdetection::Button6Click()
{
    if (running()) {
        stopDetection();
        return;
    }
    // stopDetection leaves the count where it was, so a new run has to clear it.
    DetectStepCount = 0;
    const bool english = ui->Button6->text() == u"Start"_s;
    if (ReadParams)
        ReadParams();
    ui->Button6->setText(english ? u"OK"_s : u"确定"_s);
    ui->Button8->setEnabled(false);
    // The ticks must not change during a run, since both the rows and the order of families are
    // worked out from them at each step.
    for (QCheckBox *box : {ui->CheckBox1, ui->CheckBox2, ui->CheckBox3, ui->CheckBox4, ui->CheckBox5})
        box->setEnabled(false);
    if (SendTestScreen)
        SendTestScreen();
    const int interval = LinkTiming::instance().scaled(ui->ComboBox2->currentIndex() == 0 ? 5000 : 8000);
    // At least 1 ms, because a timer with interval 0 would fire without pause.
    for (QTimer *t : {Timer16, Timer8, Timer4, Timer2, Timer11})
        t->setInterval(std::max(1, interval));
    // This just starts the timer: the first candidate goes out after one interval, which leaves
    // the test picture standing until then.
    startFamily(0);
}

void Tdetection::startFamily(int from)
{
    QCheckBox *boxes[] = {ui->CheckBox1, ui->CheckBox2, ui->CheckBox3, ui->CheckBox4, ui->CheckBox5};
    QTimer *timers[] = {Timer16, Timer8, Timer4, Timer2, Timer11};
    for (int f = from; f < 5; ++f) {
        if (boxes[f]->isChecked()) {
            timers[f]->start();
            RefreshScanCandidates();
            return;
        }
    }
    RefreshScanCandidates();
}

// May be called at any time: the timers are stopped in any case, and the controls are restored
// just when a run was on. The caption tells which language to go back to.
void Tdetection::stopDetection()
{
    for (QTimer *t : {Timer16, Timer8, Timer4, Timer2, Timer11})
        t->stop();
    if (!running())
        return;
    ui->Button6->setText(ui->Button6->text() == u"OK"_s ? u"Start"_s : u"开始"_s);
    ui->Button8->setEnabled(true);
    for (QCheckBox *box : {ui->CheckBox1, ui->CheckBox2, ui->CheckBox3, ui->CheckBox4, ui->CheckBox5})
        box->setEnabled(true);
}

void Tdetection::step(int f)
{
    if (m_stepping)
        return;
    m_stepping = true;
    stepOnce(f);
    m_stepping = false;
}

void Tdetection::stepOnce(int f)
{
    QCheckBox *boxes[] = {ui->CheckBox1, ui->CheckBox2, ui->CheckBox3, ui->CheckBox4, ui->CheckBox5};
    QTimer *timers[] = {Timer16, Timer8, Timer4, Timer2, Timer11};
    const ScanLibrary::Family family = ScanLibrary::Families[f];
    const bool isStatic = f == 4;
    // The first four families end on the tick after their last candidate, so that one is shown for
    // a full interval: 1/8 with 5 candidates moves on at its sixth tick.
    if (!isStatic && DetectStepCount == family.candidates) {
        timers[f]->stop();
        DetectStepCount = 0;
        for (int next = f + 1; next < 5; ++next) {
            if (boxes[next]->isChecked()) {
                timers[next]->start();
                // Sends the next family's first candidate within this same tick. It calls stepOnce
                // directly because step would drop the call while m_stepping is set.
                stepOnce(next);
                return;
            }
        }
        stopDetection();
        return;
    }
    // Counted before sending, so a candidate the card did not take is passed over, not tried
    // again.
    const int c = ++DetectStepCount;
    int line = c - 1;
    // The rows of the ticked families before this one come first. With 1/16 and 1/4 ticked, the
    // third candidate of 1/4 is at row 2 + 1 = 3.
    for (int g = 0; g < f; ++g)
        if (boxes[g]->isChecked())
            line += ScanLibrary::Families[g].candidates;
    ui->ListBox2->setCurrentRow(line);
    std::unique_ptr<IniFile> own;
    const ScanLibrary::Entry e = ScanLibrary::candidate(*library(own), family.section, c);
    const bool sent = m_host && m_host->sendCandidate(e);
    // Memo1 thus keeps the last candidate the card accepted.
    if (sent && ui->ListBox2->currentItem())
        ui->Memo1->setPlainText(ui->ListBox2->currentItem()->text());
    // Static is the last family, so the run ends with its tenth candidate instead of waiting for
    // another tick.
    if (isStatic && c == family.candidates) {
        Timer11->stop();
        DetectStepCount = 0;
        stopDetection();
    }
}

void Tdetection::Button8Click()
{
    if (m_host)
        m_host->newScanEntry();
}
