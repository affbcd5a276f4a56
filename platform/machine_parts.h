// How each service of the core writes its part of a machine image and reads it back
// (machine.cpp puts the parts together). Not for the game, nor the backends.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/machine.h"

// Appends to an image.
class ImageWriter {
 public:
    explicit ImageWriter(MachineImage& image) : image_(image) {}

    void Bytes(const void* data, std::size_t size) {
        const auto* bytes = static_cast<const std::uint8_t*>(data);
        image_.insert(image_.end(), bytes, bytes + size);
    }
    // Room for `size` bytes at the end, to be filled in at once.
    std::uint8_t* Extend(std::size_t size) {
        const std::size_t at = image_.size();
        image_.resize(at + size);
        return image_.data() + at;
    }
    // A value's own bytes; of a pointer, the address (valid in this run only).
    template <typename T>
    void Value(const T& value) {
        static_assert(std::is_trivially_copyable_v<T>);
        // NOLINTNEXTLINE(bugprone-sizeof-expression): the bytes of T itself, pointers included
        Bytes(&value, sizeof(T));
    }
    template <typename T>
    void Values(const T* values, std::size_t count) {
        static_assert(std::is_trivially_copyable_v<T>);
        Value(static_cast<std::uint64_t>(count));
        Bytes(values, count * sizeof(T));
    }
    void Text(const std::wstring& text) { Values(text.data(), text.size()); }

 private:
    MachineImage& image_;
};

// Reads an image back in the order it was written. A read past the end fails the reader and
// gives zeros; Ok() tells.
class ImageReader {
 public:
    explicit ImageReader(const MachineImage& image) : image_(image) {}

    bool Ok() const { return ok_; }
    bool AtEnd() const { return at_ == image_.size(); }
    // What was read made no sense.
    void Fail() { ok_ = false; }

    bool Bytes(void* data, std::size_t size) {
        if (!ok_ || image_.size() - at_ < size) {
            ok_ = false;
            std::memset(data, 0, size);
            return false;
        }
        if (size != 0) {
            std::memcpy(data, image_.data() + at_, size);
        }
        at_ += size;
        return true;
    }
    template <typename T>
    T Value() {
        static_assert(std::is_trivially_copyable_v<T>);
        T value;
        // NOLINTNEXTLINE(bugprone-sizeof-expression): the bytes of T itself, as written
        Bytes(&value, sizeof(T));
        return value;
    }
    // A count written by ImageWriter::Values, refused when more than `most` (or than the rest
    // of the image holds) of elements of `size` bytes.
    std::size_t Count(std::size_t size, std::size_t most) {
        const auto count = Value<std::uint64_t>();
        if (!ok_ || count > most || count > (image_.size() - at_) / (size == 0 ? 1 : size)) {
            ok_ = false;
            return 0;
        }
        return static_cast<std::size_t>(count);
    }
    template <typename T>
    bool Values(std::vector<T>* values, std::size_t most) {
        values->resize(Count(sizeof(T), most));
        return Bytes(values->data(), values->size() * sizeof(T));
    }
    // Exactly `count` values, as many as were written.
    template <typename T>
    bool ValuesInto(T* values, std::size_t count) {
        if (Count(sizeof(T), count) != count) {
            ok_ = false;
            return false;
        }
        return Bytes(values, count * sizeof(T));
    }
    bool Text(std::wstring* text) {
        text->resize(Count(sizeof(wchar_t), image_.size()));
        return Bytes(text->data(), text->size() * sizeof(wchar_t));
    }

 private:
    const MachineImage& image_;
    std::size_t at_ = 0;
    bool ok_ = true;
};

// Each service's part, in the order machine.cpp writes them. A read past the end of a
// damaged image fails the reader (machine.cpp then resets the machine).
void WriteClock(ImageWriter& out);  // backend.cpp
void ReadClock(ImageReader& in);
void WriteRandom(ImageWriter& out);  // random.cpp
void ReadRandom(ImageReader& in);
void WriteQueue(ImageWriter& out);  // queue.cpp
void ReadQueue(ImageReader& in);
void WriteWindows(ImageWriter& out);  // window.cpp
void ReadWindows(ImageReader& in);
void WriteDrawingTables(ImageWriter& out);  // gdi_objects.cpp
void ReadDrawingTables(ImageReader& in);    // after the windows: contexts find their surfaces
