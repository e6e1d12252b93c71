#pragma once
// The keyboard shortcuts of the main window and the program tree window: one table for both,
// acted on when a key is released. A row says which of the two windows it belongs to, so adding
// a key is adding a row.

#include <QList>
#include <Qt>

enum class ShortcutCommand {
    SetCard,          // F2: screen settings on the link page (NSetCardClick)
    ScreenSettings,   // F3: the screen settings dialog
    Help,             // F1: the help file (NHelpClick)
    Preview,          // F5: start or stop the preview (ToolBPreviewClick)
    SendScreen,       // F6: send the current screen (ToolBSendScrDataClick)
    NewProject,       // Ctrl+N (NNewFileClick)
    OpenProject,      // Ctrl+O (NOpenFileClick)
    SaveProjectAs,    // Ctrl+Shift+S (N1Click)
    CloseMainWindow,  // Alt+F4
    AddProgram,       // Ctrl+1 (ToolBAddActClick)
    AddTextArea,      // Ctrl+2 (ToolBAddTextClick)
    AddTitleArea,     // Ctrl+3 (ToolBAddTitleClick)
    AddTimeArea,      // Ctrl+4 (ToolBAddTimeClick)
    AddPlateArea,     // Ctrl+5 (ToolBAddTimePlateClick)
    AddCountdownArea, // Ctrl+6 (NAddTimeCountClick)
    DeleteNode,       // Delete in the tree: the selected program or area (DeleteSelectedNode)
};

// The window a key is released in.
enum class ShortcutWindow { Main = 1, Tree = 2 };

// The commands a released key runs in a window, in the order the rows of the table are tested
// (each row on its own). Nothing while keys are disabled. A row names the modifiers that must be
// held; others held as well do not matter. Keypad digits count as digits.
QList<ShortcutCommand> shortcutCommands(int key, Qt::KeyboardModifiers modifiers, bool keysEnabled,
                                        ShortcutWindow window = ShortcutWindow::Main);

namespace ShortcutKeys {
// Whether the key table acts: off while a send runs (the main window's KeysEnabled).
inline bool KeysEnabled = false;
} // namespace ShortcutKeys
