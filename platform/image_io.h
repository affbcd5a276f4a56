// One pass over a machine image, driven by the one visit of each part (machine_parts.h). A
// visit names every field of its part once, in order, as a serializer that both writes and
// reads; the pass decides what is done with each:
//
// - Measure adds up the bytes the fields take;
// - Write puts them into the room measured;
// - Check reads an image as Read would and stores nothing, so that an image is known to read
//   back whole before anything of the machine is changed (a value the visit goes on by, a
//   count or a flag, is the image's);
// - Read stores each field as the image has it.
//
// A field that always holds one value at rest (a dialog's, say: no dialog is open at rest) is
// named too, with that value (Fixed): nothing goes into the image; writing, a field holding
// anything else marks the image as not captured at rest, and reading sets it.
//
// Not for the game, nor the backends.
#pragma once

#include <algorithm>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

class ImageIo {
 public:
    enum class Pass : std::uint8_t { Measure, Write, Check, Read };

    static ImageIo Measuring() { return ImageIo(Pass::Measure, nullptr, 0); }
    // Into `size` bytes at `image`, as many as Measuring counted.
    static ImageIo Writing(std::uint8_t* image, std::size_t size) {
        return ImageIo(Pass::Write, image, size);
    }
    static ImageIo Checking(const std::uint8_t* image, std::size_t size) {
        return ImageIo(Pass::Check, const_cast<std::uint8_t*>(image), size);
    }
    static ImageIo Reading(const std::uint8_t* image, std::size_t size) {
        return ImageIo(Pass::Read, const_cast<std::uint8_t*>(image), size);
    }

    // Measuring or writing: the machine is what the pass goes by.
    bool Writes() const { return pass_ <= Pass::Write; }
    // Reading: the machine takes what the image holds.
    bool Stores() const { return pass_ == Pass::Read; }
    // Nothing was missing or out of place (reading, checking), and nothing overran the room
    // measured (writing).
    bool Ok() const { return ok_; }
    // Every field named Fixed held its value at rest, and every rule given to Rest held.
    bool CapturedAtRest() const { return atRest_; }
    // The bytes measured, written or read so far.
    std::size_t Done() const { return at_; }
    // What was read makes no sense.
    void Fail() { ok_ = false; }

    // A field of the part. Returns its value as the image has it: when checking, the field is
    // left as it is and only the value returned comes from the image.
    template <typename T>
    T Field(T& field) {
        return Store(field, Value(field));
    }
    bool Field(bool& field) { return Store(field, Flag(field)); }
    // A field that is 0 to `last` (an enumeration's values, a slot): anything else fails.
    template <typename T>
    T Bounded(T& field, T last) {
        const T value = Value(field);
        if (!Writes() && !InRange(value, last)) {
            Fail();
            return T{};
        }
        return Store(field, value);
    }
    // A field that goes into the image as `written` (an address that means nothing to the
    // image, say) and is read back as the image has it.
    template <typename T>
    void FieldAs(T& field, T written) {
        Store(field, Value(written));
    }
    // A value the visit works out when writing (a count, whether a slot is used): written as
    // given; reading and checking, the image's.
    template <typename T>
    T Value(T value) {
        static_assert(std::is_trivially_copyable_v<T>);
        // The bytes of T itself, pointers included.
        if (Writes()) {
            Put(&value, sizeof(T));  // NOLINT(bugprone-sizeof-expression)
            return value;
        }
        T read{};
        Take(&read, sizeof(T));  // NOLINT(bugprone-sizeof-expression)
        return read;
    }
    bool Flag(bool value) {
        const auto byte = Value(static_cast<std::uint8_t>(value ? 1 : 0));
        if (byte > 1) {
            Fail();
        }
        return byte == 1;
    }

    // A field that holds `rest` whenever the machine is at rest, so the image holds nothing of
    // it: writing, a field holding anything else marks the image as not captured at rest;
    // reading sets it.
    template <typename T>
    void Fixed(T& field, const T& rest) {
        if (Writes()) {
            Rest(Same(field, rest));
        } else if (Stores()) {
            field = rest;
        }
    }
    // A rule that holds whenever the machine is at rest: writing where it does not marks the
    // image as not captured at rest.
    void Rest(bool holds) {
        if (Writes() && !holds) {
            atRest_ = false;
        }
    }

