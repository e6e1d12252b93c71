/*
 * Shows the project as a tree of screens, programs and areas and keeps the area images on the
 * screen window in step with the selected node. A change of selection runs TreeView1Changing,
 * which swaps the images when another program is entered, and then TreeView1Change, which fills
 * the property window. A node's position among its siblings is its number in the project file, so
 * the order of the nodes has to match the numbering of the sections. The images are shown on
 * ShowForm but tracked here through guarded pointers, so an image deleted elsewhere leaves a null
 * entry that the loops tolerate.
 */
#include "model/ttreevform.h"
#include "ui_ttreevform.h"

#include "model/openproject.h"
#include "shell/windowhooks.h"
#include "shell/languageinuse.h"
#include "model/layerlist.h"
#include "model/projectfile.h"
#include "platform/inifile.h"
#include "screen/areaimage.h"
#include "screen/areaplaceholder.h"
#include "screen/tshowform.h"

#include <QAction>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QSignalBlocker>
#include <QTimer>

using namespace Qt::Literals::StringLiterals;
using namespace ProjectFile;

TTreeVForm *TreeVForm = nullptr;

namespace {

const QColor Yellow(255, 255, 0); // 0x00FFFF in blue-green-red order
const QColor Aqua(0, 255, 255);   // 0xFFFF00

// A small picture per node kind: screen, program, then area types 2 .. 13.
QIcon nodeIcon(int index)
{
    // The table has 14 entries and the index is not checked, so a caller has to stay within 0 ..
    // 13.
    static const QColor colours[] = {Qt::darkBlue, Qt::darkGreen, Qt::darkRed,     Qt::darkRed,    Qt::darkRed,
                                     Qt::darkCyan, Qt::blue,      Qt::darkMagenta, Qt::darkYellow, Qt::red,
                                     Qt::cyan,     Qt::magenta,   Qt::gray,        Qt::darkGray};
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setPen(Qt::black);
    painter.setBrush(colours[index]);
    if (index == 0)
        painter.drawRect(1, 3, 13, 9);
    else if (index == 1)
        painter.drawEllipse(2, 2, 11, 11);
    else
        painter.drawRoundedRect(2, 2, 11, 11, 3, 3);
    return QIcon(pixmap);
}

} // namespace

TTreeVForm::TTreeVForm(QWidget *parent) : QWidget(parent), ui(std::make_unique<Ui::TTreeVForm>())
{
    ui->setupUi(this);
    setObjectName(u"TreeVForm"_s);
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    setWindowTitle(u"节目管理"_s);

    TreeView1 = ui->TreeView1;
    // The position in this list is the area type itself, which lets the node builders index it
    // with the type. The bound has to match the colour table in nodeIcon.
    for (int i = 0; i < 14; ++i)
        ImageTV.append(nodeIcon(i));

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(u"PopupMenu1"_s);
    NTop = PopupMenu1->addAction(u"置顶"_s, this, &TTreeVForm::NTopClick);
    NTop->setObjectName(u"NTop"_s);
    NUp1 = PopupMenu1->addAction(u"上一层"_s, this, &TTreeVForm::NUp1Click);
    NUp1->setObjectName(u"NUp1"_s);
    NDown1 = PopupMenu1->addAction(u"下一层"_s, this, &TTreeVForm::NDown1Click);
    NDown1->setObjectName(u"NDown1"_s);
    NBottom = PopupMenu1->addAction(u"置底"_s, this, &TTreeVForm::NBottomClick);
    NBottom->setObjectName(u"NBottom"_s);
    connect(PopupMenu1, &QMenu::aboutToShow, this, &TTreeVForm::PopupMenu1Popup);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(u"Timer1"_s);
    Timer1->setInterval(300);
    connect(Timer1, &QTimer::timeout, this, &TTreeVForm::Timer1Timer);

    // The layer menu is offered only while an area node is selected.
    TreeView1->setContextMenuPolicy(Qt::CustomContextMenu);
    // The test is on the current item, not on the node under the pointer, because the layer
    // commands act on the current item too. The position arrives in viewport coordinates, so the
    // viewport has to map it.
    connect(TreeView1, &QWidget::customContextMenuRequested, this, [this](const QPoint &pos) {
        if (levelOf(TreeView1->currentItem()) == 2)
            PopupMenu1->popup(TreeView1->viewport()->mapToGlobal(pos));
    });
    connect(TreeView1, &QTreeWidget::currentItemChanged, this, &TTreeVForm::onCurrentItemChanged);
    TreeView1->installEventFilter(this);
}

