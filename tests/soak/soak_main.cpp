// fuselark_soak: long unattended games by a seeded random player, who also pauses, steps and
// goes back with the practice tools, with the game's invariants (tests/support/game_invariants.h)
// checked after every message, the heap watched for growth, and each game replayed from its
// recording by the headless runner to the same end state.
//
//   fuselark_soak [--seeds FIRST-LAST] [--minutes M] [--keep DIR]
//   fuselark_soak --replay FILE
//
// A failure prints its seed and leaves the recording, a script the headless runner plays, in
// DIR (the current folder by default); --replay plays such a script with the same checks after
// every message and tells where the first one fails.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <malloc.h>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "app/game_state.h"
#include "app/win_main.h"
#include "platform/backend.h"
#include "platform/headless/runner.h"
#include "platform/inspect.h"
#include "platform/machine.h"
#include "platform/platform.h"
#include "platform/random.h"
#include "platform/toolkit/input_recorder.h"
#include "platform/toolkit/state_dump.h"
#include "support/game_invariants.h"
#include "tests/soak/random_player.h"

#if defined(__SANITIZE_ADDRESS__)
// The address sanitizer's own count of the heap in use (its allocator replaces malloc's).
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace {

struct Options {
    std::string replay;
    std::uint64_t firstSeed = 1;
    std::uint64_t lastSeed = 4;
    std::uint64_t minutes = 10;
    std::filesystem::path keep = ".";
};

// The heap may grow to the largest backlog of messages a game has seen, and no further.
constexpr std::size_t kHeapGrowthAllowed = 256 * 1024;

std::size_t HeapInUse() {
#if defined(__SANITIZE_ADDRESS__)
    return __sanitizer_get_current_allocated_bytes();
#else
    return mallinfo2().uordblks;
#endif
}

RandomPlayer* player = nullptr;
std::string replayFailure;
std::uint64_t warmUpEndMs = 0;
std::size_t heapAfterWarmUp = 0;

// What happened in a game, to tell how much of the game the player reached: every stretch
// played counts, those gone back over too (once: not as a rewind plays them again).
struct Events {
    int kills = 0;
    int livesLost = 0;
    int gamesOver = 0;
    int levelsCompleted = 0;
    int rewindsOverALifeLost = 0;
    int rewindsOverAGameOver = 0;
    // When the lives and games lost in the game as it now stands were seen lost.
    std::vector<std::uint64_t> lifeLostAt;
    std::vector<std::uint64_t> gameOverAt;
};
Events events;
GameState last;

void NoteTheRecord() {
    last.score = game.score;
    last.fuseTimerId = game.fuseTimerId;
    last.screenState = game.screenState;
    last.lives = game.lives;
}

void CountEvents() {
    if (game.score > last.score) {
        events.kills += (game.score - last.score) / 100;
    }
    if (game.fuseTimerId != last.fuseTimerId) {
        ++events.livesLost;
        events.lifeLostAt.push_back(LogicalNow());
    }
    if (last.screenState == kScreenPlaying && game.screenState == kScreenTitle && game.lives == 3 &&
        last.lives != 3) {
        ++events.gamesOver;
        events.gameOverAt.push_back(LogicalNow());
    }
    events.levelsCompleted +=
        last.screenState != kScreenContinue && game.screenState == kScreenContinue;
    NoteTheRecord();
}

// Forgets what came after `to`; whether there was any.
bool Undo(std::vector<std::uint64_t>* times, std::uint64_t to) {
    const auto after = std::upper_bound(times->begin(), times->end(), to);
    const bool any = after != times->end();
    times->erase(after, times->end());
    return any;
}

void CountRewind(std::uint64_t /*from*/, std::uint64_t to) {
    events.rewindsOverALifeLost += Undo(&events.lifeLostAt, to);
    events.rewindsOverAGameOver += Undo(&events.gameOverAt, to);
    NoteTheRecord();
}

// The record was checked after the message last handled, and nothing has run since.
bool checkedAfterMessage = false;

std::string CheckEverything() {
    // A rewind plays again what was played and counted.
    if (!player->RewindUnderWay()) {
        CountEvents();
    }
    // A wait at rest right after a message sees the record that message left, checked then.
    if (!std::exchange(checkedAfterMessage, false) || !MachineAtRest()) {
        if (std::string problem = CheckGameInvariants(); !problem.empty()) {
            return problem;
        }
    }
    // At rest: an open dialog's surface is the dialog's, given back as it closes.
    if (LogicalNow() >= warmUpEndMs && MachineAtRest()) {
        // The rewind history grows with the game: the rest of the heap may not.
        const std::size_t heap = HeapInUse() - player->HistoryBytes();
        if (heapAfterWarmUp == 0) {
            heapAfterWarmUp = heap;
        } else if (heap > heapAfterWarmUp + kHeapGrowthAllowed) {
            return "the heap grew from " + std::to_string(heapAfterWarmUp) + " to " +
                   std::to_string(heap) + " bytes";
        }
    }
    return {};
}

// The game's WinMain, with the invariants checked after every message it dispatches.
int SoakProgram() {
    game = GameState{};
    game.hInst = HINSTANCE(1);
    RegisterMainWindowClass();
    CreateMainWindow();
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0)) {
        DispatchMessageW(&message);
        TranslateMessage(&message);
        checkedAfterMessage = true;
        if (std::string problem = CheckGameInvariants(); !problem.empty()) {
            if (player) {
                player->Fail(problem);
            } else if (replayFailure.empty()) {
                replayFailure = "at " + std::to_string(LogicalNow()) + " ms: " + problem;
                PostQuitMessage(1);
            }
        }
    }
    return 0;
}

