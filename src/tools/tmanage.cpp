/*
 * Edits the project's screen groups: a tree lists the groups, and a check list shows which screens
 * belong to the selected one. Row and number differ by one in both, so row 0 is group 1 or screen
 * 1. Selecting a group rebuilds the marks from the project's ini, and a mark the user changes is
 * written back at once. m_filling keeps marks set by code from being taken for the user's, and the
 * handlers disable the controls while they work. Sending leaves the selected group's screen list
 * in shared state before calling NSendAllData.
 */
#include "tools/tmanage.h"
#include "ui_tmanage.h"

#include "link/sendtoallstate.h"
#include "model/openproject.h"
#include "model/projectfile.h"
#include "model/screengroups.h"
#include "platform/inifile.h"
#include "shell/languageinuse.h"

#include <QGuiApplication>
#include <QMenu>
#include <QScreen>
#include <QShowEvent>
#include <QSignalBlocker>

using namespace Qt::Literals::StringLiterals;

LazyWindow<TManage> Manage;

TManage::TManage(QWidget *parent) : QDialog(parent), ui(std::make_unique<Ui::TManage>())
{
    ui->setupUi(this);
    setObjectName(u"Manage"_s);
    // Comes after setupUi, so that the size being fixed is the one the form was laid out with.
    setFixedSize(size());
    // A fixed border with the close box only.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    // At the centre of the display.
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());

    // The popup menu's one item has no action.
    auto *popup = new QMenu(this);
    popup->setObjectName(u"PopupMenu1"_s);
    popup->addAction(u"修改名称"_s)->setObjectName(u"N1"_s);
    // The requested point is relative to the tree's viewport, not its frame, so the viewport has
    // to do the mapping.
    connect(ui->TreeView1, &QWidget::customContextMenuRequested, this,
            [this, popup](const QPoint &at) { popup->popup(ui->TreeView1->viewport()->mapToGlobal(at)); });

    // The group edited is the group highlighted: the tree's own current item alone (which it sets
    // when it takes the focus) chooses none.
    connect(ui->TreeView1, &QTreeWidget::itemSelectionChanged, this, [this] { TreeView1Change(); });
    // This signal comes for marks and flags set by code as well as for the user's clicks; without
    // the m_filling test, showing a group would write to the project.
    connect(ui->CheckListBox1, &QListWidget::itemChanged, this, [this](QListWidgetItem *item) {
        if (!m_filling)
            CheckListBox1Click(ui->CheckListBox1->row(item));
    });
    connect(ui->bt_add, &QPushButton::clicked, this, &TManage::bt_addClick);
    connect(ui->bt_Delete, &QPushButton::clicked, this, &TManage::bt_DeleteClick);
    connect(ui->bt_update, &QPushButton::clicked, this, &TManage::bt_updateClick);
    connect(ui->bt_all, &QPushButton::clicked, this, &TManage::bt_allClick);
    connect(ui->bt_Now, &QPushButton::clicked, this, &TManage::bt_NowClick);
    connect(ui->bt_Dall, &QPushButton::clicked, this, &TManage::bt_DallClick);
    connect(ui->bt_send, &QPushButton::clicked, this, &TManage::bt_sendClick);
    connect(ui->bt_colse, &QPushButton::clicked, this, &TManage::bt_colseClick);
}

TManage::~TManage() = default;

// The pointer is borrowed from the open project and may be null, so each handler fetches it anew
// and tests it.
IniFile *TManage::ini() const
{
    return openProject().ProjectIni.get();
}

void TManage::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Only a showing by the program reloads the lists; restoring a minimised window keeps the
    // selection and any name being typed.
    if (!event->spontaneous())
        FormShow();
}

// Also disables the screen list, which UnlockControls does not turn back on; a handler that wants
// it usable has to enable it itself.
void TManage::LockControls()
{
    for (QWidget *w : {static_cast<QWidget *>(ui->TreeView1), static_cast<QWidget *>(ui->bt_all),
                       static_cast<QWidget *>(ui->bt_Now), static_cast<QWidget *>(ui->bt_Dall),
                       static_cast<QWidget *>(ui->CheckListBox1), static_cast<QWidget *>(ui->bt_add),
                       static_cast<QWidget *>(ui->bt_colse), static_cast<QWidget *>(ui->bt_Delete),
                       static_cast<QWidget *>(ui->bt_send), static_cast<QWidget *>(ui->Edit1),
                       static_cast<QWidget *>(ui->bt_update)})
        w->setEnabled(false);
}

void TManage::UnlockControls()
{
    // The screen list stays as it is: only a group's selection enables it.
    for (QWidget *w : {static_cast<QWidget *>(ui->TreeView1), static_cast<QWidget *>(ui->bt_all),
                       static_cast<QWidget *>(ui->bt_Now), static_cast<QWidget *>(ui->bt_Dall),
                       static_cast<QWidget *>(ui->bt_add), static_cast<QWidget *>(ui->bt_colse),
                       static_cast<QWidget *>(ui->bt_Delete), static_cast<QWidget *>(ui->bt_send),
                       static_cast<QWidget *>(ui->Edit1), static_cast<QWidget *>(ui->bt_update)})
        w->setEnabled(true);
}

