// A script's text, a line at a time, within limits: what a script or a recording may be is
// bounded, so that no file (a device that never ends, a pipe nobody writes to, a file of
// gigabytes) can exhaust the memory or hold up the start.
//
// Promises:
// - Lines are handed over in order, without their '\n', a UTF-8 byte order mark at the very
//   start skipped; a line longer than the limit stops the reading with
//   "FILE:LINE: the line is longer than N bytes", a text larger than the limit with
//   "FILE: cannot read: it is larger than N MB"; nothing more is read then.
// - A file is read as it comes, never held whole. A regular file larger than the limit is
//   refused before a byte is read. A pipe or FIFO with nothing writing to it is refused at
//   once ("FILE: cannot read: nothing was written to it"), never waited for; one with a
//   writer is read until the writer closes it.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

struct ScriptLimits {
    std::size_t bytes = 0;      // the whole text
    std::size_t lineBytes = 0;  // one line, without its '\n'
};

// What every script and recording may be: 64 MB (hours of play) and lines of 4 KB.
inline constexpr ScriptLimits kScriptLimits{std::size_t{64} << 20, 4096};

// Takes one line; false stops the reading, with *error saying why.
using ScriptLineSink = std::function<bool(std::string_view line, std::string* error)>;

// Hands the lines of a text in memory to the sink. False with *error when a limit is broken
// or the sink stops.
bool SplitScriptText(const std::string& fileName, std::string_view text, const ScriptLimits& limits,
                     const ScriptLineSink& sink, std::string* error);

// Reads a file and hands its lines to the sink as they come. False with *error
// ("FILE: cannot read: reason", or a limit, or the sink's) otherwise.
bool ReadScriptFile(const std::string& path, const ScriptLimits& limits, const ScriptLineSink& sink,
                    std::string* error);
