/*
 * Turns the pages of an Ogg stream into timed packets and builds the media types the pins offer.
 * COggOutPin::ParsePage cuts a page into packets by its lacing table, has the derived pin's
 * ParsePacket fill in data and times, and queues them for TakePacket. The clock m_runningTime is
 * shared: ParsePage sets it from page granules through GranuleToTime, and the derived pins read it
 * as start time. A flush, a new segment or a gap in page numbers clears the queue, the clock and
 * the half-built packet. Vorbis pins need their header pages through ParseHeaderPage before block
 * sizes can drive the clock.
 */
#include "splitters/ogg/ogg_pins.h"

#include <dvdmedia.h>
#include <mmreg.h>
#include <uuids.h>

#include <algorithm>
#include <cstring>

#include "platform/dshow/mtype.h"
#include "splitters/util/byte_fields.h"
#include "splitters/util/dshow_utils.h"
#include "framework/text/iso639.h"

namespace {

constexpr REFERENCE_TIME kMaxPacketSpan = 600000000;  // 60 s
constexpr ULONG kVorbisSampleSize = 8192;

// Two ways to offer Vorbis: the first type carries the header packets inside its format block, the
// second gets them as samples at each new segment.
const GUID kVorbisSubtype1 = {0x8D2FD10B, 0x5841, 0x4A6B, {0x89, 0x05, 0x58, 0x8F, 0xEC, 0x1A, 0xDE, 0xD9}};
const GUID kVorbisFormat1 = {0xB36E107F, 0xA938, 0x4387, {0x93, 0xC7, 0x55, 0xE9, 0x66, 0x75, 0x74, 0x73}};
const GUID kVorbisSubtype2 = {0xCDDCA2D5, 0x6D75, 0x4F98, {0x84, 0x0E, 0x73, 0x7B, 0xED, 0xD5, 0xC6, 0x3B}};
const GUID kVorbisFormat2 = {0x6BDDFA7E, 0x9F22, 0x46A9, {0xAB, 0x5E, 0x88, 0x4E, 0xFF, 0x29, 0x4D, 0x9F}};

// Bits least significant first within each byte; reads outside the data give 0.
class BitReader {
public:
    // Keeps only the pointer, so the data must outlive the reader.
    BitReader(const BYTE* data, size_t length) : m_data(data), m_bits(int64_t(length) * 8) {}

    // n may be at most 32. In the byte 0x06, Get(1, 2) reads bits 1 and 2 and gives 3.
    uint32_t Get(int64_t pos, int n) const
    {
        if (pos < 0 || n <= 0 || pos + n > m_bits)
            return 0;
        uint32_t v = 0;
        for (int i = 0; i < n; i++)
            v |= uint32_t(Bit(pos + i)) << i;
        return v;
    }
    uint32_t GetBackward(int64_t pos, int n) const { return Get(pos - n, n); }
    bool Bit(int64_t pos) const { return (m_data[pos >> 3] >> (pos & 7)) & 1; }
    int64_t Size() const { return m_bits; }

private:
    const BYTE* m_data;
    int64_t m_bits;
};

// Gives 0 for 0 and 3 for 5. Called with the mode count less one, it is the width of a mode
// number: six modes need 3 bits, a single mode none.
int BitsFor(size_t value)
{
    int n = 0;
    while (value) {
        n++;
        value >>= 1;
    }
    return n;
}

// a * b / c without overflowing the product; 0 for a zero divisor.
int64_t MulDiv64(int64_t a, int64_t b, int64_t c)
{
    if (c == 0)
        return 0;
    __int128 v = __int128(a) * b / c;
    if (v > INT64_MAX)
        return INT64_MAX;
    // The lower bound makes the range symmetric, so a clamped result can be negated without
    // overflow.
    if (v < INT64_MIN + 1)
        return INT64_MIN + 1;
    return int64_t(v);
}

CStringW Trimmed(const CStringW& s)
{
    CStringW t = s;
    t.Trim();
    return t;
}

}  // namespace

LONG OggPacket::ClassTypeId()
{
    static const LONG id = NextPacketTypeId();
    return id;
}

// ---- common pin

COggOutPin::COggOutPin(LPCWSTR name, CBaseFilter* filter, CCritSec* lock, HRESULT* phr)
    : CBaseSplitterOutputPin(name, filter, lock, phr)
{
    ClearState(-1);
}

COggOutPin::~COggOutPin() = default;

