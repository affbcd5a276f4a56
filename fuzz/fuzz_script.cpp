// The scenario-script parser with the game's own record and board fixture. A recording comes
// from a user, so any text must give either a script or one error line, never a crash. What the
// parser accepts is then done as far as it goes without running the game: every board loaded,
// every field written and read, so that a reference it let through outside the record shows.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/toolkit/record_fields.h"
#include "platform/toolkit/script.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const ScriptWorld world = GameWorld();
    Script script;
    std::string error;
    if (!ParseScript("fuzz.scn", text, world, &script, &error)) {
        if (error.rfind("fuzz.scn:", 0) != 0 || error.find('\n') != std::string::npos) {
            std::abort();  // not the one line "FILE:LINE: what is wrong"
        }
        return 0;
    }
    for (const ScriptCommand& command : script.commands) {
        if (command.op == ScriptOp::Board) {
            world.loadBoard(script.BoardOf(command));
        } else if (command.op == ScriptOp::Set) {
            const FieldRef& field = script.FieldOf(command);
            WriteFieldValue(*field.field, field.element, script.ValueOf(command));
        } else if (command.op == ScriptOp::Expect) {
            ReadFieldValue(*script.FieldOf(command).field, script.FieldOf(command).element);
        }
    }
    return 0;
}
