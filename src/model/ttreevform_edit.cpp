// The tree window's share of editing: the property display of the selected node and the four
// layer commands of its popup menu.

#include "areas/clock/clockareaimages.h"
#include "areas/clock/tframecartoon.h"
#include "areas/clock/tframecountdown.h"
#include "areas/clock/tframehum.h"
#include "areas/clock/tframelunarcalendar.h"
#include "areas/clock/tframenoise.h"
#include "areas/clock/tframeplate.h"
#include "areas/clock/tframetemperature.h"
#include "areas/clock/tframetime.h"
#include "areas/text/tframetext.h"
#include "areas/text/tframetitle.h"
#include "model/layerlist.h"
#include "model/layerorder.h"
#include "model/openproject.h"
#include "model/projectfile.h"
#include "model/projecttree.h"
#include "model/selectiondisplay.h"
#include "model/ttreevform.h"
#include "platform/paths.h"
#include "screen/areaimage.h"
#include "screen/tframeact.h"
#include "screen/tframelocat.h"
#include "screen/tproform.h"
#include "screen/tshowform.h"
#include "shell/languageinuse.h"
#include "shell/languagetexts.h"
#include "ui_tframeact.h"
#include "ui_tframecartoon.h"
#include "ui_tframelocat.h"
#include "ui_tframetime.h"
#include "ui_tframetitle.h"
#include "ui_tproform.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTimeEdit>
#include <QTreeWidget>
#include <list>
#include <utility>

using namespace Qt::Literals::StringLiterals;
using namespace ProjectFile;

