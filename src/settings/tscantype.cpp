/*
 * Edits one entry of the scan library held in the screen settings' ScanIni. Each show refills the
 * five lists and picks the mode: a new entry starts from fixed choices, otherwise the entry
 * selected in the screen settings' list is loaded and its number kept in m_entry. The save
 * collects the fields, adds or overwrites the entry, and then has the screen settings rebuild
 * their list.
 */
#include "settings/tscantype.h"
#include "ui_tscantype.h"

#include "shell/languageinuse.h"
#include "platform/handlerguard.h"
#include "platform/inifile.h"
#include "platform/prompts.h"
#include "settings/scanlibrary.h"
#include "settings/tscrsettingform.h"

#include <QShowEvent>

using namespace Qt::Literals::StringLiterals;

LazyWindow<TScantype> Scantype;

namespace {

QComboBox *libraryList()
{
    return ScrSettingForm ? ScrSettingForm->scanLibraryList() : nullptr;
}

} // namespace

TScantype::TScantype(QWidget *parent) : QDialog(parent), ui(std::make_unique<Ui::TScantype>())
{
    ui->setupUi(this);
    setObjectName(u"Scantype"_s);
    connect(ui->Button1, &QPushButton::clicked, this, [this] { guarded(this, [this] { Button1Click(); }); });
}

TScantype::~TScantype() = default;

// Has to be called after the window is shown, because FormShow refills ComboBox3 and would replace
// the choice made here.
void TScantype::showReadSplit(int index)
{
    ui->ComboBox3->setCurrentIndex(index >= 0 && index < ui->ComboBox3->count() ? index : -1);
}

void TScantype::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous())
        FormShow();
}

void TScantype::FormShow()
{
    const std::tuple<QComboBox *, QStringList, int> lists[] = {
        {ui->ComboBox1, {u"上蛇形"_s, u"下蛇形"_s}, 0},
        {ui->ComboBox2, {u"4列折行"_s, u"8列折行"_s, u"16列折行"_s}, 0},
        {ui->ComboBox4, {u"每区1行"_s, u"每区2行"_s, u"每区4行"_s, u"每区8行"_s, u"每区16行"_s}, 4},
        {ui->ComboBox5, {u"静态扫描"_s, u"1/2扫描"_s, u"1/4扫描"_s, u"1/8扫描"_s, u"1/16扫描"_s}, 4},
        {ui->ComboBox3, {u"否"_s, u"是"_s}, 0}};
    for (const auto &[combo, items, index] : lists) {
        combo->clear();
        combo->addItems(items);
        // A new entry keeps these starting choices: its branch below returns before any library
        // entry is read.
        combo->setCurrentIndex(index);
    }
    const int j = libraryList() ? libraryList()->currentIndex() : -1;
    // List rows 0 to 2 can be viewed but not changed; from row 3 on, or for a new entry, the
    // fields and the save button are enabled.
    const bool editable = j > 2 || NewEntryMode;
    for (QWidget *w : std::initializer_list<QWidget *>{ui->ComboBox1, ui->ComboBox2, ui->ComboBox3, ui->ComboBox4,
                                                       ui->ComboBox5, ui->Button1})
        w->setEnabled(editable);
    ui->ed_name->setReadOnly(!editable);
    if (NewEntryMode) {
        ui->ed_name->clear();
        m_entry = 0;
        return;
    }
    // Entries count from 1 and list rows from 0, so row 4 is entry 5; the save turns this back
    // with m_entry - 1.
    m_entry = j + 1;
    if (!ScrSettingForm || !ScrSettingForm->ScanIni)
        return;
    const ScanLibrary::Entry e = ScanLibrary::entry(*ScrSettingForm->ScanIni, m_entry);
    ui->ed_name->setText(e.name);
    const auto set = [](QComboBox *c, int v) { c->setCurrentIndex(v >= 0 && v < c->count() ? v : -1); };
    set(ui->ComboBox4, e.scanLines);
    set(ui->ComboBox5, e.scanPlay);
    set(ui->ComboBox2, e.move);
    set(ui->ComboBox1, e.snap);
    set(ui->ComboBox3, e.fen);
}

void TScantype::Button1Click()
{
    QComboBox *list = libraryList();
    if (!ScrSettingForm || !ScrSettingForm->ScanIni || !list || list->currentIndex() < 2) {
        close();
        return;
    }
    IniFile &ini = *ScrSettingForm->ScanIni;
    ScanLibrary::Entry e;
    e.name = ui->ed_name->text();
    e.scanLines = ui->ComboBox4->currentIndex();
    e.scanPlay = ui->ComboBox5->currentIndex();
    e.move = ui->ComboBox2->currentIndex();
    e.snap = ui->ComboBox1->currentIndex();
    e.fen = ui->ComboBox3->currentIndex();
    if (NewEntryMode) {
        // Without a number nothing was added, and the window stays open with the input kept.
        const std::optional<int> added = ScanLibrary::saveNew(ini, e);
        if (!added) {
            Prompts::information(this, ScanLibrary::FullMessage, languageInUse().Caption);
            return;
        }
        close();
        // Opened from the custom item, the new entry is the one selected.
        ScrSettingForm->CurScanEntry = *added;
        ScrSettingForm->rebuildScanList(*added - 1);
        return;
    }
    ScanLibrary::saveEdit(ini, m_entry, e);
    close();
    ScrSettingForm->rebuildScanList(m_entry - 1);
}
