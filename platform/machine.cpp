// The machine image: a header that ties it to this run of this program, the game's record,
// then each service's part (machine_parts.h).
#include "platform/machine.h"

#include <cstring>

#include "platform/backend.h"
#include "platform/inspect.h"
#include "platform/machine_parts.h"
#include "platform/queue_hooks.h"
#include "platform/window_table.h"

namespace {

constexpr std::uint32_t kImageMagic = 0x4D4C5346;  // "FSLM"

// What makes an image this run's: the magic, where this very procedure was loaded (which
// differs from run to run and program to program), the record's size and the image's length.
struct ImageHeader {
    std::uint64_t magic = kImageMagic;  // 64 bits: the header has no padding
    const void* program = nullptr;
    std::uint64_t recordSize = 0;
    std::uint64_t length = 0;
};

ImageHeader ThisRun(std::uint64_t length) {
    ImageHeader header;
    header.program = reinterpret_cast<const void*>(&CaptureMachine);
    header.recordSize = GameRecord().size;
    header.length = length;
    return header;
}

bool SameRun(const ImageHeader& a, const ImageHeader& b) {
    return a.magic == b.magic && a.program == b.program && a.recordSize == b.recordSize &&
           a.length == b.length;
}

}  // namespace

bool MachineAtRest() {
    return WaitingForInput() && !ProcedureRunning();
}

void CaptureMachine(MachineImage* image) {
    image->clear();
    ImageWriter out(*image);
    out.Value(ImageHeader{});  // the length is known at the end
    const RecordBytes record = GameRecord();
    out.Bytes(record.address, record.size);
    WriteClock(out);
    WriteRandom(out);
    WriteQueue(out);
    WriteWindows(out);
    WriteDrawingTables(out);
    const ImageHeader header = ThisRun(image->size());
    std::memcpy(image->data(), &header, sizeof header);
}

bool RestoreMachine(const MachineImage& image) {
    ImageReader in(image);
    if (!SameRun(in.Value<ImageHeader>(), ThisRun(image.size()))) {
        return false;
    }
    const RecordBytes record = GameRecord();
    in.Bytes(record.address, record.size);
    ReadClock(in);
    ReadRandom(in);
    ReadQueue(in);
    ReadWindows(in);
    ReadDrawingTables(in);  // after the windows: the contexts find their surfaces again
    if (!in.Ok() || !in.AtEnd()) {
        ResetPlatform();
        return false;
    }
    return true;
}