namespace {

const QColor Yellow(255, 255, 0); // 0x00FFFF in blue-green-red order
const QColor Aqua(0, 255, 255);   // 0xFFFF00

// Each area type's frame loads its keys and draws its area image.
void LoadTitleArea(QWidget *, const QString &section)
{
    // Goes through ProForm and ignores the frame it is given, so ProForm has to exist;
    // TreeView1Change returns early when it does not.
    ProForm->FrameTitle1->LoadTitleArea(section);
}
void DrawTitleArea(const QString &section, QRgb background, const QString &file)
{
    ProForm->FrameTitle1->DrawTitleArea(section, WinColors::fromRgb(background), file);
}
void LoadTimeArea(QWidget *frame, const QString &area)
{
    // A null frame or one of another class fails the cast, and then nothing is loaded. The helpers
    // below that cast their frame follow the same rule.
    if (auto *f = qobject_cast<TFrameTime *>(frame))
        f->LoadTimeArea(area);
}
void DrawTimeArea(QWidget *frame, const QString &area)
{
    if (auto *f = qobject_cast<TFrameTime *>(frame))
        f->DrawTimeArea(area);
}
void LoadPlateArea(QWidget *frame, const QString &area)
{
    if (auto *f = qobject_cast<TFramePlate *>(frame))
        f->LoadPlateArea(area);
}
void DrawPlateArea(QWidget *frame, const QString &area)
{
    if (auto *f = qobject_cast<TFramePlate *>(frame))
        f->DrawPlateArea(area);
}
void LoadCountdownArea(QWidget *frame, const QString &area)
{
    if (auto *f = qobject_cast<TFrameCountdown *>(frame))
        f->LoadCountdownArea(area);
}
void DrawCountdownArea(QWidget *frame, const QString &area)
{
    if (auto *f = qobject_cast<TFrameCountdown *>(frame))
        f->DrawCountdownArea(area);
}
// Tells whether the frame was an F and `run` was called, so that the callers can try one class
// after another.
template <typename F> bool sensorFrame(QWidget *frame, const std::function<void(F *)> &run)
{
    if (auto *f = qobject_cast<F *>(frame)) {
        run(f);
        return true;
    }
    return false;
}
void LoadSensorArea(QWidget *frame, const QString &area)
{
    // The chain stops at the first class that fits: for a humidity frame the first cast fails, the
    // second loads the area and the noise frame is not tried.
    sensorFrame<TFrameTemperature>(frame, [&](auto *f) { f->LoadSensorArea(area); }) ||
        sensorFrame<TFrameHum>(frame, [&](auto *f) { f->LoadSensorArea(area); }) ||
        sensorFrame<TFrameNoise>(frame, [&](auto *f) { f->LoadSensorArea(area); });
}
// The area type is not needed here, because the class of the frame already decides which sensor is
// drawn.
void DrawSensorArea(QWidget *frame, const QString &area, int)
{
    sensorFrame<TFrameTemperature>(frame, [&](auto *f) { f->DrawSensorArea(area); }) ||
        sensorFrame<TFrameHum>(frame, [&](auto *f) { f->DrawSensorArea(area); }) ||
        sensorFrame<TFrameNoise>(frame, [&](auto *f) { f->DrawSensorArea(area); });
}
void LoadCartoonArea(QWidget *frame, const QString &area)
{
    if (auto *f = qobject_cast<TFrameCartoon *>(frame))
        f->LoadCartoonArea(area);
}
void DrawCartoonArea(const QString &area, const QString &path, bool invert)
{
    if (ProForm && ProForm->FrameCartoon1)
        ProForm->FrameCartoon1->DrawCartoonArea(area, path, invert);
}
void LoadLunarArea(QWidget *frame, const QString &area)
{
    if (auto *f = qobject_cast<TFrameLunarCalendar *>(frame))
        f->LoadLunarArea(area);
}
void DrawLunarArea(QWidget *frame, const QString &area)
{
    if (auto *f = qobject_cast<TFrameLunarCalendar *>(frame))
        f->DrawLunarArea(area);
}

// The title's background list: black, then the six colours of the colour table (0x00BBGGRR).
QRgb titleBackground(int index)
{
    static const QRgb colours[] = {qRgb(0, 0, 0),     qRgb(255, 0, 0),   qRgb(0, 255, 0),  qRgb(0, 0, 255),
                                   qRgb(255, 0, 255), qRgb(255, 255, 0), qRgb(0, 255, 255)};
    // An index outside the table gives black. This covers the -1 of a combo box with no current
    // entry.
    return index >= 0 && index < 7 ? colours[index] : colours[0];
}

// Holds off every change handler of a frame while it is filled.
class FrameHold {
public:
    // Blocks the signals of all widgets inside the frame, but not those of the frame itself. A
    // null frame makes an empty hold, so callers need no check.
    explicit FrameHold(QWidget *frame)
    {
        if (frame)
            for (QWidget *w : frame->findChildren<QWidget *>())
                m_blockers.emplace_back(w);
    }

private:
    // On destruction a blocker puts back the state it found instead of simply unblocking, so holds
    // on the same frame may nest. The hold has to live as long as the filling goes on.
    std::list<QSignalBlocker> m_blockers;
};

void enableControls(const QList<QWidget *> &controls, bool enabled)
{
    for (QWidget *w : controls)
        w->setEnabled(enabled);
}

void showBorderStrips(bool shown)
{
    if (!ShowForm)
        return;
    for (QLabel *strip : {ShowForm->Image1, ShowForm->Image3, ShowForm->Image4, ShowForm->Image5})
        if (strip)
            strip->setVisible(shown);
}

// The panels asked for while they are held (TTreeVForm::PanelsHeld).
struct HeldPanels {
    // Number of PanelsHeld objects alive; panels are really shown or hidden only at 0.
    int depth = 0;
    // Tells a request for an empty set of panels from no request at all, which the list alone
    // could not do.
    bool asked = false;
    // Guarded pointers, because a panel may be deleted between the request and the end of the
    // hold.
    QList<QPointer<QWidget>> panels;
};

HeldPanels &heldPanels()
{
    static HeldPanels held;
    return held;
}

// Shows exactly the given panels of the property window.
void showPanels(const QList<QWidget *> &shown)
{
    if (!ProForm)
        return;
    // While held, a request only replaces the one stored before it, so just the last one takes
    // effect when the hold ends.
    if (heldPanels().depth > 0) {
        heldPanels().asked = true;
        heldPanels().panels = QList<QPointer<QWidget>>(shown.begin(), shown.end());
        return;
    }
    // The screen information box is added to the frames so that it is hidden like them when a
    // program or an area is chosen. A null entry in `shown` is harmless because null panels are
    // skipped.
    QList<QWidget *> panels = ProForm->frames();
    panels.append(ProForm->controls().GroupBScreenInfo);
    for (QWidget *panel : panels)
        if (panel)
            panel->setVisible(shown.contains(panel));
}

// The running border of a program, at program level with "display" default 0, at area level 1.
void showProgramBorder(const IniFile &ini, const QString &act, int defaultDisplay)
{
    TFrameAct *frame = ProForm ? ProForm->FrameAct1.get() : nullptr;
    if (!frame) {
        showBorderStrips(false);
        return;
    }
    const FrameHold hold(frame);
    const Ui::TFrameAct &c = frame->controls();
    const SelectionDisplay::BorderChoice border = SelectionDisplay::borderChoice(ini, act, defaultDisplay);
    if (border.shown) {
        c.cb_su->setCurrentIndex(border.speed);
        c.cb_bian->setCurrentIndex(border.pattern);
        c.CheckBox1->setChecked(true);
        // Setting an index outside the pattern list leaves the combo box at -1. There is then no
        // pattern to pass to ShowBorder, so the strips are hidden.
        if (c.cb_bian->currentIndex() < 0) {
            showBorderStrips(false);
            return;
        }
        if (ShowForm)
            ShowForm->ShowBorder(c.cb_bian->currentIndex(), false);
        c.ComboBox1->setCurrentIndex(ini.readInteger(act, ProjectKeys::Fangxiang, 0));
        enableControls({c.ComboBox1, c.cb_bian, c.cb_su}, true);
        showBorderStrips(true);
    } else {
        c.CheckBox1->setChecked(false);
        enableControls({c.cb_bian, c.cb_su, c.ComboBox1}, false);
        showBorderStrips(false);
    }
}

// The program frame's schedule: on for a program that plays at set times, off for a fixed length.
QList<QWidget *> scheduleControls(const Ui::TFrameAct &c)
{
    // Both play types use this one list, so whatever one of them switches off the other switches
    // on again.
    return {c.GroupFixTime,    c.LabBegin,        c.LabEnd,      c.DateTimePicker1, c.DateTimePicker2,
            c.DateTimePicker3, c.DateTimePicker4, c.CheckBWeek1, c.CheckBWeek2,     c.CheckBWeek3,
            c.CheckBWeek4,     c.CheckBWeek5,     c.CheckBWeek6, c.CheckBWeek7,     c.CheckBCompareDate};
}

} // namespace

