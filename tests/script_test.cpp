// The scenario script language and the headless runner that plays it: parsing (good lines,
// bad lines and their messages), board fixtures, the record's field table, the state dump,
// and the timing rules of the runner against a tiny program of this test's own.
#include "platform/toolkit/script.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "app/game_state.h"
#include "board/board_model.h"
#include "platform/headless/runner.h"
#include "platform/inspect.h"
#include "platform/platform.h"
#include "platform/toolkit/state_dump.h"

namespace {

// ---------------------------------------------------------------------------------------
// A small record of the test's own, reached by scripts like the game's.

struct TinyRecord {
    // The two 16-bit fields differ in sign so that the parser's range checks can be tried at both
    // kinds of limit: -32768 to 32767 here, 0 to 65535 for `wide`.
    std::int16_t small = 0;
    std::uint16_t wide = 0;
    std::int32_t list[3] = {};
    // The table below describes this as 4 rows of 5, of which a dump shows the first 2 rows and 3
    // columns.
    std::int32_t cells[4][5] = {};
    HWND window;
    RECT box;
    // Written by the tiny program.
    std::int32_t ticks = 0;
    // The times start at -1 because 0 is a valid clock reading: a press handled at the very start
    // records 0 and must differ from no press at all.
    std::int32_t lastTickAt = -1;
    std::int32_t presses = 0;
    std::int32_t releases = 0;
    std::int32_t lastPressAt = -1;
    // The tick count copied at the moment of a press. It shows whether a timer tick was handled
    // before that press, which the final count alone cannot tell.
    std::int32_t ticksAtLastPress = -1;
    std::int32_t lastX = -1;
    std::int32_t lastY = -1;
    std::int32_t lastReleaseX = -1;
    std::int32_t lastReleaseY = -1;
    std::int32_t keyDowns = 0;
    std::int32_t lastKey = 0;
    std::int32_t lastKeyAt = -1;
    std::int32_t trail = 0;  // the last messages handled: press 1, release 2, key 3, tick 4
    // Read by the tiny program.
    std::int32_t sleepOnPress = 0;
    std::int32_t quitOnPress = 0;
};

// One fixed instance, because the table holds the addresses of its members. A new run assigns a
// fresh value to it instead of making another object, so those addresses stay good.
TinyRecord tiny;

// After the address come the number of rows (0 when the field is not a grid), the elements per
// row, and the rows and columns that a dump shows. Order matters for the first six entries: the
// tests pick them out by position, for example `kTinyFields[3]` for `cells`. A new field belongs
// at the end.
const InspectField kTinyFields[] = {
    {"small", FieldType::Int16, &tiny.small, 0, 1, 0, 0},
    {"wide", FieldType::UInt16, &tiny.wide, 0, 1, 0, 0},
    {"list", FieldType::Int32, tiny.list, 0, 3, 0, 0},
    {"cells", FieldType::Int32, tiny.cells, 4, 5, 2, 3},
    {"window", FieldType::Handle, &tiny.window, 0, 1, 0, 0},
    {"box", FieldType::Rect, &tiny.box, 0, 1, 0, 0},
    {"ticks", FieldType::Int32, &tiny.ticks, 0, 1, 0, 0},
    {"lastTickAt", FieldType::Int32, &tiny.lastTickAt, 0, 1, 0, 0},
    {"presses", FieldType::Int32, &tiny.presses, 0, 1, 0, 0},
    {"releases", FieldType::Int32, &tiny.releases, 0, 1, 0, 0},
    {"lastPressAt", FieldType::Int32, &tiny.lastPressAt, 0, 1, 0, 0},
    {"ticksAtLastPress", FieldType::Int32, &tiny.ticksAtLastPress, 0, 1, 0, 0},
    {"lastX", FieldType::Int32, &tiny.lastX, 0, 1, 0, 0},
    {"lastY", FieldType::Int32, &tiny.lastY, 0, 1, 0, 0},
    {"lastReleaseX", FieldType::Int32, &tiny.lastReleaseX, 0, 1, 0, 0},
    {"lastReleaseY", FieldType::Int32, &tiny.lastReleaseY, 0, 1, 0, 0},
    {"keyDowns", FieldType::Int32, &tiny.keyDowns, 0, 1, 0, 0},
    {"lastKey", FieldType::Int32, &tiny.lastKey, 0, 1, 0, 0},
    {"lastKeyAt", FieldType::Int32, &tiny.lastKeyAt, 0, 1, 0, 0},
    {"trail", FieldType::Int32, &tiny.trail, 0, 1, 0, 0},
    {"sleepOnPress", FieldType::Int32, &tiny.sleepOnPress, 0, 1, 0, 0},
    {"quitOnPress", FieldType::Int32, &tiny.quitOnPress, 0, 1, 0, 0},
};
const InspectTable kTinyTable{kTinyFields, static_cast<int>(std::size(kTinyFields))};

// Tiny programs have a board of their own: 4 rows of 5 characters, where 'x' is refused.
std::vector<std::string> loadedBoard;
std::string CheckTinyBoard(const std::vector<std::string>& rows, int* badRow) {
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (rows[i].find('x') != std::string::npos) {
            *badRow = static_cast<int>(i);
            return "no x here";
        }
    }
    return "";
}
// Keeps a copy of the rows, so that a test can see after the run that the board command reached
// this function and with what.
void LoadTinyBoard(const std::vector<std::string>& rows) {
    loadedBoard = rows;
}

// The size is given as rows, then characters per row. The checker is used while parsing and the
// loader while playing, so a refused board never gets as far as a run.
const ScriptWorld kTinyWorld{&kTinyTable, {4, 5}, CheckTinyBoard, LoadTinyBoard};

// The tiny program: one window, a 100 ms timer of id 7, a green screen, and input counted.
constexpr std::uintptr_t kTinyTimer = 7;
// The pixel checks in the runner tests spell this colour as 66FF66, so the two have to change
// together.
constexpr COLORREF kTinyGreen = RGB(0x66, 0xFF, 0x66);

// The last nine messages handled, a digit each.
void Mark(int digit) {
    // The remainder drops the oldest digit before the shift, which keeps the result at nine digits
    // or fewer, and 999,999,999 still fits in 32 bits. For example, a trail of 114 followed by a
    // tick becomes 1144.
    tiny.trail = tiny.trail % 100'000'000 * 10 + digit;
}

