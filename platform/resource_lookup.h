// The compiled resources as the other services find them (resources.cpp): pictures and dialog
// templates by id, the fonts, the icon behind a handle. Not for the game.
#pragma once

#include "platform/resource_catalog.h"
#include "platform/types.h"

const BitmapResource* FindBitmapResource(int id);
const DialogResource* FindDialogResource(int id);
const FontResource* SystemFont();
const FontResource* DialogFont();
// The font nearest to a description: an exact match, else the nearest height, then weight,
// then average width (ties: the earlier font). Height or width 0: any; weight 0: regular.
const FontResource* NearestFont(int height, int width, int weight);
// The icon a LoadIconW handle names, or null.
const IconResource* IconFromHandle(HICON icon);
// Makes the look-ups read another catalogue (a test's own); null goes back to kResourceCatalog.
void UseResourceCatalog(const ResourceCatalog* catalog);