TTreeVForm::PanelsHeld::PanelsHeld()
{
    ++heldPanels().depth;
}

TTreeVForm::PanelsHeld::~PanelsHeld()
{
    HeldPanels &held = heldPanels();
    // An inner hold leaves the request to the outer one: with two alive, the first to end takes
    // the depth from 2 to 1 and returns, and the second takes it to 0 and shows the panels. If
    // nothing was asked for, the panels stay as they are.
    if (--held.depth > 0 || !held.asked)
        return;
    held.asked = false;
    // The request is taken out before it is carried out, so the shared state is empty again when
    // showPanels runs. The depth is 0 by then, so that call reaches the widgets instead of being
    // stored once more.
    const QList<QPointer<QWidget>> asked = std::exchange(held.panels, {});
    QList<QWidget *> shown;
    for (const QPointer<QWidget> &panel : asked)
        if (panel)
            shown.append(panel);
    showPanels(shown);
}

// Ignores its argument and works on the tree's current item, so a caller has to make a node
// current first, as the drawing loop in TreeView1Changing does. Without a node, an open project
// file or the property window it does nothing.
void TTreeVForm::TreeView1Change(QTreeWidgetItem *)
{
    QTreeWidgetItem *node = TreeView1->currentItem();
    if (!node || !openProject().ProjectIni || !ProForm)
        return;
    const IniFile &ini = *openProject().ProjectIni;
    int s = 0, p = 0, a = 0;
    numbersOf(node, &s, &p, &a);
    TFrameAct *act = ProForm->FrameAct1;

    switch (levelOf(node)) {
    case 0: {
        const Ui::TProForm &info = ProForm->controls();
        showPanels({info.GroupBScreenInfo});
        if (ShowForm)
            for (QLabel *image : {ShowForm->Image1, ShowForm->Image2, ShowForm->Image3, ShowForm->Image4,
                                  ShowForm->Image5, ShowForm->Image6})
                if (image)
                    image->clear();
        if (act) {
            // Clearing the check box here is only display; with its signals blocked, the change
            // handler does not take it for an edit of the border.
            const QSignalBlocker blocker(act->controls().CheckBox1);
            act->controls().CheckBox1->setChecked(false);
        }
        const IniFile *language = languageInUse().LanguageIni.get();
        const SelectionDisplay::ScreenSummary sum =
            SelectionDisplay::screenSummary(ini, s, [language](const QString &key, const QString &text) {
                return readLanguageText(language, key, text);
            });
        // The pairs point into `sum`, which has to stay alive until the texts are copied. Label4
        // is written even for a network screen, where its empty text wipes the serial port of the
        // screen shown before.
        const std::pair<QLabel *, const QString *> lines[] = {
            {info.Label12, &sum.Label12},        {info.Label4, &sum.Label4}, {info.Label6, &sum.Label6},
            {info.Label7, &sum.Label7},          {info.Label9, &sum.Label9}, {info.Label10, &sum.Label10},
            {info.Label11, &sum.Label11},        {info.Label3, &sum.Label3}, {info.Label1, &sum.Label1},
            {info.Lab_jiColor, &sum.Lab_jiColor}};
        for (const auto &[label, text] : lines)
            label->setText(*text);
        // The IP label is hidden, not emptied, for a serial screen, since the summary then carries
        // no value for it.
        info.Label8->setVisible(sum.Label8.has_value());
        if (sum.Label8)
            info.Label8->setText(*sum.Label8);
        // TreeView1Changing resizes the window only when an earlier node is left for another
        // screen. This call also covers the first selection in a filled tree, where that handler
        // returns at once.
        if (ShowForm)
            ShowForm->resize(sum.width, sum.height);
        // The chosen pattern is taken, but a screen shows no running border.
        ProForm->ApplyBorderChoice(nullptr);
        showBorderStrips(false);
        break;
    }
    case 1: {
        showPanels({act});
        CurrentActSection = ActSection(s, p);
        if (act) {
            // The hold covers only this block and is gone before showProgramBorder fills the
            // border controls under a hold of its own.
            const FrameHold hold(act);
            const Ui::TFrameAct &c = act->controls();
            const SelectionDisplay::ProgramSettings ps =
                SelectionDisplay::programSettings(ini, s, p, QDateTime::currentDateTime());
            c.EdtName->setText(ps.name);
            // A play type other than 0 and 1 matches neither branch, so the controls keep the
            // state the previous program gave them, apart from the name.
            if (ps.playType == 0) {
                c.RadFixLen->setChecked(true);
                enableControls(scheduleControls(c), false);
                enableControls({c.EditFixLen, c.Label4}, true);
                c.EditFixLen->setText(ps.fixLength);
            } else if (ps.playType == 1) {
                c.RadFixTime->setChecked(true);
                enableControls(scheduleControls(c), true);
                enableControls({c.EditFixLen, c.Label4}, false);
                c.DateTimePicker1->setDate(ps.fixDate1);
                c.DateTimePicker2->setTime(ps.fixTime1);
                c.DateTimePicker3->setDate(ps.fixDate2);
                c.DateTimePicker4->setTime(ps.fixTime2);
                // The order has to be Monday .. Sunday to match ProgramSettings::week, which has
                // already been turned round from the Sunday-first order of the file.
                QCheckBox *const week[] = {c.CheckBWeek1, c.CheckBWeek2, c.CheckBWeek3, c.CheckBWeek4,
                                           c.CheckBWeek5, c.CheckBWeek6, c.CheckBWeek7};
                for (int d = 0; d < 7; ++d)
                    week[d]->setChecked(ps.week[d]);
                c.CheckBCompareDate->setChecked(ps.compareDate);
                // Has to come after the schedule was enabled as a whole, since that list contains
                // both date pickers. In the reverse order they would stay enabled even without a
                // date range.
                enableControls({c.DateTimePicker1, c.DateTimePicker3}, ps.compareDate);
            }
        }
        // Called even without a program frame, because showProgramBorder then still hides the
        // border strips.
        showProgramBorder(ini, CurrentActSection, 0);
        break;
    }
    case 2: {
        const QString area = AreaSection(s, p, a);
        TFrameLocat *locat = ProForm->FrameLocat1;
        const SelectionDisplay::AreaLocation loc = SelectionDisplay::areaLocation(ini, s, p, a);
        if (locat) {
            const Ui::TFrameLocat &c = locat->controls();
            c.EdtName->setText(loc.name);
            c.EdtY->setText(QString::number(loc.top));
            c.EdtX->setText(QString::number(loc.left));
            c.EdtWidth->setText(QString::number(loc.with));
            c.EdtHeigth->setText(QString::number(loc.heigth));
        }
        // An area has no border of its own: the section passed is that of its program, so the
        // border stays visible while its areas are selected.
        showProgramBorder(ini, ActSection(s, p), 1);

        // Only the frame of the area's kind is asked for: asking makes a frame not made yet.
        QWidget *frame = nullptr;
        const int type = loc.type;
        switch (type) {
        case TitleArea:
            frame = ProForm->FrameTitle1;
            break;
        case TimeArea:
            frame = ProForm->FrameTime1;
            break;
        case PlateArea:
            frame = ProForm->FramePlate1;
            break;
        case CountdownArea:
            frame = ProForm->FrameCountdown1;
            break;
        case TemperatureArea:
            frame = ProForm->FrameTemperature1;
            break;
        case HumidityArea:
            frame = ProForm->FrameHum1;
            break;
        case CartoonArea:
            frame = ProForm->FrameCartoon1;
            break;
        case NoiseArea:
            frame = ProForm->FrameNoise1;
            break;
        case LunarArea:
            frame = ProForm->FrameLunarCalendar1;
            break;
        default:
            // Text areas are recognised by isTextArea instead of a case label. For a type that
            // matches nothing the frame stays null, and the panels shown before remain.
            if (isTextArea(type))
                frame = ProForm->FrameText1;
            break;
        }
        if (frame) {
            showPanels({locat, frame});
            if (isTextArea(type)) {
                if (auto *text = qobject_cast<TFrameText *>(frame)) {
                    QTreeWidget *pages = text->pageList();
                    pages->clear();
                    // The page list is emptied in any case but filled only once the project is
                    // loaded, so a selection made during loading leaves it empty.
                    if (openProject().ProjectLoaded) {
                        for (const QString &label : ProjectTree::pageLabels(ini, s, p, a))
                            pages->addTopLevelItem(new QTreeWidgetItem(QStringList{label}));
                        if (pages->topLevelItemCount() > 0)
                            pages->setCurrentItem(pages->topLevelItem(0));
                    }
                }
            } else if (type == TitleArea) {
                LoadTitleArea(frame, area);
                const auto *title = qobject_cast<TFrameTitle *>(frame);
                // Read after the load above, so that the index is the one the frame holds for this
                // area and not for the title shown before.
                const QComboBox *back = title ? title->controls().CombBackColor : nullptr;
                // Only a bare file name inside the project's "File" folder is followed.
                const QString dir = ini.readString(area, ProjectKeys::Dir, QString());
                // The folder is taken from the project file's own path, so the project can be
                // moved together with its files. A project file in folder P looks in the subfolder
                // FileFolder of P.
                const QString folder = QFileInfo(ini.fileName()).absolutePath();
                const QString file = Paths::resolve(QDir(folder).filePath(FileFolder), dir);
                // A name with a path in it, or one whose file does not exist, is replaced by a
                // single space, so the title is still drawn, with its background colour.
                DrawTitleArea(area, titleBackground(back ? back->currentIndex() : 0),
                              Paths::isBareFileName(dir) && QFileInfo::exists(file) ? file : u" "_s);
            } else if (type == TimeArea) {
                LoadTimeArea(frame, area);
                // The text goes in between loading and drawing, and the hold ends with this block,
                // before the draw call.
                if (auto *time = qobject_cast<TFrameTime *>(frame)) {
                    const FrameHold hold(frame); // filling the frame stores nothing
                    time->controls().TimeEdit->setText(ini.readString(area, ProjectKeys::Dir, QString()));
                }
                DrawTimeArea(frame, area);
            } else if (type == PlateArea) {
                LoadPlateArea(frame, area);
                DrawPlateArea(frame, area);
            } else if (type == CountdownArea) {
                LoadCountdownArea(frame, area);
                DrawCountdownArea(frame, area);
            } else if (type == CartoonArea) {
                LoadCartoonArea(frame, area);
                // Path and inversion come from the frame's own controls, so the load has to run
                // first. If the cast fails, an empty path and no inversion are passed.
                const auto *cartoon = qobject_cast<TFrameCartoon *>(frame);
                DrawCartoonArea(area, cartoon ? cartoon->controls().EditCartPath->text() : QString(),
                                cartoon && cartoon->controls().CheckBInvert->isChecked());
            } else if (type == LunarArea) {
                LoadLunarArea(frame, area);
                DrawLunarArea(frame, area);
            } else {
                // Only the temperature, humidity and noise frames are left here, because an
                // unknown type has no frame and does not enter this block.
                LoadSensorArea(frame, area);
                DrawSensorArea(frame, area, type);
            }
        }
        // Runs after the area's content was drawn. The frame is aqua when TreeView1Changing marked
        // this as the real selection and yellow during its drawing loop; an area without an image
        // is skipped.
        if (AreaImage *image = findAreaImage(area))
            image->drawFrame(MarkSelection ? Aqua : Yellow);
        break;
    }
    default:
        break;
    }
}

