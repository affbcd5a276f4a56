// wsprintfW: %d (and %i), %u, %s (a wide string), %c, %% and %f for a double, each with the
// flags - + space 0 #, a width and a precision as in printf (either may be *). The length
// modifiers h and l are accepted and change nothing: every integer is 32 bits, as on the
// handheld. Anything else after a % is copied as it stands and takes no argument. The output
// is at most 1024 characters with its terminating zero, as on the handheld.
#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <string>

#include "platform/text.h"

namespace {

constexpr int kMaxOutput = 1024;

class Output {
 public:
    explicit Output(wchar_t* buffer) : out_(buffer) {}
    void Put(wchar_t c) {
        if (length_ < kMaxOutput - 1) {
            out_[length_++] = c;
        }
    }
    void PutNarrow(const char* text) {
        for (; *text != '\0'; ++text) {
            Put(static_cast<wchar_t>(static_cast<unsigned char>(*text)));
        }
    }
    void Pad(int count) {
        for (int i = 0; i < count; ++i) {
            Put(L' ');
        }
    }
    int Finish() {
        out_[length_] = L'\0';
        return length_;
    }

 private:
    wchar_t* out_;
    int length_ = 0;
};

struct Conversion {
    std::string flags;
    int width = -1;
    int precision = -1;
    bool LeftAligned() const { return flags.find('-') != std::string::npos; }
};

// The printf form of one numeric conversion, for snprintf.
std::string NarrowSpec(const Conversion& conversion, char type) {
    std::string spec(1, '%');
    spec += conversion.flags;
    if (conversion.width >= 0) {
        spec += std::to_string(conversion.width);
    }
    if (conversion.precision >= 0) {
        spec += '.';
        spec += std::to_string(conversion.precision);
    }
    spec += type;
    return spec;
}

template <typename Value>
void PutNumber(Output& output, const Conversion& conversion, char type, Value value) {
    char buffer[kMaxOutput];
    std::snprintf(buffer, sizeof buffer, NarrowSpec(conversion, type).c_str(), value);
    output.PutNarrow(buffer);
}

void PutText(Output& output, const Conversion& conversion, const wchar_t* text, int length) {
    int padding = conversion.width > length ? conversion.width - length : 0;
    if (!conversion.LeftAligned()) {
        output.Pad(padding);
    }
    for (int i = 0; i < length; ++i) {
        output.Put(text[i]);
    }
    if (conversion.LeftAligned()) {
        output.Pad(padding);
    }
}

bool IsDigit(wchar_t c) {
    return c >= L'0' && c <= L'9';
}

// A width or precision: digits, or * taking an int argument.
int ReadCount(const wchar_t*& p, std::va_list& args) {
    if (*p == L'*') {
        ++p;
        return va_arg(args, int);
    }
    int value = 0;
    while (IsDigit(*p)) {
        value = value < kMaxOutput ? value * 10 + (*p - L'0') : value;
        ++p;
    }
    return value;
}

}  // namespace

int wsprintfW(LPWSTR out, LPCWSTR format, ...) {
    if (out == nullptr) {
        return 0;
    }
    Output output(out);
    if (format == nullptr) {
        return output.Finish();
    }
    std::va_list args;
    va_start(args, format);
    const wchar_t* p = format;
    while (*p != L'\0') {
        if (*p != L'%') {
            output.Put(*p++);
            continue;
        }
        const wchar_t* start = p++;
        Conversion conversion;
        while (*p == L'-' || *p == L'+' || *p == L' ' || *p == L'0' || *p == L'#') {
            conversion.flags += static_cast<char>(*p++);
        }
        if (*p == L'*' || IsDigit(*p)) {
            conversion.width = ReadCount(p, args);
            if (conversion.width < 0) {
                conversion.flags += '-';
                // Clamped first: the negative of the most negative int does not exist.
                conversion.width = -std::max(conversion.width, -kMaxOutput);
            }
        }
        if (*p == L'.') {
            ++p;
            conversion.precision = ReadCount(p, args);
        }
        while (*p == L'h' || *p == L'l') {
            ++p;
        }
        if (conversion.width > kMaxOutput) {
            conversion.width = kMaxOutput;
        }
        if (conversion.precision > kMaxOutput) {
            conversion.precision = kMaxOutput;
        }
        switch (*p) {
            case L'd':
            case L'i':
                PutNumber(output, conversion, 'd', va_arg(args, int));
                break;
            case L'u':
                PutNumber(output, conversion, 'u', va_arg(args, unsigned));
                break;
            case L'f':
                PutNumber(output, conversion, 'f', va_arg(args, double));
                break;
            case L'c': {
                wchar_t c = static_cast<wchar_t>(va_arg(args, int));
                PutText(output, conversion, &c, 1);
                break;
            }
            case L's': {
                const wchar_t* text = va_arg(args, const wchar_t*);
                if (text == nullptr) {
                    text = L"(null)";
                }
                int length = 0;
                while (text[length] != L'\0' &&
                       (conversion.precision < 0 || length < conversion.precision)) {
                    ++length;
                }
                PutText(output, conversion, text, length);
                break;
            }
            case L'%':
                output.Put(L'%');
                break;
            default:
                // Not a conversion: copied as written, the character after it included.
                while (start < p) {
                    output.Put(*start++);
                }
                if (*p == L'\0') {
                    continue;
                }
                output.Put(*p);
                break;
        }
        ++p;
    }
    va_end(args);
    return output.Finish();
}
