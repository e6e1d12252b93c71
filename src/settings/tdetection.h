#pragma once
// The scan-type detection window (自动检测): shows the card a test picture, then sends one
// candidate scan type after the other from the ticked families of "Scan.ini" until the user
// presses 确定 when the picture looks right.

#include "platform/lazywindow.h"
#include "settings/scanlibrary.h"

#include <QDialog>
#include <functional>
#include <memory>

class IniFile;
class QTimer;

namespace Ui {
class Tdetection;
}

class Tdetection : public QDialog {
    Q_OBJECT
public:
    // What the window needs of the screen settings dialog that opens it: the scan-type library,
    // the parameter read and the test picture, sending one candidate's scan parameters, the
    // serial port, and the editor for a new library entry. The dialog implements it.
    class Host {
    public:
        virtual ~Host() = default;
        // The library the dialog has open; nullptr: the window reads "Scan.ini" itself.
        virtual const IniFile *scanLibrary() const = 0;
        virtual void readParams() = 0;
        virtual void sendTestScreen() = 0;
        // The window shows (true) or has closed (false).
        virtual void detectionShown(bool shown) = 0;
        // The candidate's scan parameters in the screen's parameter block to the card; true when
        // the card took them.
        virtual bool sendCandidate(const ScanLibrary::Entry &candidate) = 0;
        // Closes the selected screen's serial port when it is open.
        virtual void closeSerialPort() = 0;
        // The scan-type editor, for a new entry, over the dialog.
        virtual void newScanEntry() = 0;
    };

    explicit Tdetection(QWidget *parent = nullptr);
    ~Tdetection() override;

    // The dialog sets itself before it shows the window.
    void setHost(Host *host) { m_host = host; }
    Host *host() const { return m_host; }

    void FormShow();
    void RefreshScanCandidates();
    void Button6Click();
    void Button8Click();
    // Ends a running detection (the window's own stop; also when the window or the dialog closes).
    void stopDetection();
    bool running() const;

    // What starts a detection: the parameter read and the test picture (replaceable in tests).
    std::function<void()> ReadParams;
    std::function<void()> SendTestScreen;

    QTimer *Timer16;
    QTimer *Timer8;
    QTimer *Timer4;
    QTimer *Timer2;
    QTimer *Timer11;

protected:
    void showEvent(QShowEvent *event) override;
    void done(int result) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void step(int family);
    void stepOnce(int family);
    void startFamily(int from);
    void released();

    // The library the candidates come from: the host's own, else the file itself (read into `own`).
    const IniFile *library(std::unique_ptr<IniFile> &own) const;

    std::unique_ptr<Ui::Tdetection> ui;
    Host *m_host = nullptr;
    int DetectStepCount = 0;
    bool m_stepping = false; // a step waits for the card: a timer tick meanwhile is dropped
};

extern LazyWindow<Tdetection> detection;