// sequence is the page number to count as last seen: -1 makes page 0 the next one accepted. m_skip
// stays true until a page with a granule gives the clock a base.
void COggOutPin::ClearState(int32_t sequence)
{
    CAutoLock lock(&m_packetLock);
    m_packets.clear();
    m_partial.reset();
    m_lastSequence = sequence;
    m_runningTime = 0;
    m_skip = true;
}

HRESULT COggOutPin::DeliverEndFlush()
{
    ClearState(-1);
    return CBaseSplitterOutputPin::DeliverEndFlush();
}

HRESULT COggOutPin::DeliverNewSegment(REFERENCE_TIME start, REFERENCE_TIME stop, double rate)
{
    ClearState(-1);
    return CBaseSplitterOutputPin::DeliverNewSegment(start, stop, rate);
}

HRESULT COggOutPin::ParsePage(const OggPage& page)
{
    const OggPageHeader& h = page.header;
    // After a gap the page itself is dropped and only its number kept. With 4 seen last, page 7
    // clears the state and returns S_FALSE, and page 8 is parsed as usual.
    if (int32_t(h.sequence) != m_lastSequence + 1) {
        ClearState(int32_t(h.sequence));
        return S_FALSE;
    }
    m_lastSequence = int32_t(h.sequence);
    if (page.body.empty())
        return E_FAIL;

    const std::vector<BYTE>& lacing = page.lacing;
    const size_t n = lacing.size();
    // Indexes of the values that end the first and the last complete packet; with no value under
    // 255 both stay on the last one. For 255, 10, 20, 255 they are 1 and 2: packets of 265 and 20
    // bytes, then an open piece of 255.
    size_t first = n ? n - 1 : 0, last = n ? n - 1 : 0;
    for (size_t i = 0; i < n; i++)
        if (lacing[i] < 255) {
            first = i;
            break;
        }
    for (size_t i = n; i-- > 0;)
        if (lacing[i] < 255) {
            last = i;
            break;
        }

    size_t begin = 0, end = 0;
    for (size_t i = 0; i < n; i++) {
        end += lacing[i];
        // 255 means the packet goes on in the next value. The table's last value closes the piece
        // anyway, so that an open rest can be kept for the next page.
        if (lacing[i] == 255 && i + 1 < n)
            continue;
        if (end > page.body.size())
            break;  // a lacing table longer than the body read
        const BYTE* piece = page.body.data() + begin;
        const size_t size = end - begin;
        begin = end;
        const bool complete = lacing[i] < 255;

        if (i == first && page.Continues()) {
            CAutoLock lock(&m_packetLock);
            // A packet continued page after page without end is dropped, not gathered.
            if (m_partial && m_partial->GetCount() + size > kMaxPartialPacket)
                m_partial.reset();
            // Without its beginning, lost in a gap or dropped as too long, the piece is of no use
            // and is passed over. Moving m_partial into the queue leaves it null for the next
            // packet.
            if (m_partial) {
                m_partial->Append(piece, size);
                if (complete)
                    m_packets.push_back(std::move(m_partial));
            }
            continue;
        }

        auto p = std::make_unique<OggPacket>();
        if (i == last && h.granule != -1) {
            // Read before m_skip is cleared below, so it marks the first packet timed after a
            // reset.
            p->bDiscontinuity = m_skip;
            const REFERENCE_TIME old = m_runningTime;
            m_runningTime = GranuleToTime(h.granule);
            // When pages follow without a jump, the clock stands one unit behind the granule and
            // is kept. At 400000 per frame, a clock of 800000 and granule 3 give 1200000 - 800000
            // = 400000, so 800000 stays.
            if (DWORD(m_runningTime - old) == DWORD(GranuleToTime(1)))
                m_runningTime = old;
            m_skip = false;
        }
        p->TrackNumber = h.serial;
        // A packet that ParsePacket refuses, or whose span is negative or over the limit, is left
        // out and does not set the clock here.
        if (ParsePacket(p.get(), piece, size) == S_OK && p->rtStart <= p->rtStop &&
            p->rtStop <= p->rtStart + kMaxPacketSpan) {
            CAutoLock lock(&m_packetLock);
            m_runningTime = p->rtStop;
            // Until a granule has been seen, times count from 0 and say nothing about the place in
            // the stream, so these packets carry bSkip.
            p->bSkip = m_skip;
            if (complete)
                m_packets.push_back(std::move(p));
            else
                m_partial = std::move(p);
        }
    }
    return S_OK;
}

