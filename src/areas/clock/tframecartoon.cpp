/*
 * Turns edits of the animation area's controls into stored keys of the selected area and redraws
 * its picture where the clip or its inversion changes. The controls hold the state: values()
 * snapshots them for storing, and LoadCartoonArea fills them from the project's ini. While
 * loading, m_loading is raised so that the change signals store nothing. The click and change
 * handlers return at once when no area is selected or no project is open.
 */
#include "areas/clock/tframecartoon.h"
#include "ui_tframecartoon.h"
#include "ui_tframelocat.h"

#include "shell/languagetexts.h"
#include "model/openproject.h"
#include "shell/languageinuse.h"
#include "areas/clock/cartoonclip.h"
#include "areas/clock/clockareaimages.h"
#include "areas/clock/clockframeui.h"
#include "platform/handlerguard.h"
#include "platform/inifile.h"
#include "platform/prompts.h"
#include "platform/updown.h"
#include "screen/areaimage.h"
#include "screen/tframelocat.h"
#include "screen/tproform.h"

#include <QFileInfo>
#include <QSignalBlocker>

using namespace Qt::Literals::StringLiterals;
using namespace ClockFrameUi;

TFrameCartoon::TFrameCartoon(QWidget *parent) : QFrame(parent), ui(std::make_unique<Ui::TFrameCartoon>())
{
    ui->setupUi(this);
    setObjectName(u"FrameCartoon1"_s);
    // The index is what gets stored, not the digit in the label: "1(最快)" is index 0 and "9(最慢)" is
    // 8. The preselected index 2 is therefore the entry "3". The list is filled before the signals
    // are connected, so nothing is stored here.
    ui->CombCartSpeed->addItems(u"1(最快),2,3,4,5(正常),6,7,8,9(最慢)"_s.split(u','));
    ui->CombCartSpeed->setCurrentIndex(2);
    // Read-only stops typing but not setText, so textChanged still fires when a clip is opened and
    // the settings get stored.
    ui->EditCartPath->setReadOnly(true);
    ui->EditCartPath->setStyleSheet(u"background: silver"_s);

    // The flag is tested at signal time, so one handler serves both user edits and loading.
    auto store = [this] {
        if (!m_loading)
            CombCartSpeedChange();
    };
    connect(ui->CombCartSpeed, &QComboBox::currentIndexChanged, this, store);
    connect(ui->EditCartType, &QLineEdit::textChanged, this, store);
    connect(ui->EditCartPath, &QLineEdit::textChanged, this, store);
    ui->UpDown1->setAssociate(ui->EditCartType);
    ui->UpDown1->setRange(1, 200);
    // clicked comes from the user only; setChecked does not emit it, unlike the text and index
    // signals above.
    connect(ui->CheckBInvert, &QCheckBox::clicked, this, [this] {
        if (!m_loading)
            CheckBInvertClick();
    });
    connect(ui->BitOpenCartoon, &QPushButton::clicked, this, &TFrameCartoon::BitOpenCartoonClick);
    connect(ui->ButUserSize, &QPushButton::clicked, this, &TFrameCartoon::ButUserSizeClick);
}

TFrameCartoon::~TFrameCartoon() = default;

const Ui::TFrameCartoon &TFrameCartoon::controls() const
{
    return *ui;
}

ClockFrames::CartoonFrame TFrameCartoon::values() const
{
    ClockFrames::CartoonFrame f;
    f.path = ui->EditCartPath->text();
    f.speed = ui->CombCartSpeed->currentIndex();
    f.invert = ui->CheckBInvert->isChecked();
    f.cartType = NumericHold::text(ui->EditCartType);
    return f;
}

void TFrameCartoon::LoadCartoonArea(const QString &section)
{
    if (!openProject().ProjectIni)
        return;
    // Starts from a fresh struct, not from values(), so nothing of the previously shown area can
    // carry over.
    ClockFrames::CartoonFrame f;
    ClockFrames::loadCartoonFrame(*openProject().ProjectIni, section, f);
    // The setters below emit their signals at once. Without the flag, setting the path would store
    // the new clip together with the old area's speed and step.
    m_loading = true;
    ui->EditCartPath->setText(f.path);
    selectIndex(ui->CombCartSpeed, f.speed);
    ui->CheckBInvert->setChecked(f.invert);
    ui->EditCartType->setText(f.cartType);
    m_loading = false;
}

