#pragma once

#include <memory>
#include <vector>

#include <QWidget>

#include "desktop.h"
#include "helper.h"
#include "window_commands.h"
#include "window_view.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace devyatik {

class BevelPanel;
class TMyPanel;

// The one window: four commands, the list of moves, the capture preview and
// the 9x9 grid of cells. It draws and forwards; what a command does is
// WindowCommands', shared with the Win32 window.
class TfrmMain : public QWidget, private WindowView {
    Q_OBJECT
public:
    // The desktop carries out captures and mouse work; it outlives the window.
    explicit TfrmMain(Desktop& desktop, QWidget* parent = nullptr);
    ~TfrmMain() override;

    THelper& Helper() { return Commands_->Helper(); }
    const std::vector<TMyPanel*>& Panels() const { return Panels_; }

    // Controls, named as in the layout; owned by the window.
    QLabel* Image1;
    QPushButton* btn2;
    QPushButton* btn3;
    QPushButton* btn1;
    QComboBox* cmbAutomaticLevel;
    QLabel* Label1;
    BevelPanel* pnlMap;
    QComboBox* cmbSteps;
    QLabel* Label2;

public slots:
    void btn1Click();
    void btn2Click();
    void btn3Click();
    void cmbAutomaticLevelChange();

private:
    void FormCreate();
    void PanelDblClick(TMyPanel* sender);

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
    bool KeepResponsive() override;
    std::optional<TRect> FrameOnScreen() const override;
    std::optional<TPoint> TakePressPoint() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

    void ShowDoubts(const QString& doubts, QLineEdit* edit);

    Desktop& Desktop_;
    std::unique_ptr<WindowCommands> Commands_;
    std::vector<TMyPanel*> Panels_;
    // How long a window manager may take to carry out an activation.
    static constexpr int kActivationCheckMs = 500;
    bool ToldKeptBehind_ = false;
    // Where the last mouse release on "Сделать ход" left the pointer; a key
    // press on the button forgets it.
    std::optional<TPoint> PressPoint_;
};

}  // namespace devyatik