    // `count` plain values one after another, `count` known to both sides.
    template <typename T>
    void Array(T* values, std::size_t count) {
        static_assert(std::is_trivially_copyable_v<T>);
        if (!Room(count, sizeof(T))) {
            return;
        }
        const std::size_t size = count * sizeof(T);
        if (Writes()) {
            Put(values, size);
        } else if (Stores()) {
            Take(values, size);
        } else {
            at_ += size;
        }
    }
    // Fails, reading or checking, when fewer than `count` values of `size` bytes are left.
    bool Room(std::size_t count, std::size_t size) {
        if (!Writes() && (!ok_ || count > (size_ - at_) / std::max<std::size_t>(size, 1))) {
            Fail();
        }
        return ok_;
    }
    // A length, then so many things of at least `least` bytes each; refused, reading, when the
    // rest of the image cannot hold them.
    std::size_t Count(std::size_t count, std::size_t least) {
        const auto value = Value(static_cast<std::uint64_t>(count));
        if (!Writes() && (!ok_ || value > (size_ - at_) / std::max<std::size_t>(least, 1))) {
            Fail();
            return 0;
        }
        return static_cast<std::size_t>(value);
    }
    // A vector of plain values: its length, then the values.
    template <typename T>
    void Vector(std::vector<T>& values) {
        const std::size_t count = Count(values.size(), sizeof(T));
        if (Stores()) {
            values.resize(count);
        }
        Array(values.data(), count);
    }
    void Text(std::wstring& text) {
        const std::size_t count = Count(text.size(), sizeof(wchar_t));
        if (Stores()) {
            text.resize(count);
        }
        Array(text.data(), count);
    }
    // A sequence (size(), [i], resize(n)) of elements each named by visit(io, element): its
    // length, then the elements. Checking, each is visited on a stand-in, since the machine's
    // own may be fewer.
    template <typename Elements, typename Visit>
    void Sequence(Elements& elements, Visit visit) {
        const std::size_t count = Count(elements.size(), 1);
        if (pass_ == Pass::Check) {
            typename Elements::value_type standIn{};
            for (std::size_t i = 0; i < count && ok_; ++i) {
                visit(*this, standIn);
            }
            return;
        }
        if (Stores()) {
            elements.resize(count);
        }
        for (std::size_t i = 0; i < count && ok_; ++i) {
            visit(*this, elements[i]);
        }
    }
    // What a pointer owns, or nothing: whether there is one, then it named by visit(io, it).
    template <typename T, typename Visit>
    void Owned(std::unique_ptr<T>& owned, Visit visit) {
        if (!Flag(owned != nullptr)) {
            if (Stores()) {
                owned.reset();
            }
            return;
        }
        if (pass_ == Pass::Check) {
            T standIn{};
            visit(*this, standIn);
            return;
        }
        if (Stores() && !owned) {
            owned = std::make_unique<T>();
        }
        visit(*this, *owned);
    }

    // The end of a part: a mark of its own, which a pass that took too much or too little of
    // the part does not find.
    void EndOfPart(std::uint32_t mark) {
        if (Value(mark) != mark) {
            Fail();
        }
    }

 private:
    ImageIo(Pass pass, std::uint8_t* image, std::size_t size)
        : image_(image), size_(size), pass_(pass) {}

    // Reading, the field takes the value; every pass goes on by it.
    template <typename T>
    T Store(T& field, T value) {
        if (Stores()) {
            field = value;
        }
        return value;
    }
    void Put(const void* data, std::size_t size) {
        if (pass_ == Pass::Write) {
            if (size > size_ - at_) {
                Fail();
                return;
            }
            std::memcpy(image_ + at_, data, size);
        }
        at_ += size;
    }
    void Take(void* data, std::size_t size) {
        if (!ok_ || size > size_ - at_) {
            Fail();
            std::memset(data, 0, size);
            return;
        }
        std::memcpy(data, image_ + at_, size);
        at_ += size;
    }

    template <typename T>
    static bool InRange(T value, T last) {
        if constexpr (std::is_enum_v<T>) {
            using Number = std::underlying_type_t<T>;
            return InRange(static_cast<Number>(value), static_cast<Number>(last));
        } else {
            return value >= T{} && value <= last;
        }
    }
    template <typename T>
    static bool Same(const T& a, const T& b) {
        if constexpr (std::equality_comparable<T>) {
            return a == b;
        } else {
            static_assert(std::has_unique_object_representations_v<T>);
            return std::memcmp(&a, &b, sizeof(T)) == 0;
        }
    }

    std::uint8_t* image_;
    std::size_t size_;
    std::size_t at_ = 0;
    Pass pass_;
    bool ok_ = true;
    bool atRest_ = true;
};

// The size a struct had when its visit was last brought up to date, on 64-bit builds (the web
// build's 32-bit addresses give other sizes): a field added or taken away changes it, and the
// build stops at the check, whose message names the visit to bring up to date.
template <typename T>
constexpr bool SizeAsVisited(std::size_t sizeOn64Bits) {
    return sizeof(void*) != 8 || sizeof(T) == sizeOn64Bits;
}
