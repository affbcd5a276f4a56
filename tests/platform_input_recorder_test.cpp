#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <unistd.h>

#include "platform/toolkit/input_recorder.h"
#include "platform/toolkit/script.h"

namespace {

std::string ReadAll(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string TempPath(const char* name) {
    return (std::filesystem::temp_directory_path() /
            (std::string(name) + "-" + std::to_string(getpid())))
        .string();
}

}  // namespace

TEST(InputRecorder, WritesAScriptThatParsesBackToTheSameInputs) {
    std::string path = TempPath("fuselark-record.scn");
    std::ostringstream errors;
    {
        InputRecorder recorder(errors);
        ASSERT_TRUE(recorder.Start(path, 4242));
        recorder.Record(2307, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(33, 240));
        recorder.Record(2391, WM_LBUTTONUP, 0, MAKELPARAM(33, 240));
        recorder.Record(4000, WM_KEYDOWN, VK_RIGHT, 0);
        recorder.Record(4000, WM_KEYDOWN, VK_RIGHT, 0);  // a repeat, at the same time
        recorder.Record(4410, WM_KEYUP, VK_RIGHT, 0);
        recorder.Record(4500, WM_KEYDOWN, 0x41, 0);  // no name: its number
        recorder.Record(4501, WM_TIMER, 3, 0);       // not input: not written
        recorder.Finish(9000);
    }
    EXPECT_EQ(errors.str(), "");

    InspectTable noFields{nullptr, 0};
    Script script;
    std::string error;
    ASSERT_TRUE(ParseScript(path, ReadAll(path), ScriptWorld{&noFields}, &script, &error)) << error;
    EXPECT_EQ(script.seed, std::optional<std::uint64_t>(4242));
    struct Expected {
        ScriptOp op;
        std::uint64_t number;
        int x, y;
        unsigned key;
    };
    const Expected expected[] = {
        {ScriptOp::At, 2307, 0, 0, 0}, {ScriptOp::Press, 0, 33, 240, 0},
        {ScriptOp::At, 2391, 0, 0, 0}, {ScriptOp::Release, 0, 0, 0, 0},
        {ScriptOp::At, 4000, 0, 0, 0}, {ScriptOp::KeyDown, 0, 0, 0, VK_RIGHT},
        {ScriptOp::At, 4000, 0, 0, 0}, {ScriptOp::KeyDown, 0, 0, 0, VK_RIGHT},
        {ScriptOp::At, 4410, 0, 0, 0}, {ScriptOp::KeyUp, 0, 0, 0, VK_RIGHT},
        {ScriptOp::At, 4500, 0, 0, 0}, {ScriptOp::KeyDown, 0, 0, 0, 0x41},
        {ScriptOp::At, 9000, 0, 0, 0},
    };
    ASSERT_EQ(script.commands.size(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i) {
        const ScriptCommand& c = script.commands[i];
        EXPECT_EQ(c.op, expected[i].op) << "command " << i;
        EXPECT_EQ(c.number, expected[i].number) << "command " << i;
        EXPECT_EQ(c.x, expected[i].x) << "command " << i;
        EXPECT_EQ(c.y, expected[i].y) << "command " << i;
        EXPECT_EQ(c.key, expected[i].key) << "command " << i;
    }
    std::filesystem::remove(path);
}

TEST(InputRecorder, AWriteErrorIsReportedOnceAndTheGameGoesOn) {
    struct Case {
        const char* what;
        std::string path;
        const char* reason;
    };
    const Case cases[] = {
        {"disk full", "/dev/full", "No space left on device"},
        {"no such folder", TempPath("no-such-folder") + "/game.scn", "No such file or directory"},
    };
    for (const Case& c : cases) {
        std::ostringstream errors;
        InputRecorder recorder(errors);
        recorder.Start(c.path, 1);
        for (int i = 0; i < 5; ++i) {
            recorder.Record(100 + i, WM_KEYDOWN, VK_UP, 0);
        }
        recorder.Finish(200);
        EXPECT_FALSE(recorder.Recording()) << c.what;
        std::string text = errors.str();
        EXPECT_NE(text.find("fuselark: recording stopped: " + c.path), std::string::npos)
            << c.what << ": " << text;
        EXPECT_NE(text.find(c.reason), std::string::npos) << c.what << ": " << text;
        EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1) << c.what << ": " << text;
    }
}
