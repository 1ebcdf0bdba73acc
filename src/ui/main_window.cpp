#include "main_window.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QEventLoop>
#include <QGuiApplication>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QPixmap>
#include <QScreen>
#include <QTimer>
#include <QToolTip>
#include <QtMath>

#include <utility>

#include "bevel_panel.h"
#include "enter_clicks.h"
#include "my_panel.h"
#include "task_switcher_activation.h"
#include "window_layout.h"
#include "window_font.h"

namespace devyatik {
namespace {

const QColor kLime{QRgb(kEmptyCellRgb)};  // QRgb: solid whatever the top byte
// Long enough for the box to be shown and activated, short enough to seem
// to come with it.
constexpr int kDoubtsShownAfterMs = 250;

QPixmap ToPixmap(const Bitmap& bitmap) {
    if (bitmap.Empty()) return {};
    const QImage view(reinterpret_cast<const uchar*>(bitmap.Pixels.data()), bitmap.Width, bitmap.Height,
                      bitmap.Width * 4, QImage::Format_ARGB32);
    return QPixmap::fromImage(view.copy());
}

QString FromUtf8(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

// A control put where the layout table says, named as it names it.
template <typename Widget>
Widget* Place(Widget* w, ControlName name) {
    const ControlPlace& place = Control(name);
    w->setObjectName(FromUtf8(place.Name));
    w->setGeometry(place.Left, place.Top, place.Width, place.Height);
    return w;
}

QPushButton* Button(QWidget* parent, ControlName name) {
    auto* b = Place(new QPushButton(FromUtf8(Control(name).Caption), parent), name);
    b->setAutoDefault(false);
    EnterClicks::Install(b);
    return b;
}

QLabel* Label(QWidget* parent, ControlName name) {
    return Place(new QLabel(FromUtf8(Control(name).Caption), parent), name);
}

}  // namespace

TfrmMain::TfrmMain(Desktop& desktop, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      Desktop_(desktop) {
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(FromUtf8(kWindowTitle));
    setFont(WindowFont());
    resize(kClientWidth, kClientHeight);

    Image1 = Place(new QLabel(this), "Image1");
    Image1->setAlignment(Qt::AlignLeft | Qt::AlignTop);  // drawn from its corner, never scaled
    btn2 = Button(this, "btn2");
    btn3 = Button(this, "btn3");
    btn1 = Button(this, "btn1");
    cmbAutomaticLevel = Place(new QComboBox(this), "cmbAutomaticLevel");
    for (const std::string_view item : kAutomaticLevelItems) cmbAutomaticLevel->addItem(FromUtf8(item));
    cmbAutomaticLevel->setCurrentIndex(0);
    Label1 = Label(this, "Label1");
    pnlMap = Place(new BevelPanel(this), "pnlMap");
    cmbSteps = Place(new QComboBox(this), "cmbSteps");
    Label2 = Label(this, "Label2");

    // Tab order 0-5; the grid's frame is in the chain but takes no focus.
    setTabOrder(btn1, btn2);
    setTabOrder(btn2, btn3);
    setTabOrder(btn3, cmbAutomaticLevel);
    setTabOrder(cmbAutomaticLevel, pnlMap);
    setTabOrder(pnlMap, cmbSteps);

    connect(btn1, &QPushButton::clicked, this, &TfrmMain::btn1Click);
    connect(btn2, &QPushButton::clicked, this, &TfrmMain::btn2Click);
    connect(btn3, &QPushButton::clicked, this, &TfrmMain::btn3Click);
    btn3->installEventFilter(this);
    // `activated` fires on the user's choice only, so selecting the newest
    // move from code does not run the handler.
    connect(cmbAutomaticLevel, &QComboBox::activated, this, &TfrmMain::cmbAutomaticLevelChange);
    connect(cmbSteps, &QComboBox::activated, this, &TfrmMain::cmbAutomaticLevelChange);

    FormCreate();
}

TfrmMain::~TfrmMain() = default;

void TfrmMain::FormCreate() {
    Commands_ = std::make_unique<WindowCommands>(Desktop_, static_cast<WindowView&>(*this));
    setWindowFlag(Qt::WindowStaysOnTopHint, true);
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

void TfrmMain::btn1Click() { Commands_->LoadBoard(); }
void TfrmMain::btn2Click() { Commands_->Capture(); }
void TfrmMain::btn3Click() {
    Commands_->MakeMove();
    PressPoint_.reset();
}

// The release comes to the filter before the button turns it into a click,
// so the click's handler finds the place it was made at. The desktop's own
// idea of the pointer can be a stale one (a portal's stream reports the
// pointer only over the monitors it shares), this window's never is.
bool TfrmMain::eventFilter(QObject* watched, QEvent* event) {
    if (watched == btn3) {
        if (event->type() == QEvent::MouseButtonRelease) {
            const QPointF at = static_cast<QMouseEvent*>(event)->globalPosition() * devicePixelRatioF();
            PressPoint_ = TPoint{qRound(at.x()), qRound(at.y())};
        } else if (event->type() == QEvent::KeyPress) {
            PressPoint_.reset();
        }
    }
    return QWidget::eventFilter(watched, event);
}

std::optional<TPoint> TfrmMain::TakePressPoint() { return std::exchange(PressPoint_, std::nullopt); }

std::optional<TRect> TfrmMain::FrameOnScreen() const {
    if (!isVisible()) return std::nullopt;
    const QRect frame = frameGeometry();
    const qreal ratio = devicePixelRatioF();
    return TRect{qFloor(frame.left() * ratio), qFloor(frame.top() * ratio), qCeil((frame.right() + 1) * ratio),
                 qCeil((frame.bottom() + 1) * ratio)};
}
void TfrmMain::cmbAutomaticLevelChange() { Commands_->ChooseAutomaticLevel(cmbAutomaticLevel->currentIndex()); }

void TfrmMain::PanelDblClick(TMyPanel* sender) {
    if (sender != nullptr) Commands_->StepCell(sender->ArrayIndex());
}

void TfrmMain::ShowMessage(MessageKind kind, std::string_view text) {
    QMessageBox box(kind == MessageKind::Error ? QMessageBox::Critical : QMessageBox::Warning, windowTitle(),
                    FromUtf8(text), QMessageBox::Ok, this);
    box.exec();
}

std::u16string TfrmMain::AskBoardText(const BoardOffer& offer) {
    QInputDialog dialog(this);
    dialog.setWindowTitle(FromUtf8(kBoardBoxTitle));
    dialog.setLabelText(FromUtf8(kBoardBoxPrompt));
    dialog.setInputMode(QInputDialog::TextInput);
    // The board read from the capture is offered selected: Enter takes it,
    // and typing replaces it whole.
    dialog.setTextValue(QString::fromStdString(offer.Text));
    if (auto* edit = dialog.findChild<QLineEdit*>()) {
        edit->setMaxLength(kBoardBoxMaxLength);
        if (!offer.Doubts.empty()) ShowDoubts(QString::fromStdString(offer.Doubts), edit);
    }
    if (dialog.exec() != QDialog::Accepted) return {};
    const QString text = dialog.textValue();
    return std::u16string(reinterpret_cast<const char16_t*>(text.utf16()), static_cast<std::size_t>(text.size()));
}

void TfrmMain::ShowDoubts(const QString& doubts, QLineEdit* edit) {
    edit->setToolTip(doubts);
    // Said at once, not only when the pointer happens to rest on the box;
    // once the box has been activated, since activation closes tooltips.
    QTimer::singleShot(kDoubtsShownAfterMs, edit, [edit] {
        QToolTip::showText(edit->mapToGlobal(QPoint(0, edit->height())), edit->toolTip(), edit);
    });
}

void TfrmMain::ShowPreview(const Bitmap& bitmap) { Image1->setPixmap(ToPixmap(bitmap)); }

void TfrmMain::ShowCells(const CellGrid& grid) {
    Panels_.resize(81, nullptr);
    for (int y = 0; y < 9; ++y) {
        for (int x = 0; x < 9; ++x) {
            const ShownCell& cell = grid.Cells[static_cast<std::size_t>(y * 9 + x)];
            TMyPanel*& panel = Panels_[static_cast<std::size_t>(y * 9 + x)];
            if (panel == nullptr) {
                panel = new TMyPanel(pnlMap);
                panel->setObjectName(QStringLiteral("pnl_X%1_Y%2").arg(x).arg(y));
                panel->SetArrayIndex({x, y});
                panel->setGeometry(CellLeft(x), CellTop(y), kCellSize, kCellSize);
                connect(panel, &TMyPanel::DoubleClicked, this, &TfrmMain::PanelDblClick);
                panel->show();
            }
            panel->SetCaption(QString::number(cell.Digit));
            panel->SetColor(cell.Empty ? kLime : palette().color(QPalette::Button));
            panel->setEnabled(cell.Empty);
        }
    }
}

void TfrmMain::ShowCellDigit(int x, int y, std::uint8_t digit) {
    if (Panels_.size() == 81) Panels_[static_cast<std::size_t>(y * 9 + x)]->SetCaption(QString::number(digit));
}

void TfrmMain::ClearMoves() { cmbSteps->clear(); }

void TfrmMain::AddMove(std::string_view text, std::string_view hint) {
    cmbSteps->addItem(FromUtf8(text));
    cmbSteps->setItemData(cmbSteps->count() - 1, FromUtf8(hint), Qt::ToolTipRole);
    cmbSteps->setCurrentIndex(cmbSteps->count() - 1);
}

void TfrmMain::SelectAutomaticLevel(int index) { cmbAutomaticLevel->setCurrentIndex(index); }

// In the title, so that the line needs no room of its own in the window.
namespace {

// Words broken into lines of at most `width` characters (a longer word
// stands alone).
QString WrappedToWidth(const QString& text, int width) {
    QString wrapped, line;
    for (const QString& word : text.split(u' ', Qt::SkipEmptyParts)) {
        if (!line.isEmpty() && line.size() + 1 + word.size() > width) {
            wrapped += line + u'\n';
            line.clear();
        }
        line += (line.isEmpty() ? QString() : QStringLiteral(" ")) + word;
    }
    return wrapped + line;
}

}  // namespace

// In the title, so that the line needs no room of its own in the window. A
// window this narrow shows only the start of a long title, so the line also
// stands for a while over the window's own grid, wrapped to its width: never
// beside it, where the game's board may lie and be copied.
void TfrmMain::ShowStatus(std::string_view text) {
    setWindowTitle(text.empty() ? FromUtf8(kWindowTitle) : FromUtf8(kWindowTitle) + QStringLiteral(" — ") + FromUtf8(text));
    if (text.empty() || !isVisible()) return;
    constexpr int kStatusShownMs = 10000;
    constexpr int kCharactersALine = 30;  // about the window's width in the tooltip's face
    QToolTip::showText(mapToGlobal(QPoint(8, btn3->geometry().bottom() + 8)),
                       WrappedToWidth(FromUtf8(text), kCharactersALine), this, QRect(), kStatusShownMs);
}

// The click into the game took the keyboard with it, and on some desktops
// raised a full-screen game over this window as well. Asked as a task
// switcher asks, where the program's own request would be held back. A
// desktop that refuses even that is named once in the title: a full-screen
// game would then cover the window after each move.
void TfrmMain::TakeKeyboardBack() {
    activateWindow();
    if (!ActivateAsTaskSwitcher(*this) || ToldKeptBehind_) return;
    QTimer::singleShot(kActivationCheckMs, this, [this] {
        if (isActiveWindow() || ToldKeptBehind_) return;
        ToldKeptBehind_ = true;
        ShowStatus("рабочий стол не вернул окну клавиатуру после хода; игра во весь экран закроет окно");
    });
}

// Input waits in the queue meanwhile, as behind a modal dialog; a window
// closed meanwhile ends the wait.
bool TfrmMain::KeepResponsive() {
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    return isVisible();
}

}  // namespace devyatik
