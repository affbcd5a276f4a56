#include "platform/toolkit/script_text.h"

#include <cstdint>

#include "platform/toolkit/system_files.h"

namespace {

std::string SizeText(std::size_t bytes) {
    constexpr std::size_t kMb = std::size_t{1} << 20;
    return bytes % kMb == 0 ? std::to_string(bytes / kMb) + " MB"
                            : std::to_string(bytes) + " bytes";
}

std::string CannotRead(const std::string& path, const std::string& reason) {
    return path + ": cannot read: " + reason;
}

std::string TooLarge(const std::string& path, const ScriptLimits& limits) {
    return CannotRead(path,
                      "it is larger than " + SizeText(limits.bytes) + ", the most a script may be");
}

// Cuts text that comes in pieces into lines, within the limits.
class LineSplitter {
 public:
    LineSplitter(const std::string& fileName, const ScriptLimits& limits,
                 const ScriptLineSink& sink)
        : fileName_(fileName), limits_(limits), sink_(sink) {}

    // More of the text.
    bool Take(std::string_view bytes, std::string* error) {
        taken_ += bytes.size();
        if (taken_ > limits_.bytes) {
            *error = TooLarge(fileName_, limits_);
            return false;
        }
        while (!bytes.empty()) {
            const std::size_t end = bytes.find('\n');
            const std::string_view piece = bytes.substr(0, end);
            if (partial_.size() + piece.size() > limits_.lineBytes) {
                *error = fileName_ + ":" + std::to_string(lines_ + 1) +
                         ": the line is longer than " + std::to_string(limits_.lineBytes) +
                         " bytes";
                return false;
            }
            if (end == std::string_view::npos) {
                partial_.append(piece);
                return true;
            }
            bool taken = false;
            if (partial_.empty()) {
                taken = Line(piece, error);
            } else {
                partial_.append(piece);
                taken = Line(partial_, error);
                partial_.clear();
            }
            if (!taken) {
                return false;
            }
            bytes.remove_prefix(end + 1);
        }
        return true;
    }

    // The text is over: its last line, when it has no line end.
    bool End(std::string* error) { return partial_.empty() || Line(partial_, error); }

 private:
    bool Line(std::string_view line, std::string* error) {
        // A byte order mark some editors put at the start of UTF-8 text.
        constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
        if (lines_++ == 0 && line.starts_with(kByteOrderMark)) {
            line.remove_prefix(kByteOrderMark.size());
        }
        return sink_(line, error);
    }

    const std::string& fileName_;
    const ScriptLimits limits_;
    const ScriptLineSink& sink_;
    std::string partial_;  // a line begun in an earlier piece
    std::size_t taken_ = 0;
    std::size_t lines_ = 0;
};

}  // namespace

bool SplitScriptText(const std::string& fileName, std::string_view text, const ScriptLimits& limits,
                     const ScriptLineSink& sink, std::string* error) {
    LineSplitter lines(fileName, limits, sink);
    return lines.Take(text, error) && lines.End(error);
}

bool ReadScriptFile(const std::string& path, const ScriptLimits& limits, const ScriptLineSink& sink,
                    std::string* error) {
    FileError failure;
    const std::unique_ptr<SystemFileReader> file = OpenFileForReading(path, &failure);
    if (file == nullptr) {
        *error = CannotRead(path, failure.reason);
        return false;
    }
    if (file->Kind() == FileKind::Directory) {
        *error = CannotRead(path, "it is a directory");
        return false;
    }
    if (file->Kind() == FileKind::Regular && file->Size() > limits.bytes) {
        *error = TooLarge(path, limits);
        return false;
    }
    LineSplitter lines(path, limits, sink);
    std::string block(std::size_t{64} << 10, '\0');
    bool readAny = false;
    for (;;) {
        const long long got = file->Read(block.data(), block.size(), &failure);
        if (got < 0) {
            *error = CannotRead(path, failure.reason);
            return false;
        }
        if (got == 0) {
            break;
        }
        readAny = true;
        if (!lines.Take(std::string_view(block.data(), static_cast<std::size_t>(got)), error)) {
            return false;
        }
    }
    // A pipe with no writer reads as ended at once; an empty script from it is no script.
    if (file->Kind() == FileKind::Pipe && !readAny) {
        *error = CannotRead(path, "nothing was written to it");
        return false;
    }
    return lines.End(error);
}
