#include "framework/dshow/filter_data_blob.h"

#include <cstring>

namespace {

constexpr size_t kHeaderSize = 16;
constexpr size_t kPinRecordSize = 24;
constexpr size_t kTypeRecordSize = 16;
constexpr DWORD kOutputPinFlag = 8;  // REG_PINFLAG_B_OUTPUT

bool ReadDword(const BYTE* data, size_t size, size_t offset, DWORD& value)
{
    if (offset > size || size - offset < sizeof(DWORD))
        return false;
    std::memcpy(&value, data + offset, sizeof(DWORD));
    return true;
}

// A GUID lies whole inside the blob and after the record that points at it.
bool GuidAt(const BYTE* data, size_t size, DWORD offset, size_t minimum, GUID& guid)
{
    if (offset < minimum || offset > size || size - offset < sizeof(GUID))
        return false;
    std::memcpy(&guid, data + offset, sizeof(GUID));
    return true;
}

}  // namespace

FilterDataBlob ReadFilterDataBlob(const BYTE* data, size_t size)
{
    FilterDataBlob blob;
    if (!data || !ReadDword(data, size, 0, blob.version) || blob.version != 2)
        return blob;
    if (!ReadDword(data, size, 4, blob.merit))
        return blob;
    blob.hasMerit = true;
    DWORD pins = 0;
    if (!ReadDword(data, size, 8, pins) || size < kHeaderSize)
        return blob;
    size_t pos = kHeaderSize;
    bool allInside = true;
    for (DWORD p = 0; p < pins; ++p) {
        DWORD flags = 0, typeCount = 0, mediumCount = 0;
        if (size - pos < kPinRecordSize || !ReadDword(data, size, pos + 4, flags) ||
            !ReadDword(data, size, pos + 12, typeCount) || !ReadDword(data, size, pos + 16, mediumCount))
            return blob;
        pos += kPinRecordSize;
        for (DWORD t = 0; t < typeCount; ++t) {
            DWORD majorAt = 0, subAt = 0;
            if (size - pos < kTypeRecordSize || !ReadDword(data, size, pos + 8, majorAt) ||
                !ReadDword(data, size, pos + 12, subAt))
                return blob;
            GUID major, sub;
            const bool inside = GuidAt(data, size, majorAt, pos + kTypeRecordSize, major) &&
                                GuidAt(data, size, subAt, pos + kTypeRecordSize, sub);
            allInside = allInside && inside;
            if (inside && !(flags & kOutputPinFlag)) {
                blob.inputTypes.push_back(major);
                blob.inputTypes.push_back(sub);
            }
            pos += kTypeRecordSize;
        }
        // Mediums follow the types as offsets of their records.
        if ((size - pos) / sizeof(DWORD) < mediumCount)
            return blob;
        pos += size_t(mediumCount) * sizeof(DWORD);
    }
    blob.complete = allInside;
    return blob;
}
