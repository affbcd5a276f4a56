// The desktop backend's one copy at a time: raising a running copy, listening for later ones.
#include <cstdio>
#include <memory>
#include <string>

#include "platform/sdl/sdl_backend.h"
#include "platform/sdl/sdl_backend_private.h"

bool SdlBackend::OtherCopyRunning(LPCWSTR className, LPCWSTR title) {
    endpoint_ = std::make_unique<InstanceEndpoint>(InstanceKey(Utf8(className), Utf8(title)));
    if (endpoint_->OtherCopyRunning()) {
        return true;
    }
    endpoint_.reset();
    return false;
}

bool SdlBackend::RaiseOtherCopy() {
    raisedOtherCopy_ = endpoint_ && endpoint_->SendRaise();
    return *raisedOtherCopy_;
}

void SdlBackend::StartEndpoint(const std::string& key) {
    endpoint_ = std::make_unique<InstanceEndpoint>(key);
    Uint32 type = raiseEvent_;
    std::string error;
    // The request comes on the endpoint's thread; the window is raised on ours.
    bool listening = endpoint_->Listen(
        [type] {
            SDL_Event event{};
            event.type = type;
            SDL_PushEvent(&event);
        },
        &error);
    if (!listening) {
        std::fprintf(stderr, "fuselark: a second start will not find this one (%s: %s)\n",
                     endpoint_->Describe().c_str(), error.c_str());
        endpoint_.reset();
    }
}
