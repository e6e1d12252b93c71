// The main window's share of the preview: the preview command, the preview clock, the stop when
// the window closes, and the main window's side of the preview.

#include "app/tmainform.h"
#include "platform/handlerguard.h"
#include "screen/previewcontrol.h"

#include <QTimer>

namespace {

class MainPreviewHost : public PreviewHost {
public:
    explicit MainPreviewHost(TMainForm &form) : m_form(form) {}
    QWidget &commandWindow() override { return m_form; }
    bool CheckScreenLayout(int s) override { return m_form.CheckScreenLayout(s); }
    QTimer &previewTimer() override { return *m_form.Timer1; }

private:
    TMainForm &m_form;
};

} // namespace

PreviewHost &TMainForm::previewHost()
{
    if (!m_previewHost)
        m_previewHost = std::make_unique<MainPreviewHost>(*this);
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
