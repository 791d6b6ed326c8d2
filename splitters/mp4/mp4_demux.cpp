// Seeking and the time-ordered delivery loop of the MP4 splitter.

#include <algorithm>

#include "platform/dshow/subtitle_media_types.h"
#include "splitters/mp4/mp4_splitter.h"
#include "splitters/mp4/tx3g.h"
#include "splitters/util/dshow_utils.h"

namespace {
// Converts track ticks to 100 ns units: 3000 ticks at a scale of 90000 give 333333, the fraction
// being cut off. Working in double avoids overflowing a 64-bit product for long tracks. A zero
// scale gives 0 in place of a division by zero.
REFERENCE_TIME ToRefTime(AP4_UI64 t, AP4_UI32 scale)
{
    return scale ? REFERENCE_TIME(10000000.0 / scale * double(t)) : 0;
}

// The fallback is what lets a cursor that has stepped past its last sample keep the time it had.
AP4_UI64 CtsOr(const AP4_Track& track, AP4_Ordinal index, AP4_UI64 fallback)
{
    AP4_Sample s;
    return AP4_FAILED(track.GetSample(index, s)) ? fallback : s.GetCts();
}

// Position in the sync table of the key frame a seek to sample `index` lands on:
// at or before it backwards, after it forwards, the nearer one otherwise; a
// target that is itself a key frame stays.
size_t ChooseSyncEntry(const std::vector<AP4_UI32>& sync, AP4_Ordinal index, LONG direction)
{
    // Sync entries count samples from 1 and index counts from 0, hence the + 1, widened so it
    // cannot wrap. With entries 1, 31, 61 and index 40 the target is 41, after points to 61 and h
    // becomes 1, the entry 31.
    auto after =
        std::upper_bound(sync.begin(), sync.end(), AP4_UI64(index) + 1, [](AP4_UI64 v, AP4_UI32 e) { return v < e; });
    // A target before the first key frame takes entry 0. The table must not be empty, as sync[h]
    // is read next.
    size_t h = after == sync.begin() ? 0 : size_t(after - sync.begin()) - 1;
    // The entry stands when it is the target itself, when no later one exists, when it already
    // lies after the target, or when the seek goes backwards.
    if (sync[h] == index + 1 || h + 1 >= sync.size() || sync[h] > index + 1 || direction < 0)
        return h;
    if (direction > 0)
        return h + 1;
    // For target 41 between 31 and 61 the distances are 10 and 20, so 31 wins. A tie goes to the
    // earlier key frame.
    AP4_UI64 back = index + 1 - sync[h], ahead = sync[h + 1] - (index + 1);
    return back <= ahead ? h : h + 1;
}

// Takes two bytes per character, high byte first, and drops an odd byte at the end. The conversion
// goes through c_str, so a zero character ends the text.
std::string Utf16BeToUtf8(const BYTE* p, size_t bytes)
{
    std::wstring w;
    for (size_t i = 0; i + 1 < bytes; i += 2)
        w.push_back(wchar_t((p[i] << 8) | p[i + 1]));
    return std::string(WideToUtf8(w.c_str()).GetString());
}

// An SSA event has to stay on one line, so line feeds become the \N break and carriage returns
// vanish: a CR LF pair gives a single break.
std::string ToPacketText(const std::string& text)
{
    std::string out;
    for (char c : text) {
        if (c == '\r')
            continue;
        if (c == '\n')
            out += "\\N";
        else
            out.push_back(c);
    }
    return out;
}
}  // namespace

// Puts the cursors back on the first sample. Times start at that sample's composition time, which
// need not be 0. Having no file is not an error.
bool CMP4SplitterFilter::PrepareDemux()
{
    if (!m_file)
        return true;
    for (auto& [id, cursor] : m_cursors) {
        cursor.index = 0;
        cursor.timestamp = 0;
        if (AP4_Track* t = m_file->GetMovie()->GetTrack(id))
            cursor.timestamp = CtsOr(*t, 0, 0);
    }
    return true;
}

