// The key strokes SendInput gets for a digit, from what VkKeyScanEx answers
// on the layouts people use; checked on every platform.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "digit_keystrokes.h"

namespace devyatik::winkeys {
namespace {

// "Shift↓ 1↓ 1↑ Shift↑", a character as "U+0031↓".
std::string Describe(const std::vector<KeyStroke>& strokes) {
    std::string out;
    for (const KeyStroke& stroke : strokes) {
        if (!out.empty()) out += ' ';
        switch (stroke.VirtualKey) {
            case kShift: out += "Shift"; break;
            case kControl: out += "Ctrl"; break;
            case kAlt: out += "Alt"; break;
            case 0: {
                char code[8];
                std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(stroke.Character));
                out += code;
                break;
            }
            default: out += static_cast<char>(stroke.VirtualKey);
        }
        out += stroke.Up ? "↑" : "↓";
    }
    return out;
}

TEST(DigitKeyStrokes, PressesTheModifiersTheLayoutWantsAroundTheKey) {
    const struct {
        const char* Layout;
        int Digit;
        std::int16_t KeyScan;  // VkKeyScanEx(L'0' + Digit, layout)
        unsigned Held;
        const char* Expected;
    } cases[] = {
        {"US: the key alone, as ever", 1, 0x0031, 0, "1↓ 1↑"},
        {"German", 9, 0x0039, 0, "9↓ 9↑"},
        {"French (AZERTY): Shift", 1, 0x0131, 0, "Shift↓ 1↓ 1↑ Shift↑"},
        {"French, the user holds Shift", 7, 0x0137, kShiftBit, "7↓ 7↑"},
        {"digits under AltGr (Ctrl+Alt)", 3, 0x0633, 0, "Ctrl↓ Alt↓ 3↓ 3↑ Alt↑ Ctrl↑"},
        {"digits under Shift+AltGr, the user holds Ctrl", 4, 0x0734, kControlBit,
         "Shift↓ Alt↓ 4↓ 4↑ Alt↑ Shift↑"},
        // No key gives the character, or only with a state SendInput cannot
        // make: the character itself.
        {"no key for the digit", 5, -1, 0, "U+0035↓ U+0035↑"},
        {"a key needing Hankaku", 2, 0x0832, 0, "U+0032↓ U+0032↑"},
    };
    for (const auto& row : cases)
        EXPECT_EQ(Describe(DigitKeyStrokes(row.Digit, row.KeyScan, row.Held)), row.Expected) << row.Layout;
}

}  // namespace
}  // namespace devyatik::winkeys
