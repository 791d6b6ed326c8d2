/*
 * Splits an FLV file into an audio and a video stream and seeks in it. BuildOutputPins checks the
 * file header, scans the first tags for usable formats, creates the pins and reads the duration
 * from the file's tail. RunDemux then turns tags into timed packets, and RepositionDemux moves the
 * point from which it reads. They share the single read position of m_file, so code that looks
 * into a tag has to seek to a tag boundary afterwards. The scan also learns whether the stored tag
 * sizes are consistent, and m_looseSizes then selects the seek method.
 */
#include "splitters/flv/flv_splitter.h"

#include <dvdmedia.h>
#include <mmreg.h>
#include <uuids.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/dshow/mtype.h"
#include "splitters/util/dshow_utils.h"

namespace {
// The 4-byte size of the previous tag and the 11-byte header of the tag itself are read as one
// unit, so a tag position here means the start of that size field.
constexpr int kTagHeaderSize = 15;
constexpr int kTypeScan = 100;
constexpr int64_t kTailSpan = 262144;
constexpr int64_t kLooseStep = 262144;
// Tag times are in milliseconds, REFERENCE_TIME in units of 100 ns.
constexpr REFERENCE_TIME kMs = 10000;
constexpr WORD kAacTag = 0x00FF;

// Indexed by the 4-bit rate index of the AAC configuration, for example 4 for 44100.
// BuildAudioType turns away indexes above 12.
const int kAacRates[] = {96000, 88200, 64000, 48000, 44100, 32000, 24000, 22050, 16000, 12000, 11025, 8000, 7350};
const int kAacChannels[] = {0, 1, 2, 3, 4, 5, 6, 8};

// The fixed picture sizes of Sorenson H.263 by picture size code.
const struct {
    // Codes 0 and 1 have no entry because their size is written in the frame; code 7 has none
    // either, and the zero size makes BuildVideoType give up.
    int width, height;
} kH263Sizes[] = {{0, 0}, {0, 0}, {352, 288}, {176, 144}, {128, 96}, {320, 240}, {160, 120}, {0, 0}};

// The whole block is zeroed, so fields a caller does not set, such as cbSize, read as 0. Returns
// null when the block cannot be allocated.
WAVEFORMATEX* AllocWave(CMediaType& mt, size_t extra)
{
    mt.majortype = MEDIATYPE_Audio;
    mt.formattype = FORMAT_WaveFormatEx;
    auto* wfx = reinterpret_cast<WAVEFORMATEX*>(mt.AllocFormatBuffer(ULONG(sizeof(WAVEFORMATEX) + extra)));
    if (wfx)
        memset(wfx, 0, sizeof(WAVEFORMATEX) + extra);
    return wfx;
}
}  // namespace

CFLVSplitterFilter::CFLVSplitterFilter(LPUNKNOWN outer, HRESULT* phr)
    : CBaseSplitterFilter(NAME("CFLVSplitterFilter"), outer, phr, CLSID_MorvaFlvSplitter)
{}

CFLVSplitterFilter::~CFLVSplitterFilter()
{
    // The demultiplexing thread reads through the file: it must be gone first.
    Stop();
    m_file.reset();
}

// The source variant is the same splitter under its own class id and without an input pin.
CFLVSourceFilter::CFLVSourceFilter(LPUNKNOWN outer, HRESULT* phr) : CFLVSplitterFilter(outer, phr)
{
    m_clsid = CLSID_MorvaFlvSource;
    DeleteInputPin();
}

// On success the read position is the first byte of the payload. False also means that the payload
// would run past the end of the file, so callers may seek to its end without a check of their own.
bool CFLVSplitterFilter::ReadTag(FlvTag& t)
{
    if (m_file->GetRemaining() < kTagHeaderSize)
        return false;
    t.previousTagSize = uint32_t(m_file->ReadBitField(32));
    t.type = BYTE(m_file->ReadBitField(8));
    t.dataSize = uint32_t(m_file->ReadBitField(24));
    const uint32_t low = uint32_t(m_file->ReadBitField(24));
    // The low 24 bits come first and the high 8 bits after them: the bytes 00 00 10 01 give
    // 0x01000010.
    t.timeStamp = (uint32_t(m_file->ReadBitField(8)) << 24) | low;
    t.streamId = uint32_t(m_file->ReadBitField(24));
    return m_file->GetRemaining() >= int64_t(t.dataSize);
}

