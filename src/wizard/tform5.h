#pragma once
// The quick-start wizard ("快速导航"): four steps in one window. Step 1 finds the controller card,
// step 2 sets the unit-board type (or walks the scan variants on the card), step 3 takes the
// screen size, step 4 picks a partition template and its texts, previews them, and "发送并保存"
// configures the card, sends the program and adds the screen to the open project.

#include "platform/lazywindow.h"
#include "wizard/scanwalk.h"
#include "wizard/wizardsend.h"

#include <QDialog>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class CardConfigurator;
class CardSearch;
class ScanWalk;
class WizardAreaData;
class WizardProgramSender;
struct CardSetup;
class IniFile;
class QTimer;
class TMyThread;
class WizardDataLink;
class WizardFiles;
class WizardLink;

namespace Ui {
class TForm5;
}
namespace WizardScreen {
struct Screen;
}
namespace WizardTitleCopy {
struct StagedCopies;
}

class TForm5 : public QDialog {
    Q_OBJECT
public:
    explicit TForm5(QWidget *parent = nullptr);
    ~TForm5() override;

    // The steps of "发送并保存" that talk to the card, in the order Button12Click runs them. Each
    // returns whether the card did what was asked; the window decides what a failure means.
    struct SendSteps {
        std::function<void()> PrepareTemplate;
        std::function<bool()> PrepareSend; // true: SendReady
        std::function<bool()> ScreenOff;
        std::function<bool()> ClearPrograms;
        std::function<bool()> ConfigureCard;
        std::function<bool()> SendWizardAndShow;
        std::function<void()> CloseCommPort;
        // The link and the steps' own work behind the window's buttons.
        std::function<void()> DeactivateUdp;        // IdUDPServer1 inactive
        std::function<void()> StartSearch;          // the card search of step 1
        std::function<void(int board)> BoardChosen; // 1 P10, 2 F3.75, 3 automatic scan
        std::function<void()> EnterTemplates;       // step 4: templates enabled by the size
    };
    // The steps in use (the wizard's link by default; tests may replace them).
    SendSteps &sendSteps() { return m_steps; }

    // Disables step 4 while a send and save runs; enables it again and sets Delay_time to "15".
    void LockContentStep();
    void UnlockContentStep();

    // Adds the screen the wizard sent to the open project: the screen, its program, the template's
    // areas with the wizard's values, and the title texts in the project's "File" folder.
    void AddWizardScreen();
    // While the program goes to the card, what AddWizardScreen will save is written ahead and
    // synced beside its files (the project file as the screen's keys make it, the title copies);
    // AddWizardScreen then only renames what it would write. A send that fails drops them.
    void stageWizardScreen();
    void dropStagedScreen();
    // The name of the screen the wizard adds: the project's next screen ("屏幕3"). 发送并保存 gives
    // the card the same name, so the screen can be sent to it afterwards.
    QString newScreenName() const;

    // Event handlers of the window (public so that the main window and tests can run them).
    void FormShow();
    void Timer1Timer();
    void Timer3Timer();
    void Button2Click();
    void Button4Click();
    void Button5Click();
    void Button9Click();
    void Button10Click();
    void Button14Click();
    void Button1Click();
    void Button12Click();
    void Button15Click();
    void RadioButton5Click();
    void RadioButton6Click();
    void RadioButton7Click();
    void RadioButton12Click();
    // Leaving the width or height edit: a multiple of 8 within the up-down's range.
    void Edit3Exit();
    void Edit4Exit();

    // The template handlers of step 4 (1.1 .. 3.4 in the order of their buttons) and the change of
    // the second text field.
    void TemplateClick(int t);
    void RichEdit1Change();

