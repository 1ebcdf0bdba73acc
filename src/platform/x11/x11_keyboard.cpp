#include "x11_keyboard.h"

#include <chrono>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include "digit_key_choice.h"

namespace devyatik {
namespace {

using x11keys::DigitKeyChoice;
using x11keys::KeyboardDescription;
using x11keys::KeyDescription;
using x11keys::KeyType;

struct KeyboardDeleter {
    void operator()(XkbDescPtr xkb) const { XkbFreeKeyboard(xkb, 0, True); }
};
using OwnedXkbMap = std::unique_ptr<XkbDescRec, KeyboardDeleter>;

// The group a key shows while the keyboard is in `group`: a key with fewer
// groups brings it into range the way the key asks (XKB's default wraps).
int KeyGroup(XkbDescPtr xkb, int keycode, int group) {
    const int groups = XkbKeyNumGroups(xkb, keycode);
    if (group < groups) return group;
    const unsigned char info = XkbKeyGroupInfo(xkb, keycode);
    switch (XkbOutOfRangeGroupAction(info)) {
        case XkbClampIntoRange: return groups - 1;
        case XkbRedirectIntoRange: {
            const int target = XkbOutOfRangeGroupNumber(info);
            return target < groups ? target : 0;
        }
        default: return group % groups;
    }
}

KeyType TypeOf(const XkbKeyTypeRec& type) {
    KeyType out;
    out.Mask = type.mods.mask;
    for (int i = 0; i < type.map_count; ++i) {
        // An entry whose virtual modifiers are bound to no real one can never match.
        if (type.map[i].active) out.Entries.push_back({type.map[i].mods.mask, type.map[i].level});
    }
    return out;
}

struct KeyboardNow {
    KeyboardDescription Description;
    int ShiftKeycode = 0;
    int Level3Keycode = 0;
};

// The key giving `keysym` at the first level of its group, and the real
// modifiers it is bound to; nothing when there is none.
void FindModifierKey(XkbDescPtr xkb, const KeyDescription& key, KeySym keysym, int& keycode, unsigned& modifiers) {
    if (keycode != 0 || key.Keysyms.empty() || key.Keysyms[0] != keysym) return;
    const unsigned bound = xkb->map->modmap[key.Keycode];
    if (bound == 0) return;
    keycode = key.Keycode;
    modifiers = bound;
}

// The key as the keyboard's `group` shows it; no keysyms at all for a key
// without groups.
KeyDescription DescribeKey(XkbDescPtr xkb, int keycode, int group) {
    KeyDescription key{keycode, {}, {}};
    if (XkbKeyNumGroups(xkb, keycode) == 0) return key;
    const int shown = KeyGroup(xkb, keycode, group);
    key.Type = TypeOf(*XkbKeyKeyType(xkb, keycode, shown));
    for (int level = 0; level < XkbKeyGroupWidth(xkb, keycode, shown); ++level)
        key.Keysyms.push_back(static_cast<std::uint32_t>(XkbKeySymEntry(xkb, keycode, level, shown)));
    return key;
}

std::optional<KeyboardNow> ReadKeyboard(Display* display) {
    XkbStateRec state{};
    if (XkbGetState(display, XkbUseCoreKbd, &state) != Success) return std::nullopt;
    const OwnedXkbMap xkb(XkbGetMap(display, XkbKeyTypesMask | XkbKeySymsMask | XkbModifierMapMask, XkbUseCoreKbd));
    if (xkb == nullptr || xkb->map == nullptr) return std::nullopt;

    KeyboardNow now;
    now.Description.ModifiersInEffect = state.mods;
    for (int keycode = xkb->min_key_code; keycode <= xkb->max_key_code; ++keycode) {
        KeyDescription key = DescribeKey(xkb.get(), keycode, state.group);
        FindModifierKey(xkb.get(), key, XK_Shift_L, now.ShiftKeycode, now.Description.ShiftModifiers);
        FindModifierKey(xkb.get(), key, XK_Shift_R, now.ShiftKeycode, now.Description.ShiftModifiers);
        FindModifierKey(xkb.get(), key, XK_ISO_Level3_Shift, now.Level3Keycode, now.Description.Level3Modifiers);
        now.Description.Keys.push_back(std::move(key));
    }
    return now;
}

bool FakeKey(Display* display, int keycode, bool pressed) {
    return XTestFakeKeyEvent(display, static_cast<unsigned>(keycode), pressed ? True : False, CurrentTime) != 0;
}

KeyTyping PressWithModifiers(Display* display, const KeyboardNow& keyboard, const DigitKeyChoice& choice) {
    std::vector<int> held;  // in the order pressed, let go in reverse
    if (choice.ModifiersToPress & keyboard.Description.ShiftModifiers) held.push_back(keyboard.ShiftKeycode);
    if (choice.ModifiersToPress & keyboard.Description.Level3Modifiers) held.push_back(keyboard.Level3Keycode);
    bool accepted = true;
    for (const int keycode : held) accepted = FakeKey(display, keycode, true) && accepted;
    accepted = FakeKey(display, choice.Keycode, true) && accepted;
    accepted = FakeKey(display, choice.Keycode, false) && accepted;
    // Let go even after a refusal: a modifier left down would change every
    // key the user presses next.
    for (auto keycode = held.rbegin(); keycode != held.rend(); ++keycode)
        accepted = FakeKey(display, *keycode, false) && accepted;
    XFlush(display);
    return accepted ? KeyTyping::Typed : KeyTyping::Refused;
}

struct KeysymsDeleter {
    void operator()(KeySym* keysyms) const { XFree(keysyms); }
};

// The keycode has no keysyms; lent the keysym on every level of every
// group, it gives it whatever modifiers and group are in effect.
KeyTyping PressLentKeycode(Display* display, int keycode, KeySym keysym) {
    int perKeycode = 0;
    const std::unique_ptr<KeySym, KeysymsDeleter> before(
        XGetKeyboardMapping(display, static_cast<KeyCode>(keycode), 1, &perKeycode));
    if (before == nullptr || perKeycode <= 0) return KeyTyping::NotOnLayout;
    std::vector<KeySym> lent(static_cast<std::size_t>(perKeycode), keysym);
    XChangeKeyboardMapping(display, keycode, perKeycode, lent.data(), 1);
    XSync(display, False);
    bool accepted = FakeKey(display, keycode, true);
    accepted = FakeKey(display, keycode, false) && accepted;
    XSync(display, False);
    // A program looks the keycode up when it reads the event, with the map
    // it fetches after the change: taken back at once, the loan could be
    // gone before the game has read its key.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    XChangeKeyboardMapping(display, keycode, perKeycode, before.get(), 1);
    XSync(display, False);
    return accepted ? KeyTyping::Typed : KeyTyping::Refused;
}

// Without XKB: the first key the core map gives the keysym, unshifted.
KeyTyping PressCoreKey(Display* display, KeySym keysym) {
    const KeyCode keycode = XKeysymToKeycode(display, keysym);
    if (keycode == 0) return KeyTyping::NotOnLayout;
    const bool accepted = FakeKey(display, keycode, true) && FakeKey(display, keycode, false);
    XFlush(display);
    return accepted ? KeyTyping::Typed : KeyTyping::Refused;
}

}  // namespace

KeyTyping TypeKeysym(Display* display, unsigned long keysym) {
    const std::optional<KeyboardNow> keyboard = ReadKeyboard(display);
    if (!keyboard) return PressCoreKey(display, keysym);
    const DigitKeyChoice choice = x11keys::ChooseDigitKey(keyboard->Description, static_cast<std::uint32_t>(keysym));
    switch (choice.How) {
        case DigitKeyChoice::Way::Key: return PressWithModifiers(display, *keyboard, choice);
        case DigitKeyChoice::Way::SpareKeycode: return PressLentKeycode(display, choice.Keycode, keysym);
        case DigitKeyChoice::Way::Unreachable: break;
    }
    return KeyTyping::NotOnLayout;
}

}  // namespace devyatik
