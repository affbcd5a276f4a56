#include "platform/toolkit/record_fields.h"

#include <cstddef>
#include <limits>

int ElementSize(FieldType type) {
    switch (type) {
        case FieldType::Int16:
        case FieldType::UInt16:
            return 2;
        case FieldType::Int32:
        case FieldType::Handle:
            return 4;
        case FieldType::Rect:
            return 16;
    }
    return 0;
}

namespace {

void* ElementAddress(const InspectField& field, int element) {
    return static_cast<char*>(field.address) +
           static_cast<std::ptrdiff_t>(element) * ElementSize(field.type);
}

}  // namespace

bool FieldRange(FieldType type, std::int64_t* lowest, std::int64_t* highest) {
    switch (type) {
        case FieldType::Int16:
            *lowest = std::numeric_limits<std::int16_t>::min();
            *highest = std::numeric_limits<std::int16_t>::max();
            return true;
        case FieldType::UInt16:
            *lowest = 0;
            *highest = std::numeric_limits<std::uint16_t>::max();
            return true;
        case FieldType::Int32:
            *lowest = std::numeric_limits<std::int32_t>::min();
            *highest = std::numeric_limits<std::int32_t>::max();
            return true;
        case FieldType::Handle:
        case FieldType::Rect:
            return false;
    }
    return false;
}

std::int64_t ReadFieldValue(const InspectField& field, int element) {
    const void* address = ElementAddress(field, element);
    switch (field.type) {
        case FieldType::Int16:
            return *static_cast<const std::int16_t*>(address);
        case FieldType::UInt16:
            return *static_cast<const std::uint16_t*>(address);
        case FieldType::Int32:
            return *static_cast<const std::int32_t*>(address);
        case FieldType::Handle:
            return *static_cast<const std::uint32_t*>(address);
        case FieldType::Rect:
            return 0;
    }
    return 0;
}

void WriteFieldValue(const InspectField& field, int element, std::int64_t value) {
    void* address = ElementAddress(field, element);
    switch (field.type) {
        case FieldType::Int16:
            *static_cast<std::int16_t*>(address) = static_cast<std::int16_t>(value);
            break;
        case FieldType::UInt16:
            *static_cast<std::uint16_t*>(address) = static_cast<std::uint16_t>(value);
            break;
        case FieldType::Int32:
            *static_cast<std::int32_t*>(address) = static_cast<std::int32_t>(value);
            break;
        case FieldType::Handle:
        case FieldType::Rect:
            break;
    }
}