// Returns the group number counted from 1, or 0 when nothing is selected. The top node gives 0 + 1
// = 1.
int TManage::selectedGroup() const
{
    const QList<QTreeWidgetItem *> selected = ui->TreeView1->selectedItems();
    return selected.isEmpty() ? 0 : ui->TreeView1->indexOfTopLevelItem(selected.first()) + 1;
}

void TManage::setItem(int screen, bool checked, bool enabled)
{
    QListWidgetItem *item = ui->CheckListBox1->item(screen - 1);
    if (!item)
        return; // an entry that names no screen of the list
    // The earlier value is put back instead of false, so a call made during a longer filling does
    // not end it early.
    const bool was = m_filling;
    m_filling = true;
    item->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
    // Without the enabled flag the item is greyed and the user cannot change its mark.
    item->setFlags(enabled ? item->flags() | Qt::ItemIsEnabled : item->flags() & ~Qt::ItemIsEnabled);
    m_filling = was;
}

void TManage::FormShow()
{
    ui->bt_send->setVisible(!sendToAllState().ManageMode);
    m_filling = true;
    ui->TreeView1->clear();
    ui->CheckListBox1->clear();
    ui->Edit1->clear();
    m_filling = false;
    IniFile *project = ini();
    if (!project)
        return;
    const int screens = ProjectFile::screenCount(*project);
    m_filling = true;
    for (int s = 1; s <= screens; ++s) {
        // Passing the list as parent appends the item, so the loop order makes row s - 1 stand for
        // screen s. A screen without a stored name gets the default text and its number.
        auto *item = new QListWidgetItem(
            project->readString(ProjectFile::ScrSection(s), ProjectKeys::Name,
                                languageTexts().MianForm_ToolBAddScr + QString::number(s)),
            ui->CheckListBox1);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
    m_filling = false;
    const int groups = ScreenGroups::groupCount(*project);
    if (groups > 0) {
        for (int j = 1; j <= groups; ++j)
            ui->TreeView1->addTopLevelItem(new QTreeWidgetItem({ScreenGroups::groupName(*project, j)}));
        // Making the node current also selects it, which runs TreeView1Change and fills in the
        // marks. The screens must therefore be listed already.
        ui->TreeView1->setCurrentItem(ui->TreeView1->topLevelItem(0));
        ui->Edit1->setText(ui->TreeView1->topLevelItem(0)->text(0));
    } else {
        // A project without groups gets group 1, not selected.
        project->writeInteger(ProjectSections::GroupNum, ProjectKeys::GroupNum, 0);
        // With the count just written as 0, the new group gets number 1.
        bt_addClick();
    }
}

void TManage::TreeView1Change()
{
    const int g = selectedGroup();
    IniFile *project = ini();
    if (g == 0 || !project) {
        // No group chosen: no screen can be put into one.
        ui->CheckListBox1->setEnabled(false);
        return;
    }
    LockControls();
    ui->CheckListBox1->setEnabled(true);
    ui->Edit1->setText(ui->TreeView1->topLevelItem(g - 1)->text(0));
    // Every screen shows where it belongs: in this group, in another (greyed) or in none.
    const int screens = ui->CheckListBox1->count();
    // Clears what the previously selected group left behind before the marks are set again.
    for (int s = 1; s <= screens; ++s)
        setItem(s, false, true);
    const int groups = ScreenGroups::groupCount(*project);
    for (int j = 1; j <= groups; ++j) {
        if (j == g)
            continue;
        for (int s : ScreenGroups::memberScreens(*project, j, screens))
            setItem(s, true, false);
    }
    // The selected group comes last, so its marks win. A screen entered in groups 1 and 2 is first
    // greyed for group 2, then enabled again when group 1 is selected.
    for (int s : ScreenGroups::memberScreens(*project, g, screens))
        setItem(s, true, true);
    UnlockControls();
}

// Takes the list row, not the screen number: row 4 adds or removes screen 5. By the time it runs,
// the item already carries its new mark.
void TManage::CheckListBox1Click(int item)
{
    LockControls();
    const int g = selectedGroup();
    IniFile *project = ini();
    QListWidgetItem *clicked = ui->CheckListBox1->item(item);
    if (g == 0 || !project || !clicked) {
        UnlockControls();
        return;
    }
    // The group's entries follow the mark the item has now.
    if (clicked->checkState() == Qt::Checked && (clicked->flags() & Qt::ItemIsEnabled))
        ScreenGroups::addMember(*project, g, item + 1);
    else
        ScreenGroups::removeMember(*project, g, item + 1);
    ui->CheckListBox1->setEnabled(true);
    UnlockControls();
}

void TManage::bt_addClick()
{
    IniFile *project = ini();
    if (!project)
        return;
    LockControls();
    // Counted before addGroup runs, so the new number is one above the present count: with two
    // groups the name is built around 3. The node is appended in the same place, which keeps rows
    // and numbers in step.
    const int n = ScreenGroups::groupCount(*project) + 1;
    const QString name = languageInUse().text(u"groupnum"_s, QString()) + QString::number(n) +
                         languageInUse().text(u"groupnum1"_s, QString());
    ui->TreeView1->addTopLevelItem(new QTreeWidgetItem({name}));
    ScreenGroups::addGroup(*project, name);
    UnlockControls();
}

// Deletes the selected group, after which later ones move up: with group 2 gone, group 3 becomes
// group 2 in row 1. As the tree's signals are blocked meanwhile, the marks are refreshed at the
// end, either through the new selection's signal or by calling TreeView1Change directly. That call
// also covers an empty tree, where the screen list is disabled.
void TManage::bt_DeleteClick()
{
    const int g = selectedGroup();
    IniFile *project = ini();
    if (g == 0 || !project)
        return;
    LockControls();
    ScreenGroups::deleteGroup(*project, g);
    {
        // Removing the node moves the selection while the node is still counted: the change is
        // handled once the groups and nodes are renumbered.
        const QSignalBlocker quiet(ui->TreeView1);
        // takeTopLevelItem hands the node over to the caller, so it has to be deleted here.
        delete ui->TreeView1->takeTopLevelItem(g - 1);
    }
    UnlockControls();
    // The group that takes the deleted one's place is shown highlighted, as it is the one edited.
    if (QTreeWidgetItem *next = ui->TreeView1->currentItem(); next && !next->isSelected())
        next->setSelected(true);
    else
        TreeView1Change();
}

void TManage::bt_updateClick()
{
    const int g = selectedGroup();
    IniFile *project = ini();
    if (g == 0 || !project)
        return;
    // The node and the stored name are changed together; TreeView1Change later copies the node's
    // text, not the stored name, into the edit.
    ui->TreeView1->topLevelItem(g - 1)->setText(0, ui->Edit1->text());
    project->writeString(ProjectFile::GroupSection(g), ProjectKeys::Name, ui->Edit1->text());
}

void TManage::bt_allClick()
{
    const int g = selectedGroup();
    IniFile *project = ini();
    if (g == 0 || !project)
        return;
    LockControls();
    for (int i = 0; i < ui->CheckListBox1->count(); ++i) {
        QListWidgetItem *item = ui->CheckListBox1->item(i);
        if (item->checkState() == Qt::Checked)
            continue; // a member here or, greyed, of another group
        // setItem suppresses the item's change handling, so the membership has to be entered
        // separately on the next line.
        setItem(i + 1, true, true);
        ScreenGroups::addMember(*project, g, i + 1);
    }
    ui->CheckListBox1->setEnabled(true);
    UnlockControls();
}

void TManage::bt_NowClick()
{
    const int g = selectedGroup();
    IniFile *project = ini();
    if (g == 0 || !project)
        return;
    LockControls();
    // The members are read before the group is cleared; afterwards there would be none left to
    // unmark.
    for (int s : ScreenGroups::memberScreens(*project, g, ui->CheckListBox1->count()))
        setItem(s, false, true);
    ScreenGroups::clearGroup(*project, g);
    ui->CheckListBox1->setEnabled(true);
    UnlockControls();
}

// Needs no selected group: it empties the groups one after another but keeps the groups
// themselves. Greyed screens are enabled again, as they no longer belong elsewhere.
void TManage::bt_DallClick()
{
    IniFile *project = ini();
    if (!project)
        return;
    LockControls();
    const int groups = ScreenGroups::groupCount(*project);
    for (int j = 1; j <= groups; ++j) {
        for (int s : ScreenGroups::memberScreens(*project, j, ui->CheckListBox1->count()))
            setItem(s, false, true);
        ScreenGroups::clearGroup(*project, j);
    }
    UnlockControls();
}

void TManage::bt_sendClick()
{
    LockControls();
    const int g = selectedGroup();
    IniFile *project = ini();
    if (g != 0 && project) {
        // The selected group's members only, ascending; entries naming no screen are left out.
        const QString list = ScreenGroups::sendList(*project, g, ProjectFile::screenCount(*project));
        // Stored before the call so that it is in place when sending starts. An empty list also
        // replaces the previous one, but starts nothing.
        sendToAllState().GroupSendList = list;
        if (!list.isEmpty() && NSendAllData)
            NSendAllData();
    }
    ui->CheckListBox1->setEnabled(true);
    UnlockControls();
}

// Nothing is left to save here, as marks, groups and confirmed names went into the project's ini
// when they were changed.
void TManage::bt_colseClick()
{
    close();
}
