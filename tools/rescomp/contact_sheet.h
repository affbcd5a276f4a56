// The contact sheet: every bitmap and icon of a manifest on one PNG, three times enlarged
// (nearest neighbour), each labelled with its number and name, laid out in rows.
#pragma once

#include <filesystem>

#include "tools/rescomp/resources.h"

void WriteContactSheet(const std::filesystem::path& out, const Resources& resources,
                       const std::filesystem::path& labelFont);
