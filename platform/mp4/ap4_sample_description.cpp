/*
 * Turns a sample entry into a description object chosen by its type. For MPEG formats it finds the
 * "esds", fills in picture or sound fields from the entry and reads codec settings from nested
 * descriptors. Each descriptor is bounded by the one around it. The entry's children must be
 * parsed beforehand, or the "esds" and "sinf" lookups find nothing.
 */
#include "platform/mp4/ap4_sample_description.h"

#include "platform/mp4/ap4_entries.h"

namespace {
// One descriptor: tag, then a size of up to four 7-bit groups.
bool ReadDescriptor(const AP4_UI08* p, size_t size, size_t& pos, AP4_UI08& tag, size_t& length)
{
    if (pos >= size)
        return false;
    tag = p[pos++];
    length = 0;
    for (int i = 0; i < 4; i++) {
        if (pos >= size)
            return false;
        AP4_UI08 b = p[pos++];
        // Each byte adds 7 bits and its top bit says another follows: 0x81 0x05 gives 1 * 128 + 5
        // = 133. Padded forms such as 0x80 0x80 0x80 0x22 give 34.
        length = (length << 7) | (b & 0x7F);
        if (!(b & 0x80))
            break;
    }
    // Here pos is at most size, so the subtraction cannot wrap. On false, pos may already have
    // moved.
    return length <= size - pos;
}

// The "esds" of an entry, directly or inside a QuickTime "wave".
const AP4_Atom* FindEsds(const AP4_Atom& entry)
{
    if (const AP4_Atom* esds = entry.GetChild(AP4_ATOM_TYPE("esds")))
        return esds;
    if (const AP4_Atom* wave = entry.GetChild(AP4_ATOM_TYPE("wave")))
        return wave->GetChild(AP4_ATOM_TYPE("esds"));
    return nullptr;
}

std::unique_ptr<AP4_SampleDescription> MpegDescription(const AP4_Atom& entry, AP4_UI32 format)
{
    const AP4_Atom* esds = FindEsds(entry);
    if (!esds || !esds->HasPayload())
        return nullptr;
    std::unique_ptr<AP4_MpegSampleDescription> d;
    if (format == AP4_ATOM_TYPE("mp4v")) {
        // Filled through the derived type before it moves into the base pointer. An entry too
        // short for its header leaves the dimensions at 0.
        auto v = std::make_unique<AP4_MpegVideoSampleDescription>(&entry);
        AP4_VisualSampleEntry e(entry);
        v->m_width = e.width;
        v->m_height = e.height;
        d = std::move(v);
    } else if (format == AP4_ATOM_TYPE("mp4a")) {
        auto a = std::make_unique<AP4_MpegAudioSampleDescription>(&entry);
        AP4_AudioSampleEntry e(entry);
        a->m_sampleRate = e.GetSampleRate();
        a->m_channels = e.channelCount;
        a->m_sampleSize = e.sampleSize;
        d = std::move(a);
    } else if (format == AP4_ATOM_TYPE("mp4s")) {
        d = std::make_unique<AP4_MpegSystemSampleDescription>(&entry);
    } else {
        return nullptr;
    }
    // A description whose "esds" does not parse is discarded, not returned half filled.
    if (!AP4_ParseEsds(esds->GetPayload(), size_t(esds->GetPayloadSize()), *d))
        return nullptr;
    return d;
}
}  // namespace

bool AP4_ParseEsds(const AP4_UI08* p, size_t size, AP4_MpegSampleDescription& d)
{
    // Skips version and flags. The minimum length of 3 covers the 16-bit stream id and the flags
    // byte read next.
    size_t pos = 4, length = 0;
    AP4_UI08 tag = 0;
    if (!ReadDescriptor(p, size, pos, tag, length) || tag != 0x03 || length < 3)
        return false;
    size_t esEnd = pos + length;
    AP4_UI08 flags = p[pos + 2];
    pos += 3;
    // The flags announce optional fields: 0x80 a 2-byte id, 0x40 a length byte with a URL, 0x20
    // another 2-byte id. These steps may overshoot, so pos is compared with esEnd before the next
    // descriptor.
    if (flags & 0x80)
        pos += 2;
    if ((flags & 0x40) && pos < esEnd)
        pos += 1 + p[pos];
    if (flags & 0x20)
        pos += 2;
    if (pos > esEnd || !ReadDescriptor(p, esEnd, pos, tag, length) || tag != 0x04 || length < 13)
        return false;
    size_t configEnd = pos + length;
    // The 13 fixed bytes are the object type, a stream type byte, a 3-byte buffer size, then the
    // two bitrates at 5 and 9.
    d.m_objectType = p[pos];
    d.m_maxBitrate = AP4_BytesToUInt32BE(p + pos + 5);
    d.m_avgBitrate = AP4_BytesToUInt32BE(p + pos + 9);
    pos += 13;
    // Looks for the decoder setup and steps over other descriptors. Not finding it is no failure;
    // m_decoderInfo is then left as it was.
    while (pos < configEnd && ReadDescriptor(p, configEnd, pos, tag, length)) {
        if (tag == 0x05) {
            d.m_decoderInfo.assign(p + pos, p + pos + length);
            break;
        }
        pos += length;
    }
    return true;
}

std::unique_ptr<AP4_SampleDescription> AP4_CreateSampleDescription(const AP4_Atom& entry)
{
    AP4_UI32 type = entry.GetType();
    if (type == AP4_ATOM_TYPE("encv") || type == AP4_ATOM_TYPE("enca")) {
        const AP4_Atom* frma = entry.FindChild("sinf/frma");
        // Stays 0 when the entry does not name its original format.
        AP4_UI32 original = frma && frma->GetPayloadSize() >= 4 ? AP4_BytesToUInt32BE(frma->GetPayload()) : 0;
        AP4_UI32 format = type == AP4_ATOM_TYPE("encv") ? AP4_ATOM_TYPE("mp4v") : AP4_ATOM_TYPE("mp4a");
        // The inner description is read as if the entry were plain "mp4v" or "mp4a", and is null
        // when there is no usable "esds".
        return std::make_unique<AP4_ProtectedSampleDescription>(&entry, original, MpegDescription(entry, format));
    }
    if (type == AP4_ATOM_TYPE("mp4v") || type == AP4_ATOM_TYPE("mp4a") || type == AP4_ATOM_TYPE("mp4s"))
        return MpegDescription(entry, type);
    if (type == AP4_ATOM_TYPE("tx3g") || type == AP4_ATOM_TYPE("text"))
        return std::make_unique<AP4_GenericSampleDescription>(&entry);
    // Null tells the caller that the type is not handled here; MpegDescription also returns null
    // for entries it cannot read.
    return nullptr;
}
