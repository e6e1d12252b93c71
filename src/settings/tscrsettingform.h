#pragma once
// The window ScrSettingForm.

#include <QDialog>
#include <memory>

class QComboBox;
class QLineEdit;
class QTreeWidget;

namespace Ui {
class TScrSettingForm;
}

class TScrSettingForm : public QDialog {
    Q_OBJECT
public:
    explicit TScrSettingForm(QWidget *parent = nullptr);
    ~TScrSettingForm() override;

    // Set when the dialog deleted a screen: its callers reopen the project after it closes.
    bool ReloadProject = false;

    // Flags and values the controller link reads and sets.
    bool SyncBaudCombo = false;      // read-parameters asked OpenCommPort to sync CombBaud
    bool WaitAfterFirstSend = false; // sleep after the first wait of the next UDP request
    bool NetSettingsOpen = false;    // the network settings window shows
    bool DetectionOpen = false;      // the scan detection window shows
    bool DetectingCard = false;      // the automatic detection probes a port
    int CurScanLines = 0;
    int CurScanPlay = 0;
    int CurScanSnap = 0;
    int CurScanMove = 0;
    QString CardType;  // hardware type code of the connected card
    QString CardModel; // model name of the connected card

    // The screen list and the link controls that adding a screen reads.
    QTreeWidget *TreeVScrSet;
    QComboBox *CombSendMode;
    QComboBox *CombScrColor;
    QComboBox *CombComm;
    QComboBox *CombBaud;
    QComboBox *CombAddress;
    QLineEdit *EditColorAdjust;
    QLineEdit *EditIP;
    QLineEdit *Edit3;

    // 添加: appends screen "scrnum" + 1 with its first program, from the controls as they stand.
    // Also how a new project gets its first screen (with the dialog hidden).
    void ButAddScrClick();
    // The dialog's screen list selection moved: the program tree selects the same screen.
    void TreeVScrSetChange();

private:
    std::unique_ptr<Ui::TScrSettingForm> ui;
};

extern TScrSettingForm *ScrSettingForm;
