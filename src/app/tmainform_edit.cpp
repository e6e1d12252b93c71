// The main window's editing commands: adding programs and areas, deleting nodes with renumbering,
// and the layout check before preview, sending and export.

#include "app/startup.h"
#include "app/tmainform.h"
#include "model/projectcommands.h"
#include "areas/text/tframetitle.h"
#include "model/layoutcheck.h"
#include "model/projectedit.h"
#include "model/projectfile.h"
#include "model/renumber.h"
#include "model/ttreevform.h"
#include "platform/handlerguard.h"
#include "platform/prompts.h"
#include "screen/areaimage.h"
#include "screen/tproform.h"

#include <QFileInfo>
#include <QSignalBlocker>
#include <QTreeWidget>

using namespace Qt::Literals::StringLiterals;

namespace {

// Null both when the tree window doesn't exist and when no node is current, so callers test one
// result for both cases.
QTreeWidgetItem *selectedNode()
{
    return TreeVForm ? TreeVForm->TreeView1->currentItem() : nullptr;
}

// Removes a deleted node from the tree. The tree control picks the next selection; the images
// and the property window are brought up to it as a selection change does.
void removeNode(QTreeWidgetItem *node)
{
    QTreeWidget *tree = TreeVForm->TreeView1;
    {
        // Deleting the current item makes the tree choose another and signal it. The signals are
        // held back during the delete, and the handlers are called by hand below once the tree is
        // consistent again.
        const QSignalBlocker blocker(tree);
        delete node;
    }
    // Null when the last node of the tree has gone; there is then nothing to show.
    QTreeWidgetItem *next = tree->currentItem();
    if (!next)
        return;
    // Climbs to the top-level ancestor, which is the screen; for a screen node the loop doesn't
    // run and both pointers stay equal.
    QTreeWidgetItem *screen = next;
    while (screen->parent())
        screen = screen->parent();
    if (screen != next)
        TreeVForm->TreeView1Changing(screen, next); // shows the images of next's program
    TreeVForm->TreeView1Change(next);
}

} // namespace

void TMainForm::ConnectTreeKeys()
{
    // Each call adds another connection, so a second call would run every shortcut twice.
    if (TreeVForm)
        connect(TreeVForm, &TTreeVForm::shortcut, this, &TMainForm::RunShortcut);
}

// --- adding -----------------------------------------------------------------------------------

namespace {

// The main window's side of the project commands other windows use.
class MainProjectCommands : public ProjectCommands {
public:
    explicit MainProjectCommands(TMainForm &form) : m_form(form) {}
    void LoadProject(const QString &path) override { m_form.LoadProject(path); }
    // Reads the open file again. The path is copied before the tree is cleared and the project
    // loaded anew, and ProjectLoaded stays false while the tree is being rebuilt, so code that
    // tests it can tell a partial tree from a complete one.
    void ReloadProject() override
    {
        const QString file = openProject().ProjectIni ? openProject().ProjectIni->fileName() : QString();
        if (file.isEmpty() || !TreeVForm)
            return;
        openProject().ProjectLoaded = false;
        TreeVForm->clearTree();
        m_form.LoadProject(file);
        openProject().ProjectLoaded = true;
    }
    void ToolBAddActClick() override { m_form.ToolBAddActClick(); }
    void addArea(int type) override { m_form.addArea(type); }

private:
    TMainForm &m_form;
};

} // namespace

void TMainForm::installProjectCommands()
{
    // The window keeps ownership and install gets only a plain pointer, so the object has to live
    // as long as other windows may use the commands.
    m_projectCommands = std::make_unique<MainProjectCommands>(*this);
    ProjectCommands::install(m_projectCommands.get());
}

void TMainForm::ToolBAddActClick()
{
    QTreeWidgetItem *node = selectedNode();
    if (!node || !openProject().ProjectIni)
        return;
    // Levels are 0 for a screen, 1 for a program and 2 for an area. A program counts as a choice
    // of its screen; an area is turned away with the message.
    const int level = TTreeVForm::levelOf(node);
    if (level != 0 && level != 1) {
        Prompts::message(this, u"请选择一个屏幕"_s, QString::fromUtf16(Startup::ApplicationTitle), PromptIcon::None);
        return;
    }
    QTreeWidgetItem *screen = level == 0 ? node : node->parent();
    // Tree positions start at 0 and project numbers at 1, so the first screen gives s = 1. The new
    // program goes last: with three programs present, p = 4.
    const int s = TreeVForm->TreeView1->indexOfTopLevelItem(screen) + 1;
    const int p = screen->childCount() + 1;
    if (p > ProjectFile::MaxPrograms) {
        Prompts::message(this, languageTexts().Prompt_Support_Act_Max, windowTitle(), PromptIcon::Information);
        return;
    }
    // The project is written first and the node takes the name that comes back. If writing throws,
    // no node is added and the tree still matches the file.
    guarded(this, [&] {
        const ProjectEdit::Added added = ProjectEdit::addProgram(*openProject().ProjectIni, openProject().ListBoxScr, s, p, languageTexts().MianForm_ToolBAddAct);
        TreeVForm->selectNode(TreeVForm->addProgramNode(screen, added.name));
    });
}

