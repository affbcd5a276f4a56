#include <algorithm>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <sstream>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

#include "app/game_state.h"
#include "platform/headless/runner.h"
#include "platform/toolkit/input_recorder.h"
#include "platform/toolkit/script.h"
#include "platform/toolkit/state_dump.h"
#include "platform/window.h"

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

std::size_t Lines(const std::string& text) {
    return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
}

const char kHeader[] = "# A game recorded by fuselark.\nseed 7\n";

// One input of a recording: a key, or the stylus down or up at (30, 245), Start on the title.
struct Input {
    std::uint64_t ms;
    UINT message;
    WPARAM key;
};

void RecordAll(InputRecorder& recorder, std::initializer_list<Input> inputs) {
    for (const Input& input : inputs) {
        recorder.Record(input.ms, input.message, input.key, MAKELPARAM(30, 245));
    }
}

// The game's record as JSON after playing a recording headless, without its handles, whose
// numbers run on from one game to the next.
std::string PlayedState(const std::string& recording) {
    Script script;
    std::string error;
    EXPECT_TRUE(LoadScript(recording, GameWorld(), &script, &error)) << error;
    const PlayResult result = PlayScript(std::move(script), GameWorld(), PlayOutputs{}, [] {
        game = GameState{};
        return WinMain(HINSTANCE(1), nullptr, nullptr, 0);
    });
    EXPECT_EQ(result.status, 0) << result.message;
    std::vector<InspectField> fields;
    const InspectTable& all = GameFields();
    std::copy_if(all.fields, all.fields + all.count, std::back_inserter(fields),
                 [](const InspectField& field) { return field.type != FieldType::Handle; });
    return StateDumpJson(InspectTable{fields.data(), static_cast<int>(fields.size())});
}

// A FIFO with a reader of the test's own, which never reads.
struct Fifo {
    std::string path = TempPath("fuselark-record.fifo");
    int reader = -1;
    Fifo() {
        std::filesystem::remove(path);
        if (mkfifo(path.c_str(), 0600) == 0) {
            reader = open(path.c_str(), O_RDONLY | O_NONBLOCK);
        }
    }
    ~Fifo() {
        if (reader >= 0) {
            close(reader);
        }
        std::filesystem::remove(path);
    }
};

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
        EXPECT_EQ(recorder.Inputs(), 6u);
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

