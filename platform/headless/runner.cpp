#include "platform/headless/runner.h"

#include <cstdio>

#include "platform/backend.h"
#include "platform/headless/script_checks.h"
#include "platform/headless/script_player.h"
#include "platform/random.h"
#include "platform/state_dump.h"
#include "platform/window.h"

namespace {

int RunGame() {
    return WinMain(HINSTANCE(1), nullptr, nullptr, 0);
}

void WriteEndOutputs(const ScriptWorld& world, const PlayOutputs& outputs) {
    // The dump is written even when the picture cannot be, so that nothing more is lost.
    std::string pictureError;
    const bool pictureWritten =
        outputs.screenshot.empty() || WriteScreenshot(outputs.screenshot, &pictureError);
    const bool hadWindow = static_cast<bool>(MainWindow());
    std::string dumpError;
    if (!outputs.dumpState.empty() &&
        !WriteStateDump(*world.fields, outputs.dumpState, &dumpError)) {
        throw ScriptStop{2, dumpError};
    }
    if (!pictureWritten) {
        throw ScriptStop{hadWindow ? 2 : 1, pictureError};
    }
}

}  // namespace

PlayResult PlayScript(const Script& script, const ScriptWorld& world, const PlayOutputs& outputs,
                      int (*program)()) {
    ResetPlatform();
    ScriptPlayer player(script, world, [&] { WriteEndOutputs(world, outputs); });
    InstallBackend(&player);
    SeedRandom(outputs.seed.value_or(script.seed.value_or(kDefaultScriptSeed)));
    PlayResult result;
    try {
        program();
        if (!player.QuitPosted()) {
            player.FinishAfterProgramEnded();
        }
    } catch (const ScriptStop& stop) {
        result = {stop.status, stop.message};
    }
    InstallBackend(nullptr);
    return result;
}

int RunHeadless(const std::string& scriptPath, const PlayOutputs& outputs) {
    const ScriptWorld world = GameWorld();
    Script script;
    std::string error;
    if (!LoadScript(scriptPath, world, &script, &error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 2;
    }
    const PlayResult result = PlayScript(script, world, outputs, RunGame);
    if (result.status != 0) {
        std::fprintf(stderr, "%s\n", result.message.c_str());
    }
    return result.status;
}
