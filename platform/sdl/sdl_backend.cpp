// The desktop backend's making and unmaking; the waiting is the PacedLoop's.
#include "platform/sdl/sdl_backend.h"

#include "platform/window.h"

SdlBackend::SdlBackend(const SdlBackendOptions& options)
    : options_(options),
      loop_(realClock_, *this, options.recorder, options.replay),
      frame_(static_cast<size_t>(kClientWidth) * kClientHeight) {
    raiseEvent_ = SDL_RegisterEvents(1);
    // A replay has the tools always: it is sought with them.
    if (options.practice || options.replay) {
        loop_.EnablePractice(keyframeCodec_);
    }
    // A replay plays the recorded input only: the player's keys are not the menus'.
    if (options.menuKeys && !options.replay) {
        loop_.EnableMenuKeys();
    }
}

SdlBackend::~SdlBackend() {
    if (options_.recorder) {
        options_.recorder->OnFailure(nullptr);  // it outlives the window
    }
    endpoint_.reset();
    CloseWindow();
    for (SDL_GameController* c : controllers_) {
        SDL_GameControllerClose(c);
    }
}
