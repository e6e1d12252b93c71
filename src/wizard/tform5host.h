#pragma once
// What the wizard's card side asks of the wizard window: its messages, progress bar, status line,
// the result line and buttons of the card search, the main window's status bar and the screen
// settings' card model and type. Used by the wizard window's own sources only.

#include "ui_tform5.h"
#include "wizard/cardsearch.h"
#include "wizard/tform5.h"

#include "link/linkshell.h"
#include "link/twriteandsendform.h"
#include "platform/inifile.h"
#include "platform/prompts.h"
#include "settings/tscrsettingform.h"
#include "shell/languageinuse.h"

#include <QElapsedTimer>
#include <QProgressBar>
#include <QStatusBar>
#include <QTimer>

#include <algorithm>

// What the card side asks of the window.
class TForm5::Host : public CardSearch::Host {
public:
    explicit Host(TForm5 &form) : m_form(form)
    {
        m_show.setSingleShot(true);
        QObject::connect(&m_show, &QTimer::timeout, &m_form, [this] { showProgress(); });
    }
    void message(const QString &text) override
    {
        Prompts::message(&m_form, text, m_form.windowTitle(), PromptIcon::None);
    }
    // The bar is painted at once whenever its value changes; a send moves it around every request,
    // so the value is kept here and shown at most once a frame, from the event loop the link's
    // waits run while a request crosses the line.
    void setProgress(int position, int maximum) override
    {
        if (maximum >= 0)
            m_maximum = maximum;
        m_position = std::clamp(position, 0, m_maximum);
        scheduleShow();
    }
    void advanceProgress(int steps) override
    {
        // A step past the end starts again from the beginning, as the control's steps do.
        int value = m_position + steps;
        if (value > m_maximum)
            value = m_maximum > 0 ? value % (m_maximum + 1) : 0;
        m_position = std::clamp(value, 0, m_maximum);
        scheduleShow();
    }
    void setStatus(const QString &text) override { m_form.ui->StatusBar2->showMessage(text); }
    void setResultLine(const QString &text) override { m_form.ui->Label3->setText(text); }
    void searching(bool running) override
    {
        Ui::TForm5 &ui = *m_form.ui;
        ui.Button1->setText(running ? QStringLiteral("取消扫描") : QStringLiteral("重新扫描"));
        for (QWidget *w : std::initializer_list<QWidget *>{ui.Button2, ui.Button3, ui.RadioButton12, ui.RadioButton7})
            w->setEnabled(!running);
        if (!running) {
            ui.Button1->setEnabled(true);
            ui.Panel1->setEnabled(true);
        }
        m_form.syncControls();
    }
    void closeMainPort() override
    {
        if (WriteAndSendForm)
            WriteAndSendForm->CloseCommPort(screenNumber());
    }
    void setMainStatus(int panel, const QString &text) override
    {
        if (WriteAndSendForm && WriteAndSendForm->shell())
            WriteAndSendForm->shell()->setStatusText(panel, text);
    }
    void setCardIdentity(const QString &model, const QString &typeCode) override
    {
        m_form.CardModel = model;
        // A settings dialog not made yet reads the card's model itself when it writes a screen.
        if (TScrSettingForm *dialog = ScrSettingForm.existing()) {
            dialog->CardModel = model;
            dialog->CardType = typeCode;
        }
    }
    QString languageText(const QString &key, const QString &builtin) const override
    {
        const IniFile *language = languageInUse().LanguageIni.get();
        return language ? language->readString(QStringLiteral("Setting"), key, builtin) : builtin;
    }
    // The screen whose port the sending window lets go: the selected node's place (1 when the
    // wizard was opened from the main window, which selects the first screen).
    static int screenNumber()
    {
        const int s =
            WriteAndSendForm && WriteAndSendForm->shell() ? WriteAndSendForm->shell()->selectedNodeIndex() : 0;
        return s > 0 ? s : 1;
    }

private:
    static constexpr int FrameMs = 16;
    void scheduleShow()
    {
        if (m_show.isActive())
            return;
        const qint64 since = m_lastShown.isValid() ? m_lastShown.elapsed() : FrameMs;
        m_show.start(int(std::clamp<qint64>(FrameMs - since, 0, FrameMs)));
    }
    void showProgress()
    {
        m_lastShown.start();
        QProgressBar *bar = m_form.ui->ProgressBar1;
        bar->setMaximum(m_maximum);
        bar->setValue(m_position);
    }

    TForm5 &m_form;
    int m_position = 0;
    int m_maximum = 100;
    QTimer m_show;
    QElapsedTimer m_lastShown;
};
