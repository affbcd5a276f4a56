// Dialog templates (.dlg):
//
//   dialog x y cx cy
//   style WS_POPUP DS_MODALFRAME DS_SETFONT
//   font "System" 8
//   caption "text"                      (optional)
//   icon   <id> x y cx cy <iconId>
//   static <id> x y cx cy "<text>"
//   button <id> x y cx cy "<text>"
//
// Positions and sizes in dialog units, at most 32767; texts in UTF-8.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

enum class ItemKind { Icon, Static, Button };

struct DialogItem {
    int line = 0;
    ItemKind kind = ItemKind::Static;
    int id = -1;
    int x = 0, y = 0, cx = 0, cy = 0;
    std::u32string text;
    int iconId = 0;
};

struct DialogTemplate {
    std::uint32_t style = 0;
    std::vector<std::string> styleNames;
    int x = 0, y = 0, cx = 0, cy = 0;
    std::optional<std::u32string> fontName;
    int pointSize = 0;
    std::optional<std::u32string> caption;
    std::vector<DialogItem> items;
};

DialogTemplate ReadDialogTemplate(const std::filesystem::path& file);

// The codepoints of a UTF-8 text, or nothing when it is not valid UTF-8.
std::optional<std::u32string> DecodeUtf8(const std::string& text);
