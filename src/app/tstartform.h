#pragma once
// The start window: created first, it hands over to the main window a moment after it is shown.
// Closing it ends the program.

#include <QWidget>

class QTimer;

class TStartForm : public QWidget {
    Q_OBJECT
public:
    explicit TStartForm(QWidget *parent = nullptr);

    QTimer *Timer1; // 1 ms, running from creation

public slots:
    void Timer1Timer();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
};

extern TStartForm *StartForm;