// The record as JSON without its handles, whose numbers run on from one game to the next.
std::string PlayState() {
    static const std::vector<InspectField> fields = [] {
        std::vector<InspectField> kept;
        const InspectTable& all = GameFields();
        for (int i = 0; i < all.count; ++i) {
            if (all.fields[i].type != FieldType::Handle) {
                kept.push_back(all.fields[i]);
            }
        }
        return kept;
    }();
    return StateDumpJson(InspectTable{fields.data(), static_cast<int>(fields.size())});
}

int FreshGame() {
    game = GameState{};
    return WinMain(HINSTANCE(1), nullptr, nullptr, 0);
}

bool ParseOptions(int argc, char** argv, Options* options) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--seeds" && hasValue) {
            const std::string range = argv[++i];
            const std::size_t dash = range.find('-');
            char* end = nullptr;
            options->firstSeed = std::strtoull(range.c_str(), &end, 10);
            options->lastSeed = dash == std::string::npos
                                    ? options->firstSeed
                                    : std::strtoull(range.c_str() + dash + 1, &end, 10);
            if (*end != '\0' || options->lastSeed < options->firstSeed) {
                std::fprintf(stderr, "fuselark_soak: --seeds: '%s' is not FIRST-LAST\n",
                             range.c_str());
                return false;
            }
        } else if (arg == "--minutes" && hasValue) {
            char* end = nullptr;
            options->minutes = std::strtoull(argv[++i], &end, 10);
            if (*end != '\0' || options->minutes == 0) {
                std::fprintf(stderr, "fuselark_soak: --minutes: '%s' is not a whole number\n",
                             argv[i]);
                return false;
            }
        } else if (arg == "--replay" && hasValue) {
            options->replay = argv[++i];
        } else if (arg == "--keep" && hasValue) {
            options->keep = argv[++i];
        } else {
            std::fprintf(stderr,
                         "fuselark_soak: unknown argument '%s'; usage: fuselark_soak "
                         "[--seeds FIRST-LAST] [--minutes M] [--keep DIR] | --replay FILE\n",
                         arg.c_str());
            return false;
        }
    }
    return true;
}

// What a game did, for its summary line.
struct Played {
    std::uint64_t inputs = 0;
    RandomPlayer::ToolUse tools;
};

// Plays one game; returns an empty string or what went wrong.
std::string SoakOne(std::uint64_t seed, std::uint64_t endMs, const std::filesystem::path& path,
                    std::string* endState, Played* played) {
    InputRecorder recorder(std::cerr);
    if (!recorder.Start(path.string(), seed)) {
        return "cannot write " + path.string();
    }
    ResetPlatform();
    RandomPlayer random(seed, endMs, recorder, {CheckEverything, CountRewind});
    player = &random;
    warmUpEndMs = endMs / 10;
    heapAfterWarmUp = 0;
    events = Events{};
    last = GameState{};
    InstallBackend(&random);
    SeedRandom(seed);
    SoakProgram();
    InstallBackend(nullptr);
    player = nullptr;
    played->inputs = random.Inputs();
    played->tools = random.Tools();
    *endState = PlayState();
    return random.Failure();
}

