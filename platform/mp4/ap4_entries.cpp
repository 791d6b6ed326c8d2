/*
 * Copies fields out of atom payloads into plain structs and lists, reading big-endian values at
 * fixed offsets. Each reader checks the payload length before it touches the bytes; when it is too
 * short, the result keeps its defaults or stays empty. Child atoms are looked up in the tree, so
 * they must have been parsed before. Variable-length records are walked with a position that is
 * tested before every read.
 */
#include "platform/mp4/ap4_entries.h"

#include <algorithm>
#include <cstring>

namespace {
constexpr AP4_UI32 kVisualHeader = 78;

// Copies the bytes from an offset to the end of the payload; empty when the payload is not loaded
// or ends at or before the offset.
std::vector<AP4_UI08> Tail(const AP4_Atom& a, AP4_UI32 from)
{
    if (!a.HasPayload() || a.GetPayloadSize() <= from)
        return {};
    return std::vector<AP4_UI08>(a.GetPayload() + from, a.GetPayload() + a.GetPayloadSize());
}
}  // namespace

std::vector<AP4_UI08> AP4_Payload(const AP4_Atom* atom)
{
    return atom ? Tail(*atom, 0) : std::vector<AP4_UI08>{};
}

AP4_UI32 AP4_VisualEntryHeaderSize()
{
    return kVisualHeader;
}

// The version word follows 6 reserved bytes and a 2-byte data reference index. Version 1 adds four
// 32-bit fields to the base 28 bytes, giving 44; version 2 uses 64. A payload too short for a
// version gives 28, which then fails the constructor's length check.
AP4_UI32 AP4_SoundEntryHeaderSize(const AP4_Atom& entry)
{
    if (!entry.HasPayload() || entry.GetPayloadSize() < 10)
        return 28;
    AP4_UI16 version = AP4_BytesToUInt16BE(entry.GetPayload() + 8);
    return version == 1 ? 44 : version == 2 ? 64 : 28;
}

AP4_VisualSampleEntry::AP4_VisualSampleEntry(const AP4_Atom& e)
{
    if (!e.HasPayload() || e.GetPayloadSize() < kVisualHeader)
        return;
    const AP4_UI08* p = e.GetPayload();
    width = AP4_BytesToUInt16BE(p + 24);
    height = AP4_BytesToUInt16BE(p + 26);
    // Everything after the fixed header, child atoms with their headers included.
    extra = Tail(e, kVisualHeader);
    valid = true;
}

AP4_AudioSampleEntry::AP4_AudioSampleEntry(const AP4_Atom& e)
{
    AP4_UI32 header = AP4_SoundEntryHeaderSize(e);
    if (!e.HasPayload() || e.GetPayloadSize() < header)
        return;
    const AP4_UI08* p = e.GetPayload();
    version = AP4_BytesToUInt16BE(p + 8);
    channelCount = AP4_BytesToUInt16BE(p + 16);
    sampleSize = AP4_BytesToUInt16BE(p + 18);
    // Already 16.16 here: 44100 Hz is stored as 0xAC440000, and GetSampleRate shifts it back down.
    sampleRate = AP4_BytesToUInt32BE(p + 24);
    if (version == 1) {
        samplesPerPacket = AP4_BytesToUInt32BE(p + 28);
        bytesPerPacket = AP4_BytesToUInt32BE(p + 32);
        bytesPerFrame = AP4_BytesToUInt32BE(p + 36);
        bytesPerSample = AP4_BytesToUInt32BE(p + 40);
    } else if (version == 2) {
        // Rate as a 64-bit float, then the channel count and bits per channel.
        AP4_UI64 bits = AP4_BytesToUInt64BE(p + 32);
        double rate;
        // Copying the bits reads them as a double without breaking aliasing rules.
        memcpy(&rate, &bits, sizeof(rate));
        // Converted to the same 16.16 form as the other versions: 48000.0 becomes 3145728000,
        // which fits 32 bits. Rates of 65536 and above would not fit and, like NaN, zero and
        // negative ones, become 0.
        sampleRate = rate > 0 && rate < 65536 ? AP4_UI32(rate * 65536.0) : 0;
        channelCount = AP4_UI16(AP4_BytesToUInt32BE(p + 40));
        sampleSize = AP4_UI16(AP4_BytesToUInt32BE(p + 48));
        bytesPerFrame = AP4_BytesToUInt32BE(p + 56);
        samplesPerPacket = AP4_BytesToUInt32BE(p + 60);
    }
    extra = Tail(e, header);
    valid = true;
}

