// The key table of the main window.
#include "shell/shortcutkeys.h"

#include <gmock/gmock.h>

using C = ShortcutCommand;

namespace {

// Checks shortcutCommands, which turns a key, its modifiers and the enabled switch into a list of
// commands, empty when nothing acts. A KeyCase holds one call with its expected list, and the
// tables are run in loops that print the case's name on failure. A fourth argument chooses the
// window: F2 acts in the main window and does nothing in the tree window.
const Qt::KeyboardModifiers None = Qt::NoModifier;
const Qt::KeyboardModifiers Ctrl = Qt::ControlModifier;
const Qt::KeyboardModifiers Shift = Qt::ShiftModifier;
const Qt::KeyboardModifiers Alt = Qt::AltModifier;
const Qt::KeyboardModifiers Pad = Qt::KeypadModifier;

struct KeyCase {
    const char *name;
    int key;
    Qt::KeyboardModifiers modifiers;
    QList<ShortcutCommand> expected;
};

} // namespace

TEST(ShortcutKeys, TableWithKeysEnabled)
{
    // Modifiers count differently by key: F2 acts with or without Ctrl, F4 needs Alt, and the
    // digits need Ctrl but ignore an added Alt, Shift or keypad flag. S needs Ctrl and Shift
    // together. Ctrl+Shift+1 arrives as Key_Exclam, since Shift+1 types "!" on many layouts, and
    // must still add a program.
    const KeyCase cases[] = {
        {"F2", Qt::Key_F2, None, {C::SetCard}},
        {"Ctrl+F2", Qt::Key_F2, Ctrl, {C::SetCard}},
        {"F3", Qt::Key_F3, Alt, {C::ScreenSettings}},
        {"F1", Qt::Key_F1, None, {C::Help}},
        {"F5", Qt::Key_F5, Shift, {C::Preview}},
        {"F6", Qt::Key_F6, None, {C::SendScreen}},
        {"Ctrl+N", Qt::Key_N, Ctrl, {C::NewProject}},
        {"N", Qt::Key_N, None, {}},
        {"Ctrl+Shift+O", Qt::Key_O, Ctrl | Shift, {C::OpenProject}},
        {"Ctrl+S", Qt::Key_S, Ctrl, {}},
        {"Ctrl+Shift+S", Qt::Key_S, Ctrl | Shift, {C::SaveProjectAs}},
        {"Shift+S", Qt::Key_S, Shift, {}},
        {"F4", Qt::Key_F4, None, {}},
        {"Ctrl+F4", Qt::Key_F4, Ctrl, {}},
        {"Alt+F4", Qt::Key_F4, Alt, {C::CloseMainWindow}},
        {"Ctrl+1", Qt::Key_1, Ctrl, {C::AddProgram}},
        {"Ctrl+pad 1", Qt::Key_1, Ctrl | Pad, {C::AddProgram}},
        {"Ctrl+Shift+1", Qt::Key_Exclam, Ctrl | Shift, {C::AddProgram}},
        {"1", Qt::Key_1, None, {}},
        {"Ctrl+2", Qt::Key_2, Ctrl, {C::AddTextArea}},
        {"Ctrl+3", Qt::Key_3, Ctrl | Alt, {C::AddTitleArea}},
        {"Ctrl+4", Qt::Key_4, Ctrl, {C::AddTimeArea}},
        {"Ctrl+5", Qt::Key_5, Ctrl | Pad, {C::AddPlateArea}},
        {"Ctrl+6", Qt::Key_6, Ctrl, {C::AddCountdownArea}},
        {"Ctrl+7", Qt::Key_7, Ctrl, {}},
        {"F7", Qt::Key_F7, None, {}},
    };
    for (const KeyCase &c : cases)
        EXPECT_EQ(shortcutCommands(c.key, c.modifiers, true), c.expected) << c.name;
}

TEST(ShortcutKeys, NothingActsWhileKeysAreDisabled)
{
    // F4 with Alt is among the pairs, so even the close command is held back while keys are
    // disabled.
    for (int key : {Qt::Key_F1, Qt::Key_F2, Qt::Key_F3, Qt::Key_F5, Qt::Key_F6, Qt::Key_N, Qt::Key_1, Qt::Key_F4})
        for (Qt::KeyboardModifiers m : {None, Ctrl, Alt, Ctrl | Shift})
            EXPECT_TRUE(shortcutCommands(key, m, false).isEmpty()) << key;
}

TEST(ShortcutKeys, TheTreeWindowTakesItsRowsOfTheSameTable)
{
    const KeyCase cases[] = {
        {"Delete", Qt::Key_Delete, None, {C::DeleteNode}},
        {"Ctrl+Delete", Qt::Key_Delete, Ctrl, {C::DeleteNode}},
        {"Ctrl+Shift+1", Qt::Key_Exclam, Ctrl | Shift, {C::AddProgram}},
        {"Ctrl+pad 6", Qt::Key_6, Ctrl | Pad, {C::AddCountdownArea}},
        {"Shift+F5", Qt::Key_F5, Shift, {C::Preview}},
        {"F6", Qt::Key_F6, None, {C::SendScreen}},
        {"F2", Qt::Key_F2, None, {}},
        {"Ctrl+N", Qt::Key_N, Ctrl, {}},
        {"Alt+F4", Qt::Key_F4, Alt, {}},
    };
    for (const KeyCase &c : cases)
        EXPECT_EQ(shortcutCommands(c.key, c.modifiers, true, ShortcutWindow::Tree), c.expected) << c.name;
    // Delete belongs to the tree window's rows; in the main window it gives an empty list even
    // with keys enabled.
    EXPECT_TRUE(shortcutCommands(Qt::Key_Delete, None, true, ShortcutWindow::Main).isEmpty());
}
