/*
 * Turns a deduction into a fixed Russian sentence through one stateless switch; a value without a
 * sentence gives an empty string.
 */
#include "deduction_hint.h"

namespace devyatik {

QString DeductionHint(Deduction deduction) {
    switch (deduction) {
        case Deduction::FindLoneCellInRow:
            return QStringLiteral("Последняя пустая клетка в строке: сюда идёт единственная недостающая цифра");
        case Deduction::FindLoneCellInColumn:
            return QStringLiteral("Последняя пустая клетка в столбце: сюда идёт единственная недостающая цифра");
        case Deduction::FindLoneCellInBlock:
            return QStringLiteral("Последняя пустая клетка в квадрате 3×3: сюда идёт единственная недостающая цифра");
        // Unlike in the lone-cell cases above, the block may have other empty cells; only this
        // digit has a single place left.
        case Deduction::FindBlockPlacement:
            return QStringLiteral("В квадрате 3×3 эта цифра может стоять только в этой клетке");
        case Deduction::FindRowPlacement:
            return QStringLiteral("В строке эта цифра может стоять только в этой клетке");
        case Deduction::FindColumnPlacement:
            return QStringLiteral("В столбце эта цифра может стоять только в этой клетке");
        case Deduction::FindSingleCandidate:
            return QStringLiteral("В эту клетку подходит только одна цифра: остальные уже есть в её строке, столбце или квадрате");
        // Listed without a default label, so a compiler that checks enum switches can warn when a
        // new Deduction has no case.
        case Deduction::None:
            break;
    }
    return {};
}

}  // namespace devyatik
