/*
 * Builds the short Russian phrases that the move explanations are joined from. Cells and units
 * arrive as plain numbers: a unit's quotient by 9 selects row, column or block, and its remainder
 * plus one is the number the player reads. Lists of digits, cells and units all pass through one
 * joining helper, so they are punctuated alike.
 */
#include "step_words.h"

#include <map>
#include <string_view>

#include "move_text.h"

namespace devyatik {
namespace {

// "a", "a и b", "a, b и c"
std::string ListWord(const std::vector<std::string>& items) {
    std::string text;
    for (std::size_t i = 0; i < items.size(); ++i) {
        // For three items, i = 1 adds a comma and i = 2, the last, adds "и"; a single item gets no
        // separator and an empty list gives an empty string.
        if (i > 0) text += i + 1 == items.size() ? " и " : ", ";
        text += items[i];
    }
    return text;
}

// How a row, a column and a block are named: "в строке 4", "строки 4", "в строках 2 и 7".
struct UnitForms {
    // Each form ends in a space so that the number can be appended directly.
    std::string_view in, of, inMany;
};

const UnitForms& UnitWords(int unit) {
    static constexpr UnitForms kForms[] = {
        {"в строке ", "строки ", "в строках "},
        {"в столбце ", "столбца ", "в столбцах "},
        {"в квадрате ", "квадрата ", "в квадратах "},
    };
    // Valid for units 0 to 26; a larger one would index past the table. Unit 13 gives 13 / 9 = 1,
    // a column, and its callers number it 13 % 9 + 1 = 5.
    return kForms[unit / 9];
}

}  // namespace

std::string CellWord(int cell) { return CellName(CellX(cell), CellY(cell)); }

std::string DigitsWord(DigitMask digits) {
    std::vector<std::string> items;
    // Clearing the lowest set bit on each pass visits every digit once, and an empty mask ends the
    // loop at once.
    for (unsigned m = digits; m != 0; m &= m - 1) items.push_back(std::to_string(FirstDigit(m)));
    return ListWord(items);
}

std::string CellsWord(std::span<const std::uint8_t> cells) {
    std::vector<std::string> items;
    for (const std::uint8_t cell : cells) items.push_back(CellWord(cell));
    return ListWord(items);
}

std::string InUnitWord(int unit) { return std::string(UnitWords(unit).in) + std::to_string(unit % 9 + 1); }

std::string OfUnitWord(int unit) { return std::string(UnitWords(unit).of) + std::to_string(unit % 9 + 1); }

std::string InUnitsWord(std::span<const std::uint8_t> units) {
    // The singular noun is needed for one unit. The list must not be empty, because the front is
    // read below too.
    if (units.size() == 1) return InUnitWord(units.front());
    std::vector<std::string> numbers;
    for (const std::uint8_t unit : units) numbers.push_back(std::to_string(unit % 9 + 1));
    // The noun comes from the first unit alone, so mixed kinds would be misnamed; units {1, 6}
    // read "в строках 2 и 7".
    return std::string(UnitWords(units.front()).inMany) + ListWord(numbers);
}

std::string RemovedWord(const std::vector<Elimination>& removed) {
    // The map puts the digits in ascending order, while the cells of each digit keep the order
    // they were removed in.
    std::map<int, std::vector<std::uint8_t>> byDigit;
    for (const Elimination e : removed) byDigit[e.digit].push_back(e.cell);
    std::vector<std::string> parts;
    for (const auto& [digit, cells] : byDigit)
        parts.push_back(std::to_string(digit) + (cells.size() == 1 ? " из клетки " : " из клеток ") + CellsWord(cells));
    // The test counts marks, not digits: one digit removed from two cells forms a single part but
    // still needs the plural.
    if (removed.size() == 1) return "убрана " + parts.front();
    std::string text = "убраны: ";
    for (std::size_t i = 0; i < parts.size(); ++i) text += (i > 0 ? "; " : "") + parts[i];
    return text;
}

std::string TechniqueWord(Deduction technique) {
    switch (technique) {
        case Deduction::Pointing: return "Указывающая группа";
        case Deduction::Claiming: return "Пересечение линии и квадрата";
        case Deduction::NakedPair: return "Открытая пара";
        case Deduction::HiddenPair: return "Скрытая пара";
        case Deduction::NakedTriple: return "Открытая тройка";
        case Deduction::HiddenTriple: return "Скрытая тройка";
        case Deduction::XWing: return "X-Wing";
        case Deduction::NakedQuad: return "Открытая четвёрка";
        case Deduction::HiddenQuad: return "Скрытая четвёрка";
        case Deduction::Skyscraper: return "Небоскрёб";
        case Deduction::TwoStringKite: return "Воздушный змей";
        case Deduction::UniqueRectangle: return "Уникальный прямоугольник";
        case Deduction::BugPlusOne: return "BUG+1";
        case Deduction::XYWing: return "XY-Wing";
        case Deduction::XYZWing: return "XYZ-Wing";
        case Deduction::WWing: return "W-Wing";
        case Deduction::Swordfish: return "Swordfish";
        case Deduction::Jellyfish: return "Jellyfish";
        case Deduction::SimpleColouring: return "Раскраска";
        case Deduction::XChain: return "X-цепочка";
        case Deduction::XYChain: return "XY-цепочка";
        case Deduction::AlternatingChain: return "Чередующаяся цепочка";
        case Deduction::ForcingChain: return "Цепочка следствий";
        default: break;
    }
    // A technique with no player's name above falls back to its general name.
    return std::string(DeductionName(technique));
}

}  // namespace devyatik