void TFrameCartoon::DrawCartoonArea(const QString &section, const QString &path, bool invert)
{
    // The draw call also returns the frame count, so the label is filled without opening the clip
    // again here; a count of 12 shows as "总帧数：12" with the fallback caption.
    const int count = ClockAreaImages::drawCartoon(section, path, invert);
    const QString caption = readLanguageText(languageInUse().LanguageIni.get(),
                                             u"FrameCartoon_LabCartAllNum"_s, u"总帧数："_s);
    ui->LabCartAllNum->setText(caption + QString::number(count));
}

void TFrameCartoon::BitOpenCartoonClick()
{
    const QString section = selectedAreaSection();
    if (section.isEmpty() || !openProject().ProjectIni)
        return;
    const QString path = Prompts::openFile(this, QString(), QString(), u"All (*.avi;*.gif)|*.avi;*.gif"_s);
    if (path.isEmpty())
        return;
    // Drawing comes first: if it throws, neither the path edit nor the keys change. Choosing the
    // path already shown emits no textChanged, so the settings are not stored again, but the clip
    // is still redrawn and stored.
    guarded(this, [&] {
        DrawCartoonArea(section, path, ui->CheckBInvert->isChecked());
        ui->EditCartPath->setText(path); // a new path stores the settings
        ClockFrames::storeCartoonClip(*openProject().ProjectIni, section, path);
    });
}

void TFrameCartoon::CombCartSpeedChange()
{
    const QString section = selectedAreaSection();
    if (section.isEmpty() || !openProject().ProjectIni)
        return;
    // Stores the whole frame whichever control changed. Nothing is redrawn, since
    // BitOpenCartoonClick has already drawn a new clip by the time its path arrives here.
    guarded(this, [&] { ClockFrames::storeCartoonSettings(*openProject().ProjectIni, section, values()); });
}

void TFrameCartoon::CheckBInvertClick()
{
    const QString section = selectedAreaSection();
    if (section.isEmpty() || !openProject().ProjectIni)
        return;
    // A failed store ends the handler, leaving the picture as it was.
    if (!guarded(this, [&] { ClockFrames::storeCartoonSettings(*openProject().ProjectIni, section, values()); }))
        return;
    // The inversion is stored even when the clip file is missing; only the redraw is skipped.
    if (QFileInfo::exists(ui->EditCartPath->text()))
        DrawCartoonArea(section, ui->EditCartPath->text(), ui->CheckBInvert->isChecked());
}

void TFrameCartoon::ButUserSizeClick()
{
    const QString section = selectedAreaSection();
    if (section.isEmpty() || !openProject().ProjectIni)
        return;
    // An invalid size has a negative side, as a default QSize does; then image, edits and keys all
    // stay as they are.
    const QSize size = Cartoon::clipSize(ui->EditCartPath->text());
    if (!size.isValid())
        return;
    if (AreaImage *image = ClockAreaImages::areaImage(section))
        image->resize(size);
    if (TFrameLocat *locat = ProForm ? ProForm->FrameLocat1.get() : nullptr) {
        const Ui::TFrameLocat &edits = locat->controls();
        for (const auto &[edit, value] : {std::pair{edits.EdtWidth, size.width()}, {edits.EdtHeigth, size.height()}}) {
            // Keeps the edits silent while they are set, so their own handlers cannot run between
            // the two with the new width and the old height.
            const QSignalBlocker block(edit);
            edit->setText(QString::number(value));
        }
    }
    guarded(this, [&] {
        // Both writes go into one batch. The key spellings "with" and "heigth" belong to the
        // project format; a corrected spelling would write different keys.
        IniFile::Batch batch(*openProject().ProjectIni);
        openProject().ProjectIni->writeInteger(section, u"with"_s, size.width());
        openProject().ProjectIni->writeInteger(section, u"heigth"_s, size.height());
        batch.end();
    });
}
