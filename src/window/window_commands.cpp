#include "window_commands.h"

#include <exception>
#include <string>

#include "automatic_level.h"
#include "conflicts.h"
#include "deduction_hint.h"
#include "move_text.h"
#include "text.h"

namespace devyatik {

WindowCommands::WindowCommands(Desktop& desktop, WindowView& view)
    : Desktop_(desktop), View_(view), Helper_(desktop) {}

template <typename Command>
void WindowCommands::Guarded(Command&& command) {
    // An error ends the command where it arose, as the board's conversion
    // error must (the grid is then not refreshed); the window goes on.
    try {
        command();
    } catch (const ConversionError& e) {
        View_.ShowMessage(MessageKind::Error, e.Message());
    } catch (const std::exception& e) {
        View_.ShowMessage(MessageKind::Error, e.what());
    }
}

void WindowCommands::LoadBoard() {
    Guarded([this] {
        BoardOffer offer;
        if (CaptureReading_) {
            offer.Text = CaptureReading_->Text();
            const std::string cells = DoubtfulCellsText(*CaptureReading_);
            if (!cells.empty()) offer.Doubts = "Проверьте по игре ячейки: " + cells;
        }
        const std::u16string typed = View_.AskBoardText(offer);
        try {
            Helper_.SetDigitMap(typed);
        } catch (const ConversionError& e) {
            // The cells before the bad character stay on the board, and the
            // next move comes from them: after the message the grid shows
            // them, and the old board's moves go, as after a good load.
            View_.ShowMessage(MessageKind::Error, e.Message());
        }
        RefreshMap();
        View_.ClearMoves();
        View_.ShowStatus("");  // what the line said was about the board before
    });
}

void WindowCommands::Capture() {
    Guarded([this] {
        CaptureReading_.reset();
        const Desktop::Connection connection = ConnectDesktop();
        if (connection == Desktop::Connection::Abandoned) return;
        if (const auto problem = Desktop_.CaptureProblem()) {
            View_.ShowMessage(MessageKind::Notice, "Снимок экрана недоступен.\n\n" + *problem);
            return;
        }
        // The pointer went to the desktop's dialog: it no longer marks the board.
        if (connection == Desktop::Connection::JustGranted) {
            View_.ShowMessage(MessageKind::Notice,
                              "Доступ к экрану и мыши получен. Поставьте указатель на поле игры "
                              "и нажмите «Координаты» ещё раз.");
            return;
        }
        const bool copied = Helper_.Prepare();
        View_.ShowPreview(Helper_.BMP());
        if (!copied) {
            View_.ShowMessage(MessageKind::Notice, "Не удалось скопировать этот участок экрана.");
            return;
        }
        CaptureReading_ = Helper_.Reading();
    });
}

void WindowCommands::MakeMove() {
    Guarded([this] {
        // A move the mouse cannot carry out is not made at all, so that the
        // board here stays the game's.
        if (Helper_.AutomaticLevel() != TAutomaticLevel::alNone) {
            if (ConnectDesktop() == Desktop::Connection::Abandoned) return;
            if (AutomationLost("Автоматизация недоступна, ход не сделан.\n\n")) return;
        }
        const bool automated = Helper_.AutomaticLevel() != TAutomaticLevel::alNone;
        Helper_.SetOwnWindow(View_.FrameOnScreen());
        Helper_.SetReturnPoint(View_.TakePressPoint());
        Helper_.Run();
        RefreshMap();
        const bool solvedNow = Helper_.Step().Point.x >= 0 && !Helper_.MoveProblem() && Helper_.Solved() &&
                               FindConflicts(Helper_.Cells()).empty();
        // A game that answers the last digit with its own dialog keeps the
        // keyboard for it: the player's next key is the game's.
        if (automated && !solvedNow) View_.TakeKeyboardBack();
        // A search without a move says why at once, in the status line.
        const std::string noMove = NoMoveText(Helper_.NoMoveFound());
        const std::string followed =
            Helper_.FollowedGame() ? "Доска взята из игры: в игре были ходы, которых здесь не было." : "";
        const std::string result = solvedNow ? "Головоломка решена." : noMove;
        View_.ShowStatus(followed.empty() || result.empty() ? followed + result : followed + " " + result);
        if (const auto& problem = Helper_.MoveProblem()) {
            View_.SelectAutomaticLevel(0);
            View_.ShowMessage(MessageKind::Notice, *problem);
            return;
        }
        const TCellInfo step = Helper_.Step();
        if (step.Point.x < 0) return;
        View_.AddMove(MoveText(step), MoveHint(Helper_.StepDeduction(), Helper_.DeepStep()));
        AutomationLost("Ход записан здесь, но в игре мог не состояться: связь с мышью прервалась.\n\n");
    });
}

void WindowCommands::ChooseAutomaticLevel(int levelIndex) {
    Guarded([this, levelIndex] {
        // The low byte of the index: "nothing selected" (-1) becomes 255, no automation.
        const auto chosen = static_cast<std::uint8_t>(levelIndex & 0xFF);
        if (AutomaticLevelFromByte(chosen) != TAutomaticLevel::alNone) {
            if (ConnectDesktop() == Desktop::Connection::Abandoned) {
                View_.SelectAutomaticLevel(0);
                Helper_.SetAutomaticLevel(0);
                return;
            }
            // A level that cannot move the mouse would look chosen and do nothing.
            if (const auto problem = Desktop_.InputProblem()) {
                View_.SelectAutomaticLevel(0);
                Helper_.SetAutomaticLevel(0);
                View_.ShowMessage(MessageKind::Notice, "Автоматизация недоступна.\n\n" + *problem);
                return;
            }
            // Without a capture there is no board to click on.
            if (!Helper_.Prepared()) {
                View_.SelectAutomaticLevel(0);
                Helper_.SetAutomaticLevel(0);
                View_.ShowMessage(MessageKind::Notice,
                                  "Сначала поставьте указатель на поле игры и нажмите «Координаты»: без этого "
                                  "неизвестно, где делать ходы.");
                return;
            }
        }
        Helper_.SetAutomaticLevel(chosen);
    });
}

void WindowCommands::StepCell(TPoint cell) {
    Guarded([this, cell] {
        if (!Grid_.Built || cell.X < 0 || cell.X > 8 || cell.Y < 0 || cell.Y > 8) return;
        ShownCell& shown = Grid_.Cells[static_cast<std::size_t>(cell.Y * 9 + cell.X)];
        // Stepped from the digit the cell shows, which after a failed load
        // may differ from the board's until the next refresh.
        const int v = shown.Digit;
        const int next = v <= 8 ? v + 1 : 0;
        Helper_.SetCellValue(cell, static_cast<std::uint8_t>(next));
        shown.Digit = Helper_.GetCellValue(cell);
        View_.ShowCellDigit(cell.X, cell.Y, shown.Digit);
    });
}

Desktop::Connection WindowCommands::ConnectDesktop() {
    return Desktop_.Connect([this] { return View_.KeepResponsive(); });
}

bool WindowCommands::AutomationLost(const std::string& prefix) {
    if (Helper_.AutomaticLevel() == TAutomaticLevel::alNone) return false;
    const auto problem = Desktop_.InputProblem();
    if (!problem) return false;
    View_.SelectAutomaticLevel(0);
    Helper_.SetAutomaticLevel(0);
    View_.ShowMessage(MessageKind::Notice, prefix + *problem);
    return true;
}

void WindowCommands::RefreshMap() {
    for (int y = 0; y < 9; ++y) {
        for (int x = 0; x < 9; ++x) {
            const std::uint8_t digit = Helper_.GetCellValue({x, y});
            Grid_.Cells[static_cast<std::size_t>(y * 9 + x)] = ShownCell{digit, digit == 0};
        }
    }
    Grid_.Built = true;
    View_.ShowCells(Grid_);
}

}  // namespace devyatik
