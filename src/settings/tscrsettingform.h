#pragma once
// The screen parameter dialog (屏参设置): the project's screens on the left, their size, colour
// and scan settings on the page 屏体参数 and their link on the page 通讯参数; it adds and deletes
// screens, reads and writes the controller card's parameters, finds a card on the serial ports
// and keeps the scan-type library.

#include "link/linksettings.h"
#include "platform/lazywindow.h"
#include "settings/controllerlimits.h"
#include "settings/paramread.h"
#include "settings/tdetection.h"

#include <QDialog>
#include <QStringList>
#include <memory>

class IniFile;
class QComboBox;
class QLineEdit;
class QTreeWidget;

namespace Ui {
class TScrSettingForm;
class QTimer;
} // namespace Ui

class TScrSettingForm : public QDialog, private LinkSettings, private Tdetection::Host {
    Q_OBJECT
public:
    explicit TScrSettingForm(QWidget *parent = nullptr);
    ~TScrSettingForm() override;

    // What the sending window asks of the dialog during a link action.
    LinkSettings &linkSettings() { return *this; }

    // Set when the dialog deleted a screen: its callers reopen the project after it closes.
    bool ReloadProject = false;

    // Flags and values the controller link and the other settings windows read and set.
    bool SyncBaudCombo = false;      // read-parameters asked OpenCommPort to sync CombBaud
    bool WaitAfterFirstSend = false; // sleep after the first wait of the next UDP request
    bool NetSettingsOpen = false;    // the network settings window shows
    bool DetectionOpen = false;      // the scan detection window shows
    bool QueryAnyAddress = false;    // the model query asks the any-address 9999, once
    bool DetectRunning = false;      // card detection runs; its stop click clears it
    int CurScanLines = 0;
    int CurScanPlay = 0;
    int CurScanSnap = 0;
    int CurScanMove = 0;
    int CurScanSplit = 0;
    int CurScanDecoding = 0;
    int CurScanEntry = 0;
    int ProgressTicks = 0;
    QTimer *Timer6; // the progress bar's tick while parameters are read or written, 100 ms
    void Timer6Timer();
    QString CardType;  // hardware type code of the connected card
    QString CardModel; // model name of the connected card
    QString CodeBaseName;
    ControllerLimits::CodeParts CodeParts;
    QStringList CardTypeLines; // the card-type table as last loaded (ListBox1)
    std::unique_ptr<IniFile> ScanIni;

    // The screen list and the link controls other windows read.
    QTreeWidget *TreeVScrSet;
    QComboBox *CombSendMode;
    QComboBox *CombScrColor;
    QComboBox *CombComm;
    QComboBox *CombBaud;
    QComboBox *CombAddress;
    QLineEdit *EditColorAdjust;
    QLineEdit *EditIP;
    QLineEdit *Edit3;

    // The scan-type library list (ComboBox1), whose choice the scan-type window shows.
    QComboBox *scanLibraryList() const;
    // The main menu's two ways in: the parameter page (TabSheet2) with only the controls of the
    // link chosen enabled, or the screen page (TabSheet1). The caller then runs the dialog.
    void showParameterPage();
    void showScreenPage();

    // The screen the dialog shows (its list's selection + 1), 0 without one.
    int currentScreen() const;
    // The screen of the main tree's selection (node, parent or grandparent), 0 without one.
    static int selectedScreen();

    // 添加: appends screen "scrnum" + 1 with its first program, from the controls as they stand.
    // Also how a new project gets its first screen (with the dialog hidden).
    void ButAddScrClick();
    // 删除: the current screen with its programs, pages and files; later screens move down.
    void ButDelScrClick();
    void FormShow();
    // The dialog's screen list selection moved: the screen's keys into the controls, and the
    // program tree selects the same screen.
    void TreeVScrSetChange();
    void Button11Click();
    void ShowScreenSummary();

    // Link settings and input rules.
    void RadioButton1Click();
    // The serial link is chosen (RadioButton1).
    bool serialChosen() const override;
    void RadioButton3Click();
    void ListSerialPorts();
    void Button10Click();
    void Button2Click();
    void LockParamControls();
    void UnlockParamControls();
    void EditScrWidthExit();
    void EditScrHeigthExit();
    void Bcolorchange();

    // Writing and reading parameters.
    void Button5Click();
    void Button9Click();
    bool SendScreenParams();
    void Button6Click();
    void ParseParamReply(const QString &text);
    // 自动检测 (and its 取消).
    void Button1Click();

    // Scan-type library.
    void ComboBox1Change();
    void Button7Click();
    void Button8Click();
    void rebuildScanList(int select);
    // 自动扫描.
    void Button4Click();
    // Shows a window of the scan tools without being modal, usable over this modal dialog.
    void showOver(QDialog *window);
    // The model description of ComboBox4's text.
    void ComboBox4Change();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void done(int result) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

public:
    // The progress bar moved on by `steps`; a pause that keeps the window messages flowing.
    void progress(int steps);
    void pause(unsigned ms);

private:
    // LinkSettings
    bool takeWaitAfterFirstSend() override;
    std::optional<int> syncBaudCombo(int baudIndex) override;
    void unlockParamControls() override { UnlockParamControls(); }
    bool queryAnyAddress() const override { return QueryAnyAddress; }
    bool netSettingsOpen() const override { return NetSettingsOpen; }
    ScreenParamInputs screenParamInputs() const override;
    QStringList modelList() const override;
    void showReadState(const QString &text) override;
    void paramListRead(const QString &reply) override { ParseParamReply(reply); }
    void selectModel(int index) override;
    void setCardModel(const QString &model) override { CardModel = model; }
    void setCardType(const QString &typeCode) override { CardType = typeCode; }
    void addressRead(int index) override;
    void basicParamsRead(const CardQueries::BasicParams &params) override;
    void progressDone() override;

    // Tdetection::Host
    const IniFile *scanLibrary() const override { return ScanIni.get(); }
    void readParams() override { Button6Click(); }
    void sendTestScreen() override;
    void detectionShown(bool shown) override { DetectionOpen = shown; }
    bool sendCandidate(const ScanLibrary::Entry &candidate) override;
    void closeSerialPort() override;
    void newScanEntry() override;

    // The values a read put into the controls, as the project stores them.
    ParamRead::ReadValues readValues() const;
    void readScanEntry(int s);
    void applyLinkMode(bool network, bool store);
    void applySerialMode(bool store);
    void loadScreen(int s, bool withRowAndClock);
    void openScanLibrary();
    void releaseLink();
    void stopProgress();
    void showDetectControls(bool shown);

    std::unique_ptr<Ui::TScrSettingForm> ui;
    bool m_releasing = false;
};

extern LazyWindow<TScrSettingForm> ScrSettingForm;