// Handles a message by writing down what arrived and when, so that scripts can check it through
// the field table. Two fields work the other way round: `sleepOnPress` and `quitOnPress` are set
// by a script to make the next press pause or end the program.
LRESULT TinyProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_CREATE:
            // Started while the window is being created, at clock 0, so the first tick falls due
            // at 100. The times expected by the tests below count on that.
            SetTimer(window, kTinyTimer, 100, nullptr);
            return 0;
        case WM_PAINT: {
            PAINTSTRUCT paint;
            HDC dc = BeginPaint(window, &paint);
            HBRUSH brush = CreateSolidBrush(kTinyGreen);
            // The pen has the brush's colour because `Rectangle` draws its outline with the pen;
            // with the default pen the edge pixels would not be green.
            HPEN pen = CreatePen(PS_SOLID, 1, kTinyGreen);
            HBRUSH oldBrush = SelectObject(dc, brush);
            HPEN oldPen = SelectObject(dc, pen);
            Rectangle(dc, 0, 0, kClientWidth, kClientHeight);
            // The old objects go back into the device context first, since GDI objects must not be
            // deleted while they are still selected.
            SelectObject(dc, oldBrush);
            SelectObject(dc, oldPen);
            DeleteObject(brush);
            DeleteObject(pen);
            EndPaint(window, &paint);
            return 0;
        }
        case WM_TIMER:
            Mark(4);
            ++tiny.ticks;
            tiny.lastTickAt = static_cast<std::int32_t>(GetTickCount());
            return 0;
        case WM_LBUTTONDOWN:
            // The digit is written before any pause or shutdown, so the trail gives the order in
            // which the handling of messages began.
            Mark(1);
            ++tiny.presses;
            // Read before the pause below, so this is the time the press was taken up and not the
            // time its handling finished.
            tiny.lastPressAt = static_cast<std::int32_t>(GetTickCount());
            tiny.ticksAtLastPress = tiny.ticks;
            // The position is packed into `lParam`, x in the low word and y in the high word.
            tiny.lastX = LOWORD(static_cast<std::uintptr_t>(lParam));
            tiny.lastY = HIWORD(static_cast<std::uintptr_t>(lParam));
            // Overwriting `lastX` with -2, which no real position can give, turns a missing button
            // bit into a failure of any script that checks `lastX`.
            if (wParam != MK_LBUTTON) {
                tiny.lastX = -2;  // a press must carry the stylus bit
            }
            // Stands for a program that is busy inside a handler. The clock moves on while no
            // message is handled, so the 100 ms timer can fall due in the meantime and its tick
            // comes late.
            if (tiny.sleepOnPress > 0) {
                Sleep(static_cast<DWORD>(tiny.sleepOnPress));
            }
            if (tiny.quitOnPress) {
                // Destroying the window brings `WM_DESTROY`, which posts the quit message; that
                // makes `GetMessageW` return 0, and the loop in `TinyProgram` ends.
                DestroyWindow(window);
            }
            return 0;
        case WM_LBUTTONUP:
            Mark(2);
            ++tiny.releases;
            tiny.lastReleaseX = LOWORD(static_cast<std::uintptr_t>(lParam));
            tiny.lastReleaseY = HIWORD(static_cast<std::uintptr_t>(lParam));
            return 0;
        case WM_KEYDOWN:
            Mark(3);
            ++tiny.keyDowns;
            tiny.lastKey = static_cast<std::int32_t>(wParam);
            tiny.lastKeyAt = static_cast<std::int32_t>(GetTickCount());
            return 0;
        case WM_DESTROY:
            PostQuitMessage(0);
            return 0;
        default:
            return DefWindowProcW(window, message, wParam, lParam);
    }
}

// The program that the runner plays scripts against. It has to return by itself once a quit
// message arrives, whether that comes from `quitOnPress` or from the end of the script.
int TinyProgram() {
    WNDCLASSW windowClass;
    windowClass.lpfnWndProc = TinyProc;
    windowClass.lpszClassName = L"TINY";
    RegisterClassW(&windowClass);
    // The handle is kept in the record, where the table offers it as the `window` field.
    tiny.window = CreateWindowExW(0, L"TINY", L"Tiny", WS_VISIBLE, CW_USEDEFAULT, CW_USEDEFAULT,
                                  CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr, nullptr, nullptr);
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0)) {
        DispatchMessageW(&message);
    }
    return 0;
}

// For scripts that are expected to be good. A parse error is recorded with its text as a test
// failure, but the caller still gets a script and goes on.
Script Parse(const std::string& text, const ScriptWorld& world = kTinyWorld) {
    Script script;
    std::string error;
    EXPECT_TRUE(ParseScript("t.scn", text, world, &script, &error)) << error;
    return script;
}

// For scripts that are expected to be refused. A script that parses gives "(accepted)", which
// matches none of the expected messages, so the comparison fails and shows why.
std::string ParseError(const std::string& text, const ScriptWorld& world = kTinyWorld) {
    Script script;
    std::string error;
    if (ParseScript("t.scn", text, world, &script, &error)) {
        return "(accepted)";
    }
    return error;
}

// Clears the record and the loaded board first, since both are globals and would otherwise carry
// over from the run before. They are not cleared afterwards, so a test may read `tiny` and
// `loadedBoard` once this returns.
PlayResult PlayTiny(const std::string& text, const PlayOutputs& outputs = {}) {
    tiny = TinyRecord();
    loadedBoard.clear();
    const Script script = Parse(text);
    return PlayScript(script, kTinyWorld, outputs, TinyProgram);
}

// The process id in the name keeps test processes that run at the same time from using each
// other's files. Nothing is created here, and removing the file is left to the test.
std::string TempPath(const std::string& name) {
    return (std::filesystem::temp_directory_path() /
            ("fuselark_script_test_" + std::to_string(::getpid()) + "_" + name))
        .string();
}

