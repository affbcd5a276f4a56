/*
 * Builds the help text and the manual page from the same option and key tables, group by group.
 * For the help, text is split into words and laid out again in lines, with a hanging second column
 * for lists. For the manual, line filling is left to roff, so texts are only escaped and set among
 * macros. Both take their synopsis from one list of words. No state is kept between calls.
 */
#include "platform/host/usage.h"

#include <algorithm>
#include <vector>

#include "platform/host/options.h"

namespace {

constexpr std::size_t kWidth = 80;
constexpr std::size_t kHelpColumn = 26;  // where an option's description starts

constexpr std::string_view kSummary =
    "Plays Fuselark, a maze game with bombs, enemies and a hidden exit door, in a window, or "
    "with no window, driven by a scenario script.";
// The same path is spelled out again inside kSettings, so a change of place has to be made in
// both.
constexpr std::string_view kSettingsPath = "$XDG_CONFIG_HOME/fuselark/settings.ini";
constexpr std::string_view kSettings =
    "Settings are kept in $XDG_CONFIG_HOME/fuselark/settings.ini (~/.config/fuselark/ when "
    "XDG_CONFIG_HOME is not set): the scale, full screen and its display, the keys and "
    "controller buttons of the game keys, the screenshot folder, and whether to pause while "
    "the window has lost the focus. The file is written when one of them is changed in the "
    "window; the command line wins over it.";
constexpr std::string_view kExitStatus =
    "0 success, 1 a failed expectation, 2 bad usage or a bad or unreadable file.";

// Splits at spaces only, and a run of spaces gives no empty words. When no space is left, find
// gives npos, which min brings down to the end of the text.
std::vector<std::string> Words(std::string_view text) {
    std::vector<std::string> words;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = std::min(text.find(' ', start), text.size());
        if (end > start) {
            words.emplace_back(text.substr(start, end - start));
        }
        start = end + 1;
    }
    return words;
}

// Words laid out in lines of kWidth columns; the first line starts with `first`, the others
// with `indent` spaces.
std::string Wrap(const std::vector<std::string>& words, std::string first, std::size_t indent) {
    std::string out;
    std::string line = std::move(first);
    bool lineHasWord = false;
    for (const std::string& word : words) {
        // A line may fill all 80 columns: after 70 characters a word of 9 still fits (70 + 1 + 9),
        // one of 10 moves down. A word too long for any line is not cut; lineHasWord keeps it from
        // first pushing out a line of bare indent.
        if (lineHasWord && line.size() + 1 + word.size() > kWidth) {
            out += line + "\n";
            line = std::string(indent, ' ');
            lineHasWord = false;
        }
        if (lineHasWord) {
            line += ' ';
        }
        line += word;
        lineHasWord = true;
    }
    return out + line + "\n";
}

std::string Wrap(std::string_view text, std::string first, std::size_t indent) {
    return Wrap(Words(text), std::move(first), indent);
}

// An entry of a two-column list: the head, then the text from kHelpColumn on (on a line of its
// own when the head is too wide).
std::string Entry(std::string head, std::string_view text) {
    std::string out;
    // At least two spaces part head and text. A head of 24 characters just reaches column 26 and
    // shares its line; one of 25 would need 27, so it is put on its own line, without the two
    // spaces.
    head.resize(std::max(head.size() + 2, kHelpColumn), ' ');
    if (head.size() > kHelpColumn) {
        out = head.substr(0, head.size() - 2) + "\n";
        head = std::string(kHelpColumn, ' ');
    }
    return out + Wrap(text, head, kHelpColumn);
}

std::string OptionWithValue(const OptionInfo& option) {
    std::string text(option.name);
    if (!option.valueName.empty()) {
        text += ' ';
        text += option.valueName;
    }
    return text;
}

// The two forms of the command, as lists of their options: the window's and the headless one.
std::vector<std::string> SynopsisWords(bool headless) {
    std::vector<std::string> words;
    if (headless) {
        // The required words carry no brackets, which is how ManualPage tells them from the
        // optional ones. "--script FILE" is one entry, so wrapping cannot part the option from its
        // value.
        words = {"--headless", "--script FILE"};
    }
    for (const OptionInfo& option : OptionTable()) {
        // Of the options for both kinds of run, only --seed is listed. Any other must be of the
        // form's own kind: --quiet gives true == headless, so it appears in the headless form
        // alone.
        const bool fits = option.group == OptionGroup::Both
                              ? option.id == OptionId::Seed
                              : (option.group == OptionGroup::Headless) == headless;
        if (fits && option.id != OptionId::Headless && option.id != OptionId::Script) {
            words.push_back("[" + OptionWithValue(option) + "]");
        }
    }
    return words;
}

