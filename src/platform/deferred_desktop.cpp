/*
 * Builds the backend once, at the first call that needs it, then passes on any window handle kept
 * until that moment.
 */
#include "deferred_desktop.h"

namespace devyatik {

void DeferredDesktop::SetAskingWindow(std::string handle) {
    if (made_)
        made_->SetAskingWindow(std::move(handle));
    else
        askingWindow_ = std::move(handle);
}

Desktop& DeferredDesktop::Backend() const {
    if (!made_) {
        made_ = make_();
        if (!askingWindow_.empty()) made_->SetAskingWindow(std::move(askingWindow_));
    }
    return *made_;
}

}  // namespace devyatik