TTreeVForm::~TTreeVForm()
{
    // The area images belong to this window, wherever they are shown.
    for (const QPointer<AreaImage> &image : std::as_const(m_images))
        delete image.data();
}

// Counts the ancestors. A null node gives -1, so callers can compare with 1 or 2 without a null
// check of their own.
int TTreeVForm::levelOf(const QTreeWidgetItem *node)
{
    if (!node)
        return -1;
    int level = 0;
    for (const QTreeWidgetItem *p = node->parent(); p; p = p->parent())
        ++level;
    return level;
}

// Gives 1-based numbers from the node's position: the second area of the first program of the
// third screen gives 3, 1, 2. Levels below the node stay 0, so a screen node has program number 0.
// Output pointers may be null, but the node itself has to be in the tree already, because a
// top-level node is looked up through its tree widget.
void TTreeVForm::numbersOf(const QTreeWidgetItem *node, int *s, int *p, int *a)
{
    int numbers[3] = {0, 0, 0};
    QList<const QTreeWidgetItem *> chain;
    for (const QTreeWidgetItem *n = node; n; n = n->parent())
        chain.prepend(n);
    for (int i = 0; i < chain.size() && i < 3; ++i) {
        const QTreeWidgetItem *n = chain[i];
        numbers[i] = 1 + (n->parent() ? n->parent()->indexOfChild(const_cast<QTreeWidgetItem *>(n))
                                      : n->treeWidget()->indexOfTopLevelItem(const_cast<QTreeWidgetItem *>(n)));
    }
    if (s)
        *s = numbers[0];
    if (p)
        *p = numbers[1];
    if (a)
        *a = numbers[2];
}

QTreeWidgetItem *TTreeVForm::addScreenNode(const QString &text)
{
    auto *node = new QTreeWidgetItem(QStringList{text});
    node->setIcon(0, ImageTV.value(0));
    TreeView1->addTopLevelItem(node);
    return node;
}

QTreeWidgetItem *TTreeVForm::addProgramNode(QTreeWidgetItem *screen, const QString &text)
{
    auto *node = new QTreeWidgetItem(screen, QStringList{text});
    node->setIcon(0, ImageTV.value(1));
    TreeView1->expandItem(screen);
    return node;
}

// The type is kept in the node under Qt::UserRole. A type outside the icon list leaves the node
// without a picture but still adds it.
QTreeWidgetItem *TTreeVForm::addAreaNode(QTreeWidgetItem *program, const QString &text, int type)
{
    auto *node = new QTreeWidgetItem(program, QStringList{text});
    node->setData(0, Qt::UserRole, type);
    if (type >= 0 && type < ImageTV.size())
        node->setIcon(0, ImageTV.value(type));
    TreeView1->expandItem(program);
    return node;
}

QTreeWidgetItem *TTreeVForm::addLoadedScreen(const ProjectTree::Screen &screen)
{
    auto *node = new QTreeWidgetItem(QStringList{screen.name});
    node->setIcon(0, ImageTV.value(0));
    for (const ProjectTree::Program &program : screen.programs) {
        auto *programNode = new QTreeWidgetItem(node, QStringList{program.name});
        programNode->setIcon(0, ImageTV.value(1));
        for (const ProjectTree::Area &area : program.areas) {
            auto *areaNode = new QTreeWidgetItem(programNode, QStringList{area.name});
            areaNode->setData(0, Qt::UserRole, area.type);
            if (area.type >= 0 && area.type < ImageTV.size())
                areaNode->setIcon(0, ImageTV.value(area.type));
        }
    }
    // The whole branch is built before it is attached. Expanding has to wait until after this
    // line, since the tree can only open items it contains.
    TreeView1->addTopLevelItem(node);
    // Opened as adding the nodes one by one opens them: a node with children.
    if (node->childCount() > 0)
        TreeView1->expandItem(node);
    for (int p = 0; p < node->childCount(); ++p)
        if (node->child(p)->childCount() > 0)
            TreeView1->expandItem(node->child(p));
    return node;
}

