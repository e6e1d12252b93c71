// The project commands of the main window: loading a project into the tree, the first screen of
// a new project, New, Open and Save As, and the project steps of the first show.

#include "app/tmainform.h"

#include "areas/text/tframetext.h"
#include "model/layerlist.h"
#include "model/projectfile.h"
#include "model/projectstore.h"
#include "model/projecttree.h"
#include "model/ttreevform.h"
#include "platform/appdirs.h"
#include "platform/errors.h"
#include "platform/gbk.h"
#include "platform/handlerguard.h"
#include "platform/paths.h"
#include "platform/prompts.h"
#include "screen/tproform.h"
#include "screen/tshowform.h"
#include "settings/tscrsettingform.h"

#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QToolBar>
#include <QTreeWidget>

using namespace Qt::Literals::StringLiterals;

QString TMainForm::projectStatusText() const
{
    const QString prefix = languageInUse().LanguageIni
                               ? languageInUse().LanguageIni->readString(u"Setting"_s, u"MianForm_StatusBar_Items[0]"_s, u"工程："_s)
                               : u"工程："_s;
    return prefix + openProject().ProjectName;
}

void TMainForm::LoadProject(const QString &path)
{
    saveHeldEdits();
    openProject().ProjectName = ProjectStore::projectNameOf(path);
    setStatusText(0, projectStatusText());
    // Temporaries that an interrupted write of the project file left behind are cleared here.
    IniFile::removeStaleTemporaries(path);
    openProject().ProjectIni = std::make_unique<IniFile>(path);
    const ProjectTree tree = ProjectTree::read(*openProject().ProjectIni);
    openProject().ListBoxScr.clear();
    if (!TreeVForm)
        return;
    const TTreeVForm::PanelsHeld panels; // only the last selection's panels are shown

    const int n = int(tree.screens.size());
    for (int s = 1; s <= n; ++s) {
        const ProjectTree::Screen &screen = tree.screens[s - 1];
        // The screen's whole branch at once; the selections below run in the order the nodes
        // were once added one by one, so the windows end as they did. A screen's own selection
        // is left out but for the last screen: all it shows, the last screen's shows over.
        QTreeWidgetItem *screenNode = TreeVForm->addLoadedScreen(screen);
        if (s == n) {
            TreeVForm->selectNode(screenNode);
            if (ShowForm)
                ShowForm->resize(screen.width, screen.height);
        }
        const int m = int(screen.programs.size());
        for (int p = 1; p <= m; ++p) {
            const ProjectTree::Program &program = screen.programs[p - 1];
            QTreeWidgetItem *programNode = screenNode->child(p - 1);
            TreeVForm->selectNode(programNode);
            const bool shown = s == n && p == m; // the last program gets its images
            const int d = int(program.areas.size());
            for (int a = 1; a <= d && shown; ++a) {
                TreeVForm->CreateAreaImage(s, p, a);
                TreeVForm->selectNode(programNode->child(a - 1));
                // The text frame is made by the selection of its first area, so its page list is
                // asked for only now, and only for a text area.
                if (!ProForm || !isTextArea(program.areas[a - 1].type))
                    continue;
                QTreeWidget *pageList = ProForm->FrameText1->pageList();
                for (const QString &label : ProjectTree::pageLabels(*openProject().ProjectIni, s, p, a)) {
                    pageList->addTopLevelItem(new QTreeWidgetItem(QStringList{label}));
                    pageList->setCurrentItem(pageList->topLevelItem(0));
                }
            }
            // Highest area number in front: a layer order set by the user is not kept.
            openProject().ListBoxScr.append(LayerList::loadedLine(d));
        }
    }
    centreShowForm(); // another project: the screen window back in the middle
}