// One byte: 0xAF splits into format 10, rate 3, size 1 and type 1.
bool CFLVSplitterFilter::ReadAudioHeader(FlvAudioHeader& h)
{
    if (m_file->GetRemaining() < 1)
        return false;
    h.soundFormat = BYTE(m_file->ReadBitField(4));
    h.soundRate = BYTE(m_file->ReadBitField(2));
    h.soundSize = BYTE(m_file->ReadBitField(1));
    h.soundType = BYTE(m_file->ReadBitField(1));
    return true;
}

// One byte: 0x17 is frame type 1, a key frame, with codec 7.
bool CFLVSplitterFilter::ReadVideoHeader(FlvVideoHeader& h)
{
    if (m_file->GetRemaining() < 1)
        return false;
    h.frameType = BYTE(m_file->ReadBitField(4));
    h.codecId = BYTE(m_file->ReadBitField(4));
    return true;
}

// Searches forward for a byte that could be an audio or video tag type and accepts it if what
// follows fits. On success both pos and the read position are at the tag, which can be up to 4
// bytes before the requested place; on failure pos is unchanged.
bool CFLVSplitterFilter::SyncToTag(int64_t& pos)
{
    const int64_t length = m_file->GetLength();
    m_file->Seek(pos);
    while (m_file->GetRemaining() >= kTagHeaderSize) {
        BYTE b = 0;
        do {
            if (m_file->GetRemaining() < kTagHeaderSize)
                return false;
            b = BYTE(m_file->ReadBitField(8));
        } while (b != 8 && b != 9);
        // The type is the fifth byte of the unit. With the type at 1004 the read ends at 1005, and
        // the tag starts at 1000.
        const int64_t candidate = m_file->GetPos() - 5;
        if (candidate < 0)
            continue;
        m_file->Seek(candidate);
        FlvTag tag, after;
        bool accepted = false;
        if (ReadTag(tag)) {
            const int64_t next = m_file->GetPos() + tag.dataSize;
            // The last tag of the file has just its own 4-byte size behind it, so there is no
            // further tag to compare with.
            if (next == length - 4) {
                accepted = true;
            } else if (next <= length - 19) {
                m_file->Seek(next);
                // The following tag has to repeat this one's size: 100 bytes of payload are stored
                // as 111. In files with loose sizes a time at most one second later is accepted
                // instead.
                accepted =
                    ReadTag(after) && (after.type == 8 || after.type == 9 || after.type == 18) &&
                    (after.previousTagSize == tag.dataSize + 11 ||
                     (m_looseSizes && after.timeStamp >= tag.timeStamp && after.timeStamp <= tag.timeStamp + 1000));
            }
        }
        if (accepted) {
            m_file->Seek(candidate);
            pos = candidate;
            return true;
        }
        // Continues right behind the rejected type byte, so a real tag that overlaps the false one
        // is still found.
        m_file->Seek(candidate + 5);
    }
    return false;
}

