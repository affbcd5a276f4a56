#include "platform/win32/pointer_input.h"

#include <algorithm>

PictureLayout LayoutInClient(int width, int height, int clientWidth, int clientHeight) {
    PictureLayout layout;
    layout.width = std::max(1, width);
    layout.height = std::max(1, height);
    layout.scale = std::max(1, std::min(clientWidth / layout.width, clientHeight / layout.height));
    layout.offsetX = (clientWidth - layout.width * layout.scale) / 2;
    layout.offsetY = (clientHeight - layout.height * layout.scale) / 2;
    return layout;
}

std::optional<ScreenPixel> PixelAt(const PictureLayout& layout, int x, int y) {
    if (x < layout.offsetX || y < layout.offsetY) {
        return std::nullopt;
    }
    const int sx = (x - layout.offsetX) / layout.scale;
    const int sy = (y - layout.offsetY) / layout.scale;
    if (sx >= layout.width || sy >= layout.height) {
        return std::nullopt;
    }
    return ScreenPixel{sx, sy};
}

bool PointerStylus::IsTheStylus(const PointerMessage& message) const {
    // The mouse is one pointer; pens and fingers are told apart by their ids (a message of a
    // pointer already gone may not say which of the two it was).
    const bool mouse = message.device == PointerMessage::Device::Mouse;
    if (!down_ || mouse != (device_ == PointerMessage::Device::Mouse)) {
        return false;
    }
    return mouse || message.id == id_;
}

StylusChange PointerStylus::Take(const PointerMessage& message, const PictureLayout& layout) {
    using Kind = PointerMessage::Kind;
    StylusChange change;
    if (message.kind == Kind::Down) {
        if (down_ || !message.inContact || message.canceled) {
            return change;  // one stylus: what touches beside it does nothing
        }
        if (std::optional<ScreenPixel> at = PixelAt(layout, message.x, message.y)) {
            down_ = true;
            device_ = message.device;
            id_ = message.id;
            change.kind = StylusChange::Kind::Press;
            change.at = *at;
        }
        return change;
    }
    const bool letsGo = message.kind == Kind::FocusLost ||
                        (IsTheStylus(message) &&
                         (message.kind != Kind::Update || !message.inContact || message.canceled));
    if (down_ && letsGo) {
        down_ = false;
        change.kind = StylusChange::Kind::Release;
    }
    return change;
}
