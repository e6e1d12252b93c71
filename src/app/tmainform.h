#pragma once
// The main window: the main menu, the toolbars and the status bar, and the owner of the program's
// shared state (the open project and the language in use), which the windows below reach through
// openProject() and languageInUse() without including this header.

#include "model/openproject.h"
#include "shell/languageinuse.h"
#include "shell/shortcutkeys.h"
#include "platform/inifile.h"

#include <QMainWindow>
#include <QStringList>
#include <array>
#include <functional>
#include <memory>

class PreviewHost;
class ProjectCommands;
class QLabel;
class ScreenSender;
class SendHost;
class QThread;
class QTimer;
class QToolBar;
namespace Ui {
class TMainForm;
}

class TMainForm : public QMainWindow {
    Q_OBJECT
public:
    explicit TMainForm(QWidget *parent = nullptr);
    ~TMainForm() override;

    // The program's shared state, owned here and installed for every window: the open project
    // and the language in use.
    OpenProject &project() { return *m_project; }
    LanguageInUse &language() { return *m_language; }

    // Kept by the online update check.
    int SendScrNo = 0;
    QString UpdateLogPath;
    QString DownloadedLogPath;
    bool UpdateDownloaded = false;
    int RestartPid = 0;
    QString SetupFolder;

    // --- the language ---
    // Reads every caption, hint, list and language text from LanguageIni (built-in texts where
    // the file or a key is missing) and puts each where it belongs.
    void ApplyLanguage();
    // Gives a window made after the start (on first use) what the passes so far gave it: its
    // captions, hints, texts and lists and its date pickers' language. Nothing before the first
    // pass, which reaches every window that exists.
    void followLanguageInNewWindow(QWidget *window);
    // The same for a property frame made after the pass.
    void followLanguageInFrame(QWidget *frame);
    // The language commands: record the language in path.ini, open its file, apply it.
    void SwitchLanguage(const QString &name);

    // --- the status bar: panels 0 .. 4 ---
    void setStatusText(int panel, const QString &text);
    QString statusText(int panel) const;
    QToolBar *toolBar(const QString &name) const;

    // The key handler: acts on a released key while KeysEnabled is set.
    void FormKeyUp(int key, Qt::KeyboardModifiers modifiers);

    // Timers of the window (created in code, named as designed).
    QTimer *Timer1; // preview redraw, 1000 ms
    QTimer *Timer2; // online update, 1000 ms
    QTimer *Timer3; // online update watchdog, 120000 ms
    QTimer *Timer4; // started by the first show; stops itself on its first tick

    // --- project ---
    // The project store's commands of this window, defined in tmainform_project.cpp.
public:
    // Opens a "Project.ini" as the project: tree, program list, screen window, area images.
    void LoadProject(const QString &path);
    // Appends a screen with its first program to the open project and to the tree.
    void AddDefaultScreen();
    // Makes a project folder and opens its empty project; throws CreateDirError.
    void CreateProjectFolder(const QString &folder);
    // New without the first screen; the dialog branch of Open that also clears "Succe".
    void ToolBNewFileClick();
    void ToolBOpenFileClick();
    // Enables the toolbars and menus of editing, sending and settings.
    void EnableEditing();
public slots:
    void NNewFileClick();
    void NOpenFileClick();
    void N1Click();
    // Steps of the first show: opens the last project, or the default one (made when missing).
    // When the default folder cannot be made it shows the error, leaves ProjectIni empty and
    // ProjectLoaded false, and returns false: the rest of the first show is then skipped.
    bool FirstShowProject();

private:
    void newProject(bool addScreen);
    void openChosenProject(bool clearSucce);
    void selectScreenOfSelection();
    QString projectStatusText() const;
public slots:
    // --- end project ---

    // editing: adding, deleting, the layout check (defined in tmainform_edit.cpp)
public:
    // Deletes the selected screen, program or area after the question, renumbering the rest.
    void DeleteSelectedNode();
    // Checks the areas of every program of screen s; shows the first problem and returns false.
    bool CheckScreenLayout(int s);
    // Runs a command of the key table (keys of this window and of the tree window).
    void RunShortcut(ShortcutCommand command);
    // Connects the tree window's keys to this window (called once the windows exist).
    void ConnectTreeKeys();
    // An area of the given type added to the selected program, as the toolbar's area commands do.
    void addArea(int type);

private:
    void installProjectCommands();
    // --- end editing ---

    // sending (defined in tmainform_send.cpp)
public:
    // Unlocks the main, property, tree and screen windows and switches the UDP link off; called
    // at the end of every send and of other controller operations.
    void EnableForms();
    // The data-making window over the whole project; true when its pass completed.
    bool MakeSendData();
    // The sends of screens; a send that runs makes every other one wait for nothing.
    ScreenSender &screenSender();
    bool sending() const;
    // Writes what an editor holds back while the user types (the title frame's text), before a
    // send, a preview, another project or the close read or replace the files.
    void saveHeldEdits();
    // The main window's side of every send (the sending window's program chain uses it too).
    static SendHost &sendHost();

private:
    std::unique_ptr<ScreenSender> m_screenSender;
    // --- end sending ---