bool CFLVSplitterFilter::BuildAudioType(const FlvTag& tag, const FlvAudioHeader& h, int64_t next, CMediaType& mt)
{
    // Rate code 3 gives 8 * 44100 / 8 = 44100 and code 1 gives 11025. Multiplying first matters:
    // 44100 / 8 is cut to 5512, which doubled would be 11024.
    const DWORD rate = (DWORD(1) << h.soundRate) * 44100 / 8;
    const WORD bits = WORD(8 * (h.soundSize + 1));
    const WORD channels = WORD(h.soundType + 1);
    auto plain = [&](WORD tagValue, const GUID& subtype) {
        WAVEFORMATEX* wfx = AllocWave(mt, 0);
        if (!wfx)
            return false;
        wfx->wFormatTag = tagValue;
        wfx->nSamplesPerSec = rate;
        wfx->wBitsPerSample = bits;
        wfx->nChannels = channels;
        wfx->nBlockAlign = WORD(channels * bits / 8);
        wfx->nAvgBytesPerSec = rate * wfx->nBlockAlign;
        mt.subtype = subtype;
        return true;
    };
    switch (h.soundFormat) {
    case 0: return plain(WAVE_FORMAT_PCM, FOURCCMap(WAVE_FORMAT_PCM));
    case 1: return plain(0, FOURCCMap(MAKEFOURCC('A', 'S', 'W', 'F')));
    case 2: {
        // The first frame header gives the exact type; the tag's own fields stand in when it is damaged.
        const int64_t at = m_file->GetPos();
        CBaseSplitterFileEx::MpaHeader header;
        const int64_t left = next - at;
        // A header takes 4 bytes, and the search stays within this tag and within 4096 bytes.
        if (left >= 4 && m_file->ReadMpegAudioHeader(header, int(std::min<int64_t>(left, 4096)), &mt) &&
            header.layer == 3)
            return true;
        m_file->Seek(at);
        // The header reader may have filled mt before it was turned down, so the fallback starts
        // from an empty type.
        mt.InitMediaType();
        return SetMpegLayer3Type(mt, channels, rate, 0);
    }
    case 5:
    case 6: return plain(0, FOURCCMap(MAKEFOURCC('N', 'E', 'L', 'L')));
    case 10: {
        // The byte after the audio header is 0 for a tag with the AAC configuration. Other tags
        // return false, and BuildOutputPins goes on looking in later ones.
        if (int64_t(tag.dataSize) - 1 < 1 || m_file->ReadBitField(8) != 0)
            return false;
        const int64_t configLength = int64_t(tag.dataSize) - 2;
        // Object type, rate index and channel field take 13 bits, hence two bytes. For 12 10 they
        // are 2, 4 and 2: 44100 Hz with two channels.
        if (configLength < 2)
            return false;
        const int64_t configAt = m_file->GetPos();
        m_file->ReadBitField(5);  // audio object type
        const int index = int(m_file->ReadBitField(4));
        const int config = int(m_file->ReadBitField(4));
        // Keeps both values inside their tables. Index 15, which announces a rate written out in
        // full, is turned down here too.
        if (index > 12 || config > 7)
            return false;
        WAVEFORMATEX* wfx = AllocWave(mt, size_t(configLength));
        if (!wfx)
            return false;
        wfx->wFormatTag = kAacTag;
        wfx->nSamplesPerSec = DWORD(kAacRates[index]);
        wfx->nChannels = WORD(kAacChannels[config]);
        wfx->wBitsPerSample = 16;
        wfx->nBlockAlign = WORD(wfx->nChannels * 2);
        wfx->cbSize = WORD(configLength);
        // The fields end in the middle of a byte. The configuration is then read again from its
        // start, as decoders expect it whole behind the WAVEFORMATEX.
        m_file->AlignToByte();
        m_file->Seek(configAt);
        if (m_file->ReadByteRun(reinterpret_cast<BYTE*>(wfx + 1), configLength) != S_OK)
            return false;
        mt.subtype = FOURCCMap(kAacTag);
        return true;
    }
    default: return false;
    }
}

