// The main window's share of the preview: the preview command, the preview clock and the stop
// when the window closes.

#include "app/tmainform.h"
#include "platform/handlerguard.h"
#include "screen/previewcontrol.h"

#include <QTimer>

void TMainForm::ToolBPreviewClick()
{
    guarded(this, [this] { PreviewControl::toggle(*this); });
}

void TMainForm::Timer1Timer()
{
    guarded(this, [this] { PreviewControl::clockTick(*this); });
}

void TMainForm::FormCloseQuery()
{
    PreviewControl::stopPlayers(*this);
    Timer1->stop();
}

void TMainForm::stopPreviewFirst()
{
    PreviewControl::stop(*this);
}
