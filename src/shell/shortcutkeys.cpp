#include "shell/shortcutkeys.h"

namespace {

constexpr int Main = int(ShortcutWindow::Main);
constexpr int Tree = int(ShortcutWindow::Tree);
constexpr int Both = Main | Tree;

struct KeyRow {
    int windows; // the windows the row belongs to
    int key;
    int alternateKey; // the same key reached otherwise (Shift+digit on a US layout), or 0
    Qt::KeyboardModifiers required;
    bool anyModifiers;
    ShortcutCommand command;
};

// Tested in this order. The main window's rows come first, in its order; the tree's Delete row
// is tested before the others in the tree, which does not matter as each row acts on its own.
constexpr KeyRow Rows[] = {
    {Tree, Qt::Key_Delete, 0, {}, true, ShortcutCommand::DeleteNode},
    {Main, Qt::Key_F2, 0, {}, true, ShortcutCommand::SetCard},
    {Main, Qt::Key_F3, 0, {}, true, ShortcutCommand::ScreenSettings},
    {Main, Qt::Key_F1, 0, {}, true, ShortcutCommand::Help},
    {Both, Qt::Key_F5, 0, {}, true, ShortcutCommand::Preview},
    {Both, Qt::Key_F6, 0, {}, true, ShortcutCommand::SendScreen},
    {Main, Qt::Key_N, 0, Qt::ControlModifier, false, ShortcutCommand::NewProject},
    {Main, Qt::Key_O, 0, Qt::ControlModifier, false, ShortcutCommand::OpenProject},
    {Main, Qt::Key_S, 0, Qt::ControlModifier | Qt::ShiftModifier, false, ShortcutCommand::SaveProjectAs},
    {Main, Qt::Key_F4, 0, Qt::AltModifier, false, ShortcutCommand::CloseMainWindow},
    {Both, Qt::Key_1, Qt::Key_Exclam, Qt::ControlModifier, false, ShortcutCommand::AddProgram},
    {Both, Qt::Key_2, Qt::Key_At, Qt::ControlModifier, false, ShortcutCommand::AddTextArea},
    {Both, Qt::Key_3, Qt::Key_NumberSign, Qt::ControlModifier, false, ShortcutCommand::AddTitleArea},
    {Both, Qt::Key_4, Qt::Key_Dollar, Qt::ControlModifier, false, ShortcutCommand::AddTimeArea},
    {Both, Qt::Key_5, Qt::Key_Percent, Qt::ControlModifier, false, ShortcutCommand::AddPlateArea},
    {Both, Qt::Key_6, Qt::Key_AsciiCircum, Qt::ControlModifier, false, ShortcutCommand::AddCountdownArea},
};

} // namespace

QList<ShortcutCommand> shortcutCommands(int key, Qt::KeyboardModifiers modifiers, bool keysEnabled,
                                        ShortcutWindow window)
{
    QList<ShortcutCommand> commands;
    if (!keysEnabled)
        return commands;
    for (const KeyRow &row : Rows) {
        if (!(row.windows & int(window)))
            continue;
        if (key != row.key && (row.alternateKey == 0 || key != row.alternateKey))
            continue;
        if (!row.anyModifiers && (modifiers & row.required) != row.required)
            continue;
        commands.append(row.command);
    }
    return commands;
}