    // The wizard's link (its serial port or UDP), kept in step with the controls of step 1, and
    // the same link as the data makers ask it.
    WizardLink &link() const { return *m_link; }
    WizardDataLink &dataLink() const { return *m_dataLink; }
    // Copies the link settings of the controls into the link, and back (Delay_time, the card's
    // address and port) after the link changed them.
    void syncLink();
    void syncControls();
    // The board of step 2: 1 P10, 2 F3.75, 3 automatic scan.
    int boardChosen() const;
    // What the card configuration reads of the window.
    CardSetup cardSetup() const;
    // The program sending over the link, and the board walk of step 2.
    WizardProgramSender &sender();
    const ScanWalk &walk() const;
    // The wizard's files (shipped and written).
    const WizardFiles &files() const { return *m_files; }

    // Private fields of the window that the wizard's steps share (the link's own state, PortOpen,
    // BaudIndex and LinkMode, lives in link()).
    QString CardVersion; // "1.00" when the card does not tell
    QString CardModel;   // the model the card search read ("P" of the identity reply)
    bool FirstDataReplyPending = false;
    bool ScanRunning = false;
    int ScanLines = 0;
    int ScanPlay = 0;
    int ScanSnap = 0;
    int ScanMove = 0;
    int CodingType = 0;
    int ScreenWidth = 0;
    int ScreenHeight = 0;
    QString PicturePath;
    std::unique_ptr<IniFile> WizardIni; // "Configuration Files/Project.ini" of the wizard
    TMyThread *PreviewThread = nullptr;
    QStringList ListBox1; // lines of the card-type table

    QTimer *Timer1; // 100 ms once: starts the card search
    QTimer *Timer3; // 100 ms: progress during send and save

    // The window's controls, for the wizard's steps.
    Ui::TForm5 *controls() const { return ui.get(); }

    // Templates in the order of their buttons (1.1, 2.1, 2.2, 2.3, 3.1, 3.2, 3.3, 3.4); -1: none.
    int checkedTemplate() const;

    // The wizard's own files beside the program: shipped ones are read from the program folder,
    // what the wizard writes goes to the writable folder.
    static QString shippedFile(const QString &relative);
    static QString writtenFile(const QString &relative);

    // Every way of closing the wizard (its close box, Esc, the cancel buttons) ends here. While
    // "发送并保存" runs a close is refused, as "退出" is; during a step of the scan-variant walk
    // it is held back until the step has ended, and then ends the walk and the window.
    void done(int result) override;

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void FormCreate();
    void FormClose();
    void showStep(int step);
    void failSend(const QString &message);
    void endSendProgress();
    void sizeEditExit(int which);

    void installSteps();
    // The new screen's keys as the wizard records them.
    WizardScreen::Screen wizardScreen() const;
    void stageWizardScreen(IniFile &ini);
    std::unique_ptr<WizardTitleCopy::StagedCopies> m_stagedTitles;

    class Host;
    SendSteps m_steps;
    bool m_sending = false;   // "发送并保存" runs
    int m_progressTicks = 0;  // Timer3's count while the screen settings dialog is not made
    bool m_closeHeld = false; // a close waits for the walk's step to end
    // The template pictures and the step panels' colours are put in at the first show: a wizard
    // never opened costs the start-up nothing for them.
    void dressForFirstShow();
    bool m_dressed = false;
    std::unique_ptr<Ui::TForm5> ui;
    std::unique_ptr<WizardFiles> m_files;
    std::unique_ptr<Host> m_host;
    std::unique_ptr<WizardLink> m_link;
    std::unique_ptr<WizardDataLink> m_dataLink;
    std::unique_ptr<CardSearch> m_search;
    std::unique_ptr<WizardProgramSender::Host> m_sendHost;
    std::unique_ptr<WizardAreaData> m_areaData;
    std::unique_ptr<CardConfigurator> m_config;
    std::unique_ptr<IniFile> m_variants;
    std::unique_ptr<ScanWalk::Host> m_walkHost;
    std::unique_ptr<ScanWalk> m_walk;
    std::unique_ptr<WizardProgramSender> m_sender;
};

extern LazyWindow<TForm5> Form5;