OggPacketPtr COggOutPin::TakePacket()
{
    CAutoLock lock(&m_packetLock);
    if (m_packets.empty())
        return nullptr;
    OggPacketPtr p = std::move(m_packets.front());
    m_packets.pop_front();
    return p;
}

// data must start at the vendor length, behind any packet type and signature. Past the end Get
// returns 0, so a block cut before the count reads as having no comments.
void COggOutPin::StoreComment(const BYTE* data, size_t length)
{
    BitReader bits(data, length);
    int64_t pos = 0;
    const uint32_t vendor = bits.Get(pos, 32);
    pos += 32 + int64_t(vendor) * 8;
    const int32_t count = int32_t(bits.Get(pos, 32));
    pos += 32;
    for (int32_t c = 0; c < count && pos + 32 <= bits.Size(); c++) {
        const uint32_t n = bits.Get(pos, 32);
        pos += 32;
        // Checked before the string is built, as n comes from the stream and could reach past the
        // data.
        if (pos / 8 + int64_t(n) > int64_t(length))
            break;
        CStringA text(reinterpret_cast<const char*>(data + pos / 8), int(n));
        pos += int64_t(n) * 8;
        const int eq = text.Find('=');
        if (eq < 0)
            continue;
        CStringW key = Trimmed(Utf8ToWide(text.Left(eq)));
        CStringW value = Trimmed(Utf8ToWide(text.Mid(eq + 1)));
        key.MakeUpper();
        m_comments.emplace_back(key, value);

        if (key == L"LANGUAGE") {
            const CStringA narrow = WideToUtf8(value);
            const CStringW lang = GetLanguageNameFromIso6392(narrow);
            const CStringW code = GetIso6392FromLanguageName(value);
            // A known three-letter code names the pin after its language; a known language name is
            // stored as its code; anything else becomes the plain NAME.
            if (value.GetLength() == 3 && !lang.IsEmpty()) {
                SetPinName(lang);
                StoreText(L"LANG", value);
            } else if (!code.IsEmpty()) {
                SetPinName(value);
                StoreText(L"LANG", code);
            } else {
                SetPinName(value);
                StoreText(L"NAME", value);
            }
        }
    }
}

// Keys are stored in upper case, so the lookup ignores case. Repeated keys are joined in stream
// order: A and B give "A;B"; no match gives an empty string.
CStringW COggOutPin::LookupComment(LPCWSTR key) const
{
    CStringW wanted = key;
    wanted.MakeUpper();
    CStringW joined;
    for (const auto& [k, v] : m_comments) {
        if (k != wanted)
            continue;
        if (!joined.IsEmpty())
            joined += L";";
        joined += v;
    }
    return joined;
}

// ---- Vorbis

CVorbisOutPin::CVorbisOutPin(const BYTE* header, size_t length, LPCWSTR name, CBaseFilter* filter, CCritSec* lock,
                             HRESULT* phr)
    : COggOutPin(name, filter, lock, phr)
{
    // Offsets count from the version field, so header must point behind the packet type and the
    // word "vorbis".
    const BYTE channels = ReadLe<BYTE>(header, length, 4);
    m_sampleRate = ReadLe<uint32_t>(header, length, 5);
    const uint32_t maxRate = ReadLe<uint32_t>(header, length, 9);
    const uint32_t nominalRate = ReadLe<uint32_t>(header, length, 13);
    const uint32_t minRate = ReadLe<uint32_t>(header, length, 17);
    const BYTE blocks = ReadLe<BYTE>(header, length, 21);
    // Two exponents in one byte, the short block in the low half: 0xB8 gives 256 and 2048.
    m_shortBlock = 1 << (blocks & 0x0F);
    m_longBlock = 1 << (blocks >> 4);

    CMediaType mt;
    mt.majortype = MEDIATYPE_Audio;
    mt.subtype = kVorbisSubtype1;
    mt.formattype = kVorbisFormat1;
    mt.SetSampleSize(kVorbisSampleSize);
    uint32_t* f1 = reinterpret_cast<uint32_t*>(mt.AllocFormatBuffer(24));
    if (!f1) {
        *phr = E_OUTOFMEMORY;
        return;
    }
    memset(f1, 0, 24);
    f1[0] = channels;
    f1[1] = m_sampleRate;
    m_mts.push_back(mt);

    mt.subtype = kVorbisSubtype2;
    mt.formattype = kVorbisFormat2;
    BYTE* f2 = mt.AllocFormatBuffer(24);
    if (!f2) {
        *phr = E_OUTOFMEMORY;
        return;
    }
    memset(f2, 0, 24);
    const uint16_t ch = channels;
    const float quality = -1.0f;
    memcpy(f2, &ch, 2);
    memcpy(f2 + 4, &m_sampleRate, 4);
    memcpy(f2 + 8, &minRate, 4);
    memcpy(f2 + 12, &nominalRate, 4);
    memcpy(f2 + 16, &maxRate, 4);
    memcpy(f2 + 20, &quality, 4);
    m_mts.push_back(mt);
}

