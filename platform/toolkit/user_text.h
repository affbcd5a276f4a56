// Text a user hands over (a command line, a script, a settings file, the web page's address),
// read and shown back by one rule in every edition. Header only: the command line's reader,
// which links nothing of the toolkit, uses it too.
//
// Promises:
// - WholeNumber takes decimal digits only (no sign, no space, no other base) of a value from
//   lowest to highest, however many leading zeros; NotAWholeNumber says why anything else is
//   refused, in the same words everywhere.
// - ShortPiece shows at most kShownBytes of a text, cut at a whole UTF-8 character and ended
//   "..." when cut, every control byte written as \xNN: whatever the text holds (a NUL, a line
//   end, a megabyte), a message quoting it stays one short line. QuotedPiece puts it between
//   single quotes.
// - ControlByteFault names the first control byte of a line (any byte below 0x20 but the tab,
//   and 0x7F) by its value and column, or is empty.
#pragma once

#include <charconv>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

inline constexpr std::size_t kShownBytes = 40;

inline bool IsControlByte(unsigned char byte) {
    return (byte < 0x20 && byte != '\t') || byte == 0x7F;
}

inline std::string ShortPiece(std::string_view text) {
    std::size_t shown = text.size();
    if (shown > kShownBytes) {
        shown = kShownBytes;
        while (shown > 0 && (static_cast<unsigned char>(text[shown]) & 0xC0) == 0x80) {
            --shown;  // not inside a UTF-8 sequence
        }
    }
    std::string piece;
    for (const char c : text.substr(0, shown)) {
        if (IsControlByte(static_cast<unsigned char>(c))) {
            char escaped[8];
            std::snprintf(escaped, sizeof(escaped), "\\x%02X", static_cast<unsigned char>(c));
            piece += escaped;
        } else {
            piece += c;
        }
    }
    return shown < text.size() ? piece + "..." : piece;
}

inline std::string QuotedPiece(std::string_view text) {
    return "'" + ShortPiece(text) + "'";
}

inline std::string ControlByteFault(std::string_view line) {
    for (std::size_t i = 0; i < line.size(); ++i) {
        const auto byte = static_cast<unsigned char>(line[i]);
        if (IsControlByte(byte)) {
            char value[8];
            std::snprintf(value, sizeof(value), "0x%02X", byte);
            return "control byte " + std::string(value) + " at column " + std::to_string(i + 1);
        }
    }
    return "";
}

inline std::optional<std::uint64_t> WholeNumber(std::string_view text, std::uint64_t lowest,
                                                std::uint64_t highest) {
    std::uint64_t value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, fault] = std::from_chars(text.data(), end, value);
    if (text.empty() || fault != std::errc() || stop != end || value < lowest || value > highest) {
        return std::nullopt;
    }
    return value;
}

inline std::string NotAWholeNumber(std::string_view text, std::uint64_t lowest,
                                   std::uint64_t highest) {
    return QuotedPiece(text) + " is not a whole number from " + std::to_string(lowest) + " to " +
           std::to_string(highest);
}
