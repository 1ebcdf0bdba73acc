#pragma once

struct _XDisplay;

namespace devyatik {

enum class KeyTyping {
    Typed,
    Refused,     // the server refused a fake key event
    NotOnLayout, // no key gives the keysym, and no spare keycode can be lent to it
};

// Presses and lets go, through XTEST, the key that gives `keysym` on the
// keyboard as it is laid out at this moment (its group, and the Shift or
// AltGr that the keysym's level needs, pressed around it). Where no key
// gives it, a keycode without keysyms is lent the keysym for the press.
KeyTyping TypeKeysym(_XDisplay* display, unsigned long keysym);

}  // namespace devyatik