// Works in two passes. The first places each cursor, and on a key frame seek lets one track, the
// leader, move the start time to its key frame. The second runs only if that time changed and
// brings the other tracks to it.
void CMP4SplitterFilter::RepositionDemux(REFERENCE_TIME t)
{
    if (!m_file)
        return;
    m_seekMoved = false;
    AP4_UI64 ms = AP4_UI64(std::max<REFERENCE_TIME>(t, 0) / 10000);
    // Reads and clears the direction in one step, so it applies to a single seek.
    LONG direction = m_seekDirection.exchange(0);
    AP4_Movie* movie = m_file->GetMovie();
    DWORD leader = 0;
    bool led = false;
    for (auto& [id, cursor] : m_cursors) {
        AP4_Track* track = movie->GetTrack(id);
        if (!track)
            continue;
        if (AP4_FAILED(track->GetSampleIndexForTimeStampMs(ms, cursor.index)))
            cursor.index = 0;
        cursor.timestamp = CtsOr(*track, cursor.index, cursor.timestamp);
        const std::vector<AP4_UI32>& sync = track->GetSampleTable().GetSyncSamples();
        // No sync table means that all samples are key frames, so the index found by time can
        // stand.
        if (sync.empty())
            continue;
        if (m_keyFrameSeek && t != 0) {
            size_t h = ChooseSyncEntry(sync, cursor.index, direction);
            // Back from the table's count from 1 to an index from 0.
            cursor.index = sync[h] - 1;
            // The first track in map order with a sync table leads, and it stays leader even if
            // its sample cannot be read. Later tracks still snap to their own key frames but do
            // not touch the start time.
            if (!led) {
                led = true;
                leader = id;
                AP4_Sample s;
                if (!AP4_FAILED(track->GetSample(cursor.index, s))) {
                    REFERENCE_TIME key = ToRefTime(s.GetCts(), track->GetMediaTimeScale());
                    if (key != m_start) {
                        m_seekMoved = true;
                        m_start = m_current = key;
                    }
                }
            }
        } else {
            // Without a key frame seek, or at time 0, the last key frame at or before the sample
            // is used: entries 1 and 31 with index 40 give index 30. Before the first entry, the
            // first one is taken.
            auto after = std::upper_bound(sync.begin(), sync.end(), AP4_UI64(cursor.index) + 1,
                                          [](AP4_UI64 v, AP4_UI32 e) { return v < e; });
            cursor.index = (after == sync.begin() ? sync[0] : *(after - 1)) - 1;
        }
    }
    if (m_seekMoved) {
        AP4_UI64 at = AP4_UI64(std::max<REFERENCE_TIME>(m_current, 0) / 10000);
        for (auto& [id, cursor] : m_cursors) {
            AP4_Track* track = movie->GetTrack(id);
            if (id == leader || !track)
                continue;
            // The other tracks are looked up again at the moved start, since their first position
            // was found for the time originally asked for.
            if (AP4_FAILED(track->GetSampleIndexForTimeStampMs(at, cursor.index)))
                cursor.index = 0;
            cursor.timestamp = CtsOr(*track, cursor.index, cursor.timestamp);
        }
    }
    // The request counts for one seek, so the next one must set it again.
    m_keyFrameSeek = 0;
}

