// The resource compiler's pixel-art reader. An input is a first line "WIDTH HEIGHT [icon]" (the
// size the manifest would give, and whether transparency is allowed), then the .pix text. A
// fault must be a ResourceError, never a crash or another exception; a picture read must have
// the size asked for.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

#include "fuzz/rescomp_input.h"
#include "tools/rescomp/error.h"
#include "tools/rescomp/pixel_art.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::size_t end = text.find('\n');
    if (end == std::string::npos) {
        return 0;
    }
    std::istringstream header(text.substr(0, end));
    int width = 0;
    int height = 0;
    std::string icon;
    // Sizes as the manifest allows them: 1 to 4096 a side.
    if (!(header >> width >> height) || width < 1 || height < 1 || width > 4096 || height > 4096) {
        return 0;
    }
    header >> icon;
    const std::size_t body = end + 1;
    try {
        const Image image = ReadPixelArt(WriteFuzzFile("picture.pix", data + body, size - body),
                                         width, height, icon == "icon");
        if (image.width != width || image.height != height ||
            image.pixels.size() != static_cast<std::size_t>(width) * height) {
            std::abort();
        }
    } catch (const ResourceError&) {
    }
    return 0;
}