// A file that cannot be opened gives an empty string, so a search for expected text in it fails as
// it should.
std::string ReadAll(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// ---------------------------------------------------------------------------------------
// Parsing.

TEST(ScriptParse, GoodLinesGiveTheirCommands) {
    struct Case {
        const char* line;
        ScriptOp op;
        std::uint64_t number;
        int x, y;
        unsigned key;
        std::int64_t value;
    };
    const Case cases[] = {
        {"wait 125", ScriptOp::Wait, 125, 0, 0, 0, 0},
        // Kept small, a command keeps what does not fit in 32 bits beside it.
        {"wait 4294967296", ScriptOp::Wait, 4294967296, 0, 0, 0, 0},
        {"at 9223372036854775807", ScriptOp::At, 9223372036854775807, 0, 0, 0, 0},
        {"expect-timer 18446744073709551615 stopped", ScriptOp::ExpectTimer, 18446744073709551615u,
         0, 0, 0, 0},
        {"  at 2000   # after the start pause", ScriptOp::At, 2000, 0, 0, 0, 0},
        {"press 12 261", ScriptOp::Press, 0, 12, 261, 0, 0},
        {"tap 65535 0", ScriptOp::Tap, 0, 65535, 0, 0, 0},
        {"release", ScriptOp::Release, 0, 0, 0, 0, 0},
        {"keydown LEFT", ScriptOp::KeyDown, 0, 0, 0, 0x25, 0},
        {"keyup RETURN", ScriptOp::KeyUp, 0, 0, 0, 0x0D, 0},
        {"keydown 65", ScriptOp::KeyDown, 0, 0, 0, 65, 0},
        {"set small -32768", ScriptOp::Set, 0, 0, 0, 0, -32768},
        {"expect wide 65535", ScriptOp::Expect, 0, 0, 0, 0, 65535},
        {"expect list[2] -5", ScriptOp::Expect, 0, 0, 0, 0, -5},
        {"expect window 4294967295", ScriptOp::Expect, 0, 0, 0, 0, 4294967295},
        {"expect-pixel 239 293 66ff66", ScriptOp::ExpectPixel, 0, 239, 293, 0, 0},
        {"expect-timer 25 running", ScriptOp::ExpectTimer, 25, 0, 0, 0, 0},
        {"expect-ended", ScriptOp::ExpectEnded, 0, 0, 0, 0, 0},
        {"dump out/state.json", ScriptOp::Dump, 0, 0, 0, 0, 0},
        {"screenshot shot.png\r", ScriptOp::Screenshot, 0, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const Script script = Parse(std::string("# a comment\n\n") + c.line + "\n");
        ASSERT_EQ(script.commands.size(), 1u);
        const ScriptCommand& command = script.commands[0];
        EXPECT_EQ(command.op, c.op);
        EXPECT_EQ(command.line, 3);
        EXPECT_EQ(command.number, c.number);
        EXPECT_EQ(command.x, c.x);
        EXPECT_EQ(command.y, c.y);
        EXPECT_EQ(command.key, c.key);
        if (c.op == ScriptOp::Set || c.op == ScriptOp::Expect) {
            EXPECT_EQ(script.ValueOf(command), c.value);
        }
    }
}

TEST(ScriptParse, ArgumentsThatAreNotNumbersAreKept) {
    const Script script = Parse(
        "seed 18446744073709551615\n"
        "expect-pixel 1 2 0a0B0c\n"
        "expect-timer 300 stopped\n"
        "set cells[3][4] 9\n"
        "dump state.json\n"
        "expect-pixel 239 293 FFFFFF\n"
        "expect-timer 301 running\n"
        "screenshot shot.png\n");
    EXPECT_EQ(script.seed, 18446744073709551615u);
    ASSERT_EQ(script.commands.size(), 7u);
    EXPECT_EQ(script.commands[0].rgb, 0x0A0B0Cu);
    EXPECT_FALSE(script.commands[1].running);
    EXPECT_EQ(script.FieldOf(script.commands[2]).field, &kTinyFields[3]);
    EXPECT_EQ(script.FieldOf(script.commands[2]).element, 3 * 5 + 4);
    EXPECT_EQ(FieldName(script.FieldOf(script.commands[2])), "cells[3][4]");
    EXPECT_EQ(script.PathOf(script.commands[3]), "state.json");
    EXPECT_EQ(script.commands[4].rgb, 0xFFFFFFu);
    EXPECT_EQ(script.commands[4].x, 239);
    EXPECT_EQ(script.commands[4].y, 293);
    EXPECT_TRUE(script.commands[5].running);
    EXPECT_EQ(script.commands[5].number, 301u);
    EXPECT_EQ(script.PathOf(script.commands[6]), "shot.png");
}

TEST(ScriptParse, BadLinesAreReportedWithFileAndLine) {
    struct Case {
        const char* text;
        const char* message;
    };
    // Some refusals depend on how a line is split up. In `#66FF66` the `#` starts a comment, so
    // the colour is missing and the usage is shown. An index is checked per dimension, so
    // `cells[1][5]` is refused although element 10 exists. Times end at 9223372036854775807, half
    // the range of a seed.
    const Case cases[] = {
        {"jump 3", "t.scn:1: unknown command 'jump'"},
        {"wait", "t.scn:1: usage: wait MS"},
        {"wait 1 2", "t.scn:1: usage: wait MS"},
        {"wait -1", "t.scn:1: wait: '-1' is not a whole number from 0 to 9223372036854775807"},
        {"at 1.5", "t.scn:1: at: '1.5' is not a whole number from 0 to 9223372036854775807"},
        {"press 10", "t.scn:1: usage: press X Y"},
        {"tap 65536 0", "t.scn:1: tap: '65536' is not a whole number from 0 to 65535"},
        {"release 1 2", "t.scn:1: usage: release"},
        {"keydown SPACE",
         "t.scn:1: keydown: unknown key 'SPACE' (LEFT, UP, RIGHT, DOWN, RETURN or a number "
         "from 0 to 255)"},
        {"keyup 256",
         "t.scn:1: keyup: unknown key '256' (LEFT, UP, RIGHT, DOWN, RETURN or a number from 0 "
         "to 255)"},
        {"set nothing 1", "t.scn:1: unknown field 'nothing'"},
        {"set small 32768", "t.scn:1: set: 32768 is out of range for 'small' (-32768 to 32767)"},
        {"expect wide -1", "t.scn:1: expect: -1 is out of range for 'wide' (0 to 65535)"},
        {"expect small x", "t.scn:1: expect: 'x' is not a whole number"},
        {"set list[3] 0", "t.scn:1: index 3 of 'list' is out of range (0 to 2)"},
        {"set list[-1] 0", "t.scn:1: index -1 of 'list' is out of range (0 to 2)"},
        {"set list 0", "t.scn:1: 'list' takes 1 index, got 0"},
        {"set small[0] 0", "t.scn:1: 'small' takes 0 indices, got 1"},
        {"set cells[1] 0", "t.scn:1: 'cells' takes 2 indices, got 1"},
        {"set cells[1][5] 0", "t.scn:1: index 5 of 'cells' is out of range (0 to 4)"},
        {"set list[1 0", "t.scn:1: 'list[1' is not a field name (name, name[i] or name[i][j])"},
        {"set list[1]x 0", "t.scn:1: 'list[1]x' is not a field name (name, name[i] or name[i][j])"},
        {"set window 3", "t.scn:1: set: 'window' is a handle, not a number"},
        {"expect box 0", "t.scn:1: expect: 'box' is a rectangle, not a number"},
        {"expect window -1", "t.scn:1: expect: -1 is out of range for 'window' (0 to 4294967295)"},
        {"expect-pixel 240 0 000000",
         "t.scn:1: expect-pixel: '240' is not a whole number from 0 to 239"},
        {"expect-pixel 0 294 000000",
         "t.scn:1: expect-pixel: '294' is not a whole number from 0 to 293"},
        {"expect-pixel 0 0 66FF6G", "t.scn:1: expect-pixel: '66FF6G' is not a colour RRGGBB"},
        {"expect-pixel 0 0 #66FF66", "t.scn:1: usage: expect-pixel X Y RRGGBB"},
        {"expect-timer 25 on", "t.scn:1: expect-timer: expected 'running' or 'stopped', got 'on'"},
        {"expect-ended now", "t.scn:1: usage: expect-ended"},
        {"screenshot", "t.scn:1: usage: screenshot FILE"},
        {"seed -3", "t.scn:1: seed: '-3' is not a whole number from 0 to 18446744073709551615"},
        {"wait 0\nseed 3", "t.scn:2: seed must be the first command"},
        {"seed 1\nseed 2", "t.scn:2: seed must be the first command"},
        {"wait 0\n\n# fine so far\nexpect small", "t.scn:4: usage: expect NAME VALUE"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ParseError(c.text), c.message);
    }
}

TEST(ScriptParse, ByteOrderMarkIsSkippedAndControlBytesAreShownByPosition) {
    // The mark is dropped at the very start of the text. At the start of a later line, as in a
    // case below, it counts as part of the command's name and makes that unknown.
    const Script marked = Parse("\xEF\xBB\xBFseed 7\nwait 5\n");
    EXPECT_EQ(marked.seed, 7u);
    ASSERT_EQ(marked.commands.size(), 1u);

    using namespace std::string_literals;
    // The text is a `std::string`, made with the `s` suffix where it holds a zero byte, because a
    // plain C string would end at that byte and the parser would never see it.
    struct Case {
        std::string text;
        const char* message;
    };
    // Columns are counted in bytes from 1. The check covers comments and board rows too: the bell
    // comes after 24 ordinary characters of a comment and is reported at column 25.
    const Case cases[] = {
        {"wait 0\nwa\0it 5\n"s, "t.scn:2: control byte 0x00 at column 3"},
        {"# a comment with a bell \a\n", "t.scn:1: control byte 0x07 at column 25"},
        {"wait 5\x1B[2J\n", "t.scn:1: control byte 0x1B at column 7"},
        {"\x7F", "t.scn:1: control byte 0x7F at column 1"},
        {"wait 0\n\xEF\xBB\xBFwait 1\n", "t.scn:2: unknown command '\xEF\xBB\xBFwait'"},
        {"board\n.....\n..\x01..\n.....\n.....\n", "t.scn:3: control byte 0x01 at column 3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        EXPECT_EQ(ParseError(c.text), c.message);
    }
}

TEST(ScriptParse, BoardTakesTheWorldsRowsAndPointsAtTheBadOne) {
    const std::string rows = "ab...\n.....\n.....\n...cd\n";
    const Script script = Parse("wait 0\nboard\n" + rows + "wait 5\n");
    ASSERT_EQ(script.commands.size(), 3u);
    EXPECT_EQ(script.commands[1].op, ScriptOp::Board);
    EXPECT_EQ(script.BoardOf(script.commands[1]),
              (std::vector<std::string>{"ab...", ".....", ".....", "...cd"}));
    EXPECT_EQ(script.commands[2].line, 7);

    // A row of the wrong length is reported at its own line, a file that ends too soon at the line
    // of `board`, and a row refused by the world's checker at the line worked out from its index.
    const struct {
        std::string text;
        const char* message;
    } kBad[] = {
        {"board\n.....\n....\n.....\n.....\n", "t.scn:3: board row has 4 characters, expected 5"},
        {"board\n.....\n.....\n.....\n......\n", "t.scn:5: board row has 6 characters, expected 5"},
        {"board\n.....\n.....\n", "t.scn:1: board: the file ends after 2 of 4 rows"},
        {"wait 0\nboard\n.....\n.....\n.....\n..x..\n", "t.scn:6: no x here"},
    };
    for (const auto& c : kBad) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ParseError(c.text), c.message);
    }
    // A world given nothing but a field table has no board size, checker or loader, and refuses
    // the command itself.
    EXPECT_EQ(ParseError("board\n", ScriptWorld{&kTinyTable}),
              "t.scn:1: board: this program has no board");
}

// Uses the game's real table in place of the tiny one, with the last valid index of several arrays
// and one index past the end of `enemyX`.
TEST(ScriptParse, FieldsResolveAgainstTheGamesRecord) {
    const ScriptWorld world = GameWorld();
    const Script script = Parse(
        "expect enemyX[2] 1000\n"
        "set grid[129][109] 2\n"
        "expect placements[31] 0\n"
        "expect pillarMap[224] 0\n"
        "set enemyInterval 65535\n",
        world);
    ASSERT_EQ(script.commands.size(), 5u);
    EXPECT_EQ(script.FieldOf(script.commands[0]).field->address, &game.enemyX[0]);
    EXPECT_EQ(script.FieldOf(script.commands[0]).element, 2);
    // The grid is 200 cells wide in memory, so row 129, column 109 is element 25909. The record's
    // width counts here, not that of the area a board covers.
    EXPECT_EQ(script.FieldOf(script.commands[1]).element, 129 * 200 + 109);
    EXPECT_EQ(ParseError("set screenState 40000", world),
              "t.scn:1: set: 40000 is out of range for 'screenState' (-32768 to 32767)");
    EXPECT_EQ(ParseError("set hwndMain 1", world),
              "t.scn:1: set: 'hwndMain' is a handle, not a number");
    EXPECT_EQ(ParseError("expect enemyX[5] 0", world),
              "t.scn:1: index 5 of 'enemyX' is out of range (0 to 4)");
}

TEST(ScriptParse, UnreadableFileIsNamed) {
    Script script;
    std::string error;
    const std::string missing = TempPath("missing.scn");
    EXPECT_FALSE(LoadScript(missing, kTinyWorld, &script, &error));
    EXPECT_EQ(error, missing + ": cannot read: No such file or directory");
    // A directory exists, so the plain "No such file" answer would mislead; it has a message of
    // its own.
    const std::string directory = std::filesystem::temp_directory_path().string();
    EXPECT_FALSE(LoadScript(directory, kTinyWorld, &script, &error));
    EXPECT_EQ(error, directory + ": cannot read: it is a directory");
}

// Whatever the length of a bad line, its message quotes a short piece of it, cut at a whole
// character.
TEST(ScriptParse, MessagesQuoteOnlyAShortPieceOfALongLine) {
    const std::string x(3000, 'x');
    const std::string zeros(3000, '0');
    struct Case {
        std::string text;
        std::string message;
    };
    // A quote is cut after 40 bytes: "jump" and 36 more. In the second case 39 bytes come before a
    // two-byte character that would end at byte 41, so the whole character is left out. Numbers
    // are reported by value, so 3000 leading zeros neither overflow nor fill the message.
    const Case cases[] = {
        {"jump" + x, "t.scn:1: unknown command 'jump" + x.substr(0, 36) + "...'"},
        {"jump" + x.substr(0, 35) + "\xC3\xA9" + x,
         "t.scn:1: unknown command 'jump" + x.substr(0, 35) + "...'"},
        {"wait " + x, "t.scn:1: wait: '" + x.substr(0, 40) +
                          "...' is not a whole number from 0 to " + "9223372036854775807"},
        {"set " + x + " 1", "t.scn:1: unknown field '" + x.substr(0, 40) + "...'"},
        {"set list[" + zeros + "7] 1", "t.scn:1: index 7 of 'list' is out of range (0 to 2)"},
        {"set small " + zeros + "32768",
         "t.scn:1: set: 32768 is out of range for 'small' (-32768 to 32767)"},
        {"keydown " + x, "t.scn:1: keydown: unknown key '" + x.substr(0, 40) +
                             "...' (LEFT, UP, RIGHT, DOWN, RETURN or a number from 0 to 255)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        EXPECT_EQ(ParseError(c.text), c.message);
    }
}

TEST(ScriptParse, TextBeyondTheLimitsIsRefusedInOneLine) {
    // The first number limits the whole text and the second limits one line, both in bytes.
    const ScriptLimits limits{32, 8};
    struct Case {
        std::string text;
        const char* message;  // null: accepted
    };
    // The first text is 7 + 9 + 7 + 5 + 4 = 32 bytes long, and its longest line, `wait 100`, has 8
    // without the newline. One more newline at the end makes 33 and is refused. A comment that is
    // too long is refused like any other line.
    const Case cases[] = {
        {"wait 0\nwait 100\nwait 0\nat 0\nat 0", nullptr},  // both limits met exactly
        {"wait 0\nwait 1000\n", "t.scn:2: the line is longer than 8 bytes"},
        {"wait 0\n# a comment\n", "t.scn:2: the line is longer than 8 bytes"},
        {"wait 0\nwait 100\nwait 0\nat 0\nat 0\n",
         "t.scn: cannot read: it is larger than 32 bytes, the most a script may be"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Script script;
        std::string error;
        const bool parsed = ParseScript("t.scn", c.text, kTinyWorld, &script, &error, limits);
        EXPECT_EQ(parsed, c.message == nullptr) << error;
        // An accepted script must also leave the error text empty.
        EXPECT_EQ(error, c.message ? c.message : "");
    }
}

// A pipe is read as its writer writes, up to the limit, and one with no writer is refused
// at once instead of waited for; a regular file larger than the limit is refused unread.
TEST(ScriptLoad, PipesAndLargeFilesEndInOneLineWithoutWaiting) {
    Script script;
    std::string error;
    const std::string fifo = TempPath("unwritten.fifo");
    // `mkfifo` fails on a path that already exists, so anything left by an earlier run is removed
    // first.
    std::filesystem::remove(fifo);
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_FALSE(LoadScript(fifo, kTinyWorld, &script, &error));
    EXPECT_EQ(error, fifo + ": cannot read: nothing was written to it");
    std::filesystem::remove(fifo);

    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    // The `/proc/self/fd` name lets `LoadScript` open the pipe by path, as it would a file. This
    // needs Linux.
    const std::string pipePath = "/proc/self/fd/" + std::to_string(ends[0]);
    // The write end is already open when loading starts, so the pipe counts as having a writer
    // although nothing has arrived yet. Closing it is what ends the reading; left open, the reader
    // would go on waiting for more.
    std::thread writer([&ends] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));  // the reader waits
        const std::string text = "wait 10\ntap 1 2\n";
        EXPECT_EQ(write(ends[1], text.data(), text.size()), static_cast<ssize_t>(text.size()));
        close(ends[1]);
    });
    EXPECT_TRUE(LoadScript(pipePath, kTinyWorld, &script, &error)) << error;
    // The thread uses `ends` by reference, so it has to finish before the next `pipe` call puts
    // new descriptors there.
    writer.join();
    EXPECT_EQ(script.commands.size(), 2u);

    ASSERT_EQ(pipe(ends), 0);
    // Small enough for the pipe's buffer, so it can be written before anyone reads without
    // blocking this thread. The lines are empty, so the limit of 10 bytes a line is never met and
    // the total of 1000 decides.
    const std::string lines(2000, '\n');
    EXPECT_EQ(write(ends[1], lines.data(), lines.size()), static_cast<ssize_t>(lines.size()));
    close(ends[1]);
    EXPECT_FALSE(LoadScript("/proc/self/fd/" + std::to_string(ends[0]), kTinyWorld, &script, &error,
                            ScriptLimits{1000, 10}));
    EXPECT_EQ(error, "/proc/self/fd/" + std::to_string(ends[0]) +
                         ": cannot read: it is larger than 1000 bytes, the most a script may be");
    close(ends[0]);

    const std::string huge = TempPath("huge.scn");
    std::filesystem::remove(huge);
    std::ofstream(huge).close();
    // The size becomes 2^40 bytes, far above the default limit, so a loader that read the file
    // before checking its size would be plainly noticed.
    std::filesystem::resize_file(huge, std::uintmax_t{1} << 40);  // sparse: no disk taken
    EXPECT_FALSE(LoadScript(huge, kTinyWorld, &script, &error));
    EXPECT_EQ(error, huge + ": cannot read: it is larger than 64 MB, the most a script may be");
    std::filesystem::remove(huge);
}

