// Every colour the game draws with.
#pragma once

#include "platform/types.h"

// DrawGameBackground passes this as both pen and brush, so the floor gets no visible border.
constexpr COLORREF kFloorGreen = RGB(0x66, 0xFF, 0x66);
// The pen colour around kPanelFill in DrawGameBackground, giving the panel a border one pixel
// wide.
constexpr COLORREF kPanelOutline = RGB(0x97, 0x2D, 0xFF);
constexpr COLORREF kPanelFill = RGB(0x80, 0xFF, 0xFF);
constexpr COLORREF kPanelNumberText = RGB(0xFF, 0x00, 0xFF);
constexpr COLORREF kPanelNumberBack = RGB(0x33, 0xFF, 0xFF);
constexpr COLORREF kBlack = RGB(0x00, 0x00, 0x00);
constexpr COLORREF kMessageRed = RGB(0xFF, 0x00, 0x00);
constexpr COLORREF kMessageYellow = RGB(0xFF, 0xFF, 0x00);
constexpr COLORREF kMessageBlue = RGB(0x00, 0x00, 0xFF);
constexpr COLORREF kContinueOutline = RGB(0x80, 0x00, 0x40);
constexpr COLORREF kContinueFill = RGB(0xA4, 0xA4, 0xFF);
