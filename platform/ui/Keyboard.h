#pragma once
// Keyboard rules that hold for every control of the program, whatever Qt widget it is built on.

#include <cstdint>
#include <functional>
#include <optional>

class QWidget;

// The order in which the program created a widget's control; none for a widget that is no control.
using CreationOrder = std::function<std::optional<std::uint64_t>(QWidget*)>;

// Alt with a key types nothing. Alt with an underlined letter presses that control's button; an Alt
// combination that no control takes does nothing at all, where Qt would type the letter into the focused
// edit. A button whose underlined letter carries an accent ("&Último") also answers to the plain letter
// (Alt+U) when no control underlines that one. Key handlers still see the key (with ssAlt). Installed once
// for the whole application, the first time a control is created; of several accented buttons, the one
// first in `order` is pressed.
void InstallAltKeyRule(CreationOrder order);
