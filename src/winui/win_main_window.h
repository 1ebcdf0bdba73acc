#pragma once

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <windows.h>

#include "desktop.h"
#include "dpi.h"
#include "drawn_controls.h"
#include "window_commands.h"
#include "window_layout.h"
#include "window_view.h"

namespace devyatik {

// The window in plain Win32: the same controls, places and texts as the Qt
// window, drawing what WindowCommands decides and forwarding its events.
class WinMainWindow final : private WindowView {
public:
    // Makes the window, hidden, centred on the screen and on top of others.
    // The desktop outlives the window.
    WinMainWindow(HINSTANCE instance, Desktop& desktop);
    ~WinMainWindow() override;
    WinMainWindow(const WinMainWindow&) = delete;
    WinMainWindow& operator=(const WinMainWindow&) = delete;

    HWND Handle() const { return window_; }
    void Show(int showCommand);
    // Keyboard handling a dialog gets for free: Tab between the controls,
    // Space and Enter on a focused button. True when the message was used.
    bool PreTranslate(MSG& message);

    THelper& Helper() { return commands_->Helper(); }
    // A control by its layout name, and a cell once the grid is built.
    HWND Control(ControlName name) const;
    HWND Cell(int x, int y) const;
    const DpiScale& Scale() const { return scale_; }

private:
    static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);
    void OnCommand(int id, int notification);
    void OnDpiChanged(int dpi, const RECT& suggested);

    void CreateControls();
    void FormCreate();
    void ApplyScale();
    void PlaceControl(HWND control, const ControlPlace& place);

    std::u16string AskBoardText(const BoardOffer& offer) override;
    void ShowMessage(MessageKind kind, std::string_view text) override;
    void ShowPreview(const Bitmap& bitmap) override;
    void ShowCells(const CellGrid& grid) override;
    void ShowCellDigit(int x, int y, std::uint8_t digit) override;
    void ClearMoves() override;
    void AddMove(std::string_view text, std::string_view hint) override;
    void SelectAutomaticLevel(int index) override;
    void ShowStatus(std::string_view text) override;
    void TakeKeyboardBack() override;
    std::optional<TRect> FrameOnScreen() const override;

    HINSTANCE instance_;
    Desktop& desktop_;
    HWND window_ = nullptr;
    DpiScale scale_;
    HFONT font_ = nullptr;
    std::array<HWND, kControls.size()> controls_{};
    HWND focused_ = nullptr;  // given back when the window is activated again
    Bitmap preview_;
    std::array<CellLook, 81> cells_{};
    std::array<HWND, 81> cellWindows_{};
    class MovesTooltip;
    std::unique_ptr<MovesTooltip> movesTooltip_;
    std::unique_ptr<WindowCommands> commands_;
};

}  // namespace devyatik
