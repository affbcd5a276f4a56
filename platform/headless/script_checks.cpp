#include "platform/headless/script_checks.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "platform/backend.h"
#include "platform/png/png_loader.h"
#include "platform/toolkit/record_fields.h"
#include "platform/toolkit/state_dump.h"
#include "platform/window.h"

namespace {

std::string Where(const Script& script, const ScriptCommand& command) {
    return script.fileName + ":" + std::to_string(command.line) + ": ";
}

std::string Hex(std::uint32_t rgb) {
    // Six digits and the terminating zero need seven bytes; the mask keeps a set top byte from
    // adding digits, so 0x12FF8000 gives FF8000.
    char text[8];
    std::snprintf(text, sizeof text, "%06X", rgb & 0xFFFFFFu);
    return text;
}

void Fail(const Script& script, const ScriptCommand& command, const std::string& message) {
    throw ScriptStop{1, Where(script, command) + message};
}

void CheckField(const Script& script, const ScriptCommand& command) {
    const FieldRef& field = script.FieldOf(command);
    const std::int64_t expected = script.ValueOf(command);
    const std::int64_t actual = ReadFieldValue(*field.field, field.element);
    if (actual != expected) {
        Fail(script, command,
             "expected " + FieldName(field) + " = " + std::to_string(expected) + ", got " +
                 std::to_string(actual));
    }
}

void CheckPixel(const Script& script, const ScriptCommand& command) {
    // Built before the checks because both failures below start with it.
    const std::string expected = "expected pixel (" + std::to_string(command.x) + ", " +
                                 std::to_string(command.y) + ") = " + Hex(command.rgb);
    if (!MainWindow()) {
        Fail(script, command, expected + ", but the program has no window");
    }
    std::vector<std::uint32_t> screen(static_cast<std::size_t>(kClientWidth) * kClientHeight);
    ComposeScreen(screen.data());
    // Rows lie one after another, so (3, 2) is element 2 * kClientWidth + 3; x and y must be
    // inside the client area. The top byte is masked off, so command.rgb has to come with its top
    // byte zero to match.
    const std::uint32_t actual = screen[command.y * kClientWidth + command.x] & 0xFFFFFFu;
    if (actual != command.rgb) {
        Fail(script, command, expected + ", got " + Hex(actual));
    }
}

void CheckTimer(const Script& script, const ScriptCommand& command) {
    const bool running = TimerRunning(MainWindow(), command.number);
    if (running != command.running) {
        Fail(script, command,
             "expected timer " + std::to_string(command.number) +
                 (command.running ? " running, got stopped" : " stopped, got running"));
    }
}

}  // namespace

bool WriteScreenshot(const std::string& path, std::string* error) {
    if (!MainWindow()) {
        *error = path + ": no picture to write: the program has no window";
        return false;
    }
    std::vector<std::uint32_t> screen(static_cast<std::size_t>(kClientWidth) * kClientHeight);
    ComposeScreen(screen.data());
    return WritePngOnDemand(path, screen.data(), kClientWidth, kClientHeight, error);
}

void RunCommandNow(const Script& script, const ScriptCommand& command, const ScriptWorld& world,
                   bool programEnded) {
    std::string error;
    switch (command.op) {
        case ScriptOp::Set:
        case ScriptOp::Board:
            // Set and board act on a running program, so both are refused once it has ended.
            if (programEnded) {
                Fail(script, command, "the program has ended");
            }
            if (command.op == ScriptOp::Set) {
                const FieldRef& field = script.FieldOf(command);
                // The value goes straight into the program's own field, at the element the script
                // named.
                WriteFieldValue(*field.field, field.element, script.ValueOf(command));
            } else if (world.loadBoard != nullptr) {
                // In a world without a board loader the command does nothing and the script goes
                // on.
                world.loadBoard(script.BoardOf(command));
            }
            break;
        case ScriptOp::Expect:
            CheckField(script, command);
            break;
        case ScriptOp::ExpectPixel:
            CheckPixel(script, command);
            break;
        case ScriptOp::ExpectTimer:
            CheckTimer(script, command);
            break;
        case ScriptOp::ExpectEnded:
            if (!programEnded) {
                Fail(script, command, "expected the program to have ended");
            }
            break;
        case ScriptOp::Screenshot:
            if (!WriteScreenshot(script.PathOf(command), &error)) {
                // No window to show is the program's doing; a file that cannot be written is not.
                throw ScriptStop{MainWindow() ? 2 : 1, Where(script, command) + error};
            }
            break;
        case ScriptOp::Dump:
            // Needs no window, as the dump is made from the world's fields; a failure is therefore
            // always status 2.
            if (!WriteStateDump(*world.fields, script.PathOf(command), &error)) {
                throw ScriptStop{2, Where(script, command) + error};
            }
            break;
        // Input and waits belong to the player, which handles them before it comes here.
        default:
            Fail(script, command, "this command cannot run here");
    }
}
