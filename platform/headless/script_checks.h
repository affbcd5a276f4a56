// The script commands that act at once, wherever the program stands: set, board, the
// expectations, screenshot and dump. Shared by the hosts that play scripts.
#pragma once

#include <string>

#include "platform/toolkit/script.h"

// Ends a scripted run: status 1 for a failed expectation, 2 for a file that cannot be
// written; message is the one line to show.
struct ScriptStop {
    int status;
    std::string message;
};

// Runs one command that is neither input nor a wait. programEnded: the program's message
// loop has returned, so only checks and output may run. Throws ScriptStop.
void RunCommandNow(const Script& script, const ScriptCommand& command, const ScriptWorld& world,
                   bool programEnded);

// What the main window shows, as a PNG file. Returns false with *error when there is no
// window or the file cannot be written.
bool WriteScreenshot(const std::string& path, std::string* error);
