/*
 * Renders an SVG at an exact pixel size by running rsvg-convert and reading back the PNG it
 * writes. RenderSvg first compares the size declared in the file with the one asked for, so that a
 * mismatch is reported rather than scaled away. The program's output and error text go to a
 * scratch folder that lives until the function ends, by return or by exception. The pixels are
 * then blended onto black, so the result is opaque.
 */
#include "tools/rescomp/svg_picture.h"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "tools/rescomp/error.h"
#include "tools/rescomp/png_file.h"

// POSIX leaves the declaration of this variable to the program. It is passed on so that the child
// runs with the same environment.
extern char** environ;

namespace fs = std::filesystem;

namespace {

std::string ReadWhole(const fs::path& file) {
    std::ifstream stream(file, std::ios::binary);
    std::ostringstream text;
    text << stream.rdbuf();
    return text.str();
}

// The value of attribute `name` in the root <svg ...> tag, or "".
std::string RootAttribute(const std::string& tag, const std::string& name) {
    // Goes on to the next occurrence whenever one turns out not to be the attribute, as the name
    // may also appear inside another name or a value.
    for (std::size_t at = tag.find(name); at != std::string::npos; at = tag.find(name, at + 1)) {
        // Blank space must precede the name, so a search for width does not stop at stroke-width.
        if (at == 0 || !std::isspace(static_cast<unsigned char>(tag[at - 1]))) {
            continue;
        }
        std::size_t equals = tag.find_first_not_of(" \t\r\n", at + name.size());
        if (equals == std::string::npos || tag[equals] != '=') {
            continue;
        }
        std::size_t open = tag.find_first_not_of(" \t\r\n", equals + 1);
        if (open == std::string::npos || (tag[open] != '"' && tag[open] != '\'')) {
            continue;
        }
        // The value ends at the same kind of quote that opened it, so the other kind may occur
        // inside.
        std::size_t close = tag.find(tag[open], open + 1);
        if (close != std::string::npos) {
            return tag.substr(open + 1, close - open - 1);
        }
    }
    return "";
}

// Plain numbers, optionally in px; anything else (percentages, mm) gives -1.
double Length(const std::string& text) {
    std::istringstream in(text);
    double value = 0;
    std::string unit;
    // A negative length counts as unusable too, which leaves -1 free to mean that no size is
    // known.
    if (!(in >> value) || value < 0) {
        return -1;
    }
    in >> unit;
    std::string rest;
    // The second read detects trailing text: "32" and "32 px" give 32, while "10%" and "32 px
    // wide" give -1.
    return (unit.empty() || unit == "px") && !(in >> rest) ? value : -1;
}

// The viewBox takes precedence over width and height, which are looked at only when it is absent
// or empty.
void CheckDeclaredSize(const fs::path& file, int width, int height) {
    std::string text = ReadWhole(file);
    std::size_t start = text.find("<svg");
    std::size_t end = text.find('>', start);
    if (start == std::string::npos || end == std::string::npos) {
        Fail(file, 0, "no <svg> element");
    }
    // Only the root tag is searched, so the attributes of inner elements cannot be taken for the
    // picture's size.
    std::string tag = text.substr(start, end - start);
    std::string declared;
    double w = -1;
    double h = -1;
    if (std::string box = RootAttribute(tag, "viewBox"); !box.empty()) {
        std::istringstream numbers(box);
        double x = 0;
        double y = 0;
        if (!(numbers >> x >> y >> w >> h)) {
            Fail(file, 0, "bad viewBox \"" + box + "\"");
        }
        declared = "viewBox";
    } else {
        w = Length(RootAttribute(tag, "width"));
        h = Length(RootAttribute(tag, "height"));
        declared = "width and height";
    }
    if (w < 0 || h < 0) {
        return;  // no absolute size declared: rsvg-convert scales to the size asked
    }
    // Rounding alone would accept 32.4 for 32, so the declared size must also be a whole number.
    if (std::lround(w) != width || std::lround(h) != height || w != std::round(w) ||
        h != std::round(h)) {
        std::ostringstream what;
        what << "picture is " << w << "x" << h << " (its " << declared << "), the manifest says "
             << width << "x" << height;
        Fail(file, 0, what.str());
    }
}

// A scratch folder removed again however the rendering ends.
class ScratchFolder {
 public:
    ScratchFolder() {
        std::string pattern = (fs::temp_directory_path() / "rescomp.XXXXXX").string();
        // mkdtemp replaces the X's in place, hence the writable string, and path_ is set only once
        // the real name is known.
        if (mkdtemp(pattern.data()) == nullptr) {
            throw ResourceError("rescomp: cannot make a scratch folder");
        }
        path_ = pattern;
    }
    ~ScratchFolder() {
        // A destructor must not throw, least of all while a fault is already on its way up, so
        // cleaning errors are dropped.
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    const fs::path& Path() const { return path_; }

 private:
    fs::path path_;
};

// Gives an empty string when the file is missing or empty, and the caller then leaves the reason
// out.
std::string FirstLine(const fs::path& file) {
    std::ifstream stream(file);
    std::string line;
    std::getline(stream, line);
    return line;
}

}  // namespace

Image RenderSvg(const fs::path& file, int width, int height) {
    CheckDeclaredSize(file, width, height);
    ScratchFolder scratch;
    fs::path png = scratch.Path() / "picture.png";
    fs::path errors = scratch.Path() / "errors.txt";

    std::vector<std::string> args = {"rsvg-convert",
                                     "--width",
                                     std::to_string(width),
                                     "--height",
                                     std::to_string(height),
                                     "--format",
                                     "png",
                                     "--output",
                                     png.string(),
                                     file.string()};
    // These pointers refer to the strings in args, which must stay unchanged until the spawn.
    // Passing a list also avoids a shell, so blanks or quotes in a path need no escaping.
    std::vector<char*> argv;
    argv.reserve(args.size() + 1);
    for (std::string& arg : args) {
        argv.push_back(arg.data());
    }
    // The argument list has to end in a null pointer.
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    // Errors go to a file instead of a pipe, so nothing has to be read while the child runs and it
    // cannot block on a full pipe.
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errors.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0600);
    pid_t child = 0;
    // Searches PATH for the program and returns the error number itself, which is why strerror
    // gets the result and not errno.
    int spawned = posix_spawnp(&child, "rsvg-convert", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        Fail(file, 0, std::string("cannot run rsvg-convert: ") + std::strerror(spawned));
    }
    int status = 0;
    // A signal can interrupt the wait before the child has ended; waiting again makes sure status
    // is filled in.
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    // The exit code means something only after a normal exit, so WIFEXITED is asked first; a child
    // killed by a signal counts as failed.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::string reason = FirstLine(errors);
        Fail(file, 0, "rsvg-convert failed" + (reason.empty() ? "" : ": " + reason));
    }

    Image image = ReadPng(png, file);
    // The check at the top passes files that declare no absolute size, so the rendered size is
    // verified as well.
    if (image.width != width || image.height != height) {
        Fail(file, 0,
             "rsvg-convert gave " + std::to_string(image.width) + "x" +
                 std::to_string(image.height) + ", the manifest says " + std::to_string(width) +
                 "x" + std::to_string(height));
    }
    for (std::uint32_t& pixel : image.pixels) {
        std::uint32_t alpha = pixel >> 24;
        std::uint32_t flat = 0;
        for (int shift = 0; shift <= 16; shift += 8) {
            std::uint32_t channel = (pixel >> shift) & 0xFF;
            // Weights the channel by its alpha, as over black; adding 127 rounds to the nearest
            // value. A channel of 200 at alpha 127 gives (25400 + 127) / 255 = 100, where plain
            // division would give 99.
            flat |= ((channel * alpha + 127) / 255) << shift;
        }
        pixel = kOpaque | flat;
    }
    return image;
}