// Returns 1 when mt is complete, 0 when a later key frame may still give the type, and -1 when the
// search for video should end.
int CFLVSplitterFilter::BuildVideoType(const FlvTag& tag, const FlvVideoHeader& h, int64_t next, CMediaType& mt)
{
    mt.majortype = MEDIATYPE_Video;
    mt.formattype = FORMAT_VideoInfo;
    auto videoInfo = [&](int width, int height, DWORD compression) {
        auto* vih = reinterpret_cast<VIDEOINFOHEADER*>(mt.AllocFormatBuffer(sizeof(VIDEOINFOHEADER)));
        if (!vih)
            return false;
        memset(vih, 0, sizeof(*vih));
        vih->rcSource = vih->rcTarget = RECT{0, 0, width, height};
        vih->bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        vih->bmiHeader.biWidth = width;
        vih->bmiHeader.biHeight = height;
        vih->bmiHeader.biCompression = compression;
        mt.subtype = FOURCCMap(compression);
        return true;
    };
    switch (h.codecId) {
    case 2: {  // Sorenson H.263
        // A picture starts with a 17-bit code of value 1. The 13 bits skipped after it lie in
        // front of the size code.
        if (m_file->ReadBitField(17) != 1)
            return -1;
        m_file->ReadBitField(13);
        const int s = int(m_file->ReadBitField(3));
        int width = 0, height = 0;
        if (s <= 1) {
            // Size code 0 stores width and height in 8 bits each, code 1 in 16.
            const int bits = 8 * (s + 1);
            width = int(m_file->ReadBitField(bits) & 0xFFFF);
            height = int(m_file->ReadBitField(bits) & 0xFFFF);
        } else {
            width = kH263Sizes[s].width;
            height = kH263Sizes[s].height;
        }
        if (!width || !height)
            return -1;
        return videoInfo(width, height, MAKEFOURCC('F', 'L', 'V', '1')) ? 1 : -1;
    }
    case 4:
    case 5: {  // VP6, VP6 with alpha
        // With alpha, three more bytes stand in front of the picture data.
        if (h.codecId == 5)
            m_file->ReadBitField(24);
        // The number of pixels to take off the coded width and height, which are whole blocks of
        // 16.
        const int hAdjust = int(m_file->ReadBitField(4));
        const int vAdjust = int(m_file->ReadBitField(4));
        if (m_file->ReadBitField(1))
            return 0;  // an inter frame: look at the next key frame
        m_file->ReadBitField(6);
        const bool separated = m_file->ReadBitField(1) != 0;
        m_file->ReadBitField(5);
        const int filter = int(m_file->ReadBitField(2));
        m_file->ReadBitField(1);
        // This 16-bit field is present in these two cases alone; a wrong guess would shift the
        // size bytes that follow.
        if (separated || filter == 0)
            m_file->ReadBitField(16);
        // Rows come before columns, and the declarators are evaluated in that order. 40 columns
        // give 640; 23 rows give 368, and with an adjustment of 8 the height is 360.
        const int rows = int(m_file->ReadBitField(8)) * 16, cols = int(m_file->ReadBitField(8)) * 16;
        const int displayRows = int(m_file->ReadBitField(8)) * 16, displayCols = int(m_file->ReadBitField(8)) * 16;
        const int width = (cols - hAdjust) & ~1, height = (rows - vAdjust) & ~1;
        const int displayWidth = (displayCols - hAdjust) & ~1, displayHeight = (displayRows - vAdjust) & ~1;
        const DWORD fourcc = MAKEFOURCC('F', 'L', 'V', '4');
        // A display size that differs from the coded one needs VIDEOINFOHEADER2, which has room
        // for an aspect ratio. A display size of 0 counts as not given.
        if ((displayWidth && displayWidth != width) || (displayHeight && displayHeight != height)) {
            mt.formattype = FORMAT_VideoInfo2;
            auto* vih = reinterpret_cast<VIDEOINFOHEADER2*>(mt.AllocFormatBuffer(sizeof(VIDEOINFOHEADER2)));
            if (!vih)
                return -1;
            memset(vih, 0, sizeof(*vih));
            vih->rcSource = vih->rcTarget = RECT{0, 0, width, height};
            vih->dwPictAspectRatioX = DWORD(displayWidth);
            vih->dwPictAspectRatioY = DWORD(displayHeight);
            vih->bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
            vih->bmiHeader.biWidth = width;
            vih->bmiHeader.biHeight = height;
            vih->bmiHeader.biCompression = fourcc;
            mt.subtype = FOURCCMap(fourcc);
            return 1;
        }
        return videoInfo(width, height, fourcc) ? 1 : -1;
    }
    // Failure is 0 and not -1, so a key frame tag without the configuration does not end the
    // search.
    case 7: return BuildAvcType(tag, next, mt) ? 1 : 0;
    default: return 0;
    }
}

