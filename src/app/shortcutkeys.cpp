/*
 * Maps a key press to commands by walking a fixed table and collecting every row that matches, in
 * table order. No key stands in two rows, so at present the list holds at most one command.
 */
#include "app/shortcutkeys.h"

namespace {

struct KeyRow {
    int key;
    int alternateKey; // the same key reached otherwise (Shift+digit on a US layout), or 0
    // Modifiers that must be held; others may be held as well, so Ctrl+Shift+N still gives
    // NewProject, while Ctrl+S without Shift gives nothing.
    Qt::KeyboardModifiers required;
    bool anyModifiers;
    ShortcutCommand command;
};

// Tested in this order.
constexpr KeyRow Rows[] = {
    {Qt::Key_F2, 0, {}, true, ShortcutCommand::SetCard},
    {Qt::Key_F3, 0, {}, true, ShortcutCommand::ScreenSettings},
    {Qt::Key_F1, 0, {}, true, ShortcutCommand::Help},
    {Qt::Key_F5, 0, {}, true, ShortcutCommand::Preview},
    {Qt::Key_F6, 0, {}, true, ShortcutCommand::SendScreen},
    {Qt::Key_N, 0, Qt::ControlModifier, false, ShortcutCommand::NewProject},
    {Qt::Key_O, 0, Qt::ControlModifier, false, ShortcutCommand::OpenProject},
    {Qt::Key_S, 0, Qt::ControlModifier | Qt::ShiftModifier, false, ShortcutCommand::SaveProjectAs},
    {Qt::Key_F4, 0, Qt::AltModifier, false, ShortcutCommand::CloseMainWindow},
    {Qt::Key_1, Qt::Key_Exclam, Qt::ControlModifier, false, ShortcutCommand::AddProgram},
    {Qt::Key_2, Qt::Key_At, Qt::ControlModifier, false, ShortcutCommand::AddTextArea},
    {Qt::Key_3, Qt::Key_NumberSign, Qt::ControlModifier, false, ShortcutCommand::AddTitleArea},
    {Qt::Key_4, Qt::Key_Dollar, Qt::ControlModifier, false, ShortcutCommand::AddTimeArea},
    {Qt::Key_5, Qt::Key_Percent, Qt::ControlModifier, false, ShortcutCommand::AddPlateArea},
    {Qt::Key_6, Qt::Key_AsciiCircum, Qt::ControlModifier, false, ShortcutCommand::AddCountdownArea},
};

} // namespace

QList<ShortcutCommand> shortcutCommands(int key, Qt::KeyboardModifiers modifiers, bool keysEnabled)
{
    QList<ShortcutCommand> commands;
    if (!keysEnabled)
        return commands;
    for (const KeyRow &row : Rows) {
        // The test for 0 keeps a row without an alternate from matching key code 0. Ctrl+Shift+1
        // on a US layout arrives as Key_Exclam and matches through the alternate.
        if (key != row.key && (row.alternateKey == 0 || key != row.alternateKey))
            continue;
        if (!row.anyModifiers && (modifiers & row.required) != row.required)
            continue;
        commands.append(row.command);
    }
    return commands;
}
