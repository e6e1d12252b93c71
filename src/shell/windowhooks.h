#pragma once
// What the windows below the main window ask of it besides sending and the link: the View menu's
// ticks and unlocking the editing windows. The main window fills these when it is made; without
// one they are empty and the callers do without.

#include <functional>

class QWidget;

namespace WindowHooks {

// The View menu's items that show and hide a window.
enum class ViewItem {
    TreeWindow,     // NActForm
    PropertyWindow, // NProForm
};
// Ticks or unticks an item of the View menu as its window shows or closes.
inline std::function<void(ViewItem item, bool checked)> SetViewItemChecked;
// Unlocks the main, property, tree and screen windows and switches the UDP link off.
inline std::function<void()> EnableForms;
// Gives a property frame made after the language pass its captions and lists.
inline std::function<void(QWidget *frame)> FollowLanguageInFrame;

} // namespace WindowHooks
