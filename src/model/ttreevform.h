#pragma once
// The program tree window.

#include "model/projecttree.h"
#include "shell/shortcutkeys.h"

#include <QIcon>
#include <QList>
#include <QPointer>
#include <QWidget>
#include <memory>

class QAction;
class QMenu;
class QMouseEvent;
class QTimer;
class QTreeWidget;
class QTreeWidgetItem;
class AreaImage;

namespace Ui {
class TTreeVForm;
}

class TTreeVForm : public QWidget {
    Q_OBJECT
public:
    explicit TTreeVForm(QWidget *parent = nullptr);
    ~TTreeVForm() override;

    // program tree
    QTreeWidget *TreeView1;
    QList<QIcon> ImageTV; // 0 screen, 1 program, 2 .. 13 the area types
    QMenu *PopupMenu1;
    QAction *NTop;
    QAction *NUp1;
    QAction *NDown1;
    QAction *NBottom;
    QTimer *Timer1;

    // Runs before the selection moves from o to n: resizes the screen window on a change of
    // screen and swaps the area images on a change of program.
    void TreeView1Changing(QTreeWidgetItem *o, QTreeWidgetItem *n);
    // Runs after the selection moved to n.
    void TreeView1Change(QTreeWidgetItem *n);

    // Tree building: nodes with their images (0 screen, 1 program, the type for an area).
    QTreeWidgetItem *addScreenNode(const QString &text);
    QTreeWidgetItem *addProgramNode(QTreeWidgetItem *screen, const QString &text);
    QTreeWidgetItem *addAreaNode(QTreeWidgetItem *program, const QString &text, int type);
    // A loaded screen with its programs and areas, added to the tree in one step and opened as
    // the nodes above do: the tree lays its rows out once for the screen, not after every node.
    QTreeWidgetItem *addLoadedScreen(const ProjectTree::Screen &screen);
    // Selects a node as a click does: both selection handlers run.
    void selectNode(QTreeWidgetItem *node);
    // While one exists, a selection leaves the property window's panels as they are; the last
    // selection's panels are shown when the last one ends. A project's load holds them, so that
    // a panel shown on the way is not laid out before the first paint.
    class PanelsHeld {
    public:
        PanelsHeld();
        ~PanelsHeld();
        PanelsHeld(const PanelsHeld &) = delete;
        PanelsHeld &operator=(const PanelsHeld &) = delete;
    };
    // Removes every node and every area image.
    void clearTree();
    // The node's level (0 screen, 1 program, 2 area) and its (screen, program, area) numbers.
    static int levelOf(const QTreeWidgetItem *node);
    static void numbersOf(const QTreeWidgetItem *node, int *s, int *p, int *a);

    // Area images: owned by this window, shown on the screen window, named by their section.
    void CreateAreaImage(int s, int p, int a);
    void FreeAreaImage(int s, int p, int a);
    AreaImage *findAreaImage(const QString &name) const;
    QList<AreaImage *> areaImages() const;

    // The drag state of the mouse work on the area images (tests read it).
    bool dragging() const { return AreaDragging; }

signals:
    // A key released in the tree asks for a command of the shared key table; the main window runs it.
    void shortcut(ShortcutCommand command);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    // FormCloseQuery: closing hides the window and clears the check mark of the view menu's
    // "节目管理" item; the menu item shows it again.
    void closeEvent(QCloseEvent *event) override;

private:
    void onCurrentItemChanged(QTreeWidgetItem *current, QTreeWidgetItem *previous);
    void NTopClick();
    void NUp1Click();
    void NDown1Click();
    void NBottomClick();
    // editing: the four layer commands share one body (ttreevform_edit.cpp)
    void runLayerCommand(int command);
    void PopupMenu1Popup();
    void Timer1Timer();
    void AreaMouseDown(AreaImage *image, QMouseEvent *event);
    void AreaMouseMove(AreaImage *image, QMouseEvent *event);
    void AreaMouseUp(AreaImage *image, QMouseEvent *event);
    void AreaDblClick(AreaImage *image);
    // Draws an area again by its type after a mouse edit, then brings it to the front.
    void redrawArea(AreaImage *image);

    bool MarkSelection = false;
    int ResizeEdges = 0;
    int PressX = 0;
    int PressY = 0;
    int PressWidth = 0;
    int PressHeight = 0;
    bool AreaDragging = false;
    QString CurrentActSection;

    bool m_nestedSelection = false; // selections made inside TreeView1Changing
    QList<QPointer<AreaImage>> m_images;
    std::unique_ptr<Ui::TTreeVForm> ui;
};

extern TTreeVForm *TreeVForm;
