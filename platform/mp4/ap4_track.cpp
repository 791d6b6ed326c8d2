/*
 * Builds the tracks of a movie from its parsed "moov" atom and serves their samples. AP4_Movie
 * reads the time scale, constructs a track for each "trak" and keeps the valid ones; the track
 * constructor reads the header fields, builds the sample table and then makes the descriptions.
 * Lookups go to the table, and ReadSample adds a range check and the read from the stream. Tracks
 * point into atoms that the movie owns and hold a counted reference to the stream, whose position
 * every ReadSample moves.
 */
#include "platform/mp4/ap4_track.h"

#include <cstring>

#include "platform/mp4/ap4_entries.h"

AP4_Result AP4_DataBuffer::SetDataSize(AP4_Size size)
{
    // Turns a failed allocation into an error code, so ReadSample can report it like any other
    // failure.
    try {
        m_data.resize(size);
    } catch (const std::bad_alloc&) {
        return AP4_ERROR_OUT_OF_MEMORY;
    }
    return AP4_SUCCESS;
}

namespace {
AP4_Track::Type KindOfHandler(AP4_UI32 handler)
{
    if (handler == AP4_ATOM_TYPE("soun"))
        return AP4_Track::TYPE_AUDIO;
    if (handler == AP4_ATOM_TYPE("vide"))
        return AP4_Track::TYPE_VIDEO;
    if (handler == AP4_ATOM_TYPE("text") || handler == AP4_ATOM_TYPE("tx3g") || handler == AP4_ATOM_TYPE("sbtl"))
        return AP4_Track::TYPE_TEXT;
    if (handler == AP4_ATOM_TYPE("subp"))
        return AP4_Track::TYPE_SUBP;
    if (handler == AP4_ATOM_TYPE("hint"))
        return AP4_Track::TYPE_HINT;
    return AP4_Track::TYPE_UNKNOWN;
}

// Version-dependent field of a full box: the 32-bit one of version 0, the 64-bit one of version 1.
AP4_UI64 VersionedField(const AP4_Atom* a, size_t at0, size_t at1, bool wide1)
{
    // A missing or short box gives 0, which the callers treat as an absent value.
    if (!a || !a->HasPayload() || a->GetPayloadSize() < 4)
        return 0;
    const AP4_UI08* p = a->GetPayload();
    bool v1 = p[0] == 1;
    // In "tkhd" the duration is 4 bytes at 20 in version 0 but 8 bytes at 28 in version 1. The
    // track id moves from 12 to 20 and stays 4 bytes wide, hence wide1 = false.
    size_t at = v1 ? at1 : at0, width = v1 && wide1 ? 8 : 4;
    if (a->GetPayloadSize() < at + width)
        return 0;
    return width == 8 ? AP4_BytesToUInt64BE(p + at) : AP4_BytesToUInt32BE(p + at);
}
}  // namespace

AP4_Track::AP4_Track(AP4_Atom& trak, AP4_ByteStream* stream, AP4_UI32 movieTimeScale) : m_trak(&trak), m_stream(stream)
{
    m_stream->AddReference();
    m_id = AP4_UI32(VersionedField(trak.GetChild(AP4_ATOM_TYPE("tkhd")), 12, 20, false));
    AP4_UI64 duration = VersionedField(trak.GetChild(AP4_ATOM_TYPE("tkhd")), 20, 28, true);
    // Whole seconds and remainder are scaled apart to keep the products small: 1500 at 600 per
    // second is 2000 + 300 * 1000 / 600 = 2500 ms.
    if (movieTimeScale)
        m_durationMs = duration / movieTimeScale * 1000 + duration % movieTimeScale * 1000 / movieTimeScale;

    const AP4_Atom* mdhd = trak.FindChild("mdia/mdhd");
    m_mediaTimeScale = AP4_UI32(VersionedField(mdhd, 12, 20, false));
    if (mdhd && mdhd->GetPayloadSize() >= 4) {
        // Version 1 has two 8-byte times and an 8-byte duration, which moves the language 12 bytes
        // further.
        size_t at = mdhd->GetPayload()[0] == 1 ? 32 : 20;
        if (mdhd->GetPayloadSize() >= at + 2) {
            // Three letters of 5 bits, each less 0x60: 0x15C7 splits into 5, 14, 7, which is
            // "eng". 0x7FFF leaves the language empty.
            AP4_UI16 packed = AP4_BytesToUInt16BE(mdhd->GetPayload() + at);
            // QuickTime language codes below 0x400 are numeric, not letters.
            if (packed >= 0x400 && packed != 0x7FFF)
                for (int shift = 10; shift >= 0; shift -= 5)
                    m_language.push_back(char(((packed >> shift) & 31) + 0x60));
        }
    }

    if (const AP4_Atom* hdlr = trak.FindChild("mdia/hdlr"); hdlr && hdlr->GetPayloadSize() >= 24) {
        const AP4_UI08* p = hdlr->GetPayload();
        m_type = KindOfHandler(AP4_BytesToUInt32BE(p + 8));
        // The name starts at byte 24. The bytes 4, M, a, i, n have length 5 and a first byte of 4
        // with no zero after it, so they count as a counted string; otherwise the name runs to its
        // terminator or the end of the box.
        size_t len = size_t(hdlr->GetPayloadSize()) - 24;
        const char* name = reinterpret_cast<const char*>(p + 24);
        // QuickTime stores a counted string, MP4 a terminated one.
        if (len > 0 && size_t(AP4_UI08(name[0])) == len - 1 && !memchr(name + 1, 0, len - 1))
            m_name.assign(name + 1, len - 1);
        else
            m_name.assign(name, strnlen(name, len));
    }

    AP4_Atom* stbl = trak.FindChild("mdia/minf/stbl");
    // Returning before m_valid is set is how a track is rejected; AP4_Movie keeps only those whose
    // IsValid() holds.
    if (!stbl || !m_mediaTimeScale || AP4_FAILED(m_table.Build(*stbl)))
        return;
    m_valid = true;

    // The entries' own children start after a header whose size depends on the kind.
    if (AP4_Atom* stsd = stbl->GetChild(AP4_ATOM_TYPE("stsd"))) {
        // Regrouping rewrites the table of the whole track, so it succeeds at most once, however
        // many entries there are.
        bool regrouped = false;
        for (const auto& e : stsd->GetChildren()) {
            switch (m_type) {
            case TYPE_VIDEO: e->ParseChildren(AP4_VisualEntryHeaderSize()); break;
            case TYPE_AUDIO: e->ParseChildren(AP4_SoundEntryHeaderSize(*e)); break;
            case TYPE_TEXT:
                if (e->GetType() == AP4_ATOM_TYPE("tx3g"))
                    e->ParseChildren(kAP4_Tx3gEntryHeaderSize);
                break;
            case TYPE_SUBP:
                if (e->GetType() == AP4_ATOM_TYPE("mp4s"))
                    e->ParseChildren(8);
                break;
            default: break;
            }
            if (m_type == TYPE_AUDIO && !regrouped) {
                AP4_AudioSampleEntry a(*e);
                if (a.valid && a.version == 1)
                    regrouped = m_table.RegroupSound(a.samplesPerPacket, a.bytesPerFrame);
            }
            // Null results are stored too, so positions keep matching the entry numbers that
            // samples refer to.
            m_descriptions.push_back(AP4_CreateSampleDescription(*e));
        }
    }
}

