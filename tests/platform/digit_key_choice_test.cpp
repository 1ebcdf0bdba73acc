// The choice of key and modifiers for a digit, on the keyboards X servers
// build from the layouts people use (as xkbcomp lists them on Debian 12:
// evdev keycodes, the number row at 10-19), without a server.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>

#include "digit_key_choice.h"

namespace devyatik::x11keys {
namespace {

constexpr unsigned kShift = 0x01, kLock = 0x02, kNumLock = 0x10, kLevel3 = 0x80;  // Mod2, Mod5 as evdev binds them

// The key types of xkeyboard-config, with LevelThree bound to Mod5.
const KeyType kTwoLevel{kShift, {{kShift, 1}}};
const KeyType kFourLevel{kShift | kLevel3, {{kShift, 1}, {kLevel3, 2}, {kShift | kLevel3, 3}}};
const KeyType kFourLevelSemialphabetic{kShift | kLock | kLevel3,
                                       {{kShift, 1},
                                        {kLock, 1},
                                        {kLevel3, 2},
                                        {kShift | kLevel3, 3},
                                        {kLock | kLevel3, 2},
                                        {kShift | kLock | kLevel3, 3}}};

using Row = std::array<std::array<std::uint32_t, 4>, 10>;  // AE01..AE10, four levels each

constexpr std::uint32_t Digit(int d) { return 0x30u + static_cast<std::uint32_t>(d); }  // XK_0 + d

// us: 1 ! / 2 @ ... (two levels)
const Row kUs{{{Digit(1), '!'}, {Digit(2), '@'}, {Digit(3), '#'}, {Digit(4), '$'}, {Digit(5), '%'},
               {Digit(6), '^'}, {Digit(7), '&'}, {Digit(8), '*'}, {Digit(9), '('}, {Digit(0), ')'}}};
// fr (AZERTY): & 1 ¹ ¡ / é 2 ~ ⅛ ... the digits on the Shift level.
const Row kFr{{{'&', Digit(1), 0xb9, 0xa1}, {0xe9, Digit(2), '~', 0xac3}, {'"', Digit(3), '#', 0xa3},
               {'\'', Digit(4), '{', '$'}, {'(', Digit(5), '[', 0xac4}, {'-', Digit(6), '|', 0xac5},
               {0xe8, Digit(7), '`', 0xac6}, {'_', Digit(8), '\\', 0xac9}, {0xe7, Digit(9), '^', 0xb1},
               {0xe0, Digit(0), '@', 0xb0}}};
// de (QWERTZ): 1 ! ¹ ¡ ... the digits unshifted, four levels.
const Row kDe{{{Digit(1), '!', 0xb9, 0xa1}, {Digit(2), '"', 0xb2, 0xac3}, {Digit(3), 0xa7, 0xb3, 0xa3},
               {Digit(4), '$', 0xbc, 0xa4}, {Digit(5), '%', 0xbd, 0xac4}, {Digit(6), '&', 0xac, 0xac5},
               {Digit(7), '/', '{', 0xac6}, {Digit(8), '(', '[', 0xac9}, {Digit(9), ')', ']', 0xb1},
               {Digit(0), '=', '}', 0xb0}}};
// lt: ą Ą 1 ! / č Č 2 @ ... the digits on the third level only (AltGr).
const Row kLt{{{0x1b1, 0x1a1, Digit(1), '!'}, {0x1e8, 0x1c8, Digit(2), '@'}, {0x1ea, 0x1ca, Digit(3), '#'},
               {0x3ec, 0x3cc, Digit(4), '$'}, {0x3e7, 0x3c7, Digit(5), '%'}, {0x1b9, 0x1a9, Digit(6), '^'},
               {0x3f9, 0x3d9, Digit(7), '&'}, {0x3fe, 0x3de, Digit(8), '*'}, {0xafe, '(', Digit(9), '('},
               {0xad2, ')', Digit(0), ')'}}};

enum class Layout { Us, Fr, De, Lt };

// The number row, the modifier keys and two keycodes without keysyms (93
// and 97 on evdev keyboards), as the layout's map has them.
KeyboardDescription Keyboard(Layout layout) {
    KeyboardDescription keyboard;
    for (int i = 0; i < 10; ++i) {
        KeyDescription key{10 + i, {}, kFourLevel};
        const Row& row = layout == Layout::Us ? kUs : layout == Layout::Fr ? kFr : layout == Layout::De ? kDe : kLt;
        const auto& levels = row[static_cast<std::size_t>(i)];
        const int width = layout == Layout::Us ? 2 : 4;
        key.Keysyms.assign(levels.begin(), levels.begin() + width);
        if (layout == Layout::Us) key.Type = kTwoLevel;
        if (layout == Layout::Lt && i < 8) key.Type = kFourLevelSemialphabetic;  // ą-ū are letters, „ “ not
        keyboard.Keys.push_back(key);
    }
    keyboard.Keys.push_back({50, {0xffe1}, {}});  // Shift_L
    keyboard.Keys.push_back({66, {0xffe5}, {}});  // Caps_Lock
    keyboard.Keys.push_back({92, {0xfe03}, {}});  // ISO_Level3_Shift
    keyboard.Keys.push_back({93, {}, {}});
    keyboard.Keys.push_back({97, {}, {}});
    keyboard.ShiftModifiers = kShift;
    keyboard.Level3Modifiers = kLevel3;
    return keyboard;
}

std::string Describe(const DigitKeyChoice& choice) {
    switch (choice.How) {
        case DigitKeyChoice::Way::Key:
            return "key " + std::to_string(choice.Keycode) + " with modifiers " + std::to_string(choice.ModifiersToPress);
        case DigitKeyChoice::Way::SpareKeycode: return "spare keycode " + std::to_string(choice.Keycode);
        case DigitKeyChoice::Way::Unreachable: break;
    }
    return "none";
}

std::string Key(int keycode, unsigned modifiers) {
    return "key " + std::to_string(keycode) + " with modifiers " + std::to_string(modifiers);
}

TEST(DigitKeyChoice, TakesTheKeyAndTheModifiersTheLayoutAndTheUsersStateAskFor) {
    const struct {
        const char* What;
        Layout Keys;
        unsigned InEffect;
        int Digit;
        std::string Expected;
    } cases[] = {
        {"us: the key alone, as ever", Layout::Us, 0, 1, Key(10, 0)},
        {"us: 9", Layout::Us, 0, 9, Key(18, 0)},
        {"us, Caps Lock on: the number row ignores it", Layout::Us, kLock, 5, Key(14, 0)},
        {"us, Num Lock on", Layout::Us, kNumLock, 3, Key(12, 0)},
        {"fr: the digits want Shift", Layout::Fr, 0, 1, Key(10, kShift)},
        {"fr: 9", Layout::Fr, 0, 9, Key(18, kShift)},
        {"fr, Caps Lock on: FOUR_LEVEL ignores Lock, Shift still wanted", Layout::Fr, kLock, 4, Key(13, kShift)},
        {"fr, Shift Lock on: already shifted, nothing pressed", Layout::Fr, kShift, 2, Key(11, 0)},
        {"fr, the user holds Shift and Num Lock is on", Layout::Fr, kShift | kNumLock, 7, Key(16, 0)},
        {"de: digits unshifted on four-level keys", Layout::De, 0, 6, Key(15, 0)},
        {"lt: the digits want AltGr", Layout::Lt, 0, 1, Key(10, kLevel3)},
        {"lt: 9 on a plain four-level key", Layout::Lt, 0, 9, Key(18, kLevel3)},
        {"lt, Caps Lock on: Lock+LevelThree is still level 3", Layout::Lt, kLock, 3, Key(12, kLevel3)},
        {"lt, AltGr held by the user", Layout::Lt, kLevel3, 8, Key(17, 0)},
        // A modifier in effect cannot be let go without upsetting the user:
        // a key lent the keysym gives it whatever is held.
        {"us, the user holds Shift", Layout::Us, kShift, 1, "spare keycode 97"},
        {"de, the user holds AltGr", Layout::De, kLevel3, 5, "spare keycode 97"},
        {"lt, the user holds Shift (Shift+AltGr is level 4)", Layout::Lt, kShift, 2, "spare keycode 97"},
    };
    for (const auto& row : cases) {
        KeyboardDescription keyboard = Keyboard(row.Keys);
        keyboard.ModifiersInEffect = row.InEffect;
        EXPECT_EQ(Describe(ChooseDigitKey(keyboard, Digit(row.Digit))), row.Expected) << row.What;
    }
}

TEST(DigitKeyChoice, PrefersTheKeyThatNeedsFewerModifiers) {
    // fr with an extra key giving 1 unshifted past the number row, as some
    // keyboards' own keys do.
    KeyboardDescription keyboard = Keyboard(Layout::Fr);
    keyboard.Keys.push_back({200, {Digit(1), '!'}, kTwoLevel});
    EXPECT_EQ(Describe(ChooseDigitKey(keyboard, Digit(1))), Key(200, 0));
    // Both unshifted: the lower keycode, as XKeysymToKeycode gives.
    keyboard.Keys.push_back({201, {Digit(1)}, {}});
    EXPECT_EQ(Describe(ChooseDigitKey(keyboard, Digit(1))), Key(200, 0));
}

TEST(DigitKeyChoice, WithoutTheModifierKeyALevelIsOutOfReach) {
    const struct {
        const char* What;
        Layout Keys;
        bool HasShift, HasLevel3, HasSpare;
        std::string Expected;
    } cases[] = {
        {"lt without an AltGr key", Layout::Lt, true, false, true, "spare keycode 97"},
        {"fr without a Shift key", Layout::Fr, false, true, true, "spare keycode 97"},
        {"lt without an AltGr key or a spare keycode", Layout::Lt, true, false, false, "none"},
        {"us: no spare keycode needed", Layout::Us, false, false, false, Key(13, 0)},
    };
    for (const auto& row : cases) {
        KeyboardDescription keyboard = Keyboard(row.Keys);
        if (!row.HasShift) keyboard.ShiftModifiers = 0;
        if (!row.HasLevel3) keyboard.Level3Modifiers = 0;
        if (!row.HasSpare) std::erase_if(keyboard.Keys, [](const KeyDescription& key) { return key.Keysyms.empty(); });
        EXPECT_EQ(Describe(ChooseDigitKey(keyboard, Digit(4))), row.Expected) << row.What;
    }
}

TEST(DigitKeyChoice, AKeyWithoutKeysymsInTheGroupInUseIsNoSpare) {
    // Its keysyms in another group would be lost by lending it: only a key
    // with none at all (an empty list) is borrowed.
    KeyboardDescription keyboard = Keyboard(Layout::Lt);
    keyboard.Level3Modifiers = 0;
    std::erase_if(keyboard.Keys, [](const KeyDescription& key) { return key.Keysyms.empty(); });
    keyboard.Keys.push_back({120, {0, 0}, kTwoLevel});
    EXPECT_EQ(Describe(ChooseDigitKey(keyboard, Digit(4))), "none");
}

TEST(DigitKeyChoice, LevelFollowsXkbsExactMatchOfTheCountedModifiers) {
    const struct {
        const KeyType* Type;
        unsigned Modifiers;
        int Level;
    } cases[] = {
        {&kTwoLevel, 0, 0},
        {&kTwoLevel, kShift | kLock | kNumLock, 1},  // only Shift counts
        {&kFourLevel, kLevel3 | kLock, 2},
        {&kFourLevelSemialphabetic, kLock, 1},
        {&kFourLevelSemialphabetic, kShift | kLock, 0},  // no entry for Shift+Lock: the base level
        {&kFourLevelSemialphabetic, kShift | kLock | kLevel3, 3},
    };
    for (const auto& row : cases) EXPECT_EQ(LevelFor(*row.Type, row.Modifiers), row.Level) << row.Modifiers;
}

}  // namespace
}  // namespace devyatik::x11keys