// Reads the size out of the first sequence parameter set and copies the parameter sets behind an
// MPEG2VIDEOINFO. The tag has to carry a configuration record, marked by packet type 0.
bool CFLVSplitterFilter::BuildAvcType(const FlvTag& tag, int64_t next, CMediaType& mt)
{
    if (int64_t(tag.dataSize) - 1 < 4 || m_file->ReadBitField(8) != 0)
        return false;
    m_file->ReadBitField(24);  // composition time
    const int64_t recordLength = int64_t(tag.dataSize) - 5;
    const int64_t recordAt = m_file->GetPos();
    // Nine bytes are 6 of fixed fields, 2 of set length and 1 of unit header; the set's own fields
    // start right after them.
    if (recordLength < 9 || recordAt + recordLength > next)
        return false;
    std::vector<BYTE> record(static_cast<size_t>(recordLength));
    if (m_file->ReadByteRun(record.data(), recordLength) != S_OK)
        return false;

    // The first sequence parameter set, read in place.
    m_file->Seek(recordAt + 9);
    const DWORD profile = DWORD(m_file->ReadBitField(8));
    m_file->ReadBitField(8);  // constraints
    const DWORD level = DWORD(m_file->ReadBitField(8));
    m_file->ReadUeGolomb();  // id
    // Profiles from 100 up insert chroma format, bit depths and scaling lists here. They have to
    // be stepped over, or the size fields would be read from the wrong bits.
    if (profile >= 100) {
        if (m_file->ReadUeGolomb() == 3)
            m_file->ReadBitField(1);
        m_file->ReadUeGolomb();
        m_file->ReadUeGolomb();
        m_file->ReadBitField(1);
        if (m_file->ReadBitField(1)) {
            for (int list = 0; list < 8; list++) {
                if (!m_file->ReadBitField(1))
                    continue;
                const int entries = list < 6 ? 16 : 64;
                int last = 8, nextScale = 8;
                for (int j = 0; j < entries && nextScale != 0; j++) {
                    // Each entry is stored as a difference from the last one, modulo 256. A result
                    // of 0 ends the list early: with last at 8, a difference of -8 does it.
                    nextScale = int((last + m_file->ReadSeGolomb() + 256) % 256);
                    if (nextScale)
                        last = nextScale;
                }
            }
        }
    }
    m_file->ReadUeGolomb();  // frame number size
    const uint64_t pocType = m_file->ReadUeGolomb();
    // Type 0 stores one more field, type 1 a list of offsets, and other types none.
    if (pocType == 0) {
        m_file->ReadUeGolomb();
    } else if (pocType == 1) {
        m_file->ReadBitField(1);
        m_file->ReadSeGolomb();
        m_file->ReadSeGolomb();
        // The cap bounds the loop when a damaged stream yields a huge count.
        const uint64_t count = std::min<uint64_t>(m_file->ReadUeGolomb(), 255);
        for (uint64_t i = 0; i < count; i++)
            m_file->ReadSeGolomb();
    }
    m_file->ReadUeGolomb();  // reference frames
    m_file->ReadBitField(1);
    const uint64_t widthField = m_file->ReadUeGolomb();
    const uint64_t heightField = m_file->ReadUeGolomb();
    const uint64_t frameOnly = m_file->ReadBitField(1);
    // Sizes are stored as blocks of 16 minus one: 79 gives 1280. The height counts double when
    // frameOnly is 0: 44 gives 720 with the flag set, 17 gives 576 without it.
    const LONG width = LONG((widthField + 1) * 16);
    const LONG height = LONG((2 - frameOnly) * (heightField + 1) * 16);
    m_file->AlignToByte();

    // The structure without its one-element placeholder array. The parameter sets are part of the
    // record, so record.size() bytes behind it are enough.
    const size_t header = FIELD_OFFSET(MPEG2VIDEOINFO, dwSequenceHeader);
    mt.formattype = FORMAT_MPEG2Video;
    BYTE* block = mt.AllocFormatBuffer(ULONG(header + record.size()));
    if (!block)
        return false;
    memset(block, 0, header + record.size());
    auto* mvi = reinterpret_cast<MPEG2VIDEOINFO*>(block);
    mvi->hdr.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    mvi->hdr.bmiHeader.biPlanes = 1;
    mvi->hdr.bmiHeader.biBitCount = 24;
    mvi->hdr.bmiHeader.biWidth = width;
    mvi->hdr.bmiHeader.biHeight = height;
    mvi->hdr.dwPictAspectRatioX = DWORD(width);
    mvi->hdr.dwPictAspectRatioY = DWORD(height);
    mvi->hdr.rcSource = mvi->hdr.rcTarget = RECT{0, 0, width, height};
    mvi->hdr.bmiHeader.biCompression = MAKEFOURCC('A', 'V', 'C', '1');
    // The low two bits hold the size of the length prefix minus one: 0xFF means 4-byte prefixes in
    // front of the units.
    mvi->dwFlags = (record[4] & 3) + 1;
    mvi->dwProfile = profile;
    mvi->dwLevel = level;

    // Parameter sets in record order, each with its 2-byte length.
    BYTE* area = block + header;
    size_t copied = 0, at = 5;
    // Copies up to count sets and moves at past each. It stops at a length that runs over the end
    // of the record, and the sets copied before that stay.
    auto copySets = [&](size_t count) {
        for (size_t i = 0; i < count; i++) {
            if (at + 2 > record.size())
                return false;
            const size_t unit = 2 + ((size_t(record[at]) << 8) | record[at + 1]);
            if (at + unit > record.size() || copied + unit > record.size())
                return false;
            memcpy(area + copied, record.data() + at, unit);
            copied += unit;
            at += unit;
        }
        return true;
    };
    // The upper three bits are not part of the count: 0xE1 means one set.
    const size_t spsCount = record[5] & 0x1F;
    at = 6;
    if (copySets(spsCount) && at < record.size()) {
        const size_t ppsCount = record[at++];
        copySets(ppsCount);
    }
    // The number of bytes really copied, so the zeroed rest of the block is not taken for
    // parameter sets.
    mvi->cbSequenceHeader = DWORD(copied);
    mt.subtype = FOURCCMap(MAKEFOURCC('A', 'V', 'C', '1'));
    return true;
}

