// The main window's share of the preview: the preview command, the preview clock, the stop when
// the window closes, and the main window's side of the preview.

#include "app/tmainform.h"
#include "platform/handlerguard.h"
#include "screen/previewcontrol.h"
#include "ui_tmainform.h"

#include <QTimer>
#include <functional>
#include <utility>

namespace {

class MainPreviewHost : public PreviewHost {
public:
    MainPreviewHost(TMainForm &form, std::function<PreviewCommands()> commands)
        : m_form(form), m_commands(std::move(commands))
    {
    }
    PreviewCommands commands() override { return m_commands(); }
    bool CheckScreenLayout(int s) override { return m_form.CheckScreenLayout(s); }
    QTimer &previewTimer() override { return *m_form.Timer1; }

private:
    TMainForm &m_form;
    std::function<PreviewCommands()> m_commands;
};

} // namespace

PreviewHost &TMainForm::previewHost()
{
    // Made before the window's controls are: they are read when the preview asks for them.
    if (!m_previewHost)
        m_previewHost = std::make_unique<MainPreviewHost>(*this, [this] {
            PreviewCommands c;
            c.ToolBPreview = ui->ToolBPreview;
            c.ToolButton4 = ui->ToolButton4;
            c.ToolButton1 = ui->ToolButton1;
            c.ToolBAddAct = ui->ToolBAddAct;
            c.ToolBar2 = ui->ToolBar2;
            c.ToolBar3 = ui->ToolBar3;
            c.ToolBar4 = ui->ToolBar4;
            c.menus = {ui->MenFile,    ui->MenEdit,     ui->MenView, ui->MenSend,  ui->MenControl,
                       ui->MenSetting, ui->MenLanguage, ui->MenHelp, ui->MenManage};
            c.NProForm = ui->NProForm;
            c.NActForm = ui->NActForm;
            return c;
        });
    return *m_previewHost;
}

void TMainForm::ToolBPreviewClick()
{
    saveHeldEdits();
    guarded(this, [this] { PreviewControl::toggle(previewHost()); });
}

void TMainForm::Timer1Timer()
{
    guarded(this, [this] { PreviewControl::clockTick(previewHost()); });
}

void TMainForm::FormCloseQuery()
{
    PreviewControl::stopPlayers(previewHost());
    Timer1->stop();
}

void TMainForm::stopPreviewFirst()
{
    PreviewControl::stop(previewHost());
}
