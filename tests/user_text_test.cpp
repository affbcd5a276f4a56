// The rules every edition reads a user's text by: whole numbers, and the short, escaped piece
// of a text a message quotes, which keeps any message one short line.
#include "platform/toolkit/user_text.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <optional>
#include <string>

namespace {

TEST(UserText, AWholeNumberIsDecimalDigitsWithinItsRange) {
    constexpr std::uint64_t kMost = UINT64_MAX;
    struct Case {
        std::string text;
        std::uint64_t lowest, highest;
        std::optional<std::uint64_t> value;
    };
    const Case cases[] = {
        {"0", 0, kMost, 0},
        {"18446744073709551615", 0, kMost, kMost},
        {"18446744073709551616", 0, kMost, std::nullopt},  // past the largest, not wrapped
        {"0000000000000000000000007", 0, kMost, 7},        // leading zeros, however many
        {"8", 1, 8, 8},
        {"9", 1, 8, std::nullopt},
        {"0", 1, 8, std::nullopt},
        {"", 0, kMost, std::nullopt},
        {"-0", 0, kMost, std::nullopt},
        {"+1", 0, kMost, std::nullopt},
        {" 1", 0, kMost, std::nullopt},
        {"1 ", 0, kMost, std::nullopt},
        {"0x10", 0, kMost, std::nullopt},
        {"1.0", 0, kMost, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(WholeNumber(c.text, c.lowest, c.highest), c.value) << "'" << c.text << "'";
    }
    EXPECT_EQ(NotAWholeNumber("9", 1, 8), "'9' is not a whole number from 1 to 8");
}

TEST(UserText, AQuotedPieceIsShortAndHasNoControlByte) {
    const std::string forty(40, 'x');
    struct Case {
        std::string text;
        std::string quoted;
    };
    const Case cases[] = {
        {"seed", "'seed'"},
        {forty, "'" + forty + "'"},
        {forty + "y", "'" + forty + "...'"},
        {forty.substr(1) + "\xC3\xA9", "'" + forty.substr(1) + "...'"},  // a whole character
        {std::string("1\n2\r\x1B[2J\x7F\0z", 11), "'1\\x0A2\\x0D\\x1B[2J\\x7F\\x00z'"},
        {"a\tb", "'a\tb'"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(QuotedPiece(c.text), c.quoted);
    }
    EXPECT_EQ(ControlByteFault("ok\tfine"), "");
    EXPECT_EQ(ControlByteFault(std::string("ab\0", 3)), "control byte 0x00 at column 3");
}

}  // namespace
