#pragma once

#include <cstdint>
#include <vector>

// Which key, with which modifiers, types a digit on an X keyboard: worked out
// from a plain description of the keyboard, so that layouts can be checked
// without an X server. Modifiers are X's real modifier masks (Shift 1,
// Lock 2, Control 4, Mod1 8 ... Mod5 128); keysyms are X keysyms, 0 for none.

namespace devyatik::x11keys {

// One row of an XKB key type's map: with exactly these modifiers (of the
// type's mask) in effect, the key gives this level.
struct LevelEntry {
    unsigned Modifiers;
    int Level;  // from 0
};

// How a key picks its level: only the modifiers in Mask count; a state that
// no entry matches gives level 0.
struct KeyType {
    unsigned Mask = 0;
    std::vector<LevelEntry> Entries;
};

struct KeyDescription {
    int Keycode;
    // The keysyms of the keyboard group in use, by level. Empty only for a
    // key that has no keysym in any group: one that may be borrowed.
    std::vector<std::uint32_t> Keysyms;
    KeyType Type;
};

struct KeyboardDescription {
    std::vector<KeyDescription> Keys;
    unsigned ModifiersInEffect = 0;  // held, latched or locked by the user now
    // What pressing a Shift key and the third-level key (AltGr) adds; 0
    // where the keyboard has no such key.
    unsigned ShiftModifiers = 0;
    unsigned Level3Modifiers = 0;
};

struct DigitKeyChoice {
    enum class Way {
        Key,          // press Keycode with ModifiersToPress held
        SpareKeycode, // no key reaches the keysym: give Keycode, now without keysyms, the keysym for a moment
        Unreachable,  // neither: the keysym cannot be typed
    };
    Way How = Way::Unreachable;
    int Keycode = 0;
    unsigned ModifiersToPress = 0;  // a subset of ShiftModifiers | Level3Modifiers not yet in effect
};

// The level a key of `type` gives with `modifiers` in effect.
int LevelFor(const KeyType& type, unsigned modifiers);

// The way to type `keysym` that presses the fewest modifiers, then the
// lowest level, then the lowest keycode. Modifiers already in effect are
// never released: a key that needs one of them off is passed over.
DigitKeyChoice ChooseDigitKey(const KeyboardDescription& keyboard, std::uint32_t keysym);

}  // namespace devyatik::x11keys