HRESULT CFLVSplitterFilter::BuildOutputPins(IAsyncReader* reader)
{
    CheckPointer(reader, E_POINTER);
    m_file.reset();
    HRESULT hr = S_OK;
    auto file = std::unique_ptr<CBaseSplitterFileEx>(new (std::nothrow) CBaseSplitterFileEx(reader, &hr, 65536, false));
    if (!file)
        return E_OUTOFMEMORY;
    if (FAILED(hr))
        return hr;
    // Stored after the open has succeeded. After a failure m_file stays null, which RunDemux and
    // RepositionDemux check for.
    m_file = std::move(file);
    {
        CAutoLock lock(&m_durationLock);
        m_current = m_newStart = m_duration = m_stop = m_newStop = 0;
    }

    m_file->Seek(0);
    // The letters "FLV" followed by version 1.
    if (m_file->GetRemaining() < 9 || m_file->ReadBitField(24) != 0x464C56 || m_file->ReadBitField(8) != 1)
        return E_FAIL;
    m_file->ReadBitField(8);  // presence flags: both kinds are looked for anyway
    m_dataOffset = uint32_t(m_file->ReadBitField(32));
    m_looseSizes = false;
    m_file->Seek(m_dataOffset);

    bool wantAudio = true, wantVideo = true;
    uint32_t lastDataSize = 0;
    for (int n = 0; n < kTypeScan && (wantAudio || wantVideo); n++) {
        FlvTag tag;
        if (!ReadTag(tag))
            break;
        const int64_t next = m_file->GetPos() + tag.dataSize;
        // The first tag has none before it to compare with. One mismatch is enough to mark the
        // whole file, because SeekNormal walks backward by these sizes.
        if (n > 0 && tag.previousTagSize != lastDataSize + 11)
            m_looseSizes = true;
        lastDataSize = tag.dataSize;

        CMediaType mt;
        LPCWSTR name = nullptr;
        if (tag.type == 8 && tag.dataSize && wantAudio) {
            FlvAudioHeader a;
            if (ReadAudioHeader(a)) {
                // The first audio tag with a readable header settles the matter, whether its
                // format is supported or not. AAC is the exception, as its configuration may come
                // in a later tag.
                wantAudio = false;
                if (BuildAudioType(tag, a, next, mt))
                    name = L"Audio";
                else if (a.soundFormat == 10)
                    wantAudio = true;  // no configuration in this tag yet
            }
        } else if (tag.type == 9 && tag.dataSize && wantVideo) {
            FlvVideoHeader v;
            // Later frames depend on a key frame and need not carry the picture size.
            if (ReadVideoHeader(v) && v.frameType == 1) {
                wantVideo = false;
                const int built = BuildVideoType(tag, v, next, mt);
                if (built > 0)
                    name = L"Video";
                else if (built == 0)
                    wantVideo = true;
            }
        }
        if (name && mt.subtype != GUID_NULL) {
            HRESULT pinHr = S_OK;
            auto pin = std::make_unique<CBaseSplitterOutputPin>(std::vector<CMediaType>{mt}, name, this, this, &pinHr);
            // The tag type serves as track number; RunDemux puts the same value into TrackNumber
            // to reach this pin.
            if (SUCCEEDED(pinHr))
                AttachOutputPin(tag.type, std::move(pin));
        }
        // The type builders stop at any bit, so the position is set from next, which was worked
        // out before they ran.
        m_file->AlignToByte();
        m_file->Seek(next);
    }
    ReadDuration();
    // One recognised stream is enough; a file with neither is refused.
    return OutputPinCount() > 0 ? S_OK : E_FAIL;
}

