#pragma once

#include <QImage>

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "desktop.h"

namespace devyatik::test {

// A Sudoku game on a screen of its own, answering the desktop's input as
// the games people play do; what it holds is its own state, not a reading.
class SimulatedGame final : public Desktop {
public:
    enum class Kind {
        Picker,       // a click opens 3 x 3 digit buttons (7 8 9 on top) below the cell, above it low down
        Selects,      // a click selects the cell, a typed digit fills it
        FollowsHover, // the hovered cell and its peers are marked, a typed digit fills it,
                      // and a click enters the digit 1 (the game's own choice)
        Deaf,         // takes nothing
    };

    SimulatedGame(Kind kind, const std::string& puzzle, int pitch, TPoint corner = {200, 150});

    std::optional<std::string> InputProblem() const override { return Refusal_; }
    std::optional<std::string> CaptureProblem() const override { return std::nullopt; }
    TPoint PointerPosition() override { return Pointer; }
    bool MovePointer(TPoint to) override;
    bool LeftDown() override { return Carried(); }
    bool LeftUp() override;
    bool TypeDigit(int digit) override;
    void ActivateWindowAt(TPoint point) override;
    void Wait(int milliseconds) override;
    bool CopyScreen(TPoint topLeft, Bitmap& into) override;
    std::optional<TRect> MonitorAt(TPoint) override { return TRect{0, 0, kScreenWidth, kScreenHeight}; }

    // The game's board, row after row, as it holds it.
    std::string Cells() const;
    // A cell's centre on the screen, for a test to point at.
    TPoint CellCentre(int column, int row) const;
    // A digit the player entered in the game itself, a while ago.
    void Enter(int column, int row, int digit) {
        Cells_[static_cast<std::size_t>(row * 9 + column)] = digit;
        Stale_ = true;
    }

    TPoint Pointer{};
    int Clicks = 0;
    int KeysIgnored = 0;  // typed while the game had no keyboard
    bool HasKeyboard = false;
    // Waits of the desktop before a picker shows, or a digit entered is drawn.
    int DrawDelayWaits = 1;
    // Waits before a typed key reaches the game (a desktop slow to hand it on).
    int KeyDelayWaits = 0;
    // The input call (counted from 0 over the game's life) the desktop
    // refuses, once, with `RefusalText` as its reason; -1 for none.
    int RefuseCall = -1;
    std::string RefusalText = "сеанс управления закрыт";
    int InputCalls = 0;
    int KeysTyped = 0;
    // How the game answers the last digit of the puzzle.
    enum class End {
        Quiet,        // it just shows the digit
        Dialog,       // a dialog over the board's middle, `EndWaits` waits after the digit shows
        HidesDigits,  // every digit hidden at once, the last never drawn
    };
    End EndLook = End::Quiet;
    int EndWaits = 0;
    double DialogTopRow = 5.5;  // where the dialog's top edge lies, in cells
    // A window of the assistant's own on the screen, whose pixels change at
    // every copy (its title, its focus, a tooltip).
    std::optional<TRect> Flickering;

    static constexpr int kScreenWidth = 1280;
    static constexpr int kScreenHeight = 1024;

private:
    std::optional<int> CellAt(TPoint p) const;
    std::optional<int> ButtonAt(TPoint p) const;
    TRect ButtonRect(int digit) const;
    void Fill(int cell, int digit);
    void Changed();
    bool Carried();
    std::uint32_t FlickerPixel(int x, int y);
    void ApplyKey(int digit);
    const QImage& Screen();

    Kind Kind_;
    int Pitch_;
    TPoint Corner_;
    std::array<int, 81> Cells_{};
    std::array<bool, 81> Given_{};
    std::optional<int> Selected_;
    std::optional<int> Hovered_;
    bool PickerOpen_ = false;
    int WaitsUntilDrawn_ = 0;  // the picture lags the state until these waits pass
    QImage Drawn_;
    bool Stale_ = true;
    std::optional<std::string> Refusal_;
    int PendingKey_ = 0;
    int KeyWaitsLeft_ = 0;
    int EndWaitsLeft_ = -1;
    bool EndShown_ = false;
    int Copies_ = 0;
    QImage OwnActive_, OwnInactive_;
};

}  // namespace devyatik::test