// Nothing can be recorded there: Start says so in one line, and nothing is recorded later.
TEST(InputRecorder, ARecordingThatCannotBeMadeIsRefusedByStart) {
    Fifo unread;
    close(std::exchange(unread.reader, -1));  // no reader at all
    struct Case {
        std::string path;
        const char* reason;
        const char* failure;
    };
    const Case cases[] = {
        {"/dev/full", "No space left on device", "disk full"},
        {TempPath("no-such-folder") + "/game.scn", "No such file or directory",
         "no such file or directory"},
        {unread.path, "nothing reads from it", "nothing reads from it"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        std::ostringstream errors;
        InputRecorder recorder(errors);
        EXPECT_FALSE(recorder.Start(c.path, 1));
        recorder.Record(100, WM_KEYDOWN, VK_UP, 0);
        recorder.Finish(200);
        EXPECT_FALSE(recorder.Recording());
        EXPECT_EQ(recorder.Inputs(), 0u);
        EXPECT_EQ(recorder.Failure(), c.failure);
        EXPECT_EQ(errors.str(), "fuselark: cannot record to " + c.path + ": " + c.reason + "\n");
    }
}

// A file that stops taking bytes in the middle of an input (a disk filling up; here the
// process's limit on a file's size) keeps the inputs before it whole: the half input is cut
// off again, reported once, and recording stops.
TEST(InputRecorder, AFailedWriteLeavesOnlyWholeLines) {
    const std::string path = TempPath("fuselark-record-limited.scn");
    const std::string firstInput = "at 2307\npress 30 245\n";
    rlimit before = {};
    getrlimit(RLIMIT_FSIZE, &before);
    auto* const oldHandler = std::signal(SIGXFSZ, SIG_IGN);  // a write past it fails instead
    std::ostringstream errors;
    std::string failure;
    int failures = 0;
    {
        InputRecorder recorder(errors);
        recorder.OnFailure([&](const std::string& what) {
            failure = what;
            ++failures;
        });
        ASSERT_TRUE(recorder.Start(path, 7));
        rlimit limited = before;
        limited.rlim_cur = sizeof kHeader - 1 + firstInput.size() + 10;  // inside the second
        setrlimit(RLIMIT_FSIZE, &limited);
        RecordAll(
            recorder,
            {{2307, WM_LBUTTONDOWN, 0}, {2391, WM_LBUTTONUP, 0}, {4000, WM_KEYDOWN, VK_RIGHT}});
        recorder.Finish(9000);
        setrlimit(RLIMIT_FSIZE, &before);
        EXPECT_EQ(recorder.Inputs(), 1u);
        EXPECT_FALSE(recorder.Recording());
    }
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_EQ(ReadAll(path), kHeader + firstInput);
    EXPECT_EQ(failure, "file too large");
    EXPECT_EQ(failures, 1);
    EXPECT_EQ(errors.str(), "fuselark: recording stopped: " + path +
                                ": cannot write: File too large (the game goes on)\n");
    std::filesystem::remove(path);
}

// Cut back to nothing, to the middle, then recorded on: the file is the recording of a game
// that never had the inputs cut off, and plays to the same end; those inputs did matter.
TEST(InputRecorder, CutBackLeavesTheRecordingOfAGameWithoutTheCutInputs) {
    const std::initializer_list<Input> start = {{1000, WM_LBUTTONDOWN, 0}, {1100, WM_LBUTTONUP, 0}};
    const std::initializer_list<Input> longDown = {{5000, WM_KEYDOWN, VK_DOWN},
                                                   {6500, WM_KEYUP, VK_DOWN}};
    const std::initializer_list<Input> down = {{5000, WM_KEYDOWN, VK_DOWN},
                                               {5400, WM_KEYUP, VK_DOWN}};
    const std::string cut = TempPath("fuselark-cut.scn");
    const std::string straight = TempPath("fuselark-straight.scn");
    const std::string uncut = TempPath("fuselark-uncut.scn");
    std::ostringstream errors;
    {
        InputRecorder recorder(errors);
        ASSERT_TRUE(recorder.Start(cut, 7));
        RecordAll(recorder, longDown);
        EXPECT_FALSE(recorder.CutBack(3));  // more than it holds: nothing changes
        EXPECT_EQ(recorder.Inputs(), 2u);
        EXPECT_TRUE(recorder.CutBack(0));
        EXPECT_EQ(recorder.Inputs(), 0u);
        EXPECT_EQ(ReadAll(cut), kHeader);
        RecordAll(recorder, start);
        RecordAll(recorder, longDown);
        EXPECT_TRUE(recorder.CutBack(2));
        RecordAll(recorder, down);
        EXPECT_EQ(recorder.Inputs(), 4u);
        recorder.Finish(7000);
        EXPECT_FALSE(recorder.CutBack(0));  // finished
    }
    for (const auto& [path, parts] :
         {std::pair{straight, std::vector{start, down}}, {uncut, {start, longDown, down}}}) {
        InputRecorder recorder(errors);
        ASSERT_TRUE(recorder.Start(path, 7));
        for (const auto& part : parts) {
            RecordAll(recorder, part);
        }
        recorder.Finish(7000);
    }
    EXPECT_EQ(errors.str(), "");
    EXPECT_EQ(ReadAll(cut), ReadAll(straight));
    const std::string state = PlayedState(cut);
    EXPECT_EQ(state, PlayedState(straight));
    EXPECT_NE(state, PlayedState(uncut));
    for (const std::string& path : {cut, straight, uncut}) {
        std::filesystem::remove(path);
    }
}

// One step of a recording: an input, or, with a line, a command of the host's own.
struct Step {
    std::uint64_t ms;
    UINT message;
    WPARAM key;
    const char* line = nullptr;
};

void RecordSteps(InputRecorder& recorder, const std::vector<Step>& steps) {
    for (const Step& step : steps) {
        if (step.line != nullptr) {
            recorder.RecordLine(step.ms, step.line);
        } else {
            recorder.Record(step.ms, step.message, step.key, MAKELPARAM(30, 245));
        }
    }
}

// A line of the host's own goes with the input that follows it: a cut back to before that
// input cuts the line too, and leaves the file of a game that never had it; a cut back to
// after that input keeps it.
TEST(InputRecorder, ALineIsCutBackWithTheInputThatFollowsIt) {
    const Step pressStart = {1000, WM_LBUTTONDOWN, 0};
    const Step releaseStart = {1100, WM_LBUTTONUP, 0};
    const Step set = {3000, 0, 0, "set lives 1"};
    const Step down = {5000, WM_KEYDOWN, VK_DOWN};
    const Step longUp = {6500, WM_KEYUP, VK_DOWN};
    const Step up = {5400, WM_KEYUP, VK_DOWN};
    struct Case {
        const char* what;
        std::vector<Step> played;
        std::size_t cutTo;
        std::vector<Step> playedOn;
        std::vector<Step> straight;  // the same game played without the cut
    };
    const Case cases[] = {
        {"cut back over it",
         {pressStart, releaseStart, set, down, longUp},
         2,
         {down, up},
         {pressStart, releaseStart, down, up}},
        {"cut back after the input that follows it",
         {pressStart, releaseStart, set, down, longUp},
         3,
         {up},
         {pressStart, releaseStart, set, down, up}},
        {"written after the last input",
         {pressStart, releaseStart, down, longUp, set},
         4,
         {},
         {pressStart, releaseStart, down, longUp}},
    };
    std::vector<std::string> states;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string cut = TempPath("fuselark-line-cut.scn");
        const std::string straight = TempPath("fuselark-line-straight.scn");
        std::ostringstream errors;
        {
            InputRecorder recorder(errors);
            ASSERT_TRUE(recorder.Start(cut, 7));
            RecordSteps(recorder, c.played);
            EXPECT_TRUE(recorder.CutBack(c.cutTo));
            RecordSteps(recorder, c.playedOn);
            recorder.Finish(7000);
        }
        {
            InputRecorder recorder(errors);
            ASSERT_TRUE(recorder.Start(straight, 7));
            RecordSteps(recorder, c.straight);
            recorder.Finish(7000);
        }
        EXPECT_EQ(errors.str(), "");
        EXPECT_EQ(ReadAll(cut), ReadAll(straight));
        states.push_back(PlayedState(cut));
        std::filesystem::remove(cut);
        std::filesystem::remove(straight);
    }
    // The line kept is what makes that game another.
    EXPECT_NE(states[1], states[0]);
}

