#include "support/headless_replay.h"

#include <gtest/gtest.h>

#include "app/game_state.h"
#include "platform/backend.h"
#include "platform/headless/runner.h"
#include "platform/inspect.h"
#include "platform/toolkit/state_dump.h"
#include "platform/window.h"

std::string HeadlessDump(const std::string& text, const char* name) {
    Script script;
    std::string error;
    EXPECT_TRUE(ParseScript(name, text, GameWorld(), &script, &error)) << error;
    game = GameState{};
    const PlayResult result = PlayScript(std::move(script), GameWorld(), PlayOutputs{},
                                         [] { return WinMain(HINSTANCE(1), nullptr, nullptr, 0); });
    EXPECT_EQ(result.status, 0) << result.message;
    std::string dump = StateDumpJson(GameFields());
    ResetPlatform();
    return dump;
}

std::string BoardLines(const std::vector<std::string>& rows) {
    std::string lines = "board\n";
    for (const std::string& row : rows) {
        lines += row + "\n";
    }
    return lines;
}
