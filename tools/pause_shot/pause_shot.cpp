// pause_shot SCRIPT N OUT.png: plays a scenario script headless, as `fuselark --headless`
// does, and writes what the window shows as the game goes into its Nth pause (a Sleep in a
// handler, counted from 1). The pictures a pause leaves up (the TRY AGAIN screen, " GAME
// OVER" on the board, the congratulation) are gone before the script can look again.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/backend.h"
#include "platform/headless/script_checks.h"
#include "platform/headless/script_player.h"
#include "platform/random.h"
#include "platform/toolkit/script.h"
#include "platform/window.h"

namespace {

class PauseShooter : public ScriptPlayer {
 public:
    PauseShooter(const Script& script, const ScriptWorld& world, long pause, std::string out)
        : ScriptPlayer(script, world, nullptr), wanted(pause), path(std::move(out)) {}

    void SleepFor(std::uint32_t ms) override {
        if (++pauses == wanted) {
            std::string error;
            if (!WriteScreenshot(path, &error)) {
                throw ScriptStop{2, error};
            }
            written = true;
        }
        ScriptPlayer::SleepFor(ms);
    }

    const long wanted;
    const std::string path;
    long pauses = 0;
    bool written = false;
};

int Fail(const std::string& message) {
    std::fprintf(stderr, "pause_shot: %s\n", message.c_str());
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        return Fail("usage: pause_shot SCRIPT N OUT.png");
    }
    char* end = nullptr;
    const long pause = std::strtol(argv[2], &end, 10);
    if (*argv[2] == '\0' || *end != '\0' || pause < 1) {
        return Fail(std::string("'") + argv[2] + "' is not a pause number from 1 up");
    }
    const ScriptWorld world = GameWorld();
    Script script;
    std::string error;
    if (!LoadScript(argv[1], world, &script, &error)) {
        return Fail(error);
    }
    ResetPlatform();
    PauseShooter player(script, world, pause, argv[3]);
    InstallBackend(&player);
    SeedRandom(script.seed.value_or(kDefaultScriptSeed));
    int status = 0;
    try {
        WinMain(HINSTANCE(1), nullptr, nullptr, 0);
        if (!player.QuitPosted()) {
            player.FinishAfterProgramEnded();
        }
    } catch (const ScriptStop& stop) {
        status = stop.status;
        std::fprintf(stderr, "%s\n", stop.message.c_str());
    }
    InstallBackend(nullptr);
    if (status == 0 && !player.written) {
        return Fail(std::string(argv[1]) + ": the game made only " + std::to_string(player.pauses) +
                    " pauses");
    }
    return status;
}