bool LoadRecording(const std::filesystem::path& path, Script* script, std::string* error) {
    std::ifstream in(path);
    if (!in) {
        *error = path.string() + ": cannot be read";
        return false;
    }
    std::stringstream text;
    text << in.rdbuf();
    return ParseScript(path.string(), text.str(), GameWorld(), script, error);
}

// A recording played with the checks after every message.
int ReplayChecked(const std::string& path) {
    Script script;
    std::string error;
    if (!LoadRecording(path, &script, &error)) {
        std::fprintf(stderr, "fuselark_soak: %s\n", error.c_str());
        return 2;
    }
    const PlayResult result = PlayScript(script, GameWorld(), PlayOutputs{}, SoakProgram);
    if (!replayFailure.empty()) {
        std::fprintf(stderr, "fuselark_soak: %s: %s\n", path.c_str(), replayFailure.c_str());
        return 1;
    }
    if (result.status != 0) {
        std::fprintf(stderr, "fuselark_soak: %s\n", result.message.c_str());
        return result.status;
    }
    std::printf("%s: every check held\n", path.c_str());
    return 0;
}

// The recording played by the headless runner must end in the same state.
std::string ReplayOne(const std::filesystem::path& path, const std::string& endState) {
    Script script;
    std::string error;
    if (!LoadRecording(path, &script, &error)) {
        return "the recording does not parse: " + error;
    }
    const PlayResult result = PlayScript(script, GameWorld(), PlayOutputs{}, FreshGame);
    if (result.status != 0) {
        return "the replay failed: " + result.message;
    }
    const std::string replayed = PlayState();
    if (replayed != endState) {
        std::filesystem::path played = path;
        std::filesystem::path again = path;
        std::ofstream(played.replace_extension(".played.json")) << endState;
        std::ofstream(again.replace_extension(".replayed.json")) << replayed;
        return "the replay ends in another state (" + played.string() + " against " +
               again.string() + ")";
    }
    return {};
}

}  // namespace

int main(int argc, char** argv) {
#if !defined(__SANITIZE_ADDRESS__)
    // Large blocks (the keyframes of the rewind history) come from the heap too, not from
    // mappings of their own, so that the heap's count in use holds every block.
    mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
#endif
    Options options;
    if (!ParseOptions(argc, argv, &options)) {
        return 2;
    }
    if (!options.replay.empty()) {
        return ReplayChecked(options.replay);
    }
    const std::uint64_t endMs = options.minutes * 60 * 1000;
    int failures = 0;
    for (std::uint64_t seed = options.firstSeed; seed <= options.lastSeed; ++seed) {
        const std::filesystem::path path = options.keep / ("soak-" + std::to_string(seed) + ".scn");
        std::string endState;
        Played played;
        std::string problem = SoakOne(seed, endMs, path, &endState, &played);
        const std::uint64_t reached = LogicalNow();
        if (problem.empty()) {
            problem = ReplayOne(path, endState);
        }
        if (!problem.empty()) {
            ++failures;
            std::fprintf(
                stderr,
                "fuselark_soak: seed %llu failed at %llu ms: %s\n  reproduce: fuselark_soak "
                "--replay %s\n",
                static_cast<unsigned long long>(seed), static_cast<unsigned long long>(reached),
                problem.c_str(), path.string().c_str());
            continue;
        }
        std::printf(
            "seed %llu: %llu ms of play, %llu inputs, %d pauses, %d steps, %d rewinds (%d to the "
            "practice point, %d back over a life lost, %d over a game over), %d enemies "
            "destroyed, %d lives lost, %d games over, %d levels completed; all held\n",
            static_cast<unsigned long long>(seed), static_cast<unsigned long long>(reached),
            static_cast<unsigned long long>(played.inputs), played.tools.pauses, played.tools.steps,
            played.tools.rewinds, played.tools.points, events.rewindsOverALifeLost,
            events.rewindsOverAGameOver, events.kills, events.livesLost, events.gamesOver,
            events.levelsCompleted);
        if (std::getenv("FUSELARK_SOAK_KEEP") == nullptr) {
            std::filesystem::remove(path);
        }
    }
    std::printf("%d passed, %d failed\n",
                static_cast<int>(options.lastSeed - options.firstSeed + 1) - failures, failures);
    return failures == 0 ? 0 : 1;
}
