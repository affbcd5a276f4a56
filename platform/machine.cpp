// The machine image: a header that ties it to this run of this program, then each part in
// order (machine_parts.h), each followed by its mark. Capturing measures the parts, then
// writes them; putting back checks the whole image first, then reads it, then lets each
// service rebuild what follows from its state.
#include "platform/machine.h"

#include <cstring>
#include <iterator>
#include <type_traits>

#include "platform/backend.h"
#include "platform/inspect.h"
#include "platform/machine_parts.h"
#include "platform/queue_hooks.h"
#include "platform/window_table.h"

void VisitGameRecord(ImageIo& io) {
    const RecordBytes record = GameRecord();
    io.Array(static_cast<std::uint8_t*>(record.address), record.size);
}

namespace {

constexpr std::uint64_t kImageMagic = 0x4D4C5346;  // "FSLM"
// An image captured where the machine was not at rest: whole, and the same bytes as any other
// capture of that machine, but never put back.
constexpr std::uint64_t kNotAtRestMagic = 0x5453524E;  // "NRST"

// What makes an image this run's: the magic, where this very procedure was loaded (which
// differs from run to run and program to program), the record's size and the image's length.
struct ImageHeader {
    std::uint64_t magic = kImageMagic;  // all 64 bits: the header has no padding
    std::uint64_t program = 0;          // an address, on 32-bit builds too
    std::uint64_t recordSize = 0;
    std::uint64_t length = 0;
};
static_assert(std::has_unique_object_representations_v<ImageHeader>);

ImageHeader ThisRun(std::uint64_t length) {
    ImageHeader header;
    header.program = reinterpret_cast<std::uintptr_t>(&CaptureMachine);
    header.recordSize = GameRecord().size;
    header.length = length;
    return header;
}

bool SameRun(const ImageHeader& a, const ImageHeader& b) {
    return a.program == b.program && a.recordSize == b.recordSize && a.length == b.length;
}

// Every part in order; the first that does not go through whole is named in *failed.
void VisitParts(ImageIo& io, const char** failed) {
    for (std::size_t part = 0; part < std::size(kMachineParts); ++part) {
        kMachineParts[part].visit(io);
        io.EndOfPart(MarkAfterPart(part));
        if (!io.Ok()) {
            *failed = kMachineParts[part].name;
            return;
        }
    }
}

bool Refuse(std::string* error, const std::string& why) {
    if (error != nullptr) {
        *error = why;
    }
    return false;
}

}  // namespace

bool MachineAtRest() {
    return WaitingForInput() && !ProcedureRunning() && !DialogOpen();
}

void CaptureMachine(MachineImage* image) {
    const char* failed = nullptr;
    ImageIo measure = ImageIo::Measuring();
    VisitParts(measure, &failed);
    // Only what the image grows by is filled before it is written. Its room is kept from one
    // capture to the next, and grown as a vector grows, to twice what it needs, so that the
    // next capture, a little larger, finds room.
    const std::size_t size = sizeof(ImageHeader) + measure.Done();
    if (image->capacity() < size) {
        image->reserve(2 * size);
    }
    image->resize(size);
    ImageIo out = ImageIo::Writing(image->data() + sizeof(ImageHeader), measure.Done());
    VisitParts(out, &failed);
    ImageHeader header = ThisRun(image->size());
    if (!out.Ok() || !out.CapturedAtRest() || out.Done() != measure.Done()) {
        header.magic = kNotAtRestMagic;
    }
    std::memcpy(image->data(), &header, sizeof header);
}

bool RestoreMachine(const MachineImage& image, std::string* error) {
    ImageHeader header;
    if (image.size() < sizeof header) {
        return Refuse(error, "not a machine image: too short");
    }
    std::memcpy(&header, image.data(), sizeof header);
    if (!SameRun(header, ThisRun(image.size())) ||
        (header.magic != kImageMagic && header.magic != kNotAtRestMagic)) {
        return Refuse(error, "not an image this program captured in this run");
    }
    if (header.magic == kNotAtRestMagic) {
        return Refuse(error, "captured where the machine was not at rest");
    }
    const std::uint8_t* parts = image.data() + sizeof header;
    const std::size_t size = image.size() - sizeof header;
    const char* failed = nullptr;
    ImageIo check = ImageIo::Checking(parts, size);
    VisitParts(check, &failed);
    if (failed == nullptr && check.Done() != size) {
        failed = kMachineParts[std::size(kMachineParts) - 1]
                     .name;  // bytes left over after the last part
    }
    if (failed != nullptr) {
        return Refuse(error, std::string(failed) + " did not read back");
    }
    ImageIo in = ImageIo::Reading(parts, size);
    VisitParts(in, &failed);
    for (const MachinePart& part : kMachineParts) {
        if (part.restored != nullptr) {
            part.restored();
        }
    }
    if (!in.Ok()) {
        // Checked whole just before: only a visit that reads otherwise than it checks gets here.
        ResetPlatform();
        return Refuse(error, std::string(failed) + " read otherwise than it was checked");
    }
    return true;
}
