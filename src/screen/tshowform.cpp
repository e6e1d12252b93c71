/*
 * Draws the simulated LED screen as a frameless window and lets the user drag it, recolour it and
 * align its areas. A border goes from a pattern number through loadBorderPattern(), which records
 * path, file and tile size, to TileBorder(), which cuts the four edge strips; both take their
 * bitmap from the cache in patternPicture(). Drags write the window position into the property
 * window's edits. Alignment starts from the area selected in the project tree and updates its
 * picture, its position edit and the project's ini data together.
 */
#include "screen/tshowform.h"

#include "model/openproject.h"
#include "model/projectfile.h"
#include "model/ttreevform.h"
#include "platform/appdirs.h"
#include "platform/canvas.h"
#include "platform/inifile.h"
#include "platform/prompts.h"
#include "screen/areaimage.h"
#include "screen/arearules.h"
#include "screen/borderpatterns.h"
#include "screen/tframelocat.h"
#include "screen/tproform.h"
#include "ui_tframelocat.h"
#include "ui_tshowform.h"

#include <QActionGroup>
#include <QContextMenuEvent>
#include <QFileInfo>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QSignalBlocker>
#include <QTreeWidget>
#include <QWindow>

using namespace Qt::Literals::StringLiterals;
using namespace ProjectFile;

TShowForm *ShowForm = nullptr;

namespace {
// Background while no colour item is checked; the constructor sets the same colour values for the
// start.
const QColor Navy(0, 0, 128);
}

TShowForm::TShowForm(QWidget *parent) : QWidget(parent), ui(new Ui::TShowForm)
{
    // Creates the labels that the Image pointers below refer to, so it has to run before they are
    // taken.
    ui->setupUi(this);
    setObjectName(u"ShowForm"_s);
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(0, 0, 128)); // navy
    setPalette(pal);
    move(1, 1);

    Image1 = ui->Image1;
    Image2 = ui->Image2;
    Image3 = ui->Image3;
    Image4 = ui->Image4;
    Image5 = ui->Image5;
    Image6 = ui->Image6;
    // Lets the label stretch its pixmap to whatever tile size TileBorder() gives it.
    Image2->setScaledContents(true);

    PopupMPosition = new QMenu(this);
    PopupMPosition->setObjectName(u"PopupMPosition"_s);
    NUp = PopupMPosition->addAction(u"上对齐"_s);
    NUp->setObjectName(u"NUp"_s);
    NDown = PopupMPosition->addAction(u"下对齐"_s);
    NDown->setObjectName(u"NDown"_s);
    NLeft = PopupMPosition->addAction(u"左对齐"_s);
    NLeft->setObjectName(u"NLeft"_s);
    NRight = PopupMPosition->addAction(u"右对齐"_s);
    NRight->setObjectName(u"NRight"_s);
    connect(NUp, &QAction::triggered, this, &TShowForm::NUpClick);
    connect(NDown, &QAction::triggered, this, &TShowForm::NDownClick);
    connect(NLeft, &QAction::triggered, this, &TShowForm::NLeftClick);
    connect(NRight, &QAction::triggered, this, &TShowForm::NRightClick);

    // The colour items check and uncheck themselves; at most one is checked.
    PopupMColor = new QMenu(this);
    PopupMColor->setObjectName(u"PopupMColor"_s);
    m_colourGroup = new QActionGroup(this);
    m_colourGroup->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
    const auto item = [this](const QString &name, const QString &caption, void (TShowForm::*handler)()) {
        QAction *action = PopupMColor->addAction(caption);
        action->setObjectName(name);
        action->setCheckable(true);
        m_colourGroup->addAction(action);
        // A click emits triggered() but setChecked() does not, so NCustomClick() can correct its
        // own check mark without being called again.
        connect(action, &QAction::triggered, this, handler);
        return action;
    };
    NRed = item(u"NRed"_s, u"红色"_s, &TShowForm::NRedClick);
    NGreen = item(u"NGreen"_s, u"绿色"_s, &TShowForm::NGreenClick);
    NBlue = item(u"NBlue"_s, u"蓝色"_s, &TShowForm::NBlueClick);
    NBlack = item(u"NBlack"_s, u"黑色"_s, &TShowForm::NBlackClick);
    NCustom = item(u"NCustom"_s, u"自定义"_s, &TShowForm::NCustomClick);

    // The border list starts on its initial pattern, so a program added before any border was
    // shown stores that pattern.
    loadBorderPattern(BorderPatterns::InitialIndex);
}

