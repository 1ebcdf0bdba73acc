// A deep move in words. Each sentence is built from the step's own data, so
// the explanation cannot disagree with what was removed.
#include <string>

#include "deduction_hint.h"
#include "move_text.h"
#include "step_words.h"

namespace devyatik {
namespace {

// The order of units matters: units[0] is where the digit is confined to the listed cells,
// units[1] is the unit that loses it elsewhere. With units {22, 3} the text says that the cells of
// block 5 all lie in row 4. Both are indexed unchecked, so StepSentence first makes sure there are
// exactly two.
std::string LockedSentence(const TechniqueStep& s) {
    return TechniqueWord(s.technique) + ": " + InUnitWord(s.units[0]) + " цифра " + DigitsWord(s.digits) +
           " может стоять только в клетках " + CellsWord(s.cells) + ", а они все " + InUnitWord(s.units[1]) +
           "; значит, в остальных клетках " + OfUnitWord(s.units[1]) + " её нет: " + RemovedWord(s.removed);
}

// One unit serves both halves of the sentence: the cells share it, and the digits disappear from
// its other cells.
std::string NakedSentence(const TechniqueStep& s) {
    return TechniqueWord(s.technique) + " " + DigitsWord(s.digits) + " в клетках " + CellsWord(s.cells) + " (" +
           InUnitWord(s.units[0]) + "): эти цифры займут эти клетки, в остальных клетках " + OfUnitWord(s.units[0]) +
           " их нет: " + RemovedWord(s.removed);
}

// The reverse of the naked case: here the named cells keep the digits and lose the others, so the
// sentence expects the removed marks to be digits outside s.digits.
std::string HiddenSentence(const TechniqueStep& s) {
    return TechniqueWord(s.technique) + " " + DigitsWord(s.digits) + " " + InUnitWord(s.units[0]) +
           ": эти цифры могут стоять только в клетках " + CellsWord(s.cells) + ", других цифр там нет: " +
           RemovedWord(s.removed);
}

std::string FishSentence(const TechniqueStep& s) {
    // The units come as one flat list, first the lines that confine the digit, then the lines that
    // cross them. Units {1, 6, 11, 15} give size 2, read as rows 2 and 7 against columns 3 and 7.
    // Each half has to hold lines of one kind, since InUnitsWord takes its noun from the first.
    const std::size_t size = s.units.size() / 2;
    const std::span<const std::uint8_t> units(s.units);
    return TechniqueWord(s.technique) + " по цифре " + DigitsWord(s.digits) + ": " + InUnitsWord(units.first(size)) +
           " она может стоять только " + InUnitsWord(units.subspan(size)) + " (клетки " + CellsWord(s.cells) +
           "), поэтому в других клетках этих линий её нет: " + RemovedWord(s.removed);
}

// Forcing chains come in three kinds, told apart by their data: an assumed
// mark that ends in a contradiction (it is the one mark removed), every
// digit of one cell (several digits), or every place of one digit in a unit.
std::string ForcingSentence(const TechniqueStep& s) {
    const std::span<const std::uint8_t> cells(s.cells);
    // Reading the front needs at least one cell, which StepSentence checks before calling. When
    // there are several digits this mark uses just one of them, but the digit count in the next
    // test then rules the contradiction out.
    const Elimination assumed{cells.front(), static_cast<std::uint8_t>(FirstDigit(s.digits))};
    // All three conditions are needed: digit 4 assumed in a cell with that same mark as the sole
    // removal is a contradiction, while a removal in another cell means the branches merely agree
    // on it.
    const bool contradiction = DigitCount(s.digits) == 1 && s.removed.size() == 1 && s.removed.front() == assumed;
    if (!contradiction && DigitCount(s.digits) > 1)
        return TechniqueWord(s.technique) + ": какую цифру (" + DigitsWord(s.digits) + ") ни поставить в клетку " +
               CellWord(cells.front()) + ", следствия сходятся: " + RemovedWord(s.removed);
    // With one digit and a unit, the cells are read as that digit's possible places in the unit,
    // so all of them are listed.
    if (!contradiction && !s.units.empty())
        return TechniqueWord(s.technique) + ": где бы ни стояла цифра " + DigitsWord(s.digits) + " " +
               InUnitWord(s.units.front()) + " (клетки " + CellsWord(cells) + "), следствия сходятся: " +
               RemovedWord(s.removed);
    std::string text = TechniqueWord(s.technique) + ": если бы в клетке " + CellWord(cells.front()) + " стояла " +
                       DigitsWord(s.digits) + ", то ";
    // The first cell holds the assumption; the cells after it are the ones it would force to be
    // filled.
    if (cells.size() > 1) text += "пришлось бы заполнить клетки " + CellsWord(cells.subspan(1)) + " и ";
    text += "возникло бы противоречие";
    // In this form a unit names where the contradiction shows: the place in which some digit has
    // no cell left.
    if (!s.units.empty()) text += " (" + InUnitWord(s.units.front()) + " одной цифре не осталось места)";
    return text + "; значит, " + RemovedWord(s.removed);
}

std::string WingSentence(const TechniqueStep& s) {
    // The digit is taken from the first removal alone, so the step must have a removal and all its
    // removals should concern one digit. StepSentence checks the first condition and that there
    // are three cells; cells[0] is named apart from the other two.
    const int z = s.removed.front().digit;
    return TechniqueWord(s.technique) + ": клетка " + CellWord(s.cells[0]) + " и клетки " +
           CellsWord(std::span<const std::uint8_t>(s.cells).subspan(1)) + " (цифры " + DigitsWord(s.digits) +
           "): в одной из клеток " + CellsWord(std::span<const std::uint8_t>(s.cells).subspan(1)) + " обязательно стоит " +
           std::to_string(z) + ", поэтому " + RemovedWord(s.removed);
}

// Both sentences rest on the board having exactly one solution. For BugPlusOne the digits are what
// must stand in the first cell; otherwise they are the digits that would form the interchangeable
// pattern over all the cells.
std::string UniquenessSentence(const TechniqueStep& s) {
    if (s.technique == Deduction::BugPlusOne)
        return TechniqueWord(s.technique) + ": во всех пустых клетках, кроме " + CellWord(s.cells.front()) +
               ", осталось по две цифры; без цифры " + DigitsWord(s.digits) +
               " у доски было бы два решения, значит, она стоит в этой клетке: " + RemovedWord(s.removed);
    return TechniqueWord(s.technique) + " на цифрах " + DigitsWord(s.digits) + " в клетках " + CellsWord(s.cells) +
           ": если бы в этих клетках остались только " + DigitsWord(s.digits) +
           ", у доски было бы два решения, а решение одно: " + RemovedWord(s.removed);
}

// The general wording, for techniques without a sentence of their own and for steps whose data
// does not fit one. It indexes nothing and leaves out digits or cells that are absent, so it
// accepts any step.
std::string PatternSentence(const TechniqueStep& s) {
    std::string text = TechniqueWord(s.technique);
    if (s.digits != 0) text += (DigitCount(s.digits) == 1 ? " по цифре " : " по цифрам ") + DigitsWord(s.digits);
    if (!s.cells.empty()) text += (s.cells.size() == 1 ? " в клетке " : " через клетки ") + CellsWord(s.cells);
    return text + ": " + RemovedWord(s.removed);
}

// The unit is read only when the kind is not Cell; a single left in its cell is explained by the
// cell alone.
std::string PlacementSentence(const SinglePlacement& p) {
    const std::string digit = std::to_string(p.digit);
    if (p.kind == SingleKind::Cell) return "Тогда в клетке " + CellWord(p.cell) + " остаётся только " + digit;
    return "Тогда " + InUnitWord(p.unit) + " цифра " + digit + " может стоять только в клетке " + CellWord(p.cell);
}

}  // namespace

// Each case checks the sizes its sentence builder indexes by, and a step that fails the check
// breaks out to PatternSentence instead of reading past the end of a vector.
std::string StepSentence(const TechniqueStep& s) {
    switch (s.technique) {
        case Deduction::Pointing:
        case Deduction::Claiming:
            if (s.units.size() == 2) return LockedSentence(s);
            break;
        case Deduction::NakedPair:
        case Deduction::NakedTriple:
        case Deduction::NakedQuad:
            if (s.units.size() == 1) return NakedSentence(s);
            break;
        case Deduction::HiddenPair:
        case Deduction::HiddenTriple:
        case Deduction::HiddenQuad:
            if (s.units.size() == 1) return HiddenSentence(s);
            break;
        case Deduction::XWing:
        case Deduction::Swordfish:
        case Deduction::Jellyfish:
            // The smallest fish has two lines each way, hence four units, and an even count lets
            // FishSentence split them in half.
            if (s.units.size() >= 4 && s.units.size() % 2 == 0) return FishSentence(s);
            break;
        case Deduction::XYWing:
        case Deduction::XYZWing:
            if (s.cells.size() == 3 && !s.removed.empty()) return WingSentence(s);
            break;
        case Deduction::UniqueRectangle:
        case Deduction::BugPlusOne:
            if (!s.cells.empty()) return UniquenessSentence(s);
            break;
        case Deduction::ForcingChain:
            if (!s.cells.empty() && !s.removed.empty()) return ForcingSentence(s);
            break;
        default: break;
    }
    return PatternSentence(s);
}

std::string MoveHint(Deduction deduction, const DeepMove& deep) {
    // A technique without steps has nothing to explain and falls back to the fixed hint. The
    // second test lets BySolution through even then, because its text can still name the cell and
    // digit.
    if (!IsTechnique(deduction) || (deep.steps.empty() && deduction != Deduction::BySolution))
        return DeductionHint(deduction);
    std::string text;
    // The line break after each step puts the closing sentence on a line of its own.
    for (const TechniqueStep& step : deep.steps) text += StepSentence(step) + ".\n";
    // No single was found here, so the cell and digit come from the move itself and deep.placement
    // is not read.
    if (deduction == Deduction::BySolution)
        return text + "По решению: логического хода не найдено; в клетке " + CellWord(deep.cell) +
               " по единственному решению доски стоит " + std::to_string(deep.digit);
    return text + PlacementSentence(deep.placement);
}

std::string NoMoveText(const NoMove& noMove) {
    switch (noMove.Reason) {
        case NoMoveReason::None: return {};
        case NoMoveReason::Solved: return "Доска решена";
        case NoMoveReason::NoSolution: return "Ход не найден: у доски нет решения";
        case NoMoveReason::SeveralSolutions:
            return "Ход не найден: у доски больше одного решения, ни одна цифра не следует однозначно";
        // The one reason that leaves the switch, because its text is assembled from the conflicts
        // below.
        case NoMoveReason::Conflicts: break;
    }
    std::string text = "Ход не найден: у доски нет решения";
    // The first clashes are enough to find the slip; the line must stay short.
    constexpr std::size_t kNamedConflicts = 2;
    for (std::size_t i = 0; i < noMove.Conflicts.size() && i < kNamedConflicts; ++i) {
        const Conflict& c = noMove.Conflicts[i];
        // The word functions take a unit as a single number, so the kind and index are merged
        // first; the points are likewise turned into cell indices.
        const int unit = UnitId(c.unit, c.index);
        std::vector<std::uint8_t> cells;
        for (const TPoint p : c.cells) cells.push_back(static_cast<std::uint8_t>(CellIndex(p.X, p.Y)));
        std::string place = InUnitWord(unit);
        // A digit 5 at two cells of row 4 adds "; 5 дважды в строке 4" and the cells in brackets;
        // three or more cells change the adverb.
        text += "; " + std::to_string(c.digit) + (c.cells.size() == 2 ? " дважды " : " несколько раз ") + place +
                " (" + CellsWord(cells) + ")";
    }
    // With three conflicts, two are named and the ellipsis stands for the third.
    if (noMove.Conflicts.size() > kNamedConflicts) text += "; …";
    return text;
}

}  // namespace devyatik