// ---------------------------------------------------------------------------------------
// The record's field table and the dump.

// Every field of the record is in the table: sorted by address, no field overlaps the next,
// and the only holes between them are the padding before a 32-bit field.
TEST(GameFields, CoverTheWholeRecord) {
    // Adding a member to the record without a table entry leaves a gap that this walk is meant to
    // find. It relies on addresses alone, so the order of the table does not matter.
    const InspectTable& table = GameFields();
    struct Span {
        const char* name;
        std::uintptr_t begin;
        std::uintptr_t end;
        bool narrow;
    };
    std::vector<Span> spans;
    for (int i = 0; i < table.count; ++i) {
        const InspectField& field = table.fields[i];
        const bool narrow = field.type == FieldType::Int16 || field.type == FieldType::UInt16;
        // Sizes in bytes: a rectangle is four 32-bit numbers, the narrow types take 2, and numbers
        // and handles take 4.
        const int size = field.type == FieldType::Rect ? 16 : narrow ? 2 : 4;
        // Plain values and lists have 0 rows, and multiplying by that would give them no size at
        // all.
        const int elements = field.rows > 0 ? field.rows * field.count : field.count;
        const auto begin = reinterpret_cast<std::uintptr_t>(field.address);
        spans.push_back(
            {field.name, begin, begin + static_cast<std::uintptr_t>(size * elements), narrow});
    }
    std::sort(spans.begin(), spans.end(),
              [](const Span& a, const Span& b) { return a.begin < b.begin; });
    // Holds the end of the previous field throughout the loop, starting from the record's own
    // address so that a gap before the first field shows as well.
    std::uintptr_t at = reinterpret_cast<std::uintptr_t>(&game);
    for (const Span& span : spans) {
        SCOPED_TRACE(span.name);
        // A field that begins before the previous one ended overlaps it, for instance when two
        // entries name the same member.
        EXPECT_GE(span.begin, at);
        // 16-bit fields need no padding before them; the others at most two bytes.
        EXPECT_LE(span.begin - at, span.narrow ? 0u : 2u) << "a field is missing before this one";
        at = span.end;
    }
    // The same allowance at the end: after the last field there may be at most two bytes of
    // padding.
    EXPECT_LE(reinterpret_cast<std::uintptr_t>(&game) + sizeof(GameState) - at, 2u);
}