TShowForm::~TShowForm()
{
    delete ui;
}

// Reads a pattern without touching the labels or the current pattern, which is what sets it apart
// from loadBorderPattern(). A file that cannot be read still yields its path and file name, with a
// null picture.
TShowForm::BorderPattern TShowForm::borderPattern(int n)
{
    BorderPattern pattern;
    if (n < 0 || n >= BorderPatterns::Count)
        return pattern;
    pattern.path = BorderPatterns::storedPath(n);
    pattern.file = BorderPatterns::patternFile(AppDirs::current().program(), pattern.path, 1);
    pattern.picture = patternPicture(pattern.file);
    return pattern;
}

bool TShowForm::loadBorderPattern(int n)
{
    // With a number out of range nothing is loaded; the result then tells whether an earlier call
    // left a pattern path, not whether its bitmap is still readable.
    if (n < 0 || n >= BorderPatterns::Count)
        return !BorderImagePath.isEmpty();
    const BorderPattern pattern = borderPattern(n);
    // Path and file are stored even if the picture is null, because ShowBorder() names
    // BorderPatternFile in its error message.
    BorderImagePath = pattern.path;
    BorderPatternFile = pattern.file;
    Image6->setPixmap(QPixmap::fromImage(pattern.picture));
    // The label's size serves as storage: ShowBorder() reads the tile width and height back from
    // it. An unreadable pattern makes it 0 x 0.
    Image2->resize(pattern.picture.size());
    return !pattern.picture.isNull();
}

QImage TShowForm::patternPicture(const QString &file)
{
    const QFileInfo info(file);
    // A missing file gets an invalid time and size -1, the same values a new PatternRead holds, so
    // it counts as unchanged and no read is tried. If a cached file disappears, its size differs
    // from -1 and the old picture is replaced by a null one.
    const QDateTime modified = info.exists() ? info.lastModified() : QDateTime();
    const qint64 size = info.exists() ? info.size() : -1;
    PatternRead &read = m_patterns[file];
    // The last condition retries a file that exists but gave no picture, even if its time and size
    // are the same as before.
    if (read.size != size || read.modified != modified || (size >= 0 && read.picture.isNull())) {
        // The patterns are plain bitmaps: read without Qt's image plug-ins, which the program's
        // start would otherwise load for them. Any other picture is read as Qt reads it.
        QImage picture = Canvas::readPlainBitmap(file);
        read = {modified, size, picture.isNull() ? QImage(file) : std::move(picture)};
    }
    return read.picture;
}

// --- background colour ---------------------------------------------------------------------------

void TShowForm::setBackground(const QColor &colour)
{
    QPalette pal = palette();
    pal.setColor(QPalette::Window, colour);
    setPalette(pal);
}

QColor TShowForm::background() const
{
    return palette().color(QPalette::Window);
}

void TShowForm::colourItemClicked(QAction *item, const QColor &colour)
{
    // Qt toggles a checkable action before it emits triggered(), so isChecked() is already the new
    // state: a second click on the same colour unchecks it and brings navy back.
    setBackground(item->isChecked() ? colour : Navy);
}

void TShowForm::NRedClick()
{
    colourItemClicked(NRed, QColor(255, 0, 0));
}

void TShowForm::NGreenClick()
{
    colourItemClicked(NGreen, QColor(0, 128, 0));
}

void TShowForm::NBlueClick()
{
    colourItemClicked(NBlue, QColor(0, 0, 255));
}

void TShowForm::NBlackClick()
{
    colourItemClicked(NBlack, QColor(0, 0, 0));
}

