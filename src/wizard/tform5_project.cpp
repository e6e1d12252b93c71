// The wizard window's side of the project: the new screen, its program and the template's areas
// added to the open project after "发送并保存", through the tree window and the main window's
// area commands.

#include "ui_tform5.h"
#include "wizard/tform5.h"

#include "model/openproject.h"
#include "model/projectcommands.h"
#include "model/projectfile.h"
#include "model/ttreevform.h"
#include "platform/handlerguard.h"
#include "platform/inifile.h"
#include "platform/stagedfile.h"
#include "settings/tscrsettingform.h"
#include "shell/languageinuse.h"
#include "wizard/wizardlink.h"
#include "wizard/wizardscreen.h"
#include "wizard/wizardtitlecopy.h"

#include <QSignalBlocker>
#include <QTreeWidget>

using namespace Qt::Literals::StringLiterals;

namespace {

// The last node of the tree in display order (the deepest last child).
QTreeWidgetItem *lastNode(QTreeWidget *tree)
{
    QTreeWidgetItem *node = tree->topLevelItem(tree->topLevelItemCount() - 1);
    while (node && node->childCount() > 0)
        node = node->child(node->childCount() - 1);
    return node;
}

} // namespace

QString TForm5::newScreenName() const
{
    // Without a project the card keeps the name it reported.
    const IniFile *ini = openProject().ProjectIni.get();
    if (!ini)
        return ui->Edit6->text();
    return WizardScreen::screenName(languageTexts().MianForm_ToolBAddScr, WizardScreen::newScreenNumber(*ini));
}

WizardScreen::Screen TForm5::wizardScreen() const
{
    WizardScreen::Screen screen;
    screen.name = newScreenName();
    screen.programName = languageTexts().MianForm_ToolBAddAct + u"1"_s;
    screen.linkMode = link().LinkMode;
    screen.baudIndex = link().BaudIndex;
    screen.ip = ui->Edit8->text();
    screen.port = ui->Edit9->text(); // the port the wizard used
    screen.width = ScreenWidth;
    screen.height = ScreenHeight;
    // The colours of the board the card was given (its "c" item less one).
    screen.colour = cardSetup().twoColour ? 1 : 0;
    screen.model = CardModel;
    return screen;
}

void TForm5::stageWizardScreen()
{
    dropStagedScreen();
    OpenProject &project = openProject();
    if (!project.ProjectIni || !WizardIni)
        return;
    IniFile &ini = *project.ProjectIni;
    // Staging only spares the wait for the disk: when it cannot start, the save writes as usual.
    try {
        stageWizardScreen(ini);
    } catch (const std::exception &) {
        dropStagedScreen();
    }
}

void TForm5::stageWizardScreen(IniFile &ini)
{
    const int n = WizardScreen::newScreenNumber(ini);
    // The project as it will be, made from copies on the writing thread. The program goes over the
    // same link, so the link's keys read now are the ones recorded after it.
    std::shared_ptr<IniFile> projectCopy = ini.snapshot();
    std::shared_ptr<IniFile> wizardCopy = WizardIni->snapshot();
    ini.stageSave(std::make_unique<StagedFile>(
        ini.fileName(), [projectCopy, wizardCopy, n, screen = wizardScreen(),
                         areas = WizardScreen::areasOf(checkedTemplate()), height = ScreenHeight] {
            return std::optional<QByteArray>(
                WizardScreen::projectWithScreen(*projectCopy, *wizardCopy, n, screen, areas, height));
        }));
    if (checkedTemplate() >= 0)
        m_stagedTitles = WizardTitleCopy::StageTitleTexts(files(), openProject().projectFolder() + u"File"_s, n,
                                                          WizardTemplates::templateAt(checkedTemplate()));
}

void TForm5::dropStagedScreen()
{
    if (openProject().ProjectIni)
        openProject().ProjectIni->dropStagedSave();
    m_stagedTitles.reset();
}