void TMainForm::AddDefaultScreen()
{
    if (!openProject().ProjectIni || !TreeVForm)
        return;
    const int s = TreeVForm->TreeView1->topLevelItemCount() + 1;
    const QString screenName = languageTexts().MianForm_ToolBAddScr + QString::number(s);
    const QString programName = languageTexts().MianForm_ToolBAddAct + u"1"_s;
    // The keys first: when the file refuses them the tree stays as it was.
    ProjectStore::writeDefaultScreen(*openProject().ProjectIni, s, screenName, programName);
    QTreeWidgetItem *screenNode = TreeVForm->addScreenNode(screenName);
    QTreeWidgetItem *programNode = TreeVForm->addProgramNode(screenNode, programName);
    const int row = std::clamp(openProject().GlobalActIndex(s, 1) - 1, 0, int(openProject().ListBoxScr.size()));
    openProject().ListBoxScr.insert(row, QString());
    TreeVForm->selectNode(programNode);
}

void TMainForm::CreateProjectFolder(const QString &folder)
{
    if (!languageInUse().PathIni)
        throw CreateDirError(folder);
    openProject().ProjectIni = ProjectStore::createProjectFolder(folder, *languageInUse().PathIni);
    openProject().ProjectName = ProjectStore::projectNameOf(openProject().ProjectIni->fileName());
    setStatusText(0, projectStatusText());
    if (TreeVForm)
        TreeVForm->clearTree();
    openProject().ListBoxScr.clear();
    centreShowForm();
}

void TMainForm::EnableEditing()
{
    for (const QString &name : {u"ToolBar2"_s, u"ToolBar3"_s, u"ToolBar4"_s}) {
        if (QToolBar *bar = toolBar(name)) {
            bar->setEnabled(true);
            for (QAction *action : bar->actions())
                action->setEnabled(true);
        }
    }
    for (const QString &name :
         {u"MenEdit"_s, u"MenSend"_s, u"MenControl"_s, u"MenSetting"_s, u"MenLanguage"_s, u"MenHelp"_s}) {
        if (QMenu *menu = findChild<QMenu *>(name)) {
            menu->setEnabled(true);
            menu->menuAction()->setEnabled(true);
        }
    }
}

void TMainForm::selectScreenOfSelection()
{
    if (!TreeVForm)
        return;
    QTreeWidgetItem *node = TreeVForm->TreeView1->currentItem();
    if (!node)
        return;
    while (node->parent())
        node = node->parent();
    TreeVForm->selectNode(node);
}

bool TMainForm::FirstShowProject()
{
    const bool done = guarded(this, [this] {
        openProject().ProjectPath = languageInUse().PathIni ? languageInUse().PathIni->readString(u"Path"_s, u"path"_s, QString()) : QString();
        if (!openProject().ProjectPath.isEmpty() && QFileInfo(openProject().ProjectPath).isFile()) {
            LoadProject(openProject().ProjectPath);
            return;
        }
        openProject().ProjectPath = AppDirs::current().writableFile(u"Project"_s);
        const QString projectFile = ProjectStore::projectFileOf(openProject().ProjectPath);
        if (QFileInfo(openProject().ProjectPath).isDir()) {
            if (languageInUse().PathIni)
                ProjectStore::pointPathFileAt(*languageInUse().PathIni, projectFile);
            LoadProject(projectFile);
            return;
        }
        CreateProjectFolder(openProject().ProjectPath);
        AddDefaultScreen();
    });
    // Without a project nothing may write: openProject().ProjectIni stays empty and the tree holds no node.
    openProject().ProjectLoaded = done && openProject().ProjectIni != nullptr;
    return openProject().ProjectLoaded;
}

void TMainForm::newProject(bool addScreen)
{
    guarded(this, [&] {
        selectScreenOfSelection();
        const QString folder = Prompts::saveFile(this, u"新建工程"_s, QString(), QString());
        if (folder.isEmpty())
            return;
        // A folder of that name is left alone, and the user is told why nothing happened; a file
        // of that name cannot become the folder and gives the folder error.
        if (QFileInfo(folder).isDir()) {
            Prompts::warning(this, u"文件夹已存在！"_s);
            return;
        }
        if (!Gbk::canEncode(folder)) {
            Prompts::warning(this, u"路径中含有无法保存的字符！"_s);
            return;
        }
        CreateProjectFolder(folder);
        openProject().ProjectLoaded = true;
        if (addScreen && ScrSettingForm) {
            ScrSettingForm->TreeVScrSet->clear(); // the dialog lists the new project's screens only
            ScrSettingForm->ButAddScrClick();
        }
        EnableEditing();
    });
}

