/*
 * Stateless helpers that each take one piece of text: a left-to-right scan into owned strings, a
 * strict integer parse, and a trim whose result still points into the caller's buffer.
 */
#include "tools/rescomp/text_fields.h"

#include <charconv>

std::optional<std::vector<std::string>> SplitFields(std::string_view line) {
    std::vector<std::string> fields;
    std::size_t i = 0;
    while (i < line.size()) {
        char c = line[i];
        if (c == ' ' || c == '\t' || c == '\r') {
            ++i;
        } else if (c == '#') {
            break;
        } else if (c == '"') {
            // No escapes exist, so the next quote always closes the field; "" gives an empty
            // field.
            std::size_t close = line.find('"', i + 1);
            if (close == std::string_view::npos) {
                return std::nullopt;
            }
            fields.emplace_back(line.substr(i + 1, close - i - 1));
            i = close + 1;
        } else {
            // A quote or '#' also ends a bare field: ab"c d" gives ab, then c d.
            std::size_t end = line.find_first_of(" \t\r#\"", i);
            if (end == std::string_view::npos) {
                end = line.size();
            }
            fields.emplace_back(line.substr(i, end - i));
            i = end;
        }
    }
    return fields;
}

std::optional<int> ParseInt(std::string_view text) {
    int value = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // from_chars stops at the first non-digit, so 12x is rejected because ptr falls short of end.
    if (text.empty() || ec != std::errc() || ptr != end) {
        return std::nullopt;
    }
    return value;
}

std::string_view StripComment(std::string_view line) {
    // Quotes don't protect '#' here, unlike in SplitFields.
    std::size_t hash = line.find('#');
    if (hash != std::string_view::npos) {
        line = line.substr(0, hash);
    }
    std::size_t last = line.find_last_not_of(" \t\r");
    return last == std::string_view::npos ? std::string_view() : line.substr(0, last + 1);
}
