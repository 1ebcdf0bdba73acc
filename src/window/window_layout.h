#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace devyatik {

// The window's layout, in client-area pixels at 96 dots per inch, and its
// texts (UTF-8). Both windows are built from these tables, so that the Qt and
// the Win32 window cannot drift apart.

inline constexpr std::string_view kWindowTitle = "Девятик";
inline constexpr int kClientWidth = 214;
inline constexpr int kClientHeight = 385;
// The face the layout was drawn for, by character height.
inline constexpr std::string_view kFontFace = "Tahoma";
inline constexpr int kFontPixels = 11;

enum class ControlKind { Picture, Button, Label, DropDownList, Panel };

struct ControlPlace {
    std::string_view Name;
    ControlKind Kind;
    int Left;
    int Top;
    int Width;
    int Height;
    std::string_view Caption;
    int TabOrder;  // -1: takes no part in the tab chain
};

// In the order of declaration, which is the order the controls are made in.
inline constexpr std::array<ControlPlace, 9> kControls{{
    {"Image1", ControlKind::Picture, 8, 8, 105, 105, "", -1},
    {"btn2", ControlKind::Button, 128, 40, 75, 25, "Координаты", 1},
    {"btn3", ControlKind::Button, 128, 71, 75, 25, "Сделать ход", 2},
    {"btn1", ControlKind::Button, 128, 8, 75, 25, "Карта чисел", 0},
    {"cmbAutomaticLevel", ControlKind::DropDownList, 96, 126, 110, 21, "", 3},
    {"Label1", ControlKind::Label, 8, 129, 82, 13, "Автоматизация:", -1},
    {"pnlMap", ControlKind::Panel, 8, 153, 198, 198, "", 4},
    {"cmbSteps", ControlKind::DropDownList, 45, 357, 161, 21, "", 5},
    {"Label2", ControlKind::Label, 8, 360, 31, 13, "Ходы:", -1},
}};

// A control's name, checked against the table when the program is compiled:
// a misspelt name does not build, so no lookup can fail while it runs.
class ControlName {
public:
    consteval ControlName(const char* name) : index_(IndexOf(name)) {}
    // Every control, in the table's order, for code that walks them all.
    static constexpr std::array<ControlName, kControls.size()> All() {
        std::array<ControlName, kControls.size()> all{};
        for (std::size_t i = 0; i < all.size(); ++i) all[i] = ControlName(i, 0);
        return all;
    }
    constexpr std::size_t Index() const { return index_; }
    constexpr bool operator==(const ControlName&) const = default;

private:
    constexpr ControlName() = default;
    constexpr ControlName(std::size_t index, int) : index_(index) {}
    static consteval std::size_t IndexOf(std::string_view name) {
        for (std::size_t i = 0; i < kControls.size(); ++i)
            if (kControls[i].Name == name) return i;
        // Reached only while compiling, where it stops the build.
        throw "no control of that name";
    }
    std::size_t index_ = 0;
};

constexpr const ControlPlace& Control(ControlName name) { return kControls[name.Index()]; }

// The automation levels, by their index in the level list.
inline constexpr std::array<std::string_view, 4> kAutomaticLevelItems{
    "Отсутствует", "Уровень №1", "Уровень №2", "Уровень №3"};

// The cell grid inside pnlMap: 20-pixel cells, 21 apart, 5 from its edges.
inline constexpr int kCellSize = 20;
inline constexpr int kGridCellPitch = 21;
inline constexpr int kCellInset = 5;
constexpr int CellLeft(int x) { return kGridCellPitch * x + kCellInset; }
constexpr int CellTop(int y) { return kGridCellPitch * y + kCellInset; }

// An empty cell's face: pure green.
inline constexpr std::uint32_t kEmptyCellRgb = 0x00FF00;

// The input box of "Карта чисел".
inline constexpr std::string_view kBoardBoxTitle = "Судоку";
inline constexpr std::string_view kBoardBoxPrompt = "Ввод чисел карты:";
inline constexpr int kBoardBoxMaxLength = 255;

}  // namespace devyatik
