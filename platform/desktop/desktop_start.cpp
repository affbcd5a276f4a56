#include "platform/desktop/desktop_start.h"

#include <cstdio>
#include <cstdlib>
#include <utility>

#include "platform/inspect.h"
#include "platform/toolkit/script.h"
#include "platform/toolkit/state_dump.h"

bool ReadReplay(const std::string& path, Script* script, std::string* error) {
    return LoadScript(path, GameWorld(), script, error) && OnlyInput(*script, error);
}

bool LoadReplay(const DesktopOptions& options, std::optional<ScriptFeeder>* replay,
                std::optional<std::uint64_t>* scriptSeed) {
    if (options.replay.empty()) {
        return true;
    }
    Script script;
    std::string error;
    if (!ReadReplay(options.replay, &script, &error)) {
        std::fprintf(stderr, "fuselark: %s\n", error.c_str());
        return false;
    }
    // The same default as the headless runner, so that both play the same game.
    *scriptSeed = script.seed.value_or(kDefaultScriptSeed);
    replay->emplace(std::move(script));
    return true;
}

std::uint64_t GameSeed(const DesktopOptions& options, std::optional<std::uint64_t> scriptSeed,
                       std::uint64_t clockSeed) {
    return options.seed.value_or(scriptSeed.value_or(clockSeed));
}

LoadedSettings ReadSettingsFile(const std::optional<std::string>& path, const char* noPath) {
    if (!path) {
        std::fprintf(stderr, "fuselark: %s: the settings are neither read nor written\n", noPath);
        return {};
    }
    LoadedSettings loaded = LoadSettings(*path);
    if (!loaded.problem.empty()) {
        std::fprintf(stderr, "fuselark: %s (the settings file is ignored)\n",
                     loaded.problem.c_str());
    }
    return loaded;
}

void WriteDumpAtExit() {
    const char* path = std::getenv("FUSELARK_DUMP_AT_EXIT");
    std::string error;
    if (path != nullptr && *path != '\0' && !WriteStateDump(GameFields(), path, &error)) {
        std::fprintf(stderr, "fuselark: %s\n", error.c_str());
    }
}

int ReportOtherCopy(const DesktopOptions& options, bool raised) {
    const char* what = raised ? "the game is already running; its window was raised"
                              : "the game is already running, but its window did not answer";
    const std::string& file = options.record.empty() ? options.replay : options.record;
    if (file.empty() && raised) {
        std::printf("fuselark: %s\n", what);
        return 0;
    }
    if (file.empty()) {
        std::fprintf(stderr, "fuselark: %s\n", what);
        return 1;
    }
    std::fprintf(stderr, "fuselark: %s; %s %s was not done: close the running game first\n", what,
                 options.record.empty() ? "--replay" : "--record", file.c_str());
    return 1;
}
