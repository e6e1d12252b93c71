/*
 * Gives the text-area editors their surroundings and their common widget set-up. The lookups go
 * through the program tree, the screen window and the open project, and answer with an empty
 * value, 0 or nullptr when one of these is absent, so callers have to test the result.
 * drawIntoAreaImage() combines them to redraw one area, and the remaining functions fill lists,
 * handle alignment buttons and supply a device for text layout.
 */
#include "areas/text/textareacontext.h"

#include "model/openproject.h"
#include "areas/text/renderedframes.h"
#include "areas/text/tframetext.h"
#include "model/projectfile.h"
#include "model/ttreevform.h"
#include "platform/choicelists.h"
#include "platform/fontalias.h"
#include "platform/inifile.h"
#include "screen/areaimage.h"
#include "screen/tproform.h"
#include "platform/updown.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QComboBox>
#include <QDialog>
#include <QFileInfo>
#include <QFont>
#include <QTreeWidget>

namespace TextAreaContext {

namespace {

// The one runner shared by setModalRunner() and runModal(), created on first use; while it is
// empty, dialogs run through exec().
std::function<void(QDialog *)> &runner()
{
    static std::function<void(QDialog *)> r;
    return r;
}

} // namespace

std::optional<Area> selectedArea()
{
    if (!TreeVForm || !TreeVForm->TreeView1)
        return std::nullopt;
    QTreeWidgetItem *node = TreeVForm->TreeView1->currentItem();
    // Only nodes at level 2 count as areas; a node at another level gives no result.
    if (!node || TTreeVForm::levelOf(node) != 2)
        return std::nullopt;
    Area area;
    TTreeVForm::numbersOf(node, &area.s, &area.p, &area.a);
    area.section = ProjectFile::AreaSection(area.s, area.p, area.a);
    return area;
}

bool anyNodeSelected()
{
    return TreeVForm && TreeVForm->TreeView1 && TreeVForm->TreeView1->currentItem();
}

// The project stays owned by openProject(), so the pointer must not be deleted or kept after the
// project is replaced.
IniFile *project()
{
    return openProject().ProjectIni.get();
}

QString projectFolder()
{
    IniFile *ini = project();
    return ini ? QFileInfo(ini->fileName()).absolutePath() : QString();
}

int selectedPage()
{
    if (!ProForm || !ProForm->FrameText1)
        return 0;
    return ProForm->FrameText1->selectedPage();
}

AreaImage *areaImage(const QString &section)
{
    return TreeVForm ? TreeVForm->findAreaImage(section) : nullptr;
}

// draw() works on a copy of the picture, which is put back only when it returns. With no image for
// the section, draw() still runs on an empty picture and the result is dropped; with no project it
// is not called.
void drawIntoAreaImage(const QString &section, const std::function<void(const RenderContext &, QImage *)> &draw)
{
    IniFile *ini = project();
    if (!ini)
        return;
    AreaImage *image = areaImage(section);
    QImage picture = image ? image->picture() : QImage();
    RenderContext ctx{*ini, projectFolder()};
    draw(ctx, &picture);
    if (image)
        image->setPicture(picture);
}

void runModal(QDialog *dialog)
{
    if (runner())
        runner()(dialog);
    else
        dialog->exec();
}

void setModalRunner(std::function<void(QDialog *)> r)
{
    runner() = std::move(r);
}

} // namespace TextAreaContext

namespace TextAreaContext {

QList<QColor> sevenColors()
{
    QList<QColor> out;
    // List position i holds background colour i, so a choice's index can serve as the colour
    // index.
    for (int i = 0; i < 7; ++i)
        out.append(QColor(WinColors::toRgb(RenderedFrames::backgroundColor(i))));
    return out;
}

void installFontSubstitutes()
{
    // The substitutions apply to the whole program and would pile up if inserted again, so they
    // are made once.
    static bool done = false;
    if (done)
        return;
    done = true;
    for (const QString &name : FontAlias::windowsNames())
        QFont::insertSubstitution(name, FontAlias::family(name));
}

QStringList sizeList()
{
    QStringList sizes;
    for (int i = 8; i <= 72; ++i)
        sizes.append(QString::number(i));
    return sizes;
}

} // namespace TextAreaContext

namespace TextAreaContext {

using namespace Qt::Literals::StringLiterals;

void setUpFormatLists(QComboBox *fontName, QComboBox *fontSize, QComboBox *fontColor, QComboBox *backColor)
{
    ChoiceLists::fillFontNames(fontName);
    ChoiceLists::selectText(fontName, u"宋体"_s);
    fontSize->addItems(sizeList());
    // Index 1 is size 9, as the list begins at 8. The sizes are appended, so calling this twice on
    // one box would double them.
    fontSize->setCurrentIndex(1);
    NumericKeyFilter::install(fontSize);
    ChoiceLists::makeColorList(fontColor, sevenColors());
    ChoiceLists::makeColorList(backColor, sevenColors());
    fontColor->setCurrentIndex(1);
    backColor->setCurrentIndex(0);
}

QButtonGroup *alignmentGroup(QObject *owner, std::initializer_list<QAbstractButton *> buttons)
{
    auto *group = new QButtonGroup(owner);
    group->setExclusive(true);
    for (QAbstractButton *b : buttons) {
        // Needed because a button that is not checkable ignores setChecked(), and showDown() would
        // have no effect.
        b->setCheckable(true);
        group->addButton(b);
    }
    return group;
}

void showDown(QButtonGroup *group, QAbstractButton *down)
{
    if (down) {
        // setChecked() emits toggled but not clicked, so handlers bound to clicked do not run.
        down->setChecked(true); // the group puts the others up
        return;
    }
    // An exclusive group keeps one button down; all up is set with the rule off for a moment.
    group->setExclusive(false);
    for (QAbstractButton *b : group->buttons())
        b->setChecked(false);
    group->setExclusive(true);
}

QImage &layoutDevice()
{
    static QImage device = [] {
        // A single pixel is enough, since only the resolution matters: 3780 dots per metre times
        // 0.0254 is about 96 per inch.
        QImage d(1, 1, QImage::Format_RGB32);
        d.setDotsPerMeterX(3780); // 96 DPI
        d.setDotsPerMeterY(3780);
        return d;
    }();
    return device;
}

} // namespace TextAreaContext