// The granule counts samples: 48000 at 48000 Hz gives 10000000, one second.
REFERENCE_TIME CVorbisOutPin::GranuleToTime(int64_t granule)
{
    return MulDiv64(granule, 10000000, m_sampleRate);
}

HRESULT CVorbisOutPin::ParsePacket(OggPacket* p, const BYTE* data, size_t length)
{
    if (length > 0 && !m_blockFlags.empty()) {
        BitReader bits(data, length);
        // A first bit of 0 marks an audio packet; header packets have it set and leave the clock
        // alone.
        if (bits.Get(0, 1) == 0) {
            const uint32_t mode = bits.Get(1, BitsFor(m_blockFlags.size() - 1));
            if (mode >= m_blockFlags.size())
                return E_INVALIDARG;  // cannot be timed; the packet is dropped
            const int block = m_blockFlags[mode] ? m_longBlock : m_shortBlock;
            // Two neighbouring blocks overlap, so a packet yields a quarter of each: (256 + 2048)
            // / 4 = 576 samples. The first block after a new segment yields none, as m_lastBlock
            // is then 0.
            if (m_lastBlock)
                m_runningTime += GranuleToTime((m_lastBlock + block) / 4);
            m_lastBlock = block;
        }
    }
    p->bSyncPoint = TRUE;
    p->rtStart = m_runningTime;
    // A nominal span; the real advance is added when the next packet's block size is known.
    p->rtStop = p->rtStart + 1;
    p->SetData(data, length);
    return S_OK;
}

HRESULT CVorbisOutPin::ParseHeaderPage(const OggPage& page)
{
    HRESULT hr = ParsePage(page);
    while (OggPacketPtr p = TakePacket()) {
        const BYTE* d = p->GetData();
        const size_t n = p->GetCount();
        if (n > 5 && d[0] == 5) {
            BitReader bits(d, n);
            // The last set bit is the framing bit; the zero bits after it only fill up the data.
            int64_t e = bits.Size() - 1;
            while (e >= 0 && !bits.Bit(e))
                e--;
            // The modes, read backwards from the end; a setup header has at most 64.
            std::vector<bool> flags;
            while (e - 47 >= 0 && flags.size() < kMaxVorbisModes) {
                // Each mode takes 41 bits: block flag, 16-bit window type, 16-bit transform type
                // and 8-bit mapping. Both types are 0 in Vorbis I, so a nonzero one shows that the
                // mode list has been left.
                if (bits.GetBackward(e - 8, 16) != 0 || bits.GetBackward(e - 24, 16) != 0)
                    break;
                flags.push_back(bits.GetBackward(e - 40, 1) != 0);
                e -= 41;
            }
            // Gathered from the last mode to the first, hence turned round to be indexed by mode
            // number.
            m_blockFlags.insert(m_blockFlags.begin(), flags.rbegin(), flags.rend());
            if (m_blockFlags.size() > kMaxVorbisModes)
                m_blockFlags.resize(kMaxVorbisModes);
        }
        if (m_headers.size() < 3 && !m_mts.empty()) {
            CMediaType& mt = m_mts[0];
            const ULONG old = mt.FormatLength();
            std::vector<BYTE> format(mt.Format(), mt.Format() + old);
            const uint32_t size = uint32_t(n);
            // The count of stored headers picks the size field, so this must come before the push
            // below. Headers of 30, 60 and 4000 bytes make the block 24 + 4090 = 4114 bytes long.
            memcpy(format.data() + 12 + 4 * m_headers.size(), &size, 4);
            format.insert(format.end(), d, d + n);
            mt.SetFormat(format.data(), ULONG(format.size()));
        }
        m_headers.push_back(std::move(p));
    }
    return hr;
}

