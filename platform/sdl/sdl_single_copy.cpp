// The desktop backend's one copy at a time: raising a running copy, listening for later ones.
#include <cstdio>
#include <memory>
#include <string>

#include "platform/sdl/sdl_backend.h"
#include "platform/sdl/sdl_backend_private.h"

InstanceEndpoint& SdlBackend::Endpoint(const std::string& key) {
    if (!endpoint_ || endpoint_->Key() != key) {
        endpoint_ = std::make_unique<InstanceEndpoint>(key);
        if (!endpoint_->Unavailable().empty() && !toldNoEndpoint_) {
            std::fprintf(stderr, "fuselark: copies are not kept to one: %s\n",
                         endpoint_->Unavailable().c_str());
            toldNoEndpoint_ = true;
        }
    }
    return *endpoint_;
}

bool SdlBackend::OtherCopyRunning(LPCWSTR className, LPCWSTR title) {
    // When no copy runs, the endpoint keeps the lock until this one listens.
    return Endpoint(InstanceKey(Utf8(className), Utf8(title))).OtherCopyRunning();
}

bool SdlBackend::RaiseOtherCopy() {
    raisedOtherCopy_ = endpoint_ && endpoint_->SendRaise();
    return *raisedOtherCopy_;
}

void SdlBackend::StartEndpoint(const std::string& key) {
    InstanceEndpoint& endpoint = Endpoint(key);
    if (!endpoint.Unavailable().empty()) {
        endpoint_.reset();
        return;
    }
    Uint32 type = raiseEvent_;
    std::string error;
    // The request comes on the endpoint's thread; the window is raised on ours.
    bool listening = endpoint.Listen(
        [type] {
            SDL_Event event{};
            event.type = type;
            SDL_PushEvent(&event);
        },
        &error);
    if (!listening) {
        std::fprintf(stderr, "fuselark: a second start will not find this one (%s: %s)\n",
                     endpoint.Describe().c_str(), error.c_str());
        endpoint_.reset();
    }
}
