#pragma once

#include <optional>

#include "board_reader.h"
#include "cell_grid.h"
#include "desktop.h"
#include "geometry.h"
#include "helper.h"
#include "window_view.h"

namespace devyatik {

// What the window's commands do, whatever toolkit draws the window. Each
// runs to its end; an error it raises is shown in an error box and the
// window goes on working.
class WindowCommands {
public:
    // The desktop carries out captures and mouse work; it and the view
    // outlive the commands.
    WindowCommands(Desktop& desktop, WindowView& view);

    THelper& Helper() { return Helper_; }
    const CellGrid& Grid() const { return Grid_; }

    // "Карта чисел": ask for the board, load it, refresh, empty the moves.
    void LoadBoard();
    // "Координаты": the board's place from the pointer, and its capture.
    void Capture();
    // "Сделать ход": one move, the grid refreshed, the move listed.
    void MakeMove();
    // A choice in either list: `levelIndex` is the level list's selection
    // (-1 when nothing is selected).
    void ChooseAutomaticLevel(int levelIndex);
    // A double-click on an enabled cell: steps its digit 1 -> 9 -> 0.
    void StepCell(TPoint cell);

private:
    template <typename Command> void Guarded(Command&& command);
    void RefreshMap();
    Desktop::Connection ConnectDesktop();
    // Back to no automation, saying why; true when that was needed.
    bool AutomationLost(const std::string& prefix);

    Desktop& Desktop_;
    WindowView& View_;
    THelper Helper_;
    CellGrid Grid_;
    // The board read from the last capture, offered when the board is typed.
    std::optional<BoardReading> CaptureReading_;
};

}  // namespace devyatik
