#pragma once
// Keyboard rules that hold for every control of the program, whatever Qt widget it is built on.

// Alt with a key types nothing. Alt with an underlined letter presses that control's button; an Alt
// combination that no control takes does nothing at all, where Qt would type the letter into the focused
// edit. A button whose underlined letter carries an accent ("&Último") also answers to the plain letter
// (Alt+U) when no control underlines that one. Key handlers still see the key (with ssAlt). Installed once
// for the whole application, the first time a control is created.
void InstallAltKeyRule();