void TShowForm::NCustomClick()
{
    const QColor chosen = Prompts::color(this, Navy);
    // The dialog's result decides here, not the toggle made by the click: an invalid colour clears
    // the mark and restores navy, a valid one sets the mark even if the click had just removed it.
    NCustom->setChecked(chosen.isValid());
    setBackground(chosen.isValid() ? chosen : Navy);
}

void TShowForm::contextMenuEvent(QContextMenuEvent *event)
{
    PopupMColor->popup(event->globalPos());
}

// --- dragging the window -------------------------------------------------------------------------

void TShowForm::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    // Set before the system move is asked for, so that moveEvent() reports positions from the
    // start of the drag.
    m_dragging = true;
    m_pressGlobal = event->globalPosition().toPoint();
    m_pressPos = pos();
    // The window manager moves the window where it can; elsewhere (no window manager, the
    // offscreen platform) the window follows the mouse itself.
    m_trackMouse = !(windowHandle() && windowHandle()->startSystemMove());
}

void TShowForm::mouseMoveEvent(QMouseEvent *event)
{
    // The offset is taken from the press point rather than the last event, so rounding cannot add
    // up. Window at (1, 1), pressed at (100, 100), mouse now at (130, 110): the window goes to
    // (31, 11).
    if (m_dragging && m_trackMouse && (event->buttons() & Qt::LeftButton))
        move(m_pressPos + event->globalPosition().toPoint() - m_pressGlobal);
}

void TShowForm::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || !m_dragging)
        return;
    writePositionEdits();
    m_dragging = false;
    m_trackMouse = false;
}

void TShowForm::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    emit resized();
}

void TShowForm::moveEvent(QMoveEvent *event)
{
    QWidget::moveEvent(event);
    // Moves made by code, outside a drag, leave the edits alone.
    if (m_dragging)
        writePositionEdits();
}

void TShowForm::writePositionEdits()
{
    if (!ProForm || !ProForm->EditX || !ProForm->EditY)
        return;
    // Held off: the edits' handler would move the window a second time.
    const QSignalBlocker holdX(ProForm->EditX);
    const QSignalBlocker holdY(ProForm->EditY);
    ProForm->EditX->setText(QString::number(x()));
    ProForm->EditY->setText(QString::number(y()));
}

// --- running border ------------------------------------------------------------------------------

bool TShowForm::ShowBorder(int n, bool report)
{
    // Done before the pattern is loaded, so after a failed load the strips count as shown and
    // borderThickness() reports the height of Image1.
    for (QLabel *strip : {Image1, Image3, Image4, Image5})
        strip->setVisible(true);
    for (QLabel *image : {Image1, Image2, Image3, Image4, Image5, Image6})
        image->clear();
    // The strips take the window's present length but keep their old thickness; TileBorder() sets
    // the final geometry once the tile height is known.
    Image1->setGeometry(0, 0, width(), Image1->height());
    Image3->setGeometry(Image3->x(), 0, Image3->width(), height());
    Image4->setGeometry(0, 0, Image4->width(), height());
    Image5->setGeometry(Image5->x(), Image5->y(), width(), Image5->height());
    // A number out of range skips the loading, and TileBorder() below repeats the pattern shown
    // last. If there was none, its empty path makes that call fail.
    if (n >= 0 && n < BorderPatterns::Count && !loadBorderPattern(n)) {
        if (report)
            Prompts::error(this, u"Cannot open file \""_s + BorderPatternFile + u"\""_s);
        return false;
    }
    return TileBorder(BorderImagePath, Image2->width(), Image2->height(), report);
}