HRESULT CVorbisOutPin::DeliverNewSegment(REFERENCE_TIME start, REFERENCE_TIME stop, double rate)
{
    HRESULT hr = COggOutPin::DeliverNewSegment(start, stop, rate);
    m_lastBlock = 0;
    // Sent after the base class has handled the new segment. Copies are sent because m_headers is
    // needed again at each later segment.
    if (m_mt.subtype == kVorbisSubtype2) {
        for (const OggPacketPtr& h : m_headers) {
            auto p = std::make_unique<Packet>();
            p->TrackNumber = h->TrackNumber;
            p->SetData(h->GetData(), h->GetCount());
            p->bSyncPoint = FALSE;
            p->bDiscontinuity = FALSE;
            p->rtStart = p->rtStop = 0;
            SendPacket(std::move(p));
        }
    }
    return hr;
}

// ---- OGM streams

bool OgmStreamHeader::Parse(const BYTE* data, size_t length)
{
    if (length < 52)
        return false;
    memcpy(subtype, data + 8, 4);
    const int32_t size = ReadLe<int32_t>(data, length, 12);
    timeUnit = ReadLe<int64_t>(data, length, 16);
    samplesPerUnit = ReadLe<int64_t>(data, length, 24);
    defaultLength = ReadLe<int32_t>(data, length, 32);
    bufferSize = ReadLe<int32_t>(data, length, 36);
    bitsPerSample = ReadLe<int16_t>(data, length, 40);
    width = ReadLe<int32_t>(data, length, 44);
    height = ReadLe<int32_t>(data, length, 48);
    // Bytes 44 to 51 are read a second time in their audio meaning; which set holds depends on the
    // stream type.
    channels = ReadLe<int16_t>(data, length, 44);
    blockAlign = ReadLe<int16_t>(data, length, 46);
    avgBytesPerSec = ReadLe<int32_t>(data, length, 48);
    extra.clear();
    // The extra bytes start at 56 and are limited by both lengths: a declared 80 in a packet of 70
    // gives min(24, 14) = 14. The test on size also keeps a negative one from turning into a huge
    // count.
    if (size >= 57 && length > 56) {
        const size_t count = std::min<size_t>(size_t(size) - 56, length - 56);
        extra.assign(data + 56, data + 56 + count);
    }
    return true;
}

COggStrmOutPin::COggStrmOutPin(const BYTE* header, size_t length, LPCWSTR name, CBaseFilter* filter, CCritSec* lock,
                               HRESULT* phr)
    : COggOutPin(name, filter, lock, phr)
{
    if (!m_header.Parse(header, length) && SUCCEEDED(*phr))
        *phr = E_FAIL;
}

// timeUnit is the time in 100 ns for samplesPerUnit granules. With 400000 and 1, granule 25 is
// 10000000, one second; a zero samplesPerUnit gives 0.
REFERENCE_TIME COggStrmOutPin::GranuleToTime(int64_t granule)
{
    return MulDiv64(granule, m_header.timeUnit, m_header.samplesPerUnit);
}

namespace {
// The packet layout shared by OGM and DirectShow-in-Ogg streams.
HRESULT ParseOgmPacket(COggOutPin& pin, OggPacket* p, const BYTE* data, size_t length, REFERENCE_TIME start,
                       int64_t defaultDuration)
{
    if (length == 0)
        return E_FAIL;
    const BYTE h = data[0];
    if (h & 0x01)
        return S_FALSE;
    // Bits 6 and 7 are the low bits of the count and bit 1 its high bit, so 0 to 7 bytes follow.
    // 0x48 means one length byte and a sync point.
    const size_t lengthBytes = size_t(((h & 0x02) << 1) | (h >> 6));
    if (length < 1 + lengthBytes)
        return E_FAIL;
    int64_t duration = 0;
    for (size_t i = 0; i < lengthBytes; i++)
        duration |= int64_t(data[1 + i]) << (8 * i);
    p->bSyncPoint = (h & 0x08) ? TRUE : FALSE;
    p->rtStart = start;
    p->rtStop = start + pin.GranuleToTime(lengthBytes ? duration : defaultDuration);
    p->SetData(data + 1 + lengthBytes, length - 1 - lengthBytes);
    return S_OK;
}

ULONG SampleSizeOf(int32_t bufferSize)
{
    return bufferSize > 1 ? ULONG(bufferSize) : 1;
}
}  // namespace