// Takes the latest time stamp found in the last 256 KiB, or in the whole file if it is shorter.
// Without random access the duration stays 0.
void CFLVSplitterFilter::ReadDuration()
{
    if (!m_file->IsRandomAccess())
        return;
    int64_t pos = std::max<int64_t>(m_file->GetLength() - kTailSpan, m_dataOffset);
    REFERENCE_TIME duration = 0;
    if (SyncToTag(pos)) {
        FlvTag tag;
        while (ReadTag(tag)) {
            const int64_t next = m_file->GetPos() + tag.dataSize;
            FlvAudioHeader a;
            FlvVideoHeader v;
            // Audio and video times need not rise together, so the largest one is kept. A last tag
            // at 2000 ms gives 20000000.
            if ((tag.type == 8 && ReadAudioHeader(a)) || (tag.type == 9 && ReadVideoHeader(v)))
                duration = std::max(duration, kMs * tag.timeStamp);
            m_file->AlignToByte();
            m_file->Seek(next);
        }
    }
    CAutoLock lock(&m_durationLock);
    m_duration = m_stop = m_newStop = duration;
}

bool CFLVSplitterFilter::RunDemux()
{
    if (!m_file)
        return true;
    HRESULT hr = S_OK;
    // A pending command, such as a seek or stop, is noticed between two tags, and a failed
    // delivery ends the loop as well.
    while (SUCCEEDED(hr) && !CommandPending() && m_file->GetRemaining() > 0) {
        FlvTag tag;
        if (!ReadTag(tag))
            break;
        const int64_t next = m_file->GetPos() + tag.dataSize;
        bool keep = tag.dataSize != 0;
        bool sync = true;
        REFERENCE_TIME offset = 0;
        if (keep && tag.type == 8) {
            FlvAudioHeader a;
            // The extra byte is read for AAC alone: 1 marks audio data, while configuration tags
            // are dropped because the media type already holds them.
            keep = ReadAudioHeader(a) && (a.soundFormat != 10 || m_file->ReadBitField(8) == 1);
        } else if (keep && tag.type == 9) {
            FlvVideoHeader v;
            // Frame type 5 carries a command and no picture.
            keep = ReadVideoHeader(v) && v.frameType != 5;
            if (keep) {
                sync = v.frameType == 1;
                // VP6 has one byte of size adjustment in front of the frame and VP6 with alpha
                // three more. They are read here so that they do not end up in the packet.
                if (v.codecId == 4)
                    m_file->ReadBitField(8);
                else if (v.codecId == 5)
                    m_file->ReadBitField(32);
                else if (v.codecId == 7) {
                    keep = m_file->ReadBitField(8) == 1;
                    const uint32_t raw = uint32_t(m_file->ReadBitField(24));
                    // The composition offset is a signed 24-bit number that has to be extended by
                    // hand: 0xFFFFD8 becomes -40 ms.
                    offset = REFERENCE_TIME((raw & 0x800000) ? int32_t(raw | 0xFF000000) : int32_t(raw));
                }
            }
        } else {
            keep = false;
        }
        m_file->AlignToByte();
        const int64_t payload = next - m_file->GetPos();
        if (keep && payload > 0) {
            auto p = std::make_unique<Packet>();
            p->TrackNumber = tag.type;
            p->rtStart = kMs * (REFERENCE_TIME(tag.timeStamp) + offset);
            // A tag stores no duration, so the stop time is just the smallest step after the
            // start.
            p->rtStop = p->rtStart + 1;
            p->bSyncPoint = sync;
            p->SetCount(size_t(payload));
            if (m_file->ReadByteRun(p->GetData(), payload) != S_OK)
                break;
            bool noOutput = false;
            hr = RoutePacket(std::move(p), noOutput, true);
        }
        // Based on the tag's size, so it lands on the next tag however much of this one was read.
        m_file->Seek(next);
    }
    return true;
}

void CFLVSplitterFilter::RepositionDemux(REFERENCE_TIME rt)
{
    if (!m_file)
        return;
    REFERENCE_TIME duration;
    {
        // Held just for the copy, not during the file reads that follow.
        CAutoLock lock(&m_durationLock);
        duration = m_duration;
    }
    // Without a duration no position can be estimated, so reading starts over at the first tag.
    if (duration == 0 || rt <= 0) {
        m_file->Seek(m_dataOffset);
        return;
    }
    const int64_t length = m_file->GetLength();
    // Assumes an even data rate: half the duration points to the middle of the data. The product
    // is formed in double because 1 GB times one hour in 100 ns units exceeds 64 bits.
    const int64_t estimate = m_dataOffset + int64_t(double(length - m_dataOffset) * double(rt) / double(duration));
    if (m_looseSizes)
        SeekLoose(rt, estimate);
    else
        SeekNormal(rt, estimate);
}