    // controller commands of the main menu (defined in tmainform_commands.cpp)
    // One request on screen s's link; an empty network address is reported.
    void runScreenCommand(int screen, const std::function<void()> &request);
    // False, with "请选择屏体！", when no node is selected.
    bool requireSelectedScreen();

public slots:
    // Handlers of the window's own commands.
    void NExitClick();
    void NProFormClick();
    void NActFormClick();
    void NEditionClick();
    void NCallmeClick();
    void F1Click();
    void N21Click();
    void NChineseClick();
    void NChineseTradClick();
    void NEnglishClick();
    void NFrenchClick();
    void NGermanClick();
    void NJapanClick();
    void NOtherClick();
    void NAddActClick();
    void NAddTextPicClick();
    void NAddTitleClick();
    void NDateTimeClick();
    void NPlateClick();
    void NPreviewClick();
    void ToolBSendScrDataClick();
    void Timer4Timer();
    void FormCreate() {}
    void FormCanResize() {}
    void Timer5Timer() {}

    // The main menu's and toolbars' commands.
    void ToolButton1Click();         // quick-start wizard
    void ToolButton2Click();         // USB-disk export window
    void ToolButton4Click();         // delete the selected program or area
    void Button4Click();             // the hidden button: the title frame's text-change handler
    void U1Click();                  // USB-disk export window
    void NSetCardInfoClick();        // card configuration program, when it is placed beside the program
    void UpdateMacClick();           // MAC address dialog
    void NSettingScrClick();         // screen settings on their first page
    void NSetCardClick();            // screen settings on the link page
    void NOpenCommClick();           // open the serial port of the selected screen
    void NCloseCommClick();          // close the serial port of the selected screen
    void NAskTypeClick();            // card model query
    void NReadCardInfoClick();       // card information
    void NOpenCloseScrClick();       // timed on/off dialog
    void NLockScrClick();            // screen lock dialog
    void NMakeDataClick();           // data-making window
    void NSendScrDataClick();        // send the current screen
    void NSendAllDataClick();        // send the listed screens
    void NSenOneScrToAllClick();     // one screen to many controllers over the network
    void NSenOneScrToAllCommClick(); // one screen to many card addresses over serial
    void N5Click();                  // clock setting of all screens
    void NAdjustTimeClick();         // clock dialog
    void NAdjustBrightClick();       // brightness dialog
    void N9Click();                  // model query of the selected screen
    void MAC1Click();                // MAC address dialog
    void NOpenScrClick();            // screen on/off dialog
    void NCloseScrClick();           // turn the selected screen off
    void N19Click();                 // edit the screen groups
    void NGroupSentClick();          // send to a group
    void NHelpClick();               // help file, when it is placed beside the program
    void N6Click();                  // product web page
    void N7Click();                  // firmware upgrade program
    void N8Click();                  // online update check
    void Button1Click();             // online update check
    void Timer1Timer();              // redraw clock areas during preview
    void Timer2Timer();              // online update (empty: the check runs in Button1Click)
    void Timer3Timer();              // online update watchdog
    void NMFTP1PacketRecvd();        // program-tree download: never started, empty
    void NMFTP1Error();
    void NMFTP1Failure();
    void NMFTP1ListItem();
    void ToolBar2StartDock();        // the toolbar takes tab focus when it starts to move
    void ToolBar2StartDrag();
    void ToolBAddActClick();         // add a program
    void ToolBAddTextClick();        // add a text-and-picture area
    void ToolBAddTitleClick();       // add a title area
    void ToolBAddTimeClick();        // add a time area
    void ToolBAddTimePlateClick();   // add a clock-dial area
    void NAddTimeCountClick();       // add a countdown area
    void NAddLunarCalendarClick();   // add a lunar-calendar area
    void NAddCartoonClick();         // add an animation area
    void NAddHumidityClick();        // add a humidity area
    void NAddTemperClick();          // add a temperature area
    void NAddNoiseClick();           // add a noise area
    void NDelClick();                // delete the selected node
    void ToolBPreviewClick();        // start or stop the preview
    void FormCloseQuery();           // stop the preview players and the preview timer
    // A running preview stops before another project is opened or made (tmainform_preview.cpp).
    void stopPreviewFirst();
    // This window's side of the preview.
    PreviewHost &previewHost();

protected:
    void showEvent(QShowEvent *event) override;
    // The first paint of the main window starts making the property frames no node has shown yet.
    bool event(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void FormShow();
    // Makes one property frame not made yet, then asks for the next one at the event loop's next
    // turn, so that user input is handled in between.
    void makeNextFrame();
    void placeWindows();
    void centreShowForm();
    // The rows, lists and date pickers of a window or frame made after the pass, which `reaches`
    // names by window and frame.
    void followLanguageIn(QWidget *widget,
                          const std::function<bool(const QString &window, const QString &frame)> &reaches);
    // The lists the language pass fills at a step, in the windows and frames `reaches` names
    // (a window's own controls are asked with an empty frame).
    void fillLists(int step, const std::function<bool(const QString &window, const QString &frame)> &reaches);
    void refreshScreenInfo();

    std::unique_ptr<Ui::TMainForm> ui;
    std::array<QLabel *, 5> m_panels{};
    QLabel *Label2 = nullptr;
    QRect m_placed; // where the first show put the main window
    bool m_shown = false;
    bool m_framesStarted = false; // the property frames are being made after the first paint
    bool m_languageApplied = false; // a language pass has run
    QString m_languageName;         // the language the date pickers follow, once told
    Qt::WindowStates m_lastState;
    std::unique_ptr<OpenProject> m_project;
    std::unique_ptr<LanguageInUse> m_language;
    std::unique_ptr<PreviewHost> m_previewHost;
    std::unique_ptr<ProjectCommands> m_projectCommands;
};

extern TMainForm *MainForm;
