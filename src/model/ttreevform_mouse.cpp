// The mouse work on the area images: pressing selects an area and brings it to the front,
// dragging moves it or, near an edge, sizes it (every step stored at once), releasing draws it
// again, and a double click on a text-and-picture area opens the selected page's editor.

#include "model/openproject.h"
#include "areas/text/tframetext.h"
#include "areas/text/tframetitle.h"
#include "areas/text/titlerenderer.h"
#include "model/layerlist.h"
#include "model/projectfile.h"
#include "model/ttreevform.h"
#include "platform/inifile.h"
#include "platform/paths.h"
#include "screen/areahooks.h"
#include "screen/areaimage.h"
#include "screen/arearules.h"
#include "screen/tframelocat.h"
#include "screen/tproform.h"
#include "screen/tshowform.h"
#include "ui_tframelocat.h"
#include "ui_tframetitle.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QTreeWidget>

using namespace Qt::Literals::StringLiterals;
using namespace ProjectFile;

namespace {

const QColor Aqua(0, 255, 255); // 0xFFFF00

// Writes one of the location frame's edits (the frame is made when it is not yet).
void setLocationEdit(QLineEdit *Ui::TFrameLocat::*edit, int value)
{
    if (TFrameLocat *locat = ProForm ? ProForm->FrameLocat1.get() : nullptr)
        (locat->controls().*edit)->setText(QString::number(value));
}

AreaRules::Screen screenOfShowForm()
{
    AreaRules::Screen screen;
    if (!ShowForm)
        return screen;
    screen.width = ShowForm->width();
    screen.height = ShowForm->height();
    screen.borderShown = !ShowForm->Image1->isHidden();
    screen.border = ShowForm->Image1->height();
    return screen;
}

// The page of the text frame's page list that is selected, from 1 (0 when none).
int selectedPage()
{
    const TFrameText *pages = ProForm ? ProForm->FrameText1.existing() : nullptr;
    return pages ? pages->selectedPage() : 0;
}

QString projectFolder(const IniFile &ini)
{
    return QFileInfo(ini.fileName()).absolutePath();
}

} // namespace

void TTreeVForm::AreaMouseDown(AreaImage *image, QMouseEvent *event)
{
    if (!openProject().ProjectIni)
        return;
    IniFile &ini = *openProject().ProjectIni;
    int s = 0, p = 0, a = 0;
    if (!parseAreaSection(image->objectName(), &s, &p, &a))
        return;
    const QPointer<AreaImage> guard(image);

    const int line = LayerList::GlobalActIndex(ini, s, p) - 1;
    if (line >= 0 && line < openProject().ListBoxScr.size())
        openProject().ListBoxScr[line] = AreaRules::layerToFront(openProject().ListBoxScr[line], a);

    QTreeWidgetItem *node = TreeView1->currentItem();
    QTreeWidgetItem *program = levelOf(node) == 1 ? node : levelOf(node) == 2 ? node->parent() : nullptr;
    if (program && a - 1 < program->childCount())
        selectNode(program->child(a - 1));
    if (!guard || event->button() != Qt::LeftButton)
        return;

    const QString section = image->objectName();
    PressX = int(event->position().x());
    PressY = int(event->position().y());
    image->resize(ProjectFile::areaExtent(ini, section, ProjectKeys::With, 32),
                  ProjectFile::areaExtent(ini, section, ProjectKeys::Heigth, 32));
    PressWidth = image->width();
    PressHeight = image->height();
    AreaDragging = true;
}