// Works from the given path and tile size alone and does not change BorderImagePath. All labels
// are cleared first, so a failure leaves no remains of the previous border.
bool TShowForm::TileBorder(const QString &path, int w, int h, bool report)
{
    for (QLabel *image : {Image1, Image2, Image3, Image4, Image5, Image6})
        image->clear();
    const QString file = BorderPatterns::patternFile(AppDirs::current().program(), path, 1);
    const QImage pattern = patternPicture(file);
    if (pattern.isNull() || path.isEmpty()) {
        if (report)
            Prompts::error(this, u"Cannot open file \""_s + file + u"\""_s);
        return false;
    }
    Image2->setPixmap(QPixmap::fromImage(pattern));
    Image2->resize(w, h);
    const BorderPatterns::Strips strips = BorderPatterns::tileBorder(pattern, w, h, width(), height());
    // The tile height h is the thickness on all four sides, while w runs along the edge. For a 128
    // x 64 window and h = 4, the right strip starts at x = 124 and the bottom strip at y = 60.
    Image1->setGeometry(0, 0, width(), h);
    Image3->setGeometry(width() - h, 0, h, height());
    Image4->setGeometry(0, 0, h, height());
    Image5->setGeometry(0, height() - h, width(), h);
    // Each lower() call below puts its label beneath all siblings, so the last one in the list,
    // Image1, ends up lowest and is painted first.
    Image1->setPixmap(QPixmap::fromImage(strips.top));
    Image3->setPixmap(QPixmap::fromImage(strips.right));
    Image4->setPixmap(QPixmap::fromImage(strips.left));
    Image5->setPixmap(QPixmap::fromImage(strips.bottom));
    // Painting order: top, right, the two pattern pictures, left, bottom, then the area images.
    for (QLabel *strip : {Image5, Image4, Image2, Image6, Image3, Image1})
        strip->lower();
    return true;
}

int TShowForm::borderThickness() const
{
    // isHidden() looks at the strip's own state, so a border that is switched on has its thickness
    // even while the whole window is not on screen.
    return Image1->isHidden() ? 0 : Image1->height();
}

// --- alignment -----------------------------------------------------------------------------------

void TShowForm::NUpClick()
{
    align(int(AreaRules::Direction::Up));
}

void TShowForm::NDownClick()
{
    align(int(AreaRules::Direction::Down));
}

void TShowForm::NLeftClick()
{
    align(int(AreaRules::Direction::Left));
}

void TShowForm::NRightClick()
{
    align(int(AreaRules::Direction::Right));
}

// Moves the selected area along one axis: AreaRules computes a single coordinate from the area,
// its neighbours and the screen size. Without a tree, an open project or a node of level 2 nothing
// happens.
void TShowForm::align(int command)
{
    if (!TreeVForm || !openProject().ProjectIni)
        return;
    QTreeWidgetItem *node = TreeVForm->TreeView1->currentItem();
    if (TTreeVForm::levelOf(node) != 2)
        return;
    IniFile &ini = *openProject().ProjectIni;
    int s = 0, p = 0, a = 0;
    TTreeVForm::numbersOf(node, &s, &p, &a);
    const auto rectOf = [&ini](const QString &section) { return areaRect(ini, section, 0, 0); };
    const QString section = AreaSection(s, p, a);
    const QRect area = rectOf(section);
    // The area itself is left out, so it cannot be aligned to its own edge.
    QList<QRect> others;
    const int count = areaCount(ini, s, p);
    for (int j = 1; j <= count; ++j)
        if (j != a)
            others.append(rectOf(AreaSection(s, p, j)));
    const auto direction = AreaRules::Direction(command);
    const QSize screen = screenWindowSize(ini, s);
    const int value = AreaRules::align(direction, area, others, screen.width(), screen.height());
    // Up and Down yield a new top, Left and Right a new left; the other coordinate keeps its value
    // in all three places updated below.
    const bool vertical = direction == AreaRules::Direction::Up || direction == AreaRules::Direction::Down;
    AreaImage *image = TreeVForm->findAreaImage(section);
    if (image)
        image->move(vertical ? image->x() : value, vertical ? value : image->y());
    if (TFrameLocat *locat = ProForm ? ProForm->FrameLocat1.get() : nullptr)
        (vertical ? locat->controls().EdtY : locat->controls().EdtX)->setText(QString::number(value));
    // Written whether or not an area picture or the property frame was found, so the project data
    // has the new position in either case.
    ini.writeInteger(section, vertical ? ProjectKeys::Top : ProjectKeys::Left, value);
}