void TForm5::AddWizardScreen()
{
    OpenProject &project = openProject();
    ProjectCommands *commands = ProjectCommands::instance();
    if (project.ProjectIni && TreeVForm && commands) {
        // The screen's keys, its areas and the wizard's values go to the project file together, in
        // one safe save at the end (the one staged during the send when it holds the same bytes);
        // the tree and the screen window are brought in step with what was written instead of
        // reading the whole project again.
        bool saved = false;
        guarded(this, [&] {
            IniFile &ini = *project.ProjectIni;
            const int n = WizardScreen::newScreenNumber(ini);
            const WizardScreen::Screen screen = wizardScreen();
            IniFile::Batch batch(ini);
            // The keys first: when they cannot be written no node is added.
            WizardScreen::writeScreen(ini, n, screen);

            // A settings dialog not made yet lists the project's screens when it opens.
            if (TScrSettingForm *dialog = ScrSettingForm.existing())
                dialog->TreeVScrSet->addTopLevelItem(new QTreeWidgetItem(QStringList{screen.name}));
            QTreeWidget *tree = TreeVForm->TreeView1;
            QTreeWidgetItem *screenNode = TreeVForm->addScreenNode(screen.name);
            QTreeWidgetItem *programNode = TreeVForm->addProgramNode(screenNode, screen.programName);
            const int row = std::clamp(project.GlobalActIndex(n, 1) - 1, 0, int(project.ListBoxScr.size()));
            project.ListBoxScr.insert(row, QString());
            TreeVForm->selectNode(programNode);
            TreeVForm->selectNode(lastNode(tree));

            // The template's areas: the main window's command adds each with its defaults, the
            // wizard's values then replace them. The tree does not show each area as it comes:
            // they are shown once they hold the wizard's values.
            const QList<WizardScreen::Area> areas = WizardScreen::areasOf(checkedTemplate());
            for (const WizardScreen::Area &area : areas) {
                const int before = programNode->childCount();
                {
                    const QSignalBlocker quiet(tree);
                    commands->addArea(WizardScreen::areaType(area.kind));
                }
                if (programNode->childCount() == before) {
                    // The command refused: the copy would write an area that is not there.
                    batch.end();
                    saved = ini.sectionExists(ProjectFile::ScrSection(n));
                    return;
                }
                WizardScreen::copyArea(ini, *WizardIni, n, area, ScreenHeight);
            }
            // The title texts, copied straight under their project names.
            if (checkedTemplate() >= 0)
                WizardTitleCopy::CopyTitleTexts(files(), project.projectFolder() + u"File"_s, n,
                                                WizardTemplates::templateAt(checkedTemplate()),
                                                m_stagedTitles.get());
            batch.end();
            // A write refused inside the batch drops all of it: then nothing is on disk.
            saved = ini.sectionExists(ProjectFile::ScrSection(n));
            if (!saved)
                return;
            // The area commands drew their areas with their own defaults: the nodes take the names
            // written and the images are made again at the wizard's places (a drag of a stale area
            // image would write its default size over the wizard's layout). Each area is then shown
            // once, as opening the project does, so that it is drawn into its image and its
            // properties are the wizard's; the last one stays selected.
            const int shown = std::min(int(areas.size()), programNode->childCount());
            for (int a = 1; a <= shown; ++a) {
                programNode->child(a - 1)->setText(
                    0, ini.readString(ProjectFile::AreaSection(n, 1, a), ProjectKeys::Name, u"0"_s));
                TreeVForm->CreateAreaImage(n, 1, a);
            }
            for (int a = 1; a <= shown; ++a) {
                QTreeWidgetItem *node = programNode->child(a - 1);
                if (tree->currentItem() == node)
                    TreeVForm->TreeView1Change(node);
                else
                    TreeVForm->selectNode(node);
            }
        });
        // A save the disk refused leaves the file as it was: the tree and the screen window show
        // what it holds.
        if (!saved)
            guarded(this, [commands] { commands->ReloadProject(); });
    }
    // What was staged and not used goes.
    dropStagedScreen();
    endSendProgress();
    UnlockContentStep();
}