void TTreeVForm::AreaMouseMove(AreaImage *image, QMouseEvent *event)
{
    if (!openProject().ProjectIni)
        return;
    IniFile &ini = *openProject().ProjectIni;
    const QString section = image->objectName();
    // The type of the image's own area chooses the rules, whatever node is selected.
    const int type = ini.readInteger(section, ProjectKeys::Type, 0);
    image->move(ProjectFile::areaPosition(ini, section, ProjectKeys::Left, 0),
                ProjectFile::areaPosition(ini, section, ProjectKeys::Top, 0));
    const int x = int(event->position().x());
    const int y = int(event->position().y());

    if (!AreaDragging) {
        ResizeEdges = AreaRules::edgesAt(x, y, image->width(), image->height());
        image->setCursor(AreaRules::cursorFor(ResizeEdges));
        image->resize(ProjectFile::areaExtent(ini, section, ProjectKeys::With, 32),
                      ProjectFile::areaExtent(ini, section, ProjectKeys::Heigth, 64));
        return;
    }
    const AreaRules::DragStep step =
        AreaRules::dragStep(type, image->geometry(), ResizeEdges, QSize(PressWidth, PressHeight), x - PressX,
                            y - PressY, screenOfShowForm());
    const QRect r = step.rect;
    if (step.edits & AreaRules::EditX)
        setLocationEdit(&Ui::TFrameLocat::EdtX, r.left());
    if (step.edits & AreaRules::EditY)
        setLocationEdit(&Ui::TFrameLocat::EdtY, r.top());
    if (step.edits & AreaRules::EditWidth)
        setLocationEdit(&Ui::TFrameLocat::EdtWidth, r.width());
    if (step.edits & AreaRules::EditHeight)
        setLocationEdit(&Ui::TFrameLocat::EdtHeigth, r.height());
    {
        // One mouse event's four keys reach the disk together.
        IniFile::Batch batch(ini);
        ini.writeInteger(section, ProjectKeys::Top, r.top());
        ini.writeInteger(section, ProjectKeys::Left, r.left());
        ini.writeInteger(section, ProjectKeys::With, r.width());
        ini.writeInteger(section, ProjectKeys::Heigth, r.height());
        batch.end();
    }
    image->setGeometry(r.left(), r.top(), std::max(0, r.width()), std::max(0, r.height()));
}

void TTreeVForm::AreaMouseUp(AreaImage *sender, QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || !openProject().ProjectIni)
        return;
    IniFile &ini = *openProject().ProjectIni;
    AreaImage *image = findAreaImage(sender->objectName());
    if (!image)
        return;
    const QString section = image->objectName();
    setLocationEdit(&Ui::TFrameLocat::EdtX, ProjectFile::areaPosition(ini, section, ProjectKeys::Left, 0));
    setLocationEdit(&Ui::TFrameLocat::EdtY, ProjectFile::areaPosition(ini, section, ProjectKeys::Top, 0));
    const QPointer<AreaImage> guard(image);
    redrawArea(image);
    AreaDragging = false;
    if (guard)
        guard->drawFrame(Aqua);
}

void TTreeVForm::redrawArea(AreaImage *image)
{
    IniFile &ini = *openProject().ProjectIni;
    const QString section = image->objectName();
    const int type = ini.readInteger(section, ProjectKeys::Type, 0);
    const QString files = QDir(projectFolder(ini)).filePath(FileFolder);
    if (isTextArea(type)) {
        const int k = selectedPage();
        const QString dir = ini.readString(section + u'n' + QString::number(k), ProjectKeys::Dir, QString());
        if (AreaHooks::DrawPage)
            AreaHooks::DrawPage(section, Paths::resolve(files, dir), k);
    } else if (type == TitleArea) {
        TFrameTitle *title = ProForm ? ProForm->FrameTitle1.get() : nullptr;
        const QComboBox *back = title ? title->controls().CombBackColor : nullptr;
        const QString dir = ini.readString(section, ProjectKeys::Dir, QString());
        const RenderContext ctx{ini, projectFolder(ini), nullptr};
        // Only a bare file name inside the project's "File" folder is followed.
        const QString file = Paths::isBareFileName(dir) ? Paths::resolve(files, dir) : QString();
        DrawTitleArea(ctx, section, RenderedFrames::backgroundColor(back ? back->currentIndex() : 0), file,
                      &image->picture());
        image->update();
    } else if (type >= TimeArea && type <= LunarArea) {
        if (const auto &redraw = AreaHooks::MouseUpRedraw[size_t(type)])
            redraw(section);
    } else {
        return; // nothing drawn, not brought to the front
    }
    if (AreaImage *again = findAreaImage(section))
        again->raise();
}

void TTreeVForm::AreaDblClick(AreaImage *image)
{
    // The double click's own press came before this event and started a drag, which ends here.
    // No press follows a double click, so the user's next press is a press like any other.
    AreaDragging = false;
    if (AreaHooks::OpenPage)
        AreaHooks::OpenPage(image->objectName(), selectedPage());
}