// Works through the tree's currentItemChanged signal, so selecting the node that is already
// current runs neither handler.
void TTreeVForm::selectNode(QTreeWidgetItem *node)
{
    TreeView1->setCurrentItem(node);
}

void TTreeVForm::clearTree()
{
    for (const QPointer<AreaImage> &image : std::as_const(m_images))
        delete image.data();
    m_images.clear();
    // With the signals blocked, emptying the tree cannot call the selection handlers on nodes that
    // are going away. That also skips the branch of TreeView1Changing that deletes the images, so
    // they are deleted above.
    const QSignalBlocker blocker(TreeView1);
    TreeView1->clear();
}

void TTreeVForm::onCurrentItemChanged(QTreeWidgetItem *current, QTreeWidgetItem *previous)
{
    // TreeView1Changing moves the selection itself while it draws the areas. Without this return
    // those moves would start the image swap again from inside itself.
    if (m_nestedSelection)
        return;
    // The tree has already moved its current item when the signal arrives, so this step cannot
    // refuse the move. Note that the old node comes first here, the reverse of the signal's order.
    TreeView1Changing(previous, current);
    TreeView1Change(current);
}

void TTreeVForm::TreeView1Changing(QTreeWidgetItem *o, QTreeWidgetItem *n)
{
    if (!o)
        return; // the very first selection of a filled tree
    if (!n) {
        // The selection is gone: no program is shown any more.
        for (const QPointer<AreaImage> &image : std::as_const(m_images))
            delete image.data();
        m_images.clear();
        return;
    }
    // TreeView1Change picks the frame colour from this flag: aqua for the selected area when it is
    // true, yellow for areas merely visited by the drawing loop below, which sets it to false.
    MarkSelection = true;
    int os = 0, op = 0, ns = 0, np = 0;
    numbersOf(o, &os, &op, nullptr);
    numbersOf(n, &ns, &np, nullptr);
    const IniFile *ini = openProject().ProjectIni.get();

    if (os != ns && ini && ShowForm)
        ShowForm->resize(screenWindowSize(*ini, ns));

    // Both numbers are compared because program 1 exists under more than one screen. Moving
    // between areas of one program, or from an area to its program node, keeps the images.
    if (os != ns || op != np) {
        // Only the shown program has images: all of them go.
        for (const QPointer<AreaImage> &image : std::as_const(m_images))
            delete image.data();
        m_images.clear();

        // A screen node has program number 0, so choosing a screen removes the old images and
        // makes no new ones.
        if (ini && openProject().ProjectLoaded && np > 0) {
            QTreeWidgetItem *program = levelOf(n) == 1 ? n : n->parent();
            const int d = areaCount(*ini, ns, np);
            // GlobalActIndex counts from 1 and the list from 0. A line that does not exist yields
            // an empty string through value() instead of an out-of-range access.
            const int line = LayerList::GlobalActIndex(*ini, ns, np) - 1;
            const QStringList entries = LayerList::split(openProject().ListBoxScr.value(line));
            // From the back of the drawing order to the front: the first entry ends on top.
            for (int j = 1; j <= d; ++j) {
                // With d = 3 and the entries 2, 1, 3 the index runs 2, 1, 0, so areas 3, 1 and 2
                // are created in that order and area 2 ends in front. An entry that is missing,
                // not a number or outside 1 .. d makes no image.
                const int index = d - j;
                bool ok = false;
                const int a = index < entries.size() ? entries[index].toInt(&ok) : 0;
                if (ok && a >= 1 && a <= d)
                    CreateAreaImage(ns, np, a);
            }
            // Each area is shown once, so that it is drawn into its new image.
            for (int k = 0; k < d && k < program->childCount(); ++k) {
                MarkSelection = false;
                {
                    // The current item really has to move, because TreeView1Change reads it from
                    // the tree and ignores its argument. The flag silences the signal handler, and
                    // the change handler is then called directly.
                    m_nestedSelection = true;
                    TreeView1->setCurrentItem(program->child(k));
                    m_nestedSelection = false;
                }
                TreeView1Change(program->child(k));
            }
            // The loop leaves the last area current. The selection returns to n, so that the
            // TreeView1Change call made by onCurrentItemChanged afterwards shows the node that was
            // chosen.
            m_nestedSelection = true;
            TreeView1->setCurrentItem(n);
            m_nestedSelection = false;
            MarkSelection = true;
        }
    }

    // Within one program the images survive, so the area being left changes its frame back to
    // yellow. After a change of program the old image no longer exists.
    if (levelOf(o) == 2 && os == ns && op == np) {
        int oa = 0;
        numbersOf(o, nullptr, nullptr, &oa);
        if (AreaImage *image = findAreaImage(AreaSection(os, op, oa)))
            image->drawFrame(Yellow);
    }
}