// --- layer order ------------------------------------------------------------------------------

void TTreeVForm::NTopClick()
{
    // The command travels as an int because the header declares it so; runLayerCommand casts it
    // back to LayerOrder::Command.
    runLayerCommand(int(LayerOrder::Command::Top));
}

void TTreeVForm::NUp1Click()
{
    runLayerCommand(int(LayerOrder::Command::Up1));
}

void TTreeVForm::NDown1Click()
{
    runLayerCommand(int(LayerOrder::Command::Down1));
}

void TTreeVForm::NBottomClick()
{
    runLayerCommand(int(LayerOrder::Command::Bottom));
}

void TTreeVForm::runLayerCommand(int command)
{
    QTreeWidgetItem *node = TreeView1->currentItem();
    // A missing selection is covered as well, since levelOf gives -1 for a null node.
    if (levelOf(node) != 2 || !openProject().ProjectIni)
        return;
    int s = 0, p = 0, a = 0;
    numbersOf(node, &s, &p, &a);
    const int line = LayerList::GlobalActIndex(*openProject().ProjectIni, s, p) - 1;
    // The line is accessed with operator[] below, which needs a valid index, unlike the value()
    // call in TreeView1Changing. A program without a line in the list is left alone.
    if (line < 0 || line >= openProject().ListBoxScr.size())
        return;
    const LayerOrder::Result result = LayerOrder::apply(LayerOrder::Command(command), *openProject().ProjectIni, s, p,
                                                        a, openProject().ListBoxScr[line]);
    // The new order has to be stored, not just shown: TreeView1Changing rebuilds the stacking from
    // this line when the program is next entered.
    openProject().ListBoxScr[line] = result.line;
    // The steps have to run in the given order, because raise and lower place an image before or
    // behind all its siblings: raising area 2 and then area 1 leaves area 1 in front. An area
    // without an image is skipped, though its place in the stored line still changes.
    for (const LayerOrder::Step &step : result.restack)
        if (AreaImage *image = findAreaImage(AreaSection(s, p, step.area))) {
            if (step.front)
                image->raise();
            else
                image->lower();
        }
}