AP4_Track::~AP4_Track()
{
    // Pairs with the AddReference() in the constructor.
    m_stream->Release();
}

AP4_SampleDescription* AP4_Track::GetSampleDescription(AP4_Ordinal index) const
{
    // Null means either an index out of range or an entry the kit doesn't know.
    return index < m_descriptions.size() ? m_descriptions[index].get() : nullptr;
}

AP4_Result AP4_Track::GetSample(AP4_Ordinal index, AP4_Sample& sample) const
{
    return m_table.GetSample(index, sample);
}

AP4_Result AP4_Track::ReadSample(AP4_Ordinal index, AP4_Sample& sample, AP4_DataBuffer& data) const
{
    AP4_Result r = m_table.GetSample(index, sample);
    if (AP4_FAILED(r))
        return r;
    AP4_LargeSize fileSize = 0;
    m_stream->GetSize(fileSize);
    // The offset is compared first so that the subtraction can't wrap. In a 1000-byte file, 20
    // bytes at 990 are refused because only 10 are left. The test comes before the buffer is
    // sized, so a bad size never reaches the allocation.
    if (sample.GetSize() > kMaxSampleSize || sample.GetOffset() > fileSize ||
        sample.GetSize() > fileSize - sample.GetOffset())
        return AP4_ERROR_INVALID_FORMAT;
    r = data.SetDataSize(sample.GetSize());
    if (AP4_FAILED(r))
        return r;
    // An empty sample succeeds without touching the stream.
    if (sample.GetSize() == 0)
        return AP4_SUCCESS;
    r = m_stream->Seek(sample.GetOffset());
    if (AP4_FAILED(r))
        return r;
    return m_stream->Read(data.UseData(), sample.GetSize());
}

AP4_Result AP4_Track::GetSampleIndexForTimeStampMs(AP4_UI64 ms, AP4_Ordinal& index) const
{
    // Seconds and milliseconds are scaled apart, rounding down: 1040 ms at 25 per second is 25 + 1
    // = 26.
    AP4_UI64 ts = ms / 1000 * m_mediaTimeScale + ms % 1000 * m_mediaTimeScale / 1000;
    return m_table.GetSampleIndexForTimeStamp(ts, index);
}

AP4_Movie::AP4_Movie(std::unique_ptr<AP4_Atom> moov, AP4_ByteStream* stream) : m_moov(std::move(moov))
{
    m_timeScale = AP4_UI32(VersionedField(m_moov->GetChild(AP4_ATOM_TYPE("mvhd")), 12, 20, false));
    for (const auto& c : m_moov->GetChildren())
        if (c->GetType() == AP4_ATOM_TYPE("trak")) {
            auto t = std::make_unique<AP4_Track>(*c, stream, m_timeScale);
            if (t->IsValid())
                m_tracks.push_back(std::move(t));
        }
}

AP4_Track* AP4_Movie::GetTrack(AP4_UI32 id) const
{
    // The first match wins if two tracks share an id.
    for (const auto& t : m_tracks)
        if (t->GetId() == id)
            return t.get();
    return nullptr;
}