AP4_Tx3gSampleEntry::AP4_Tx3gSampleEntry(const AP4_Atom& e)
{
    if (!e.HasPayload() || e.GetPayloadSize() < kAP4_Tx3gEntryHeaderSize)
        return;
    const AP4_UI08* p = e.GetPayload();
    displayFlags = AP4_BytesToUInt32BE(p + 8);
    // Signed, because 0xFF stands for -1 here.
    horizontalJustification = static_cast<signed char>(p[12]);
    verticalJustification = static_cast<signed char>(p[13]);
    bgR = p[14], bgG = p[15], bgB = p[16], bgA = p[17];
    top = AP4_BytesToUInt16BE(p + 18);
    left = AP4_BytesToUInt16BE(p + 20);
    bottom = AP4_BytesToUInt16BE(p + 22);
    right = AP4_BytesToUInt16BE(p + 24);
    style.startChar = AP4_BytesToUInt16BE(p + 26);
    style.endChar = AP4_BytesToUInt16BE(p + 28);
    style.fontId = AP4_BytesToUInt16BE(p + 30);
    style.faceFlags = p[32];
    style.fontSize = p[33];
    style.r = p[34], style.g = p[35], style.b = p[36], style.a = p[37];
    // Found only if the entry's children were parsed beforehand, from byte 38; the factory treats
    // such an entry as a leaf.
    if (const AP4_Atom* ftab = e.GetChild(AP4_ATOM_TYPE("ftab")); ftab && ftab->GetPayloadSize() >= 2) {
        hasFontTable = true;
        const AP4_UI08* f = ftab->GetPayload();
        size_t size = size_t(ftab->GetPayloadSize()), pos = 2;
        // Each record is a 16-bit id, a length byte and the name. Both the count and the size
        // bound the loop; one font named "Serif" takes 2 + 3 + 5 = 10 bytes. A name that runs past
        // the end drops that record and keeps the earlier ones.
        for (AP4_UI16 n = AP4_BytesToUInt16BE(f); n && pos + 3 <= size; n--) {
            AP4_UI16 id = AP4_BytesToUInt16BE(f + pos);
            size_t len = f[pos + 2];
            pos += 3;
            if (pos + len > size)
                break;
            fonts.push_back({id, std::string(reinterpret_cast<const char*>(f + pos), len)});
            pos += len;
        }
    }
    valid = true;
}

AP4_StssAtom::AP4_StssAtom(const AP4_Atom* a)
{
    if (!a || !a->HasPayload() || a->GetPayloadSize() < 8)
        return;
    const AP4_UI08* p = a->GetPayload();
    AP4_UI32 n = AP4_BytesToUInt32BE(p + 4);
    // Dividing the space avoids overflow from multiplying the count, and nothing is allocated for
    // entries that are not there. A payload of 20 bytes holds at most 3; a larger count leaves the
    // list empty.
    if (n > (a->GetPayloadSize() - 8) / 4)
        return;
    entries.resize(n);
    for (AP4_UI32 i = 0; i < n; i++)
        entries[i] = AP4_BytesToUInt32BE(p + 8 + 4 * size_t(i));
}

// Takes a 0-based index while entries are 1-based: with entries 1 and 31, index 30 is a sync
// sample. An empty list, also from a null atom, gives false for every index.
bool AP4_StssAtom::IsSampleSync(AP4_Ordinal index) const
{
    // Entries are ascending in every file we accept; a lookup stays logarithmic.
    return std::binary_search(entries.begin(), entries.end(), index + 1);
}

bool AP4_TkhdTranslation(const AP4_Atom* tkhd, AP4_SI32& tx, AP4_SI32& ty)
{
    tx = ty = 0;
    if (!tkhd || !tkhd->HasPayload() || tkhd->GetPayloadSize() < 4)
        return false;
    const AP4_UI08* p = tkhd->GetPayload();
    // Version 1 widens two times and the duration from 4 to 8 bytes, which moves the matrix from
    // byte 40 to 52.
    size_t matrix = p[0] == 1 ? 52 : 40;
    if (tkhd->GetPayloadSize() < matrix + 36)
        return false;
    // The seventh and eighth of nine 32-bit matrix words. The cast keeps negative offsets;
    // 0x00640000 is 100.
    tx = AP4_SI32(AP4_BytesToUInt32BE(p + matrix + 24));
    ty = AP4_SI32(AP4_BytesToUInt32BE(p + matrix + 28));
    return true;
}

std::vector<AP4_Chapter> AP4_ReadChpl(const AP4_Atom* chpl)
{
    std::vector<AP4_Chapter> out;
    if (!chpl || !chpl->HasPayload() || chpl->GetPayloadSize() < 5)
        return out;
    const AP4_UI08* p = chpl->GetPayload();
    size_t size = size_t(chpl->GetPayloadSize());
    // Version 1 has four more bytes before the one-byte chapter count.
    size_t pos = p[0] == 1 ? 8 : 4;
    if (pos >= size)
        return out;
    AP4_UI32 n = p[pos++];
    // A record is an 8-byte start, a length byte and the title. A title cut off by the end stops
    // the walk and is not returned.
    for (; n && pos + 9 <= size; n--) {
        AP4_Chapter c;
        c.start = AP4_BytesToUInt64BE(p + pos);
        size_t len = p[pos + 8];
        pos += 9;
        if (pos + len > size)
            break;
        c.title.assign(reinterpret_cast<const char*>(p + pos), len);
        pos += len;
        out.push_back(std::move(c));
    }
    return out;
}

std::vector<AP4_TagItem> AP4_ReadIlst(const AP4_Atom* ilst)
{
    std::vector<AP4_TagItem> out;
    if (!ilst)
        return out;
    for (const auto& item : ilst->GetChildren()) {
        // Only the first "data" atom of an item is used; items without one, or with fewer than 8
        // bytes in it, are left out.
        const AP4_Atom* data = item->GetChild(AP4_ATOM_TYPE("data"));
        if (!data || !data->HasPayload() || data->GetPayloadSize() < 8)
            continue;
        AP4_TagItem t;
        t.type = item->GetType();
        t.value.assign(data->GetPayload() + 8, data->GetPayload() + data->GetPayloadSize());
        out.push_back(std::move(t));
    }
    return out;
}
