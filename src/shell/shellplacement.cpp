/*
 * Computes window positions from the sizes passed in, keeping no state. showFormCentred reuses
 * treeWindow for its upper limit, so moving the tree moves that limit too.
 */
#include "shell/shellplacement.h"

#include <algorithm>

namespace ShellPlacement {

QRect mainWindow(const QRect &available)
{
    return available;
}

QPoint showFormStart(const QRect &available)
{
    return available.topLeft() + QPoint(200, 200);
}

QRect treeWindow(const QRect &main, int treeWidth, int controlBarHeight)
{
    return {main.left() + 10, main.top() + controlBarHeight + 50, treeWidth, main.height() - 150};
}

QPoint proWindow(const QRect &main, int treeWidth, int proHeight, int statusBarHeight)
{
    return {main.left() + treeWidth + 5, main.top() + main.height() - proHeight - 2 * statusBarHeight + 5};
}

QPoint showFormCentred(const QRect &main, int treeWidth, int proHeight, const QSize &show, int controlBarHeight)
{
    // C++ division truncates toward zero, as the placement asks.
    const int left = (main.width() + 80 - treeWidth - show.width()) / 2;
    const int top = (main.height() - proHeight - show.height() - 55) / 2;
    const QRect tree = treeWindow(main, treeWidth, controlBarHeight);
    // For a 1920x1040 main window at 0,0, tree width 250, property height 300, bar 60 and a
    // 512x256 screen, this gives 619,214. At height 600 top would be 42, so the tree's 110 is
    // used.
    return {std::max(main.left() + left, main.left()), std::max(main.top() + top, tree.top())};
}

} // namespace ShellPlacement
