/*
 * Defines kResourceCatalog with null pointers and zeros throughout, an empty catalogue.
 */
#include "platform/resource_catalog.h"

const ResourceCatalog kResourceCatalog = {nullptr, 0, nullptr, 0, nullptr, 0, nullptr, 0};
