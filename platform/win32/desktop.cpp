#include "platform/win32/desktop.h"

#include <cstdio>
#include <iostream>
#include <optional>

#include "platform/backend.h"
#include "platform/desktop/desktop_start.h"
#include "platform/desktop/settings.h"
#include "platform/desktop/settings_keeper.h"
#include "platform/random.h"
#include "platform/toolkit/input_recorder.h"
#include "platform/toolkit/script_feeder.h"
#include "platform/win32/system_window.h"
#include "platform/win32/win32_backend.h"
#include "platform/window.h"

int RunDesktop(const DesktopOptions& options) {
    // A bad replay file is found before any window opens.
    std::optional<ScriptFeeder> replay;
    std::optional<std::uint64_t> scriptSeed;
    if (!LoadReplay(options, &replay, &scriptSeed)) {
        return kBadReplayStatus;
    }
    const std::uint64_t seed = GameSeed(options, scriptSeed, SystemNowMs());

    InputRecorder recorder(std::cerr);
    const std::optional<std::string> settingsPath = SettingsPath();
    const LoadedSettings loaded =
        ReadSettingsFile(settingsPath, "the user has no application data folder");
    SettingsKeeper keeper(settingsPath, loaded);

    const Win32BackendOptions backendOptions =
        WindowBackendOptionsFor(options, loaded.settings, seed, recorder, replay, keeper);
    Win32Backend backend(backendOptions);
    ResetPlatform();
    InstallBackend(&backend);
    SeedRandom(seed);
    const int status = WinMain(HINSTANCE(1), nullptr, nullptr, 0);
    const std::optional<bool> raisedOtherCopy = backend.RaisedOtherCopy();
    if (!raisedOtherCopy) {
        recorder.Finish(LogicalNow());
        WriteDumpAtExit();
    }
    InstallBackend(nullptr);
    if (!backend.WindowError().empty()) {
        std::fprintf(stderr, "%s\n", backend.WindowError().c_str());
        return 1;
    }
    if (raisedOtherCopy) {
        return ReportOtherCopy(options, *raisedOtherCopy);
    }
    return recorder.Failure().empty() ? status : 2;
}