// Roff text: backslashes and hyphens escaped, so that options print as typed.
std::string Roff(std::string_view text) {
    std::string out;
    for (char c : text) {
        // One pass over the input, so a backslash added for a hyphen is not itself escaped again.
        if (c == '\\') {
            out += "\\e";
        } else if (c == '-') {
            out += "\\-";
        } else {
            out += c;
        }
    }
    return out;
}

// For help this gives \fB\-h\fR, \fB\-\-help\fR. The font changes are added around the escaped
// text, since Roff would escape their backslashes too.
std::string RoffOption(const OptionInfo& option) {
    std::string text;
    if (option.shortName != 0) {
        text += "\\fB\\-" + std::string(1, option.shortName) + "\\fR, ";
    }
    text += "\\fB" + Roff(option.name) + "\\fR";
    if (!option.valueName.empty()) {
        text += " \\fI" + Roff(option.valueName) + "\\fR";
    }
    return text;
}

}  // namespace

std::string HelpText() {
    std::string text;
    for (bool headless : {false, true}) {
        // Both openings are 16 characters long, the same as the indent, so continued lines start
        // under the first option.
        text +=
            Wrap(SynopsisWords(headless), headless ? "       fuselark " : "Usage: fuselark ", 16);
    }
    text += "\n" + Wrap(kSummary, "", 0);
    for (OptionGroup group : {OptionGroup::Window, OptionGroup::Headless, OptionGroup::Both}) {
        text += "\n" + std::string(GroupTitle(group)) + ":\n";
        // The whole table is walked once for each group, so rows need not be sorted by group.
        for (const OptionInfo& option : OptionTable()) {
            if (option.group != group) {
                continue;
            }
            std::string head = "  ";
            if (option.shortName != 0) {
                head += "-" + std::string(1, option.shortName) + ", ";
            }
            text += Entry(head + OptionWithValue(option), option.help);
        }
    }
    text += "\nKeys in the window:\n";
    for (const KeyInfo& key : KeyTable()) {
        text += Entry("  " + std::string(key.keys), key.does);
    }
    text += "\n" + Wrap(kSettings, "", 0);
    text += "\n" + Wrap(kExitStatus, "Exit status: ", 0);
    return text;
}

std::string ManualPage(std::string_view version, std::string_view date) {
    std::string page;
    // Version and date go inside quoted arguments unescaped, so neither may contain a double
    // quote.
    page += ".TH FUSELARK 6 \"" + std::string(date) + "\" \"fuselark " + std::string(version) +
            "\" \"Games\"\n";
    page += ".SH NAME\nfuselark \\- a maze game with bombs, enemies and a hidden exit door\n";
    page += ".SH SYNOPSIS\n";
    for (bool headless : {false, true}) {
        page +=
            headless ? ".br\n.B fuselark \\-\\-headless \\-\\-script\n.I FILE\n" : ".B fuselark\n";
        for (const std::string& word : SynopsisWords(headless)) {
            // These words are already in the bold line written just above.
            if (headless && word.front() != '[') {
                continue;
            }
            page += Roff(word) + "\n";
        }
    }
    page += ".SH DESCRIPTION\n" + Roff(kSummary) + "\n";
    page += ".SH OPTIONS\n";
    for (OptionGroup group : {OptionGroup::Window, OptionGroup::Headless, OptionGroup::Both}) {
        page += ".SS " + std::string(GroupTitle(group)) + "\n";
        for (const OptionInfo& option : OptionTable()) {
            if (option.group == group) {
                // .TP takes the next line as the tag and what follows as its indented text, so the
                // option must stay on one line.
                page += ".TP\n" + RoffOption(option) + "\n" + Roff(option.help) + "\n";
            }
        }
    }
    page += ".SH KEYS\n";
    for (const KeyInfo& key : KeyTable()) {
        page += ".TP\n.B " + Roff(key.keys) + "\n" + Roff(key.does) + "\n";
    }
    page += ".SH FILES\n.TP\n.I " + Roff(kSettingsPath) + "\n" + Roff(kSettings) + "\n";
    page += ".SH EXIT STATUS\n" + Roff(kExitStatus) + "\n";
    return page;
}