// Joins consecutive tiny samples into one packet. The cursor is left on the last sample packed,
// and RunDemux then steps past it. False comes back only when the sample at a block start cannot
// be read; a later read failure just ends the packet.
bool CMP4SplitterFilter::PackSound(AP4_Track& track, TrackPosition& cursor, AP4_Sample& sample, AP4_DataBuffer& data,
                                   Packet& p)
{
    AP4_UI32 scale = track.GetMediaTimeScale();
    // Room for 1200 samples of this size, so 4-byte samples give packets of 4800 bytes.
    size_t limit = size_t(sample.GetSize()) * 1200;
    CBaseSplitterOutputPin* pin = FindOutputPin(track.GetId());
    // Read without the pin's lock, which is the filter's: a Stop holds it
    // while it waits for this thread. The type changes only while stopped.
    if (pin && pin->IsConnected() && pin->CurrentMediaType().formattype == FORMAT_WaveFormatEx &&
        pin->CurrentMediaType().cbFormat >= sizeof(WAVEFORMATEX)) {
        const CMediaType& mt = pin->CurrentMediaType();
        WORD align = reinterpret_cast<const WAVEFORMATEX*>(mt.pbFormat)->nBlockAlign;
        if (align > sample.GetSize()) {
            limit = align;
            // With a block larger than a sample, the packet holds one block's worth of bytes and
            // starts at a multiple of the block size: index 100 with align 36 goes down to 72. The
            // sample there must then be read again.
            AP4_Ordinal down = cursor.index - cursor.index % align;
            if (down != cursor.index) {
                cursor.index = down;
                if (AP4_FAILED(track.ReadSample(cursor.index, sample, data)))
                    return false;
            }
        }
    }
    std::vector<BYTE> bytes;
    bytes.reserve(std::min<size_t>(limit, 1 << 20));
    p.rtStart = p.rtStop = ToRefTime(sample.GetCts(), scale);
    for (;;) {
        bytes.insert(bytes.end(), data.GetData(), data.GetData() + data.GetDataSize());
        p.rtStop += ToRefTime(sample.GetDuration(), scale);
        // The limit is tested after appending, so a packet may exceed it by less than one sample,
        // and at least one sample always goes in.
        if (cursor.index + 1 >= track.GetSampleCount() || bytes.size() >= limit)
            break;
        AP4_Sample next;
        if (AP4_FAILED(track.ReadSample(cursor.index + 1, next, data)))
            break;
        // Moves on only after a successful read, so a sample that failed is not counted as packed.
        cursor.index++;
        sample = next;
    }
    p.SetData(bytes.data(), bytes.size());
    return true;
}

// One text sample can yield three packets: a background box and the plain text, both sent here,
// and the styled line, which is left in p for the caller to route. False means that one of the two
// sends failed.
bool CMP4SplitterFilter::DeliverTextSample(AP4_Track& track, const AP4_Sample& sample, const AP4_DataBuffer& data,
                                           Packet& p)
{
    const BYTE* b = data.GetData();
    size_t size = data.GetDataSize();
    // The sample opens with a 16-bit text length, high byte first, then the text, then optional
    // style data: 10 bytes with a length of 5 leave 3 bytes of style data.
    size_t m = size >= 2 ? size_t((b[0] << 8) | b[1]) : 0;
    // The size test has to come first, because size - 2 would wrap around for shorter samples.
    if (size <= 2 || m > size - 2)
        return true;  // malformed: the packet goes out empty
    const BYTE* textBytes = b + 2;
    std::string text = m >= 2 && textBytes[0] == 0xFE && textBytes[1] == 0xFF
                           ? Utf16BeToUtf8(textBytes, m)
                           : std::string(reinterpret_cast<const char*>(textBytes), m);
    // The plain line, kept when the sample entry is not tx3g.
    std::string line = "0,0,Text,,0000,0000,0000,0000,," + text;
    std::string background;

    const AP4_Atom* entry = nullptr;
    if (AP4_SampleDescription* d = track.GetSampleDescription(sample.GetDescriptionIndex()))
        entry = d->GetAtom();
    if (entry && entry->GetType() == AP4_ATOM_TYPE("tx3g")) {
        AP4_Tx3gSampleEntry tx(*entry);
        std::string font;
        if (!tx.hasFontTable || !FindFontName(tx, tx.style.fontId, font))
            font = "Arial";
        AP4_SI32 tx16 = 0, ty16 = 0;
        AP4_TkhdTranslation(track.GetTrakAtom()->GetChild(AP4_ATOM_TYPE("tkhd")), tx16, ty16);
        // The track header holds the translation in 16.16 fixed point, so 0x00280000 becomes 40
        // pixels.
        POINT translation = {tx16 >> 16, ty16 >> 16};
        RECT box;
        std::wstring wide = Utf8ToWide(text.c_str()).GetString();
        std::wstring ssa =
            ConvertTx3gSample(wide, tx, std::wstring(Utf8ToWide(font.c_str()).GetString()), b + 2 + m, size - m - 2,
                              int((p.rtStop - p.rtStart) / 10000), m_frameSize, translation, box);
        line = WideToUtf8(ssa.c_str()).GetString();
        if (tx.bgA) {
            OffsetRect(&box, -box.left, -box.top);
            char buf[512];
            // SSA colours run blue, green, red, and its alpha counts transparency, so an opaque
            // 255 is written as 00. The drawing goes round the four corners of the box.
            snprintf(buf, sizeof(buf),
                     "0,-1,Text,,0,0,0,0,,{\\an7\\pos(%d,%d)\\1c%02x%02x%02x\\1a%02x\\bord0\\shad0}{\\p1}m %d %d l "
                     "%d %d l %d %d l %d %d {\\p0}",
                     int(box.left), int(box.top), tx.bgB, tx.bgG, tx.bgR, 255 - tx.bgA, 0, 0, int(box.right), 0,
                     int(box.right), int(box.bottom), 0, int(box.bottom));
            background = buf;
        }
    }
    // Sends an extra packet with the times and sync flag of p, which itself is not yet routed.
    auto send = [&](DWORD track, const std::string& bytes) {
        auto q = std::make_unique<Packet>();
        q->TrackNumber = track;
        q->rtStart = p.rtStart;
        q->rtStop = p.rtStop;
        q->bSyncPoint = p.bSyncPoint;
        q->SetData(bytes.data(), bytes.size());
        bool noOutput = false;
        return SUCCEEDED(RoutePacket(std::move(q), noOutput, true));
    };
    if (!background.empty() && !send(p.TrackNumber, background))
        return false;
    // The plain copy goes out under its own track number, with line breaks as they are in the
    // file.
    if (!text.empty() && !send(p.TrackNumber ^ kPlainTextTrackMask, text))
        return false;
    std::string out = ToPacketText(line);
    p.SetData(out.data(), out.size());
    return true;
}