HRESULT COggStrmOutPin::ParsePacket(OggPacket* p, const BYTE* data, size_t length)
{
    return ParseOgmPacket(*this, p, data, length, m_runningTime, m_header.defaultLength);
}

COggVideoOutPin::COggVideoOutPin(const BYTE* header, size_t length, LPCWSTR name, CBaseFilter* filter, CCritSec* lock,
                                 HRESULT* phr)
    : COggStrmOutPin(header, length, name, filter, lock, phr)
{
    if (FAILED(*phr))
        return;
    DWORD code = 0;
    memcpy(&code, m_header.subtype, 4);
    CMediaType mt;
    mt.majortype = MEDIATYPE_Video;
    mt.formattype = FORMAT_VideoInfo;
    mt.SetSampleSize(SampleSizeOf(m_header.bufferSize));
    // Codes up to 3 are the Windows BI_ compression values, not FourCCs. 1 and 2 are the
    // run-length forms, which fix the depth at 8 and 4 bits.
    if (code <= 3) {
        const int bits = code == 1 ? 8 : code == 2 ? 4 : m_header.bitsPerSample;
        switch (bits) {
        case 1: mt.subtype = MEDIASUBTYPE_RGB1; break;
        case 4: mt.subtype = MEDIASUBTYPE_RGB4; break;
        case 8: mt.subtype = MEDIASUBTYPE_RGB8; break;
        case 16: mt.subtype = MEDIASUBTYPE_RGB565; break;
        case 24: mt.subtype = MEDIASUBTYPE_RGB24; break;
        case 32: mt.subtype = MEDIASUBTYPE_RGB32; break;
        default: mt.subtype = GUID_NULL; break;
        }
    } else {
        mt.subtype = FOURCCMap(code);
    }
    const size_t size = sizeof(VIDEOINFOHEADER) + m_header.extra.size();
    auto* vih = reinterpret_cast<VIDEOINFOHEADER*>(mt.AllocFormatBuffer(ULONG(size)));
    if (!vih) {
        *phr = E_OUTOFMEMORY;
        return;
    }
    memset(vih, 0, size);
    vih->AvgTimePerFrame = m_header.samplesPerUnit ? m_header.timeUnit / m_header.samplesPerUnit : 0;
    vih->bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    vih->bmiHeader.biWidth = m_header.width;
    vih->bmiHeader.biHeight = m_header.height;
    vih->bmiHeader.biBitCount = WORD(m_header.bitsPerSample);
    vih->bmiHeader.biCompression = code;
    if (!m_header.extra.empty())
        memcpy(vih + 1, m_header.extra.data(), m_header.extra.size());
    m_mts.push_back(mt);
}

COggAudioOutPin::COggAudioOutPin(const BYTE* header, size_t length, LPCWSTR name, CBaseFilter* filter, CCritSec* lock,
                                 HRESULT* phr)
    : COggStrmOutPin(header, length, name, filter, lock, phr)
{
    if (FAILED(*phr))
        return;
    // The four characters spell the format tag in hex, "0055" for 0x55; the fifth byte stays zero
    // and ends the string.
    char hex[5] = {};
    memcpy(hex, m_header.subtype, 4);
    const WORD tag = WORD(strtoul(hex, nullptr, 16));
    CMediaType mt;
    mt.majortype = MEDIATYPE_Audio;
    mt.subtype = FOURCCMap(tag);
    mt.formattype = FORMAT_WaveFormatEx;
    mt.SetSampleSize(SampleSizeOf(m_header.bufferSize));
    const size_t size = sizeof(WAVEFORMATEX) + m_header.extra.size();
    auto* wfx = reinterpret_cast<WAVEFORMATEX*>(mt.AllocFormatBuffer(ULONG(size)));
    if (!wfx) {
        *phr = E_OUTOFMEMORY;
        return;
    }
    memset(wfx, 0, size);
    wfx->wFormatTag = tag;
    wfx->nChannels = WORD(m_header.channels);
    // GranuleToTime turned round: 44100 samples per unit of 10000000 give 44100 per second, and a
    // zero timeUnit gives 0.
    wfx->nSamplesPerSec = DWORD(MulDiv64(m_header.samplesPerUnit, 10000000, m_header.timeUnit));
    wfx->nAvgBytesPerSec = DWORD(m_header.avgBytesPerSec);
    wfx->nBlockAlign = WORD(m_header.blockAlign);
    wfx->wBitsPerSample = WORD(m_header.bitsPerSample);
    wfx->cbSize = WORD(m_header.extra.size());
    if (!m_header.extra.empty())
        memcpy(wfx + 1, m_header.extra.data(), m_header.extra.size());
    m_mts.push_back(mt);
    // MP3 decoders (Wine's among them) take only the layer-3 wave format; offered second.
    if (tag == WAVE_FORMAT_MPEGLAYER3 && m_header.extra.empty()) {
        CMediaType full = mt;
        if (SetMpegLayer3Type(full, wfx->nChannels, wfx->nSamplesPerSec, wfx->nAvgBytesPerSec))
            m_mts.push_back(full);
    }
}