// A pipe cannot be cut: said once, recording stops, and the game goes on.
TEST(InputRecorder, CuttingBackAPipeStopsTheRecording) {
    Fifo fifo;
    ASSERT_GE(fifo.reader, 0);
    std::ostringstream errors;
    InputRecorder recorder(errors);
    std::string failure;
    recorder.OnFailure([&](const std::string& what) { failure += what + ";"; });
    ASSERT_TRUE(recorder.Start(fifo.path, 7));
    recorder.Record(100, WM_KEYDOWN, VK_UP, 0);
    EXPECT_FALSE(recorder.CutBack(0));
    EXPECT_FALSE(recorder.Recording());
    recorder.Record(200, WM_KEYUP, VK_UP, 0);
    EXPECT_FALSE(recorder.CutBack(0));
    recorder.Finish(300);
    EXPECT_EQ(failure, "cannot cut back;");
    EXPECT_EQ(errors.str(), "fuselark: recording stopped: " + fifo.path +
                                ": cannot cut back: it is not a regular file (the game goes on)\n");
    char got[256] = {};
    const std::string sent = std::string(kHeader) + "at 100\nkeydown UP\n";
    EXPECT_EQ(read(fifo.reader, got, sizeof got), static_cast<ssize_t>(sent.size()));
    EXPECT_EQ(std::string(got), sent);
}

// The reader of a FIFO that goes away, or stops reading, stops the recording; the program
// is never ended by the signal such a write raises, nor held up by a full pipe.
TEST(InputRecorder, APipeWhoseReaderGoesAwayOrFallsBehindStopsTheRecording) {
    for (const bool readerCloses : {true, false}) {
        SCOPED_TRACE(readerCloses ? "reader gone" : "reader behind");
        Fifo fifo;
        ASSERT_GE(fifo.reader, 0);
        std::ostringstream errors;
        InputRecorder recorder(errors);
        ASSERT_TRUE(recorder.Start(fifo.path, 7));
        if (readerCloses) {
            close(std::exchange(fifo.reader, -1));
        }
        for (std::uint64_t ms = 0; ms < 100'000 && recorder.Recording(); ++ms) {
            recorder.Record(ms, WM_KEYDOWN, VK_UP, 0);
        }
        EXPECT_FALSE(recorder.Recording());
        EXPECT_EQ(recorder.Failure(),
                  readerCloses ? "nothing reads it any more" : "its reader does not keep up");
        EXPECT_EQ(Lines(errors.str()), 1u) << errors.str();
    }
}
