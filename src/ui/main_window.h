#pragma once

#include <memory>
#include <optional>
#include <vector>

#include <QWidget>

#include "board_reader.h"
#include "desktop.h"
#include "helper.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace devyatik {

class BevelPanel;
class TMyPanel;

// The one window: four commands, the list of moves, the capture preview and
// the 9x9 grid of cells. Every command runs to its end in its handler.
class TfrmMain : public QWidget {
    Q_OBJECT
public:
    // The desktop carries out captures and mouse work; it outlives the window.
    explicit TfrmMain(Desktop& desktop, QWidget* parent = nullptr);
    ~TfrmMain() override;

    THelper& Helper() { return *Helper_; }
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
    void RefreshMap();
    void PanelDblClick(TMyPanel* sender);

    QString AskBoardText();
    void ShowDoubts(const BoardReading& reading, QLineEdit* edit);
    void ShowError(const QString& message);
    void ShowNotice(const QString& message);
    template <typename Command> void Guarded(Command&& command);

    Desktop& Desktop_;
    std::unique_ptr<THelper> Helper_;
    // The board read from the last capture, offered when the board is typed.
    std::optional<BoardReading> CaptureReading_;
    std::vector<TMyPanel*> Panels_;
};

}  // namespace devyatik
