/*
 * Maps a deduction to one fixed Russian sentence. The basic techniques and the move read off the
 * solution each have their own text, while a technique that is explained step by step gets none
 * here. MoveHint calls this when it has no steps to put into words.
 */
#include "deduction_hint.h"

namespace devyatik {

std::string DeductionHint(Deduction deduction) {
    switch (deduction) {
        case Deduction::FindLoneCellInRow:
            return "Последняя пустая клетка в строке: сюда идёт единственная недостающая цифра";
        case Deduction::FindLoneCellInColumn:
            return "Последняя пустая клетка в столбце: сюда идёт единственная недостающая цифра";
        case Deduction::FindLoneCellInBlock:
            return "Последняя пустая клетка в квадрате 3×3: сюда идёт единственная недостающая цифра";
        case Deduction::FindBlockPlacement:
            return "В квадрате 3×3 эта цифра может стоять только в этой клетке";
        case Deduction::FindRowPlacement:
            return "В строке эта цифра может стоять только в этой клетке";
        case Deduction::FindColumnPlacement:
            return "В столбце эта цифра может стоять только в этой клетке";
        case Deduction::FindSingleCandidate:
            return "В эту клетку подходит только одна цифра: остальные уже есть в её строке, столбце или квадрате";
        case Deduction::BySolution:
            return "По решению: логического хода не найдено";
        default:  // the techniques are explained step by step (MoveHint)
            break;
    }
    // Reached through the default label, so None and the step-by-step techniques both give an
    // empty string.
    return {};
}

}  // namespace devyatik
