// Resources compiled into the program: icons and dialog templates (bitmaps: bitmap.h).
//
// Promises:
// - FindResourceW(instance, id, RT_DIALOG) finds a dialog template; LoadResource gives its
//   data, a const DLGTEMPLATEW*. An unknown id gives null.
// - LoadIconW gives the icon of that id, or null.
#pragma once

#include "platform/resource_catalog.h"
#include "platform/types.h"

constexpr int RT_BITMAP = 2;
constexpr int RT_ICON = 3;
constexpr int RT_DIALOG = 5;

HICON LoadIconW(HINSTANCE instance, int id);
HRSRC FindResourceW(HINSTANCE instance, int id, int type);
HGLOBAL LoadResource(HINSTANCE instance, HRSRC resource);