void TMainForm::NNewFileClick()
{
    stopPreviewFirst();
    newProject(true);
}

void TMainForm::ToolBNewFileClick()
{
    stopPreviewFirst();
    newProject(false);
}

void TMainForm::openChosenProject(bool clearSucce)
{
    // The dialog starts in the open project's folder.
    const QString folder = openProject().ProjectIni ? QFileInfo(openProject().ProjectIni->fileName()).absolutePath() : QString();
    const QString path = Prompts::openFile(this, u"打开"_s, folder, u"All (*.ini)|*.ini"_s);
    if (path.isEmpty())
        return;
    if (!QFileInfo(path).isFile()) {
        // The open project and its tree stay as they are.
        Prompts::information(this, u"文件不存在！"_s);
        return;
    }
    // A settings file of the program, or another INI file, is no project: the next edit would
    // write project sections into it.
    if (const QString refusal = ProjectStore::openRefusal(path, AppDirs::current()); !refusal.isEmpty()) {
        Prompts::warning(this, refusal);
        return;
    }
    if (!Gbk::canEncode(path)) {
        Prompts::warning(this, u"路径中含有无法保存的字符！"_s);
        return;
    }
    // The path file first: when it refuses the write, nothing has changed yet.
    if (languageInUse().PathIni) {
        IniFile::Batch batch(*languageInUse().PathIni);
        languageInUse().PathIni->writeString(u"Path"_s, u"path"_s, QDir::toNativeSeparators(path));
        if (clearSucce)
            languageInUse().PathIni->writeString(u"PID"_s, u"Succe"_s, QString());
        batch.end();
    }
    openProject().ProjectLoaded = false;
    if (TreeVForm)
        TreeVForm->clearTree();
    LoadProject(QDir::toNativeSeparators(path));
    EnableEditing();
    openProject().ProjectLoaded = true;
}

void TMainForm::NOpenFileClick()
{
    stopPreviewFirst();
    guarded(this, [this] {
        selectScreenOfSelection();
        if (ScrSettingForm.exists() && ScrSettingForm->ReloadProject) {
            // The screen settings deleted a screen: the same project again.
            const QString path = languageInUse().PathIni ? languageInUse().PathIni->readString(u"Path"_s, u"path"_s, QString()) : QString();
            openProject().ProjectLoaded = false;
            if (TreeVForm)
                TreeVForm->clearTree();
            if (!path.isEmpty() && QFileInfo(path).isFile()) {
                languageInUse().PathIni->writeString(u"Path"_s, u"path"_s, path);
                LoadProject(path);
            }
            openProject().ProjectLoaded = true;
            return;
        }
        openChosenProject(false);
    });
    if (!openProject().ProjectLoaded && openProject().ProjectIni)
        openProject().ProjectLoaded = true; // a refused write never leaves the tree without its images for good
}

void TMainForm::ToolBOpenFileClick()
{
    stopPreviewFirst();
    guarded(this, [this] { openChosenProject(true); });
    if (!openProject().ProjectLoaded && openProject().ProjectIni)
        openProject().ProjectLoaded = true;
}

void TMainForm::N1Click()
{
    guarded(this, [this] {
        const QString destination = Prompts::saveFile(this, u"另存为"_s, QString(), QString());
        if (destination.isEmpty())
            return;
        const QString current = languageInUse().PathIni ? languageInUse().PathIni->readString(u"Path"_s, u"path"_s, QString()) : QString();
        const QString source = current.isEmpty() ? QString() : QFileInfo(current).absolutePath();
        // The open project stays the one in its old folder; the path file is not changed.
        if (!ProjectStore::copyProjectFolder(source, destination))
            Prompts::warning(this, u"另存为失败！"_s);
    });
}