// Adds an area at the end of the selected program, or of the program that holds the selected area.
// An unknown type ends without a message; for a known type without a usable selection, the kind's
// silentWithoutProgram decides whether the user is told.
void TMainForm::addArea(int type)
{
    const ProjectEdit::AreaKind *kind = ProjectEdit::areaKind(type);
    QTreeWidgetItem *node = selectedNode();
    const int level = TTreeVForm::levelOf(node);
    if (!kind || !openProject().ProjectIni || (level != 1 && level != 2)) {
        if (kind && !kind->silentWithoutProgram)
            Prompts::message(this, u"请选择一个节目"_s, QString::fromUtf16(Startup::ApplicationTitle),
                             PromptIcon::None);
        return;
    }
    QTreeWidgetItem *program = level == 1 ? node : node->parent();
    // The title adder shows the program first, so that its properties are shown on the way.
    if (type == TitleArea && level == 2)
        TreeVForm->selectNode(program);
    QTreeWidgetItem *screen = program->parent();
    // For an area selected in the second program of the first screen, with three areas there, this
    // gives s = 1, p = 2 and a = 4. The count comes from the tree, so the tree must agree with the
    // project file.
    const int s = TreeVForm->TreeView1->indexOfTopLevelItem(screen) + 1;
    const int p = screen->indexOfChild(program) + 1;
    const int a = program->childCount() + 1;
    // The limit itself is allowed: only an area numbered above MaxAreas is refused, before
    // anything is written.
    if (a > ProjectFile::MaxAreas) {
        Prompts::message(this, languageTexts().Prompt_Support_Area_Max, kind->hintCaption ? u"提示"_s : windowTitle(),
                         PromptIcon::Information);
        return;
    }
    // The labels must stand in the same order as the entries of areaKinds(), because they are
    // picked by position. A new kind needs its label at the matching place, or later kinds get
    // wrong names and the last one reads past the end.
    const QString labels[] = {languageTexts().MianForm_ToolBAddText,      languageTexts().MianForm_ToolBAddTitle,     languageTexts().MianForm_ToolBAddTime,
                              languageTexts().MianForm_ToolBAddTimePlate, languageTexts().MianForm_ToolBAddTimeCount, languageTexts().MianForm_ToolBAddTemper,
                              languageTexts().MianForm_ToolBAddHumidity,  languageTexts().MianForm_ToolBAddNoise,     languageTexts().MianForm_ToolBAddCartoon,
                              languageTexts().MianForm_ToolBLunarCalendar};
    // The distance of kind from the start of the table is its index; the third entry gives 2 and
    // so the time label. This holds only while areaKind() returns a pointer into that same table.
    const QString label = labels[kind - ProjectEdit::areaKinds().constData()];
    guarded(this, [&] {
        // The order matters: the area is in the project before its node and image are made, and
        // the node is selected last, when the selection handlers can find all three.
        const ProjectEdit::Added added = ProjectEdit::addArea(*openProject().ProjectIni, openProject().ListBoxScr, s, p, a, *kind, label);
        QTreeWidgetItem *areaNode = TreeVForm->addAreaNode(program, added.name, type);
        TreeVForm->CreateAreaImage(s, p, a);
        // Only a title frame already made is cleared; one not made yet isn't created for this. It
        // happens before the new node is selected and its properties are shown.
        if (TFrameTitle *title = type == TitleArea && ProForm ? ProForm->FrameTitle1.existing() : nullptr)
            title->clearStyle();
        TreeVForm->selectNode(areaNode);
    });
}

void TMainForm::ToolBAddTextClick()
{
    addArea(TextArea);
}

void TMainForm::ToolBAddTitleClick()
{
    addArea(TitleArea);
}

void TMainForm::ToolBAddTimeClick()
{
    addArea(TimeArea);
}

void TMainForm::ToolBAddTimePlateClick()
{
    addArea(PlateArea);
}

