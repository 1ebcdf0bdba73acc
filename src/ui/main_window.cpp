#include "main_window.h"

#include <QComboBox>
#include <QGuiApplication>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QPixmap>
#include <QScreen>
#include <QTimer>
#include <QToolTip>

#include "bevel_panel.h"
#include "deduction_hint.h"
#include "enter_clicks.h"
#include "move_text.h"
#include "my_panel.h"
#include "text.h"
#include "window_font.h"

namespace devyatik {
namespace {

const QColor kLime(0, 255, 0);
// Long enough for the box to be shown and activated, short enough to seem
// to come with it.
constexpr int kDoubtsShownAfterMs = 250;

QPixmap ToPixmap(const Bitmap& bitmap) {
    if (bitmap.Empty()) return {};
    const QImage view(reinterpret_cast<const uchar*>(bitmap.Pixels.data()), bitmap.Width, bitmap.Height,
                      bitmap.Width * 4, QImage::Format_ARGB32);
    return QPixmap::fromImage(view.copy());
}

template <typename Widget>
Widget* Place(Widget* w, const char* name, int left, int top, int width, int height) {
    w->setObjectName(QString::fromLatin1(name));
    w->setGeometry(left, top, width, height);
    return w;
}

QPushButton* Button(QWidget* parent, const char* name, const QString& caption, int left, int top) {
    auto* b = Place(new QPushButton(caption, parent), name, left, top, 75, 25);
    b->setAutoDefault(false);
    EnterClicks::Install(b);
    return b;
}

}  // namespace

TfrmMain::TfrmMain(Desktop& desktop, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      Desktop_(desktop) {
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(QStringLiteral("Девятик"));
    setFont(WindowFont());
    resize(214, 385);

    Image1 = Place(new QLabel(this), "Image1", 8, 8, 105, 105);
    Image1->setAlignment(Qt::AlignLeft | Qt::AlignTop);  // drawn from its corner, never scaled
    btn2 = Button(this, "btn2", QStringLiteral("Координаты"), 128, 40);
    btn3 = Button(this, "btn3", QStringLiteral("Сделать ход"), 128, 71);
    btn1 = Button(this, "btn1", QStringLiteral("Карта чисел"), 128, 8);
    cmbAutomaticLevel = Place(new QComboBox(this), "cmbAutomaticLevel", 96, 126, 110, 21);
    cmbAutomaticLevel->addItems({QStringLiteral("Отсутствует"), QStringLiteral("Уровень №1"),
                                 QStringLiteral("Уровень №2"), QStringLiteral("Уровень №3")});
    cmbAutomaticLevel->setCurrentIndex(0);
    Label1 = Place(new QLabel(QStringLiteral("Автоматизация:"), this), "Label1", 8, 129, 82, 13);
    pnlMap = Place(new BevelPanel(this), "pnlMap", 8, 153, 198, 198);
    cmbSteps = Place(new QComboBox(this), "cmbSteps", 45, 357, 161, 21);
    Label2 = Place(new QLabel(QStringLiteral("Ходы:"), this), "Label2", 8, 360, 31, 13);

    // Tab order 0-5; the grid's frame is in the chain but takes no focus.
    setTabOrder(btn1, btn2);
    setTabOrder(btn2, btn3);
    setTabOrder(btn3, cmbAutomaticLevel);
    setTabOrder(cmbAutomaticLevel, pnlMap);
    setTabOrder(pnlMap, cmbSteps);

    connect(btn1, &QPushButton::clicked, this, &TfrmMain::btn1Click);
    connect(btn2, &QPushButton::clicked, this, &TfrmMain::btn2Click);
    connect(btn3, &QPushButton::clicked, this, &TfrmMain::btn3Click);
    // `activated` fires on the user's choice only, so selecting the newest
    // move from code does not run the handler.
    connect(cmbAutomaticLevel, &QComboBox::activated, this, &TfrmMain::cmbAutomaticLevelChange);
    connect(cmbSteps, &QComboBox::activated, this, &TfrmMain::cmbAutomaticLevelChange);

    FormCreate();
}

TfrmMain::~TfrmMain() = default;

void TfrmMain::FormCreate() {
    Helper_ = std::make_unique<THelper>(Desktop_);
    setWindowFlag(Qt::WindowStaysOnTopHint, true);
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

template <typename Command>
void TfrmMain::Guarded(Command&& command) {
    // Qt has no application-wide error box: a command's error is shown here
    // and the window goes on working.
    try {
        command();
    } catch (const ConversionError& e) {
        ShowError(QString::fromStdString(e.Message()));
    } catch (const std::exception& e) {
        ShowError(QString::fromUtf8(e.what()));
    }
}

void TfrmMain::ShowError(const QString& message) {
    QMessageBox box(QMessageBox::Critical, windowTitle(), message, QMessageBox::Ok, this);
    box.exec();
}

void TfrmMain::ShowNotice(const QString& message) {
    QMessageBox box(QMessageBox::Warning, windowTitle(), message, QMessageBox::Ok, this);
    box.exec();
}

QString TfrmMain::AskBoardText() {
    QInputDialog dialog(this);
    dialog.setWindowTitle(QStringLiteral("Судоку"));
    dialog.setLabelText(QStringLiteral("Ввод чисел карты:"));
    dialog.setInputMode(QInputDialog::TextInput);
    // The board read from the capture is offered selected: Enter takes it,
    // and typing replaces it whole.
    dialog.setTextValue(CaptureReading_ ? QString::fromStdString(CaptureReading_->Text()) : QString());
    if (auto* edit = dialog.findChild<QLineEdit*>()) {
        edit->setMaxLength(255);
        if (CaptureReading_) ShowDoubts(*CaptureReading_, edit);
    }
    return dialog.exec() == QDialog::Accepted ? dialog.textValue() : QString();
}

void TfrmMain::ShowDoubts(const BoardReading& reading, QLineEdit* edit) {
    const std::string cells = DoubtfulCellsText(reading);
    if (cells.empty()) return;
    edit->setToolTip(QStringLiteral("Проверьте по игре ячейки: ") + QString::fromStdString(cells));
    // Said at once, not only when the pointer happens to rest on the box;
    // once the box has been activated, since activation closes tooltips.
    QTimer::singleShot(kDoubtsShownAfterMs, edit, [edit] {
        QToolTip::showText(edit->mapToGlobal(QPoint(0, edit->height())), edit->toolTip(), edit);
    });
}

void TfrmMain::btn1Click() {
    Guarded([this] {
        const QString text = AskBoardText();
        Helper_->SetDigitMap(std::u16string_view(reinterpret_cast<const char16_t*>(text.utf16()),
                                                  static_cast<std::size_t>(text.size())));
        RefreshMap();
        cmbSteps->clear();
    });
}

void TfrmMain::btn2Click() {
    Guarded([this] {
        CaptureReading_.reset();
        if (const auto problem = Desktop_.CaptureProblem()) {
            ShowNotice(QStringLiteral("Снимок экрана недоступен.\n\n") + QString::fromStdString(*problem));
            return;
        }
        const bool copied = Helper_->Prepare();
        Image1->setPixmap(ToPixmap(Helper_->BMP()));
        if (!copied) {
            ShowNotice(QStringLiteral("Не удалось скопировать этот участок экрана."));
            return;
        }
        CaptureReading_ = ReadBoard(Helper_->BMP());
    });
}

void TfrmMain::btn3Click() {
    Guarded([this] {
        Helper_->Run();
        RefreshMap();
        const TCellInfo step = Helper_->Step();
        if (step.Point.x < 0) return;
        cmbSteps->addItem(QString::fromStdString(MoveText(step)));
        cmbSteps->setItemData(cmbSteps->count() - 1, DeductionHint(Helper_->StepDeduction()),
                              Qt::ToolTipRole);
        cmbSteps->setCurrentIndex(cmbSteps->count() - 1);
    });
}

void TfrmMain::cmbAutomaticLevelChange() {
    // The low byte of the index: "nothing selected" (-1) becomes 255, no automation.
    const auto chosen = static_cast<std::uint8_t>(cmbAutomaticLevel->currentIndex() & 0xFF);
    if (AutomaticLevelFromByte(chosen) != TAutomaticLevel::alNone) {
        // A level that cannot move the mouse would look chosen and do nothing.
        if (const auto problem = Desktop_.InputProblem()) {
            cmbAutomaticLevel->setCurrentIndex(0);
            Helper_->SetAutomaticLevel(0);
            ShowNotice(QStringLiteral("Автоматизация недоступна.\n\n") + QString::fromStdString(*problem));
            return;
        }
    }
    Helper_->SetAutomaticLevel(chosen);
}

void TfrmMain::RefreshMap() {
    Panels_.resize(81, nullptr);
    for (int y = 0; y < 9; ++y) {
        for (int x = 0; x < 9; ++x) {
            TMyPanel*& panel = Panels_[static_cast<std::size_t>(y * 9 + x)];
            const QString digit = QString::number(Helper_->GetCellValue({x, y}));
            if (panel == nullptr) {
                panel = new TMyPanel(pnlMap);
                panel->setObjectName(QStringLiteral("pnl_X%1_Y%2").arg(x).arg(y));
                panel->SetArrayIndex({x, y});
                panel->SetCaption(digit);
                panel->setGeometry(21 * x + 5, 21 * y + 5, 20, 20);
                connect(panel, &TMyPanel::DoubleClicked, this, &TfrmMain::PanelDblClick);
                panel->show();
            } else {
                panel->SetCaption(digit);
            }
            const bool empty = panel->Caption() == QStringLiteral("0");
            panel->SetColor(empty ? kLime : palette().color(QPalette::Button));
            panel->setEnabled(empty);
        }
    }
}

void TfrmMain::PanelDblClick(TMyPanel* sender) {
    Guarded([this, sender] {
        if (sender == nullptr) return;
        const int v = sender->Caption().toInt();
        const int next = v >= 0 && v <= 8 ? v + 1 : 0;
        Helper_->SetCellValue(sender->ArrayIndex(), static_cast<std::uint8_t>(next));
        sender->SetCaption(QString::number(Helper_->GetCellValue(sender->ArrayIndex())));
    });
}

}  // namespace devyatik