// Sends one packet per round from the track that is earliest in time. A pending command ends the
// loop between packets with the cursors intact. The end of all tracks, a failed read and a failed
// delivery end it as well, all returning true.
bool CMP4SplitterFilter::RunDemux()
{
    if (!m_file)
        return true;
    AP4_Movie* movie = m_file->GetMovie();
    AP4_DataBuffer data;
    while (!CommandPending()) {
        // The connected track whose next sample comes first; ties go to the first in order.
        AP4_Track* next = nullptr;
        TrackPosition* cursor = nullptr;
        REFERENCE_TIME best = 0;
        for (auto& [id, c] : m_cursors) {
            AP4_Track* track = movie->GetTrack(id);
            CBaseSplitterOutputPin* pin = FindOutputPin(id);
            // Unconnected and finished tracks are passed over, so they cannot hold back the
            // others.
            if (!track || !pin || !pin->IsConnected() || c.index >= track->GetSampleCount())
                continue;
            REFERENCE_TIME at = ToRefTime(c.timestamp, track->GetMediaTimeScale());
            if (!next || at < best) {
                next = track;
                cursor = &c;
                best = at;
            }
        }
        if (!next)
            return true;
        AP4_Sample sample;
        if (AP4_FAILED(next->ReadSample(cursor->index, sample, data)))
            return true;
        AP4_UI32 scale = next->GetMediaTimeScale();
        auto p = std::make_unique<Packet>();
        p->TrackNumber = next->GetId();
        p->rtStart = ToRefTime(sample.GetCts(), scale);
        p->rtStop = p->rtStart + ToRefTime(sample.GetDuration(), scale);
        const std::vector<AP4_UI32>& sync = next->GetSampleTable().GetSyncSamples();
        // Must be settled before PackSound, which can move the cursor.
        p->bSyncPoint = sync.empty() || next->GetSampleTable().IsSync(cursor->index);

        // Uncompressed sound may store one frame per sample, such as 4 bytes for 16-bit stereo.
        // Sent singly, that would be tens of thousands of packets a second.
        if (next->GetType() == AP4_Track::TYPE_AUDIO && sample.GetSize() <= 4) {
            if (!PackSound(*next, *cursor, sample, data, *p))
                return true;
        } else if (next->GetType() == AP4_Track::TYPE_TEXT) {
            if (!DeliverTextSample(*next, sample, data, *p))
                return true;
        } else {
            p->SetData(data.GetData(), data.GetDataSize());
        }
        bool noOutput = false;
        HRESULT hr = RoutePacket(std::move(p), noOutput, true);
        // The cursor advances even when delivery failed, so the same sample is not sent twice.
        cursor->index++;
        cursor->timestamp = CtsOr(*next, cursor->index, cursor->timestamp);
        if (FAILED(hr))
            return true;
    }
    return true;
}