void TMainForm::NAddTimeCountClick()
{
    addArea(CountdownArea);
}

void TMainForm::NAddTemperClick()
{
    addArea(TemperatureArea);
}

void TMainForm::NAddHumidityClick()
{
    addArea(HumidityArea);
}

void TMainForm::NAddNoiseClick()
{
    addArea(NoiseArea);
}

void TMainForm::NAddCartoonClick()
{
    addArea(CartoonArea);
}

void TMainForm::NAddLunarCalendarClick()
{
    addArea(LunarArea);
}

// --- deleting ---------------------------------------------------------------------------------

void TMainForm::NDelClick()
{
    // Takes a screen as well as a program or an area, unlike the toolbar's delete button.
    DeleteSelectedNode();
}

void TMainForm::ToolButton4Click()
{
    // The toolbar deletes programs and areas only (screens are deleted in the screen settings),
    // and asks nothing when there is nothing it would delete.
    const QTreeWidgetItem *node = selectedNode();
    // The level is kept from before the deletion, since the node may be gone when it is tested
    // again below; -1 stands for no node.
    const int level = node ? TTreeVForm::levelOf(node) : -1;
    if (level == 1 || level == 2)
        DeleteSelectedNode();
    // After a program, the parent of the node the tree selected in its place is selected.
    if (QTreeWidgetItem *after = level == 1 ? selectedNode() : nullptr; after && after->parent() && TreeVForm)
        TreeVForm->selectNode(after->parent());
}

// The question comes before the selection is looked at, so a caller that wants no question without
// a suitable node has to check first, as ToolButton4Click does. The node is read after the answer,
// when the dialog has closed.
void TMainForm::DeleteSelectedNode()
{
    if (Prompts::message(this, languageTexts().Prompt_Whether_To_Delete, windowTitle(), PromptIcon::None, PromptButtons::YesNo) !=
        PromptAnswer::Yes)
        return;
    QTreeWidgetItem *node = selectedNode();
    if (!node || !openProject().ProjectIni)
        return;
    int s = 0, p = 0, a = 0;
    // The numbers are taken while the node is still in the tree, as they depend on its place
    // there.
    TTreeVForm::numbersOf(node, &s, &p, &a);
    const QString folder = QFileInfo(openProject().ProjectIni->fileName()).absolutePath();
    // Project files change first, then the area images, then the tree. The return statements
    // inside leave only this lambda.
    guarded(this, [&] {
        Renumber::Result result;
        switch (TTreeVForm::levelOf(node)) {
        case 0:
            result = Renumber::deleteScreen(*openProject().ProjectIni, openProject().ListBoxScr, folder, s);
            break;
        case 1:
            result = Renumber::deleteProgram(*openProject().ProjectIni, openProject().ListBoxScr, folder, s, p);
            break;
        case 2:
            result = Renumber::deleteArea(*openProject().ProjectIni, openProject().ListBoxScr, folder, s, p, a);
            break;
        default:
            return;
        }
        // When the deletion wasn't carried out, the images and the tree stay as they were.
        if (!result.done)
            return;
        // Freed images go before the others are renamed, because a renumbered image can take a
        // freed name: with area 2 of 3 deleted, area 3 becomes 2. Otherwise a lookup by name could
        // find the wrong image. A name without an image gives null, which delete ignores.
        for (const QString &name : std::as_const(result.freedImages))
            delete TreeVForm->findAreaImage(name);
        for (const auto &[from, to] : std::as_const(result.renamedImages))
            if (AreaImage *image = TreeVForm->findAreaImage(from))
                image->setObjectName(to);
        // Last, because it runs the selection handlers, which need the project and the image names
        // in their new numbering. The node pointer is invalid afterwards.
        removeNode(node);
    });
}

// --- layout check -----------------------------------------------------------------------------

bool TMainForm::CheckScreenLayout(int s)
{
    // Without an open project there is nothing to object to, so the check passes.
    if (!openProject().ProjectIni)
        return true;
    // An empty optional means the layout passed; otherwise it holds the text shown to the user.
    const std::optional<QString> problem = LayoutCheck::checkScreenLayout(*openProject().ProjectIni, s);
    if (!problem)
        return true;
    Prompts::message(this, *problem, QString::fromUtf16(Startup::ApplicationTitle), PromptIcon::None);
    return false;
}

void TMainForm::Button4Click()
{
    // Does nothing until the title frame has been made; the lookup doesn't create it.
    if (TFrameTitle *title = ProForm ? ProForm->FrameTitle1.existing() : nullptr)
        title->RichEdtTitleChange();
}