// Goes forward to the first tag at or after rt, then back through the stored sizes until an audio
// tag and a video key frame at or before rt have been passed.
void CFLVSplitterFilter::SeekNormal(REFERENCE_TIME rt, int64_t estimate)
{
    int64_t pos = estimate;
    if (!SyncToTag(pos)) {
        m_file->Seek(m_dataOffset);
        return;
    }
    FlvTag tag;
    while (ReadTag(tag)) {
        if (kMs * REFERENCE_TIME(tag.timeStamp) >= rt) {
            // ReadTag has moved past the 15 header bytes; this returns to the start of the tag.
            m_file->Seek(m_file->GetPos() - kTagHeaderSize);
            break;
        }
        m_file->Seek(m_file->GetPos() + tag.dataSize);
    }
    // A stream without a pin is not waited for.
    bool needAudio = FindOutputPin(kAudioTrack) != nullptr, needVideo = FindOutputPin(kVideoTrack) != nullptr;
    while (m_file->GetPos() >= int64_t(m_dataOffset) && (needAudio || needVideo)) {
        const int64_t at = m_file->GetPos();
        if (!ReadTag(tag))
            break;
        if (kMs * REFERENCE_TIME(tag.timeStamp) <= rt) {
            FlvAudioHeader a;
            FlvVideoHeader v;
            if (tag.type == 8 && ReadAudioHeader(a))
                needAudio = false;
            else if (tag.type == 9 && ReadVideoHeader(v) && v.frameType == 1)
                needVideo = false;
        }
        // The stored size covers the 11 header bytes and the payload, and 4 more bytes are the
        // size field before them: from 1000 with a stored 111 the previous tag starts at 885. Each
        // step goes back at least 4 bytes, so the walk ends.
        const int64_t previous = at - int64_t(tag.previousTagSize) - 4;
        m_file->AlignToByte();
        if (previous < int64_t(m_dataOffset)) {
            m_file->Seek(m_dataOffset);
            return;
        }
        m_file->Seek(previous);
        if (!needAudio && !needVideo)
            return;
    }
    if (needAudio || needVideo)
        m_file->Seek(m_dataOffset);
}

// The stored sizes do not allow a walk backward here, so tags are read forward from a point before
// the estimate, and from further back each time that was not enough.
void CFLVSplitterFilter::SeekLoose(REFERENCE_TIME rt, int64_t estimate)
{
    const bool hasAudio = FindOutputPin(kAudioTrack) != nullptr, hasVideo = FindOutputPin(kVideoTrack) != nullptr;
    for (int64_t step = kLooseStep;; step *= 2) {
        const int64_t roundStart = std::max<int64_t>(estimate - step, m_dataOffset);
        int64_t pos = roundStart;
        bool foundAudio = false, foundVideo = false;
        int64_t best = -1;
        if (SyncToTag(pos)) {
            FlvTag tag;
            for (int64_t at = m_file->GetPos(); ReadTag(tag); at = m_file->GetPos()) {
                // Tags from rt onward are too late to start from; best holds the last suitable one
                // before it.
                if (kMs * REFERENCE_TIME(tag.timeStamp) >= rt)
                    break;
                const int64_t next = m_file->GetPos() + tag.dataSize;
                FlvAudioHeader a;
                FlvVideoHeader v;
                if (tag.type == 8 && ReadAudioHeader(a)) {
                    foundAudio = true;
                    // Audio decides the start only when there is no video. Otherwise the start has
                    // to be a key frame, or the picture could not be decoded from there.
                    if (!hasVideo)
                        best = at;
                } else if (tag.type == 9 && ReadVideoHeader(v) && v.frameType == 1) {
                    foundVideo = true;
                    best = at;
                }
                m_file->AlignToByte();
                m_file->Seek(next);
            }
        }
        if ((foundAudio || !hasAudio) && (foundVideo || !hasVideo) && best >= 0) {
            m_file->Seek(best);
            return;
        }
        // The round already began at the first tag, so a larger step would find nothing new. This
        // is also what ends the outer loop.
        if (roundStart == int64_t(m_dataOffset)) {
            m_file->Seek(m_dataOffset);
            return;
        }
    }
}
