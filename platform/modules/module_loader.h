// The program's modules: shared objects it loads only when it needs what they hold, so that a
// run that does not need them loads neither them nor the libraries they link (the window
// edition's SDL, the PNG writer's libpng and zlib). A module is looked for beside the program,
// then in ../lib/fuselark/ from the program's folder (an installed program).
#pragma once

#include <string>

// Loads the module file name (it stays loaded until the process ends) and returns its function
// entry. When either cannot be found, returns null and sets *problem to one line saying why.
void* LoadModuleEntry(const char* name, const char* entry, std::string* problem);
