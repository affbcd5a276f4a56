// The resource compiler's dialog-template reader. A fault must be a ResourceError, never a
// crash or another exception.
#include <cstddef>
#include <cstdint>

#include "fuzz/rescomp_input.h"
#include "tools/rescomp/dialog_template.h"
#include "tools/rescomp/error.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    try {
        ReadDialogTemplate(WriteFuzzFile("dialog.dlg", data, size));
    } catch (const ResourceError&) {
    }
    return 0;
}
