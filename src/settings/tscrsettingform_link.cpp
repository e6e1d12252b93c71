// The screen settings dialog's side of the sending window's link actions (LinkSettings).

#include "settings/tscrsettingform.h"
#include "ui_tscrsettingform.h"

#include "settings/tform2.h"
#include "settings/tscrsettingform_parts.h"

using namespace ScrSettingParts;

// Answers the link's questions from the dialog's controls and flags, and puts what the link read
// back into the controls. The wait and baud flags work once: asking for them clears them, so a
// request applies to a single link action. Values the card did not report leave their controls
// alone.
bool TScrSettingForm::takeWaitAfterFirstSend()
{
    return std::exchange(WaitAfterFirstSend, false);
}

std::optional<int> TScrSettingForm::syncBaudCombo(int baudIndex)
{
    // Only the first call after Button6Click set the flag moves the combo; later calls return
    // nothing and leave the user's baud rate alone.
    if (!std::exchange(SyncBaudCombo, false))
        return std::nullopt;
    setIndex(CombBaud, baudIndex);
    // Read back from the combo, so the caller gets the row really selected.
    return CombBaud->currentIndex();
}

ScreenParamInputs TScrSettingForm::screenParamInputs() const
{
    ScreenParamInputs in;
    in.addressIndex = CombAddress->currentIndex();
    in.baudText = CombBaud->currentText();
    in.baudIndex = CombBaud->currentIndex();
    in.ip = EditIP->text();
    // Without the network settings window, port, gateway and mask keep their default values.
    if (Form2) {
        in.port = Form2->portText();
        in.gateway = Form2->gatewayText();
        in.mask = Form2->maskText();
    }
    in.netSettingsOpen = NetSettingsOpen;
    in.detectionOpen = DetectionOpen;
    in.curScanLines = CurScanLines;
    in.curScanPlay = CurScanPlay;
    in.curScanSnap = CurScanSnap;
    in.curScanMove = CurScanMove;
    return in;
}

QStringList TScrSettingForm::modelList() const
{
    QStringList models;
    for (int i = 0; i < ui->ComboBox4->count(); ++i)
        models.append(ui->ComboBox4->itemText(i));
    return models;
}

void TScrSettingForm::showReadState(const QString &text)
{
    ui->Label11->setText(text);
}

void TScrSettingForm::selectModel(int index)
{
    ui->ComboBox4->setCurrentIndex(index);
}

void TScrSettingForm::addressRead(int index)
{
    CombAddress->setCurrentIndex(index);
}

void TScrSettingForm::basicParamsRead(const CardQueries::BasicParams &params)
{
    if (params.width) {
        ui->EditScrWidth->setText(*params.width);
        // The number control moves with the text because EditScrWidthExit hands both to cutSize;
        // an old number would no longer belong to the size shown.
        ui->UpDScrWidth->setValue(params.width->toInt());
    }
    if (params.height) {
        ui->EditScrHeigth->setText(*params.height);
        ui->UpDScrHeigth->setValue(params.height->toInt());
    }
    if (params.name)
        ui->EditScrName->setText(*params.name);
    if (params.colorIndex)
        CombScrColor->setCurrentIndex(*params.colorIndex);
}

void TScrSettingForm::progressDone()
{
    ui->ProgressBar1->setValue(ui->ProgressBar1->maximum());
    ui->ProgressBar1->setValue(0);
}