TEST(StateDump, WritesNumbersListsGridsHandlesAndRectangles) {
    tiny = TinyRecord();
    tiny.small = -7;
    tiny.wide = 65535;
    tiny.list[1] = 42;
    // Inside the dumped 2 by 3 corner, the values 2 and 5 both appear as `#` and zero as a dot, so
    // a dump does not tell the non-zero values apart.
    tiny.cells[0][1] = 2;
    tiny.cells[1][2] = 5;
    tiny.cells[2][0] = 9;  // below the dumped part
    tiny.window = HWND(12);
    tiny.box = {1, 2, 240, 294};
    // Copies the first six table entries, one for each kind of field, so that the expected text
    // stays short and does not change when counters are added to the record.
    const InspectField fields[] = {kTinyFields[0], kTinyFields[1], kTinyFields[2],
                                   kTinyFields[3], kTinyFields[4], kTinyFields[5]};
    const std::string json = StateDumpJson({fields, 6});
    EXPECT_EQ(json,
              "{\n"
              "  \"small\": -7,\n"
              "  \"wide\": 65535,\n"
              "  \"list\": [0, 42, 0],\n"
              "  \"cells\": [\n"
              "    \".#.\",\n"
              "    \"..#\"\n"
              "  ],\n"
              "  \"window\": 12,\n"
              "  \"box\": {\"left\": 1, \"top\": 2, \"right\": 240, \"bottom\": 294}\n"
              "}\n");
}