COggSubOutPin::COggSubOutPin(const BYTE* header, size_t length, LPCWSTR name, CBaseFilter* filter, CCritSec* lock,
                             HRESULT* phr)
    : COggStrmOutPin(header, length, name, filter, lock, phr)
{
    if (FAILED(*phr))
        return;
    CMediaType mt;
    mt.majortype = MEDIATYPE_Text;
    mt.subtype = GUID_NULL;
    mt.formattype = FORMAT_None;
    mt.SetSampleSize(1);
    m_mts.push_back(mt);
}

// ---- DirectShow samples in Ogg

bool ReadStoredMediaType(const BYTE* packet, size_t length, CMediaType& mt)
{
    const size_t at = kOggStoredTypeOffset;
    if (length < at + kOggStoredTypeSize)
        return false;
    // The 32-bit layout: two GUIDs, three 32-bit fields, a GUID, a pointer,
    // the format size and a pointer; the format block follows it.
    const BYTE* t = packet + at;
    // Read field by field, since a 64-bit build has wider pointers in its own structure. The two
    // stored pointers, at 60 and 68, are passed over.
    memcpy(&mt.majortype, t, 16);
    memcpy(&mt.subtype, t + 16, 16);
    mt.bFixedSizeSamples = ReadLe<int32_t>(t, kOggStoredTypeSize, 32);
    mt.bTemporalCompression = ReadLe<int32_t>(t, kOggStoredTypeSize, 36);
    mt.lSampleSize = ReadLe<uint32_t>(t, kOggStoredTypeSize, 40);
    memcpy(&mt.formattype, t + 44, 16);
    const uint32_t cbFormat = ReadLe<uint32_t>(t, kOggStoredTypeSize, 64);
    const size_t formatAt = at + kOggStoredTypeSize;
    if (cbFormat > length - formatAt)
        return false;
    // An old format block is removed first, so a stored size of 0 leaves none.
    mt.ResetFormatBuffer();
    if (cbFormat && !mt.SetFormat(packet + formatAt, cbFormat))
        return false;
    return true;
}

COggDSOutPin::COggDSOutPin(const BYTE* packet, size_t length, LPCWSTR name, CBaseFilter* filter, CCritSec* lock,
                           HRESULT* phr)
    : COggOutPin(name, filter, lock, phr)
{
    CMediaType mt;
    if (!ReadStoredMediaType(packet, length, mt)) {
        if (SUCCEEDED(*phr))
            *phr = E_FAIL;
        return;
    }
    mt.SetSampleSize(1);
    if (mt.majortype == MEDIATYPE_Video)
        m_mts.push_back(mt);
}

REFERENCE_TIME COggDSOutPin::GranuleToTime(int64_t granule)
{
    // Works from the connected type m_mt and checks the format size before reading the block.
    // Video granules count frames, 25 at 400000 giving 10000000; audio granules are already times
    // in 100 ns.
    if (m_mt.majortype == MEDIATYPE_Video) {
        if (m_mt.formattype == FORMAT_VideoInfo && m_mt.cbFormat >= sizeof(VIDEOINFOHEADER))
            return granule * reinterpret_cast<const VIDEOINFOHEADER*>(m_mt.pbFormat)->AvgTimePerFrame;
        return 0;
    }
    if (m_mt.majortype == MEDIATYPE_Audio)
        return granule;
    return 0;
}

HRESULT COggDSOutPin::ParsePacket(OggPacket* p, const BYTE* data, size_t length)
{
    // A packet without length bytes lasts one granule.
    return ParseOgmPacket(*this, p, data, length, m_runningTime, 1);
}
