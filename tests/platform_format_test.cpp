// wsprintfW: the conversions the game and the dialogs use, with widths and precisions.
#include <functional>
#include <gtest/gtest.h>
#include <limits>
#include <string>

#include "platform/text.h"

namespace {

// Checks wsprintfW through a table of calls whose text and return value must both match, and
// through oversized outputs that must stop at a fixed limit. Each row holds its call as a lambda,
// since the arguments differ in number and type from row to row. The loop gives each call a fresh
// buffer.
struct FormatCase {
    const wchar_t* expected;
    std::function<int(wchar_t*)> format;
};

TEST(PlatformFormat, FormatsEachConversion) {
    const FormatCase cases[] = {
        {L"     Version  1.00",
         [](wchar_t* b) { return wsprintfW(b, L"     Version %5.2f", 1.0); }},
        {L"0", [](wchar_t* b) { return wsprintfW(b, L"%d", 0); }},
        {L"-32768 250", [](wchar_t* b) { return wsprintfW(b, L"%d %d", -32768, 250); }},
        {L"4294967295", [](wchar_t* b) { return wsprintfW(b, L"%u", 0xFFFFFFFFu); }},
        {L"[  42|42  |00042]",
         [](wchar_t* b) { return wsprintfW(b, L"[%4d|%-4d|%05d]", 42, 42, 42); }},
        {L"LIFE 3", [](wchar_t* b) { return wsprintfW(b, L"%s %c", L"LIFE", L'3'); }},
        {L"[  ab|ab  |abc]",
         [](wchar_t* b) { return wsprintfW(b, L"[%4s|%-4s|%.3s]", L"ab", L"ab", L"abcdef"); }},
        {L"100%", [](wchar_t* b) { return wsprintfW(b, L"%d%%", 100); }},
        {L"2.5 -0.125 3",
         [](wchar_t* b) { return wsprintfW(b, L"%.1f %.3f %.0f", 2.5, -0.125, 3.4); }},
        {L"[   7]", [](wchar_t* b) { return wsprintfW(b, L"[%*d]", 4, 7); }},
        {L"12 %q 7", [](wchar_t* b) { return wsprintfW(b, L"%ld %q %d", 12, 7); }},
        {L"(null)",
         [](wchar_t* b) { return wsprintfW(b, L"%s", static_cast<const wchar_t*>(nullptr)); }},
        {L"end %", [](wchar_t* b) { return wsprintfW(b, L"end %"); }},
        {L"", [](wchar_t* b) { return wsprintfW(b, nullptr); }},
    };
    for (const FormatCase& c : cases) {
        wchar_t buffer[64];
        // The filler exposes a call that stores nothing: the null format must still write a
        // terminator to read back as an empty string.
        std::fill(std::begin(buffer), std::end(buffer), L'#');
        int written = c.format(buffer);
        EXPECT_EQ(std::wstring(buffer), c.expected);
        // The count leaves out the terminator, so "LIFE 3" returns 6.
        EXPECT_EQ(written, static_cast<int>(std::wcslen(c.expected)));
    }
}

TEST(PlatformFormat, OutputStopsAtTheLimit) {
    std::wstring buffer(2000, L'#');
    // Of the 1500 characters asked for, 1023 are kept and the terminator takes index 1023, so
    // index 1024 must keep its filler.
    int written = wsprintfW(buffer.data(), L"%1500d", 1);
    EXPECT_EQ(written, 1023);
    EXPECT_EQ(buffer[1023], L'\0');
    EXPECT_EQ(buffer[1024], L'#');
    EXPECT_EQ(wsprintfW(nullptr, L"%d", 1), 0);

    // A * width of the most negative int: left-aligned and as wide as the output allows.
    buffer.assign(2000, L'#');
    // A negative width means left-aligned, but this one has no positive counterpart in an int, so
    // plain negation would overflow.
    written = wsprintfW(buffer.data(), L"%*d", std::numeric_limits<int>::min(), 1);
    EXPECT_EQ(written, 1023);
    EXPECT_EQ(buffer.substr(0, 3), L"1  ");
    EXPECT_EQ(buffer[1023], L'\0');
}

}  // namespace
