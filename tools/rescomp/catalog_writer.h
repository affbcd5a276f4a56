// Writing the resources as one C++ source that defines kResourceCatalog
// (platform/resource_catalog.h).
#pragma once

#include <filesystem>
#include <ostream>

#include "tools/rescomp/resources.h"

// With packPictures, the large pictures are written packed (platform/packed_pixels.h) and
// unpacked as the program starts.
void WriteCatalog(std::ostream& out, const Resources& resources,
                  const std::filesystem::path& manifestFile, bool packPictures);
