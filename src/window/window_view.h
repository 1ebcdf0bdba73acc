#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "bitmap.h"
#include "cell_grid.h"
#include "geometry.h"

namespace devyatik {

// The board offered in the input box: the digits read from the last capture
// (empty without one), and the cells to check against the game, when any.
struct BoardOffer {
    std::string Text;
    std::string Doubts;
};

enum class MessageKind { Error, Notice };

// What the commands ask of a window: it draws, asks and shows, and decides
// nothing. Texts are UTF-8; the board typed is UTF-16, as edit lines count it.
class WindowView {
public:
    virtual ~WindowView() = default;

    // The input box of "Карта чисел", modal. The text typed, or an empty one
    // when the box is cancelled or closed.
    virtual std::u16string AskBoardText(const BoardOffer& offer) = 0;
    // A modal message box titled with the window's title.
    virtual void ShowMessage(MessageKind kind, std::string_view text) = 0;
    // The capture, drawn from its corner and cut at the box's edges.
    virtual void ShowPreview(const Bitmap& bitmap) = 0;
    // Every cell's digit, colour and enabled state; the first call builds
    // the grid.
    virtual void ShowCells(const CellGrid& grid) = 0;
    // One cell's digit only, after a double-click.
    virtual void ShowCellDigit(int x, int y, std::uint8_t digit) = 0;
    virtual void ClearMoves() = 0;
    // Appends a line to the list of moves and selects it, without running
    // the list's change handler.
    virtual void AddMove(std::string_view text, std::string_view hint) = 0;
    virtual void SelectAutomaticLevel(int index) = 0;
    // A line that needs no click (the window's title or status line).
    virtual void ShowStatus(std::string_view /*text*/) {}
    // The keyboard back to the window after a move went into a game, where
    // the desktop allows it, so that the next key press is the window's.
    virtual void TakeKeyboardBack() {}
    // Called every few milliseconds while the desktop waits for the user to
    // answer its own dialog (a consent dialog): the window keeps painting
    // and takes no input. False once the window has been closed.
    virtual bool KeepResponsive() { return true; }
    // This window's frame on the screen, in the desktop's pixels, to be left
    // out of every look at the game; empty where the window cannot tell.
    virtual std::optional<TRect> FrameOnScreen() const { return std::nullopt; }
    // Where the player's click on "Сделать ход" left the pointer, in the
    // desktop's pixels; empty when the move was asked for from the keyboard
    // or the window cannot tell. Asked once a move.
    virtual std::optional<TPoint> TakePressPoint() { return std::nullopt; }
};

}  // namespace devyatik
