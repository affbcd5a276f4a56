// F12 on both desktop editions: the picture as the window shows it, without the host's signs,
// saved as fuselark-YYYYMMDD-HHMMSS.png (-2, -3, ... when that is taken) in a folder made when
// missing, and one line saying where (stdout) or why not (stderr).
#pragma once

#include <cstdint>
#include <string>

// Saves the composed screen into folder (UTF-8), the names joined by `separator` ('/' or '\\');
// frame is room for the screen's pixels.
void SaveScreenshot(const std::string& folder, char separator, std::uint32_t* frame);