// ---------------------------------------------------------------------------------------
// Board fixtures.

std::vector<std::string> EmptyBoard() {
    // Makes a board of 13 rows and 11 columns that holds nothing but pillars. They stand where row
    // and column are both odd, 6 rows of 5, which gives the 30 that the tests below count.
    std::vector<std::string> rows(13, "...........");
    for (int row = 1; row < 13; row += 2) {
        for (int col = 1; col < 11; col += 2) {
            rows[row][col] = '#';
        }
    }
    return rows;
}

// Tiles are numbered from 1, row by row: row 2, column 3 is 2 * 11 + 3 + 1 = 26. Bricks fill the
// entries of `placements` in reading order but pass over entry 5, which is kept for the door, and
// enemy n's tile goes into entry 31 + n.
TEST(BoardFixture, LoadsBricksDoorEnemiesAndPillars) {
    std::vector<std::string> rows = EmptyBoard();
    rows[0] = "..B.B.B.B.B";  // tiles 3 5 7 9 11: entries 0..4
    rows[2] = "B.D0......1";  // tile 23 entry 6, door tile 25 entry 5, enemies at 26 and 33
    rows[4] = "B..........";  // tile 45: entry 7
    // Leftovers from an earlier game, put where this board writes nothing of its own: an unused
    // entry, a cell beyond the 130 by 110 that the tiles cover, and an enemy the board does not
    // name. Loading has to clear them all.
    game.placements[30] = 99;
    game.grid[150][150] = 2;
    game.enemyX[3] = 5;
    game.enemyY[3] = 5;
    int badRow = 0;
    ASSERT_EQ(CheckBoardFixture(rows, &badRow), "");
    LoadBoardFixture(rows);

    const int expected[40] = {3, 5, 7, 9, 11, 25, 23, 45, 0, 0, 0, 0,  0,  0, 0, 0, 0, 0, 0, 0,
                              0, 0, 0, 0, 0,  0,  0,  0,  0, 0, 0, 26, 33, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_TRUE(std::equal(std::begin(expected), std::end(expected), game.placements));
    // Enemy positions are 20 times the tile's column and row, so column 3 of row 2 gives (60, 40).
    EXPECT_EQ(game.enemyX[0], 60);
    EXPECT_EQ(game.enemyY[0], 40);
    EXPECT_EQ(game.enemyX[1], 200);
    EXPECT_EQ(game.enemyY[1], 40);
    // Enemies that the board does not name are put at x 1000 and y 0, which also wipes out the 5
    // written above.
    for (int slot : {2, 3, 4}) {
        EXPECT_EQ(game.enemyX[slot], 1000);
        EXPECT_EQ(game.enemyY[slot], 0);
    }
    EXPECT_EQ(game.grid[150][150], 0);
    int solidCells = 0;
    for (const auto& gridRow : game.grid) {
        solidCells += static_cast<int>(std::count(std::begin(gridRow), std::end(gridRow), 2));
    }
    // A tile covers 10 by 10 grid cells. The board has 30 pillars, 7 plain bricks and the brick
    // over the door, so 38 tiles give 3800 solid cells.
    EXPECT_EQ(solidCells, (30 + 8) * 100);  // pillars, bricks and the door's brick
    EXPECT_EQ(game.grid[20][20], 2);        // the door's brick, tile (2, 2)
    EXPECT_EQ(game.grid[29][29], 2);
    EXPECT_EQ(game.grid[20][30], 0);  // enemy 0's tile is floor
    EXPECT_EQ(game.grid[10][10], 2);  // pillar (1, 1)
    int pillars = 0;
    for (int i = 0; i < kPillarMapSize; ++i) {
        pillars += game.pillarMap[i] == 2;
    }
    EXPECT_EQ(pillars, 30);
    // The pillar map has 15 entries to a row, unlike the 11 of the board, so the last pillar, at
    // row 11 and column 9, is entry 174.
    EXPECT_EQ(game.pillarMap[15 * 11 + 9], 2);
}

TEST(BoardFixture, MalformedBoardsAreRefusedAtTheirRow) {
    struct Case {
        int row;
        const char* text;  // replaces that row of a board with a door at (0, 0)
        int badRow;
        const char* message;
    };
    // Rows and columns in these messages count from 0. The board already has its door at (0, 0),
    // so the `D` in row 4 is the second one. Digits stop at 4, and a digit may appear once.
    const Case cases[] = {
        {2, "..#........", 2, "'#' at column 2 is off the pillar lattice (odd rows, odd columns)"},
        {3, ".#.#.B.#.#.", 3, "a pillar '#' belongs at column 5, got 'B'"},
        {4, "...x.......", 4, "unknown board character 'x' at column 3 (# B D . 0-4)"},
        {4, "D..........", 4, "a second door 'D' at column 0"},
        {6, "2.2........", 6, "enemy 2 starts twice at column 2"},
        {6, "5..........", 6, "unknown board character '5' at column 0 (# B D . 0-4)"},
        {8, "..........", 8, "a board row has 11 characters, got 10"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::vector<std::string> rows = EmptyBoard();
        rows[0][0] = 'D';
        rows[c.row] = c.text;
        // Starts at a value that is no row, so the check below passes only if the function really
        // wrote the row.
        int badRow = 99;
        EXPECT_EQ(CheckBoardFixture(rows, &badRow), c.message);
        EXPECT_EQ(badRow, c.badRow);
    }

    int badRow = 99;
    EXPECT_EQ(CheckBoardFixture(EmptyBoard(), &badRow), "the board has no door 'D'");
    // A missing door is no single row's fault, so the row is -1.
    EXPECT_EQ(badRow, -1);

    // Thirty bricks with the door fit; the thirty-first is refused where it stands.
    std::vector<std::string> full = EmptyBoard();
    // Fills the free tiles in reading order until 31 are taken, the first with the door. Rows 0, 1
    // and 2 have 11, 6 and 11 free tiles, which makes 28. In row 3 the free columns are even, so
    // the 29th, 30th and 31st stand at columns 0, 2 and 4, and the last is refused.
    int bricks = 0;
    for (int row = 0; row < 13; ++row) {
        for (int col = 0; col < 11 && bricks < 31; ++col) {
            if (full[row][col] == '.') {
                full[row][col] = bricks == 0 ? 'D' : 'B';
                ++bricks;
            }
        }
    }
    EXPECT_EQ(CheckBoardFixture(full, &badRow),
              "more than 30 bricks (the door's included) at column 4");
    EXPECT_EQ(badRow, 3);
    // Takes away just the thirty-first brick, which shows that a full 30 is accepted.
    std::replace(full[3].begin() + 4, full[3].end(), 'B', '.');
    EXPECT_EQ(CheckBoardFixture(full, &badRow), "");
}

// ---------------------------------------------------------------------------------------
// The runner's timing rules.

TEST(ScriptRunner, TimerDueAtTheTargetIsHandledWithinTheWait) {
    // Follows the ticks around two targets. At 99 none has come; the one due at 100 is handled
    // before the script goes on. The wait of 250 then runs to 350 and takes in the ticks at 200
    // and 300, three in all.
    EXPECT_EQ(PlayTiny("at 99\nexpect ticks 0\nat 100\nexpect ticks 1\nexpect lastTickAt 100\n"
                       "wait 250\nexpect ticks 3\nexpect lastTickAt 300\n")
                  .message,
              "");
}

TEST(ScriptRunner, InputOnlyQueuesUntilTheNextWait) {
    // The first check still finds 0 presses, since the program has not run since the press was
    // queued. `wait 0` lets it handle the queue without moving the clock, so the time stays 40.
    // `release` has no position of its own and is given that of the last press. Key 38 is `VK_UP`.
    const PlayResult result = PlayTiny(
        "wait 40\n"
        "press 17 261\n"
        "expect presses 0\n"
        "wait 0\n"
        "expect presses 1\n"
        "expect lastPressAt 40\n"
        "expect lastX 17\n"
        "expect lastY 261\n"
        "release\n"
        "keydown UP\n"
        "wait 0\n"
        "expect releases 1\n"
        "expect lastReleaseX 17\n"
        "expect lastReleaseY 261\n"
        "expect keyDowns 1\n"
        "expect lastKey 38\n");
    EXPECT_EQ(result.status, 0) << result.message;
}

// Input waiting in the queue, and input the script times before a pause's end, is handled at
// the pause's end before the late tick of the timer that ran through it; input timed at the
// end itself comes at the next wait, after the tick. Checks wait for the program to wait.
TEST(ScriptRunner, InputOfAPauseComesBeforeItsLateTick) {
    // The trail read from the left gives the order. In the second part the press is 1, the release
    // queued with it 2, the keys at 1120 and 1130 are 3 and 3, the late tick is 4, and the key at
    // 1150 is the last 3: 123343. Clearing `trail` at 1000 removes the digits of the ticks since
    // 300.
    const PlayResult result = PlayTiny(
        "set sleepOnPress 150\n"
        "press 1 1\n"  // pauses 0 to 150; the 100 ms timer falls due meanwhile
        "press 2 2\n"  // waits in the queue through the pause, then pauses 150 to 300
        "wait 0\n"
        "expect trail 1144\n"  // the second pause lets the timer fall due again
        "expect ticksAtLastPress 0\n"
        "expect lastPressAt 150\n"
        "expect lastTickAt 300\n"
        "at 1000\n"
        "set trail 0\n"
        "tap 1 1\n"  // pauses 1000 to 1150; the timer falls due at 1100
        "at 1120\n"
        "keydown UP\n"
        "at 1130\n"
        "keydown DOWN\n"
        "at 1150\n"  // the pause's very end: after it
        "keydown 65\n"
        "wait 0\n"
        "expect trail 123343\n"
        "expect lastKey 65\n"
        "expect lastKeyAt 1150\n"
        "expect lastTickAt 1150\n");
    EXPECT_EQ(result.status, 0) << result.message;
}

// Each input is given by itself when the program next waits with nothing ready, and a check
// between an input and the next wait sees the program before it; a check inside a pause
// waits for the program to wait, and the input after it with it.
TEST(ScriptRunner, ChecksSeeTheProgramWhereItWaits) {
    // Here the key comes after the tick, the reverse of the test above. The check at 50 cannot run
    // before the pause ends at 150 and holds the key back with it, so the late tick goes first:
    // 143. Later, `tap` alone leaves the press count at 1, because the input is still waiting to
    // be handled.
    const PlayResult result = PlayTiny(
        "set sleepOnPress 150\n"
        "press 1 1\n"
        "at 50\n"
        "expect presses 1\n"  // at 150, after the pause
        "keydown UP\n"
        "wait 0\n"
        "expect trail 143\n"
        "expect lastKeyAt 150\n"
        "set sleepOnPress 0\n"
        "tap 1 1\n"
        "expect presses 1\n"
        "wait 0\n"
        "expect presses 2\n"
        "expect releases 1\n");
    EXPECT_EQ(result.status, 0) << result.message;
}

TEST(ScriptRunner, AtInThePastIsWaitZero) {
    // `at 20` leaves the clock at 150 and does not fail. `at 0` does the same, but it is still a
    // wait, so the queued press is handled there, at 150.
    const PlayResult result = PlayTiny(
        "at 150\n"
        "at 20\n"
        "expect ticks 1\n"
        "press 5 5\n"
        "at 0\n"
        "expect presses 1\n"
        "expect lastPressAt 150\n");
    EXPECT_EQ(result.status, 0) << result.message;
}

TEST(ScriptRunner, FailedExpectationsStopTheRunWithTheirMessage) {
    struct Case {
        const char* script;
        const char* message;
    };
    const Case cases[] = {
        {"wait 0\nexpect ticks 4\nexpect ticks 0\n", "t.scn:2: expected ticks = 4, got 0"},
        {"wait 0\nexpect-pixel 10 20 000000\n",
         "t.scn:2: expected pixel (10, 20) = 000000, got 66FF66"},
        {"wait 0\nexpect-timer 7 stopped\n", "t.scn:2: expected timer 7 stopped, got running"},
        {"wait 0\nexpect-timer 25 running\n", "t.scn:2: expected timer 25 running, got stopped"},
        {"wait 0\nexpect-ended\n", "t.scn:2: expected the program to have ended"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        const PlayResult result = PlayTiny(c.script);
        EXPECT_EQ(result.status, 1);
        EXPECT_EQ(result.message, c.message);
    }
    // No wait is needed before these checks: when the first command runs, the program has already
    // created its window, set its timer and painted.
    EXPECT_EQ(PlayTiny("expect-pixel 10 20 66FF66\nexpect-timer 7 running\n").status, 0);
}

TEST(ScriptRunner, OutputsBeforeAFailureAreWrittenAndEndOutputsAreNot) {
    const std::string dump = TempPath("before.json");
    const std::string endDump = TempPath("end.json");
    std::filesystem::remove(dump);
    std::filesystem::remove(endDump);
    // The third output is the dump written at the end of a run. The failed check stops the run
    // before that, while the file from the `dump` command is already written and stays.
    const PlayResult result =
        PlayTiny("set small 5\ndump " + dump + "\nexpect small 6\n", {std::nullopt, "", endDump});
    EXPECT_EQ(result.status, 1);
    EXPECT_NE(ReadAll(dump).find("\"small\": 5,"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(endDump));

    // The same end dump with a script that succeeds, to show that its absence above was due to the
    // failure and not to a wrong path.
    EXPECT_EQ(PlayTiny("set small 8\n", {std::nullopt, "", endDump}).status, 0);
    EXPECT_NE(ReadAll(endDump).find("\"small\": 8,"), std::string::npos);
    std::filesystem::remove(dump);
    std::filesystem::remove(endDump);
}

TEST(ScriptRunner, UnwritableOutputIsAFileError) {
    const std::string nowhere = TempPath("no_such_dir") + "/state.json";
    const PlayResult result = PlayTiny("wait 0\ndump " + nowhere + "\n");
    // Status 2 stands for an output that could not be written, while a failed check gives 1.
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.message,
              "t.scn:2: " + nowhere + ": cannot open for writing: No such file or directory");
}

// The script ends with input still queued and no wait after it. The input is handled at 5, before
// the quit and well before the first tick at 100, so the tick count stays 0.
TEST(ScriptRunner, EndOfScriptDeliversQueuedInputThenQuits) {
    const PlayResult result = PlayTiny("wait 5\ntap 9 9\nkeydown 65\n");
    EXPECT_EQ(result.status, 0) << result.message;
    EXPECT_EQ(tiny.presses, 1);
    EXPECT_EQ(tiny.releases, 1);
    EXPECT_EQ(tiny.keyDowns, 1);
    EXPECT_EQ(tiny.ticks, 0);
}

TEST(ScriptRunner, AfterTheProgramEndsOnlyChecksAndOutputsMayFollow) {
    // The press destroys the window at time 0. The wait that follows is still allowed, as it is
    // what lets the program end, and no tick comes during its 500 ms because the loop is gone.
    const PlayResult ended = PlayTiny(
        "set quitOnPress 1\n"
        "tap 1 1\n"
        "wait 500\n"
        "expect-ended\n"
        "expect presses 1\n"
        "expect ticks 0\n");
    EXPECT_EQ(ended.status, 0) << ended.message;

    const char* after[] = {"wait 0", "at 10", "press 1 1", "keyup LEFT", "set small 1"};
    for (const char* line : after) {
        SCOPED_TRACE(line);
        const PlayResult result =
            PlayTiny(std::string("set quitOnPress 1\ntap 1 1\nwait 10\nexpect-ended\n") + line);
        EXPECT_EQ(result.status, 1);
        EXPECT_EQ(result.message, "t.scn:5: the program has ended");
    }
}

TEST(ScriptRunner, BoardCommandLoadsThroughTheWorld) {
    EXPECT_EQ(PlayTiny("board\nB....\n.....\n.....\n....B\n").status, 0);
    // `PlayTiny` emptied this before the run, so the rows can only have come from the script's own
    // board command.
    EXPECT_EQ(loadedBoard, (std::vector<std::string>{"B....", ".....", ".....", "....B"}));
}

TEST(ScriptRunner, SeedComesFromTheOptionsThenTheScriptThenOne) {
    // Plays a program that has no window: it draws one random number and returns, so the value
    // depends only on the seed in force when the program starts.
    auto firstRandom = [](const std::string& text, std::optional<std::uint64_t> option) {
        std::uint32_t value = 0;
        // The program is a lambda without captures, and a static variable can be used in it
        // without one. It is set again in each call because `value` is a new local every time.
        static std::uint32_t* out = nullptr;
        out = &value;
        const Script script = Parse(text);
        PlayScript(script, kTinyWorld, {option, "", ""}, [] {
            *out = Random();
            return 0;
        });
        return value;
    };
    // The reference value: the first number drawn after seeding directly, without the runner.
    auto seeded = [](std::uint64_t seed) {
        SeedRandom(seed);
        return Random();
    };
    EXPECT_EQ(firstRandom("wait 0\n", std::nullopt), seeded(1));
    EXPECT_EQ(firstRandom("seed 77\n", std::nullopt), seeded(77));
    EXPECT_EQ(firstRandom("seed 77\n", 5), seeded(5));
    // If two different seeds gave the same first number, the comparisons above could not tell
    // which seed had been used.
    EXPECT_NE(seeded(5), seeded(77));
}

}  // namespace
