/*
 * Plays one script against one program entry: a ScriptPlayer becomes the platform's backend, the
 * entry is called, and the way the run ended comes back as a PlayResult. A ScriptStop thrown
 * inside the program, or by the end outputs, is caught in PlayScript and turned into status and
 * message. RunHeadless loads the script beforehand and prints the outcome afterwards.
 */
#include "platform/headless/runner.h"

#include <cstdio>
#include <utility>

#include "platform/backend.h"
#include "platform/headless/script_checks.h"
#include "platform/headless/script_player.h"
#include "platform/random.h"
#include "platform/toolkit/state_dump.h"
#include "platform/window.h"

namespace {

int RunGame() {
    return WinMain(HINSTANCE(1), nullptr, nullptr, 0);
}

void WriteEndOutputs(const ScriptWorld& world, const PlayOutputs& outputs) {
    // The dump is written even when the picture cannot be, so that nothing more is lost.
    std::string pictureError;
    // An empty path counts as written, so a run that asked for no picture cannot fail here.
    const bool pictureWritten =
        outputs.screenshot.empty() || WriteScreenshot(outputs.screenshot, &pictureError);
    const bool hadWindow = static_cast<bool>(MainWindow());
    std::string dumpError;
    if (!outputs.dumpState.empty() &&
        !WriteStateDump(*world.fields, outputs.dumpState, &dumpError)) {
        // Thrown before the picture's failure is looked at, so when both outputs fail the dump's
        // message is the one shown.
        throw ScriptStop{2, dumpError};
    }
    if (!pictureWritten) {
        throw ScriptStop{hadWindow ? 2 : 1, pictureError};
    }
}

// Whether the run was asked for a picture or a dump, on the command line or in the script.
bool WritesAFile(const Script& script, const PlayOutputs& outputs) {
    if (!outputs.screenshot.empty() || !outputs.dumpState.empty()) {
        return true;
    }
    for (const ScriptCommand& command : script.commands) {
        if (command.op == ScriptOp::Screenshot || command.op == ScriptOp::Dump) {
            return true;
        }
    }
    return false;
}

}  // namespace

PlayResult PlayScript(Script script, const ScriptWorld& world, const PlayOutputs& outputs,
                      int (*program)()) {
    ResetPlatform();
    // The command line wins over the script, and the script over the default: 7 given with 3 in
    // the script seeds with 7. Read before the script is moved into the player.
    const std::uint64_t seed = outputs.seed.value_or(script.seed.value_or(kDefaultScriptSeed));
    ScriptPlayer player(std::move(script), world, [&] { WriteEndOutputs(world, outputs); });
    InstallBackend(&player);
    SeedRandom(seed);
    PlayResult result;
    try {
        program();
        // No quit posted means the entry returned before the script was finished; its remaining
        // commands are then run, and may still throw ScriptStop.
        result.endedByItself = !player.QuitPosted();
        if (result.endedByItself) {
            player.FinishAfterProgramEnded();
        }
    } catch (const ScriptStop& stop) {
        result.status = stop.status;
        result.message = stop.message;
    }
    // Reached after a ScriptStop too, so a failed run also reports its game time.
    result.gameMs = LogicalNow();
    InstallBackend(nullptr);
    return result;
}

int RunHeadless(const std::string& scriptPath, const PlayOutputs& outputs) {
    const ScriptWorld world = GameWorld();
    Script script;
    std::string error;
    if (!LoadScript(scriptPath, world, &script, &error)) {
        std::fprintf(stderr, "fuselark: %s\n", error.c_str());
        return 2;
    }
    // Asked now because the next line moves the script away.
    const bool writesAFile = WritesAFile(script, outputs);
    const PlayResult result = PlayScript(std::move(script), world, outputs, RunGame);
    if (result.status != 0) {
        std::fprintf(stderr, "fuselark: %s\n", result.message.c_str());
    } else if (!outputs.quiet && !writesAFile) {
        std::printf(
            "fuselark: played %llu ms of game time, %s\n",
            static_cast<unsigned long long>(result.gameMs),
            result.endedByItself ? "the game ended by itself" : "the script ran to its end");
    }
    return result.status;
}
