// Any text into SetDigitMap, then moves until none is found. What must hold:
// a load clears the board and keeps exactly the digits before the first bad
// character (reporting that character); every move writes a digit 1-9 into
// a cell that was empty, changes nothing else and agrees with Step().
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz_check.h"
#include "helper.h"
#include "text.h"

namespace {

using namespace devyatik;

// A board the helper holds before each load, so a load that forgets to
// clear shows.
const std::array<std::uint8_t, 81> kPrevious = [] {
    std::array<std::uint8_t, 81> cells{};
    for (std::size_t i = 0; i < 81; ++i) cells[i] = static_cast<std::uint8_t>(1 + i % 9);
    return cells;
}();

void CheckLoad(std::string_view text, THelper& helper) {
    const std::u16string wide = Utf8ToUtf16(text);
    std::string error;
    try {
        helper.SetDigitMap(text);
    } catch (const ConversionError& e) {
        error = e.Message();
    }
    const auto& cells = helper.Cells();
    if (wide.size() != 81) {
        FUZZ_CHECK(error.empty());
        for (const auto v : cells) FUZZ_CHECK(v == 0);
        return;
    }
    std::size_t bad = 0;
    while (bad < 81 && wide[bad] >= u'0' && wide[bad] <= u'9') ++bad;
    for (std::size_t i = 0; i < 81; ++i)
        FUZZ_CHECK(cells[i] == (i < bad ? wide[i] - u'0' : 0));
    if (bad == 81)
        FUZZ_CHECK(error.empty());
    else
        FUZZ_CHECK(error == "''" + CharacterAt(wide, bad) + "'' is not a valid integer value");
}

void CheckMoves(THelper& helper) {
    for (int move = 0; move <= 81; ++move) {
        const auto before = helper.Cells();
        helper.Run();
        const TCellInfo step = helper.Step();
        const auto& after = helper.Cells();
        if (helper.StepDeduction() == Deduction::None) {
            FUZZ_CHECK(step == cNO_MOVE);
            FUZZ_CHECK(after == before);
            return;
        }
        FUZZ_CHECK(step.Point.x >= 0 && step.Point.x <= 8 && step.Point.y >= 0 && step.Point.y <= 8);
        const std::size_t cell = static_cast<std::size_t>(step.Point.y * 9 + step.Point.x);
        FUZZ_CHECK(before[cell] == 0);
        FUZZ_CHECK(step.Value >= 1 && step.Value <= 9);
        FUZZ_CHECK(after[cell] == step.Value);
        for (std::size_t i = 0; i < 81; ++i) FUZZ_CHECK(i == cell || after[i] == before[i]);
        FUZZ_CHECK(helper.GetCellValue({step.Point.x, step.Point.y}) == step.Value);
    }
    FUZZ_CHECK(!"more moves than cells");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    THelper helper;
    // The text forms are the subject here; the search past the seven has a
    // target of its own (deep_search_fuzz.cpp) and would take most of the time.
    helper.SetMoveSearch(THelper::MoveSearch::Singles);
    helper.SetCells(kPrevious);
    CheckLoad(std::string_view(reinterpret_cast<const char*>(data), size), helper);
    CheckMoves(helper);
    return 0;
}