// TreeView1Change, the property display of the selection, is in ttreevform_edit.cpp.

void TTreeVForm::CreateAreaImage(int s, int p, int a)
{
    if (!openProject().ProjectIni || !ShowForm)
        return;
    const AreaPlaceholder::Record record = AreaPlaceholder::readRecord(*openProject().ProjectIni, s, p, a);
    // One image per area: an image left from before is replaced.
    delete findAreaImage(record.name);
    auto *image = new AreaImage(record.name, ShowForm);
    image->type = record.type;
    // A damaged size cannot make the image larger than a screen can be.
    image->setGeometry(record.rect.left(), record.rect.top(), std::clamp(record.rect.width(), 0, MaxPixels),
                       std::clamp(record.rect.height(), 0, MaxPixels));
    image->setPicture(AreaPlaceholder::placeholder(record.type, record.rect.size(), languageTexts().MianForm_ToolBAddText));
    image->setContextMenuPolicy(Qt::CustomContextMenu);
    // The image is the context object, so the connection ends with it and the captured pointer
    // cannot outlive it.
    connect(image, &QWidget::customContextMenuRequested, image, [image](const QPoint &pos) {
        if (ShowForm)
            ShowForm->PopupMPosition->popup(image->mapToGlobal(pos));
    });
    connect(image, &AreaImage::mousePressed, this, &TTreeVForm::AreaMouseDown);
    connect(image, &AreaImage::mouseMoved, this, &TTreeVForm::AreaMouseMove);
    connect(image, &AreaImage::mouseReleased, this, &TTreeVForm::AreaMouseUp);
    if (AreaPlaceholder::reactsToDoubleClick(record.type))
        connect(image, &AreaImage::doubleClicked, this, &TTreeVForm::AreaDblClick);
    // Raising each new image turns the order of creation into the stacking order that
    // TreeView1Changing relies on.
    image->raise();
    image->show();
    m_images.append(image);
}

// Deleting the image turns its entry in m_images into a null pointer, which stays in the list
// until the list is next cleared. An area without an image is no error, as deleting null does
// nothing.
void TTreeVForm::FreeAreaImage(int s, int p, int a)
{
    delete findAreaImage(AreaSection(s, p, a));
}

AreaImage *TTreeVForm::findAreaImage(const QString &name) const
{
    for (const QPointer<AreaImage> &image : m_images)
        if (image && image->objectName().compare(name, Qt::CaseInsensitive) == 0)
            return image.data();
    return nullptr;
}

// The pointers come in order of creation, with entries of deleted images left out. They are plain
// pointers, valid only until an image is next deleted, for example by a change of program.
QList<AreaImage *> TTreeVForm::areaImages() const
{
    QList<AreaImage *> list;
    for (const QPointer<AreaImage> &image : m_images)
        if (image)
            list.append(image.data());
    return list;
}

bool TTreeVForm::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == TreeView1 && event->type() == QEvent::KeyRelease) {
        const auto *key = static_cast<QKeyEvent *>(event);
        // A key held down can produce repeated release events; only the real release runs
        // commands. The event is not consumed, so the tree still handles the key itself.
        if (!key->isAutoRepeat())
            for (ShortcutCommand command : shortcutCommands(key->key(), key->modifiers(), true, ShortcutWindow::Tree))
                emit shortcut(command);
    }
    return QWidget::eventFilter(watched, event);
}

void TTreeVForm::closeEvent(QCloseEvent *event)
{
    // The hook is optional, so the window can also close when none has been set.
    if (WindowHooks::SetViewItemChecked)
        WindowHooks::SetViewItemChecked(WindowHooks::ViewItem::TreeWindow, false);
    event->accept();
}

// The mouse work on the area images is in ttreevform_mouse.cpp.

void TTreeVForm::PopupMenu1Popup() {}

void TTreeVForm::Timer1Timer()
{
    Timer1->stop(); // nothing starts this timer
}
