// What both desktop editions do around their window, the same way: the replay read before any
// window opens, the game's seed, the settings file read and reported, the dump at the end for
// the tests, and what a second start says and returns.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/desktop/desktop_options.h"
#include "platform/desktop/settings.h"
#include "platform/toolkit/script_feeder.h"

// Reads the replay asked for into *replay: false (reported on stderr, the status to exit with
// is 2) when it cannot be played. Without one, *replay stays empty.
bool LoadReplay(const DesktopOptions& options, std::optional<ScriptFeeder>* replay,
                std::optional<std::uint64_t>* scriptSeed);
constexpr int kBadReplayStatus = 2;

// A recording read by the replay's rules (by LoadReplay, and for a file dropped on the window):
// false, with the one-line error, when it cannot be played.
bool ReadReplay(const std::string& path, Script* script, std::string* error);

// The seed: --seed, else the replay's, else the clock's `clockSeed`.
std::uint64_t GameSeed(const DesktopOptions& options, std::optional<std::uint64_t> scriptSeed,
                       std::uint64_t clockSeed);

// Reads the settings file at path, reporting once when it cannot be used; `noPath` says why
// there is none when path is empty.
LoadedSettings ReadSettingsFile(const std::optional<std::string>& path, const char* noPath);

// FUSELARK_DUMP_AT_EXIT=FILE writes the game's record as JSON when the game ends, so that
// the tests can compare a game played in the window with its headless replay.
void WriteDumpAtExit();

// A second start ends at once and says what became of the running copy: raised (status 0),
// or silent, stuck or too busy to take the request (status 1: the player sees no window). What
// it was asked to do with a file it cannot do, so it says so and fails. Returns the status.
int ReportOtherCopy(const DesktopOptions& options, bool raised);
