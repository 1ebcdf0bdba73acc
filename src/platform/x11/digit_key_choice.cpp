#include "digit_key_choice.h"

#include <algorithm>
#include <cstddef>
#include <tuple>

namespace devyatik::x11keys {

int LevelFor(const KeyType& type, unsigned modifiers) {
    // XKB matches the masked state exactly: with Caps Lock on, a type that
    // counts Lock wants an entry that names Lock too.
    const unsigned counted = modifiers & type.Mask;
    for (const LevelEntry& entry : type.Entries)
        if (entry.Modifiers == counted) return entry.Level;
    return 0;
}

DigitKeyChoice ChooseDigitKey(const KeyboardDescription& keyboard, std::uint32_t keysym) {
    // Only what is not already in effect is pressed, and so later let go:
    // a Shift the user holds or locked stays as it was.
    const unsigned shift = keyboard.ShiftModifiers & ~keyboard.ModifiersInEffect;
    const unsigned level3 = keyboard.Level3Modifiers & ~keyboard.ModifiersInEffect;
    const unsigned additions[] = {0u, shift, level3, shift | level3};

    DigitKeyChoice best;
    std::tuple<int, int, int> bestRank{};  // keys pressed, level, keycode
    int spare = 0;
    for (const KeyDescription& key : keyboard.Keys) {
        if (key.Keysyms.empty()) {
            spare = std::max(spare, key.Keycode);  // the highest: the least likely to be on a real keyboard
            continue;
        }
        for (const unsigned added : additions) {
            const int level = LevelFor(key.Type, keyboard.ModifiersInEffect | added);
            const auto at = static_cast<std::size_t>(level);
            if (level < 0 || at >= key.Keysyms.size() || key.Keysyms[at] != keysym) continue;
            const int keysPressed = ((added & shift) != 0 ? 1 : 0) + ((added & level3) != 0 ? 1 : 0);
            const std::tuple<int, int, int> rank{keysPressed, level, key.Keycode};
            if (best.How == DigitKeyChoice::Way::Key && rank >= bestRank) continue;
            best = {DigitKeyChoice::Way::Key, key.Keycode, added};
            bestRank = rank;
        }
    }
    if (best.How == DigitKeyChoice::Way::Key) return best;
    if (spare != 0) return {DigitKeyChoice::Way::SpareKeycode, spare, 0};
    return {};
}

}  // namespace devyatik::x11keys
