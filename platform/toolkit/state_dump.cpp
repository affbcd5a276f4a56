#include "platform/toolkit/state_dump.h"

#include <cerrno>
#include <cstring>
#include <fstream>

#include "platform/toolkit/record_fields.h"
#include "platform/types.h"

namespace {

void AppendRect(const RECT& rect, std::string* out) {
    *out += "{\"left\": " + std::to_string(rect.left) + ", \"top\": " + std::to_string(rect.top) +
            ", \"right\": " + std::to_string(rect.right) +
            ", \"bottom\": " + std::to_string(rect.bottom) + "}";
}

void AppendElement(const InspectField& field, int element, std::string* out) {
    if (field.type == FieldType::Rect) {
        AppendRect(static_cast<const RECT*>(field.address)[element], out);
    } else {
        *out += std::to_string(ReadFieldValue(field, element));
    }
}

void AppendGrid(const InspectField& field, std::string* out) {
    *out += "[";
    for (int row = 0; row < field.dumpRows; ++row) {
        *out += row == 0 ? "\n    \"" : ",\n    \"";
        // A row starts every field.count elements, even when dumpCols shows fewer: with count 20
        // and dumpCols 12, row 1 shows elements 20 to 31.
        for (int col = 0; col < field.dumpCols; ++col) {
            *out += ReadFieldValue(field, row * field.count + col) == 0 ? '.' : '#';
        }
        *out += "\"";
    }
    *out += "\n  ]";
}

}  // namespace

std::string StateDumpJson(const InspectTable& fields) {
    std::string out = "{";
    for (int i = 0; i < fields.count; ++i) {
        const InspectField& field = fields.fields[i];
        out += i == 0 ? "\n  \"" : ",\n  \"";
        out += std::string(field.name) + "\": ";
        if (field.rows > 0 && field.dumpRows > 0) {
            AppendGrid(field, &out);
        } else if (field.rows > 0 || field.count > 1) {
            // Rows without dumpRows are flattened one after another: 3 rows of 4 give a list of
            // 12.
            const int elements = field.rows > 0 ? field.rows * field.count : field.count;
            out += "[";
            for (int e = 0; e < elements; ++e) {
                out += e == 0 ? "" : ", ";
                AppendElement(field, e, &out);
            }
            out += "]";
        } else {
            AppendElement(field, 0, &out);
        }
    }
    out += "\n}\n";
    return out;
}

bool WriteStateDump(const InspectTable& fields, const std::string& path, std::string* error) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (!file.is_open()) {
        *error = path + ": cannot open for writing: " + std::strerror(errno);
        return false;
    }
    file << StateDumpJson(fields);
    // The stream buffers, so a full disk may show only when close flushes; the check has to follow
    // it.
    file.close();
    if (!file) {
        *error = path + ": cannot write: " + std::strerror(errno);
        return false;
    }
    return true;
}
