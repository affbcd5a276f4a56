/*
 * Joins file, line number if above 0, and fault into one thrown ResourceError.
 */
#include "tools/rescomp/error.h"

void Fail(const std::filesystem::path& file, int line, const std::string& what) {
    std::string where = file.string();
    if (line > 0) {
        where += ':';
        where += std::to_string(line);
    }
    throw ResourceError(where + ": " + what);
}
