#include "portal_desktop.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <thread>
#include <utility>

#include "pipewire_frames.h"
#include "workspace_scale.h"

namespace devyatik {

namespace {

// How often a window waiting for the first pictures gets to repaint.
constexpr int kFirstFramePollMs = 50;

}  // namespace

std::string PortalProblemText(const PortalError& error) {
    const auto withDetail = [&error](std::string text) {
        if (!error.Detail.empty()) text += "\n\nПодробности: " + error.Detail;
        return text;
    };
    switch (error.Kind) {
        case PortalFailure::NoFailure: return {};
        case PortalFailure::NoSessionBus:
            return withDetail(
                "В сеансе Wayland Девятик работает с экраном и мышью через портал рабочего стола, "
                "но шины сеанса D-Bus нет (не задан DBUS_SESSION_BUS_ADDRESS).");
        case PortalFailure::NoPortal:
            return withDetail(
                "В сеансе Wayland Девятик работает с экраном и мышью через портал рабочего стола "
                "(xdg-desktop-portal), но портал не отвечает. Установите xdg-desktop-portal и портал "
                "своего рабочего стола (xdg-desktop-portal-gnome или xdg-desktop-portal-kde) "
                "или войдите в сеанс X11.");
        case PortalFailure::NoRemoteDesktop:
            return withDetail(
                "Портал рабочего стола здесь не даёт управлять мышью: в нём нет удалённого рабочего "
                "стола (RemoteDesktop). Так у композиторов на wlroots, например sway. В сеансе Wayland "
                "автоматизация работает в GNOME и KDE Plasma; здесь войдите в сеанс X11 или делайте "
                "ходы в игре сами.");
        case PortalFailure::NoScreenCast:
            return withDetail(
                "Портал рабочего стола не может показывать экран вместе с положением указателя "
                "(ScreenCast с курсором в метаданных), а без этого неизвестно, где указатель.");
        case PortalFailure::Refused:
            return "Рабочий стол не дал доступа: окно «Удалённый рабочий стол» отклонено или закрыто.\n\n"
                   "Чтобы разрешить, выберите уровень или нажмите «Координаты» снова, в этом окне "
                   "выберите монитор с игрой, включите «Разрешить удалённое взаимодействие» и нажмите "
                   "«Дать доступ».";
        case PortalFailure::PointerNotAllowed:
            return "Рабочий стол дал доступ к экрану, но не к мыши: в окне «Удалённый рабочий стол» был "
                   "выключен переключатель «Разрешить удалённое взаимодействие» (в GNOME 43 он "
                   "выключен сразу).\n\n"
                   "Выберите уровень снова и включите его, прежде чем нажать «Дать доступ».";
        case PortalFailure::KeyboardNotAllowed:
            return "Рабочий стол дал доступ к мыши, но не к клавиатуре, а эта игра принимает цифру только "
                   "с клавиатуры. Выберите уровень снова и разрешите в окне «Удалённый рабочий стол» и "
                   "клавиатуру.";
        case PortalFailure::NothingShared:
            return "Рабочий стол дал доступ, но ни к одному монитору. Выберите уровень снова и отметьте "
                   "в окне «Удалённый рабочий стол» монитор с игрой.";
        case PortalFailure::Broken:
            return withDetail(
                "Связь с порталом рабочего стола прервалась или рабочий стол закончил сеанс "
                "удалённого управления (например, доступ отозван в верхней панели). Выберите уровень "
                "снова, чтобы начать новый сеанс.");
    }
    return {};
}

PortalDesktop::PortalDesktop(RestoreTokenFile tokens, OpenFrames openFrames, StreamChoice streams)
    : Tokens_(std::move(tokens)),
      OpenFrames_(openFrames ? std::move(openFrames) : OpenFrames(PipeWireFrames::Open)),
      Streams_(streams) {}

StreamChoice PortalDesktop::StreamsForThisDesktop() {
    const char* desktop = std::getenv("XDG_CURRENT_DESKTOP");
    return SharesOneWorkspaceStream(desktop != nullptr ? desktop : "") ? StreamChoice::WholeWorkspace
                                                                       : StreamChoice::EachMonitor;
}

// The frames stop before the session that feeds them ends.
PortalDesktop::~PortalDesktop() {
    Frames_.reset();
    Session_.reset();
}

Desktop::Connection PortalDesktop::Fail(std::string problem) {
    Frames_.reset();
    Session_.reset();
    Monitors_.clear();
    Problem_ = std::move(problem);
    return Connection::Failed;
}

Desktop::Connection PortalDesktop::Connect(const KeepWaiting& keepWaiting) {
    if (Connected() && Session_->Alive() && !Frames_->Problem()) return Connection::Ready;
    Frames_.reset();
    Session_.reset();
    PortalError error;
    Session_ = PortalSession::Open(error);
    if (Session_ == nullptr) return Fail(PortalProblemText(error));

    PortalGrant grant;
    switch (Session_->Start(Tokens_.Load(), Streams_, AskingWindow_, keepWaiting, grant, error)) {
        case PortalSession::Outcome::Granted: break;
        case PortalSession::Outcome::Abandoned:
            Session_.reset();
            return Connection::Abandoned;
        case PortalSession::Outcome::Failed: return Fail(PortalProblemText(error));
    }
    // A portal that hands out tokens expects the newest one back next time.
    if (!grant.RestoreToken.empty()) Tokens_.Save(grant.RestoreToken);

    const int remote = Session_->OpenPipeWireRemote(error);
    if (remote < 0) return Fail(PortalProblemText(error));
    std::string framesProblem;
    Frames_ = OpenFrames_(remote, grant.Monitors, framesProblem);
    if (Frames_ == nullptr) return Fail(PortalProblemText({PortalFailure::Broken, framesProblem}));
    switch (AwaitFirstFrames(keepWaiting)) {
        case FirstFrames::Came: break;
        case FirstFrames::Abandoned:
            Frames_.reset();
            Session_.reset();
            return Connection::Abandoned;
        case FirstFrames::Missing:
            return Fail(PortalProblemText(
                {PortalFailure::Broken, Frames_->Problem().value_or("no picture of the screen came from PipeWire")}));
    }
    Monitors_ = Frames_->Monitors();
    if (!LearnStreamScale(keepWaiting)) return Fail(*Problem_);
    Problem_.reset();
    return Connection::JustGranted;
}

// A stream the portal did not place (KDE Plasma's) has its size in frame
// pixels, which on a scaled monitor are not the pointer's: the pointer
// sent to 193,100 on a 200 % monitor shows at 386,200. Two moves seen in
// the cursor metadata tell the scale; the pointer then goes back. A
// pointer the metadata does not show in time is sent again, a few times;
// one it never shows leaves the scale unknown, and the session is not
// taken: a 200 % monitor taken for 100 % would be read at half its size.
bool PortalDesktop::LearnStreamScale(const KeepWaiting& keepWaiting) {
    const auto unplaced = std::find_if(Monitors_.rbegin(), Monitors_.rend(), [](const SharedMonitor& m) {
        return !m.Placed && m.Width > 0 && m.Height > 0;
    });
    if (unplaced == Monitors_.rend()) return true;
    const SharedMonitor probed = *unplaced;
    const std::optional<TPoint> before = Frames_->Pointer();
    const auto [first, second] = ScaleProbePoints(probed);
    std::optional<PointerSighting> sightings[2];
    for (int i = 0; i < 2; ++i) {
        const TPoint sent = i == 0 ? first : second;
        // The first probe may find the pointer resting there already; the
        // second always moves it, and a sighting that did not move is a late one.
        const std::optional<TPoint> previous = i == 0 ? before : sightings[0]->Seen;
        std::optional<TPoint> seen;
        for (int attempt = 0; attempt < kSightingTries && keepWaiting(); ++attempt) {
            if (!ProbePointer(probed, sent)) return false;
            seen = SightPointer(previous, keepWaiting);
            if (seen && seen != previous) break;
        }
        if (!seen || (i == 1 && seen == previous)) break;
        sightings[i] = PointerSighting{sent, *seen};
    }
    const std::optional<double> scale =
        sightings[1] ? ScaleFromSightings(*sightings[0], *sightings[1]) : std::nullopt;
    if (!scale) {
        PutProbedPointerBack(probed, before, sightings[0]);
        Problem_ = "Рабочий стол не показал указатель в изображении экрана, поэтому масштаб монитора не "
                   "измерен и доступ не используется: без масштаба поле игры читалось бы не в том размере. "
                   "Выберите уровень автоматизации ещё раз.";
        return false;
    }
    for (SharedMonitor& monitor : Monitors_)
        if (!monitor.Placed) monitor = InPointerPixels(monitor, *scale);
    Frames_->Relayout(Monitors_);
    if (before) {
        LastPointer_ = ToPointerPixels(probed, *scale, *before);
        MovePointer(LastPointer_);
    }
    return Connected();  // false when the move back failed
}

bool PortalDesktop::ProbePointer(const SharedMonitor& probed, TPoint sent) {
    if (Session_->MovePointer(probed.Node, sent.X - probed.Position.X, sent.Y - probed.Position.Y)) return true;
    Problem_ = PortalProblemText(Session_->LastError());
    return false;
}

// Without the scale the pointer's old place is known in frame pixels only:
// one sighting tells the scale well enough for that, none leaves it at 1.
void PortalDesktop::PutProbedPointerBack(const SharedMonitor& probed, std::optional<TPoint> before,
                                         std::optional<PointerSighting> sighting) {
    if (!before) return;
    double scale = 1.0;
    if (sighting && sighting->Sent.X != probed.Position.X)
        scale = static_cast<double>(sighting->Seen.X - probed.Position.X) / (sighting->Sent.X - probed.Position.X);
    if (scale <= 0) scale = 1.0;
    const TPoint back = ToPointerPixels(probed, scale, *before);
    Session_->MovePointer(probed.Node, back.X - probed.Position.X, back.Y - probed.Position.Y);
}

// The pointer's place once the metadata shows it moved from `before`, or
// as last seen when it shows no move within the wait (it was there already).
std::optional<TPoint> PortalDesktop::SightPointer(std::optional<TPoint> before, const KeepWaiting& keepWaiting) {
    constexpr int kSliceMs = 5;
    for (int waited = 0; waited < kSightingWaitMs && keepWaiting(); waited += kSliceMs) {
        const std::optional<TPoint> now = Frames_->Pointer();
        if (now && now != before) return now;
        std::this_thread::sleep_for(std::chrono::milliseconds(kSliceMs));
    }
    return Frames_->Pointer();
}

// In short slices, so that the window repaints meanwhile and may stop
// waiting, as it may for the consent dialog.
PortalDesktop::FirstFrames PortalDesktop::AwaitFirstFrames(const KeepWaiting& keepWaiting) {
    for (int waited = 0; waited < kFirstFrameWaitMs; waited += kFirstFramePollMs) {
        if (Frames_->WaitForFirstFrames(kFirstFramePollMs)) return FirstFrames::Came;
        if (Frames_->Problem()) return FirstFrames::Missing;
        if (!keepWaiting()) return FirstFrames::Abandoned;
    }
    return FirstFrames::Missing;
}

// The board's place is taken from the pointer: with the pointer on a
// monitor that is not shared, its last known place would be a stale one.
std::optional<std::string> PortalDesktop::CaptureProblem() const {
    if (Problem_ || !Connected() || Frames_->Pointer()) return Problem_;
    return "Указатель сейчас не на мониторе, к которому дан доступ. Поставьте его на поле игры "
           "(или дайте доступ и к этому монитору, выбрав уровень снова после перезапуска Девятика).";
}

TPoint PortalDesktop::PointerPosition() {
    if (!Connected()) return LastPointer_;
    if (const auto seen = Frames_->Pointer()) LastPointer_ = *seen;
    return LastPointer_;
}

bool PortalDesktop::MovePointer(TPoint to) {
    if (!Connected()) return RefuseUnconnected();
    const auto place = PlaceOnMonitors(Monitors_, to);
    if (!place) {
        Problem_ = "Точка " + std::to_string(to.X) + "," + std::to_string(to.Y) +
                   " лежит вне мониторов, к которым дан доступ, и указатель туда не передвинуть.";
        return false;
    }
    if (!Session_->MovePointer(Monitors_[place->Monitor].Node, place->X, place->Y)) return NoteInputFailure();
    LastPointer_ = to;
    return true;
}

bool PortalDesktop::Button(bool pressed) {
    if (!Connected()) return RefuseUnconnected();
    return Session_->LeftButton(pressed) || NoteInputFailure();
}

bool PortalDesktop::LeftDown() { return Button(true); }

bool PortalDesktop::LeftUp() { return Button(false); }

// The portal takes keysyms, which the compositor types on whatever layout
// is in use.
bool PortalDesktop::TypeDigit(int digit) {
    if (digit < 1 || digit > 9) return false;
    if (!Connected()) return RefuseUnconnected();
    const std::uint32_t keysym = 0x30u + static_cast<std::uint32_t>(digit);  // XK_1..XK_9
    return (Session_->Key(keysym, true) && Session_->Key(keysym, false)) || NoteInputFailure();
}

// A click that did not reach the desktop must not pass for one that did:
// the next command finds the problem and the session gone, and asks anew.
bool PortalDesktop::NoteInputFailure() {
    const PortalError error = Session_->LastError();
    Fail(PortalProblemText(error));
    return false;
}

bool PortalDesktop::RefuseUnconnected() {
    if (!Problem_) Problem_ = "Сеанс управления рабочим столом не открыт: доступ не дан или уже закрыт.";
    return false;
}

// Every call has already been answered by the portal, which hands input on
// to the compositor in order.
void PortalDesktop::Wait(int milliseconds) {
    if (milliseconds > 0) std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

std::optional<TRect> PortalDesktop::MonitorAt(TPoint point) {
    const auto on = PlaceOnMonitors(Monitors_, point);
    if (!on) return std::nullopt;
    const SharedMonitor& m = Monitors_[on->Monitor];
    return TRect{m.Position.X, m.Position.Y, m.Position.X + m.Width, m.Position.Y + m.Height};
}

bool PortalDesktop::CopyScreen(TPoint topLeft, Bitmap& into) {
    if (!Connected() || into.Empty()) return false;
    return Frames_->Copy(topLeft, into);
}

}  // namespace devyatik
