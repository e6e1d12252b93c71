#pragma once
// The scan-type detection window (自动检测): shows the card a test picture, then sends one
// candidate scan type after the other from the ticked families of "Scan.ini" until the user
// presses 确定 when the picture looks right.

#include <QDialog>
#include <memory>

class QTimer;

namespace Ui {
class Tdetection;
}

class Tdetection : public QDialog {
    Q_OBJECT
public:
    explicit Tdetection(QWidget *parent = nullptr);
    ~Tdetection() override;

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

    std::unique_ptr<Ui::Tdetection> ui;
    int DetectStepCount = 0;
    bool m_stepping = false; // a step waits for the card: a timer tick meanwhile is dropped
};

extern Tdetection *detection;
