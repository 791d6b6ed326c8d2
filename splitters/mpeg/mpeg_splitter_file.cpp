/*
 * Recognises the kind of MPEG container behind a reader, finds its streams and measures its time
 * span and byte rate. The constructor runs Initialise, which settles the kind and then calls
 * ScanForStreams over sample windows. That scan feeds timestamps to UpdateBounds, program tables
 * to ParseProgramTables and payloads to RegisterStream, which fills the lists in m_streams.
 * RegisterStream and NextTimestamp also serve after opening, and both move the shared read
 * position. m_streamLock guards insertions into the lists and m_programLock guards the program
 * map.
 */
#include "splitters/mpeg/mpeg_splitter_file.h"

#include <mmreg.h>
#include <uuids.h>

#include <algorithm>
#include <cstring>

#include "splitters/base/interfaces.h"

namespace {
// Byte counts: the opening window is much larger because most streams should show up there, while
// the later ones mainly sample timestamps. ScanForStreams recognises the opening window by this
// exact end value.
constexpr int64_t kFirstWindow = 6291456;
constexpr int64_t kWindow = 131072;

// 18 bytes is the size of WAVEFORMATEX, so a true result is what allows AudioRank to cast pbFormat
// and read the fields.
bool IsWave(const CMediaType& mt)
{
    return mt.formattype == FORMAT_WaveFormatEx && mt.cbFormat >= 18;
}
}  // namespace

LPCWSTR StreamGroupName(int group)
{
    switch (group) {
    case kVideoGroup: return L"Video";
    case kAudioGroup: return L"Audio";
    case kSubpicGroup: return L"SubPicture";
    default: return L"Unknown";
    }
}

// Packs codec class, channels, sample rate, bit depth and byte rate into one decimal number, the
// most important leftmost, so one comparison orders two streams. Tag 0x2000 with 6 channels, 48000
// Hz, 0 bits and 56000 bytes/s gives 806480000000056000; any stream of class 9 with ordinary
// values ranks above it. Formats that are not wave formats rank 0.
int64_t AudioRank(const CMediaType& mt, DWORD streamType)
{
    if (!IsWave(mt))
        return 0;
    const auto* wfe = reinterpret_cast<const WAVEFORMATEX*>(mt.pbFormat);
    // The 64-bit type matters: the final product is near 10^18 and would overflow 32 bits.
    int64_t p = 0;
    // The subtype and the stream type from the tables are asked before the format tag, which
    // decides only when neither matches.
    if (mt.subtype == MEDIASUBTYPE_DVD_LPCM_AUDIO || mt.subtype == MEDIASUBTYPE_HdmvLpcmAudio)
        p = 12;
    else if (streamType == 0x83 || streamType == 0x86)
        p = 12;
    else if (streamType == 0x85)
        p = 11;
    else if (streamType == 0x84)
        p = 10;
    else {
        switch (wfe->wFormatTag) {
        case 0xF521: p = 12; break;
        case 0x2001: p = 9; break;
        case 0x2000: p = 8; break;
        case 0xFF: p = 7; break;
        case 0x55: p = 6; break;
        case 0x50: p = 5; break;
        case 0xF522: p = 4; break;
        default: p = 0; break;
        }
    }
    return (((p * 100 + wfe->nChannels) * 100000 + wfe->nSamplesPerSec) * 1000 + wfe->wBitsPerSample) * 10000000 +
           wfe->nAvgBytesPerSec;
}

// Identity is the track number alone; the media type plays no part.
bool MpegStreamList::Contains(const MpegStreamEntry& e) const
{
    return Find(e.TrackNumber()) != nullptr;
}

const MpegStreamEntry* MpegStreamList::Find(DWORD track) const
{
    for (const MpegStreamEntry& s : *this)
        if (s.TrackNumber() == track)
            return &s;
    return nullptr;
}

// Keeps the list sorted by putting the entry before the first one it should precede, so equals
// stay in order of arrival. An entry without an owner goes to the end. Duplicates are not checked
// here; RegisterStream and RegisterGraphicsSubtitle call Contains first.
void MpegStreamList::Insert(const MpegStreamEntry& e)
{
    for (auto it = begin(); it != end(); ++it) {
        if (e.owner && e.owner->ComesFirst(e, *it)) {
            insert(it, e);
            return;
        }
    }
    push_back(e);
}

// Two audio streams compare by wave format first, then by higher rank, then by track number. Other
// pairs use the track number only, which keeps their order independent of the order of discovery.
bool CMpegSplitterFile::ComesFirst(const MpegStreamEntry& a, const MpegStreamEntry& b)
{
    if (a.mt.majortype == MEDIATYPE_Audio && b.mt.majortype == MEDIATYPE_Audio) {
        bool wa = a.mt.formattype == FORMAT_WaveFormatEx, wb = b.mt.formattype == FORMAT_WaveFormatEx;
        if (wa != wb)
            return wa;
        // StreamTypeOfPid takes m_programLock, and RegisterStream gets here through Insert with
        // m_streamLock held, so the nesting is m_streamLock outside, m_programLock inside.
        int64_t ra = AudioRank(a.mt, StreamTypeOfPid(a.pid)), rb = AudioRank(b.mt, StreamTypeOfPid(b.pid));
        if (ra != rb)
            return ra > rb;
    }
    return a.TrackNumber() < b.TrackNumber();
}

CMpegSplitterFile::CMpegSplitterFile(IAsyncReader* reader, HRESULT* phr, bool graphicsSubtitles, ClipInfoFile& clipInfo)
    : CBaseSplitterFileEx(reader, phr, 262144, false, true), m_graphicsSubtitles(graphicsSubtitles),
      m_clipInfo(clipInfo)
{
    // A reader that offers ISyncReader is given the address of m_partOffset before Initialise
    // starts to read; other readers work without it.
    if (reader) {
        ISyncReader* sync = nullptr;
        if (SUCCEEDED(reader->QueryInterface(__uuidof(ISyncReader), reinterpret_cast<void**>(&sync)))) {
            sync->SetPartOffsetSink(&m_partOffset);
            sync->Release();
        }
    }
    if (phr && SUCCEEDED(*phr))
        *phr = Initialise();
}

// Tests run from strict to loose: transport, PVA, then plain start codes. Each accepts only a
// repeated or parsed structure, and the first match wins. Fails when no kind fits, when a scan
// fails, or when the timestamps span no time or no bytes.
HRESULT CMpegSplitterFile::Initialise()
{
    m_kind = MpegFileKind::Unknown;
    Seek(0);
    int zeros = 0;
    while (zeros < 10241 && GetRemaining() > 0 && ReadBitField(8) == 0)
        zeros++;
    // The loop has already consumed the first non-zero byte, hence the step back. For a file
    // starting 00 00 01 BA, zeros is 2, the position is 3 and start becomes 2; the check below
    // then moves it to 0.
    int64_t start = std::max<int64_t>(GetPos() - 1, 0);
    // A start code's own two zero bytes belong to the stream, not to the padding.
    Seek(start);
    if (zeros >= 2 && GetRemaining() > 0 && ReadBitField(8, true) == 1)
        start -= 2;

    Seek(start);
    // The skip serves the transport test alone, as the later tests seek back to start.
    if (ReadBitField(32, true) == 0x54467263)  // "TFrc"
        Seek(1660);
    TsHeader th;
    // Four headers in a row must parse, each found where the previous one says the next begins; a
    // single match could be chance.
    for (int i = 0; i < 4 && ReadTsHeader(th); i++) {
        Seek(th.next);
        if (i == 3)
            m_kind = MpegFileKind::TransportStream;
    }
    if (m_kind == MpegFileKind::Unknown) {
        // Clears whatever packet size the failed transport test left behind.
        m_tsPacketSize = 0;
        Seek(start);
        PvaHeader ph;
        for (int i = 0; i < 4 && ReadPvaHeader(ph); i++) {
            Seek(GetPos() + ph.length);
            if (i == 3)
                m_kind = MpegFileKind::PvaStream;
        }
    }
    if (m_kind == MpegFileKind::Unknown) {
        Seek(start);
        for (int counter = 0;; counter++) {
            // At least four start codes are examined, and the search goes on while it is within
            // the first 64 KB.
            if ((counter > 3 && GetPos() > 65535) || m_kind != MpegFileKind::Unknown)
                break;
            BYTE code = 0;
            if (!FindMpegStartCode(code, 65536))
                break;
            if (code == 0xBA) {
                PackHeader h;
                if (ReadPackHeader(h)) {
                    m_kind = MpegFileKind::ProgramStream;
                    // Bits to bytes per second; ComputeRate later weighs this figure against the
                    // measured one.
                    m_rate = int64_t(h.bitrate / 8);
                    break;
                }
            } else if ((code >= 0xC0 && code <= 0xEF) || code == 0xBD) {
                PesHeader h;
                // After the PES header the payload itself must begin with 00 00 01, which makes a
                // chance match less likely.
                if (ReadPesHeader(h, code) && ReadBitField(24, true) == 1)
                    m_kind = MpegFileKind::PesStream;
            }
        }
    }
    Seek(start);
    if (m_kind == MpegFileKind::Unknown)
        return E_FAIL;

    // INT64_MAX marks "no timestamp yet" for UpdateBounds, so this must be set before any scan.
    m_rtMin = INT64_MAX, m_rtMax = 0;
    m_posMin = INT64_MAX, m_posMax = 0;
    if (IsRandomAccess() || IsStreaming()) {
        // Gives a growing source up to 3 seconds (30 times 100 ms) to have 102400 bytes ready.
        for (int i = 0; IsStreaming() && i < 30 && GetAvailableLength() - GetPos() < 102400; i++)
            Sleep(100);
        int64_t len = GetLength(), prevEnd = 0;
        for (int i = 0; i <= 5; i++) {
            // Six windows spread over the file. With 100000000 bytes, the first covers 0 to
            // 6291456, the second starts at 20000000 and the last is pulled back to 99868928 so
            // that it ends with the file. prevEnd keeps windows from overlapping, so short files
            // are not scanned twice.
            int64_t s = i * len / 5;
            if (s > len - kWindow)
                s = std::max<int64_t>(len - kWindow, 0);
            if (s < prevEnd)
                s = prevEnd;
            int64_t e = s + (prevEnd == 0 ? kFirstWindow : kWindow);
            HRESULT hr = ScanForStreams(s, e);
            if (FAILED(hr))
                return hr;
            prevEnd = e;
        }
    } else {
        // Without random access only the beginning can be sampled.
        HRESULT hr = ScanForStreams(0, kWindow);
        if (FAILED(hr))
            return hr;
    }
    // One lone timestamp leaves m_rtMax at 0 and fails here; a second, later one further on is
    // needed.
    if (m_posMax - m_posMin <= 0 || m_rtMax - m_rtMin <= 0)
        return E_FAIL;
    ComputeRate(m_rate);

    if (!m_streams[kVideoGroup].empty()) {
        MpegStreamList& subs = m_streams[kSubpicGroup];
        // Must follow the scans, since RegisterStream may set m_graphicsSubtitles. The extra entry
        // borrows the types of the first subtitle stream but carries no format block.
        if (!m_graphicsSubtitles && !subs.empty()) {
            MpegStreamEntry none;
            none.owner = this;
            none.mt.majortype = subs.front().mt.majortype;
            none.mt.subtype = subs.front().mt.subtype;
            none.mt.formattype = subs.front().mt.formattype;
            subs.Insert(none);
        } else {
            RegisterGraphicsSubtitle(1, "---");
        }
    }
    Seek(0);
    return S_OK;
}

// Times are in 100 ns units, so 50000000 bytes over 100000000 units (10 s) make 5000000 bytes/s.
// Without a usable span the old rate stays.
void CMpegSplitterFile::ComputeRate(int64_t packRate)
{
    if (m_rtMax <= m_rtMin || m_posMax <= m_posMin)
        return;
    int64_t detected = 10000000 * (m_posMax - m_posMin) / (m_rtMax - m_rtMin);
    // The measurement replaces the given rate unless it is both at least 10% and at least 51200
    // bytes/s higher. Against 1000000, a measured 1050000 is taken and 1300000 is not.
    if (packRate == 0 || double(detected) / packRate < 1.1 || std::abs(detected - packRate) < 51200)
        m_rate = detected;
}

// The lower bound is the first timestamp seen. Time and position move together, so each pair
// describes the same packet and their differences can be divided.
void CMpegSplitterFile::UpdateBounds(REFERENCE_TIME t)
{
    if (m_rtMin == INT64_MAX) {
        m_rtMin = t;
        m_posMin = GetPos();
    }
    if (t > m_rtMin && t > m_rtMax) {
        m_rtMax = t;
        m_posMax = GetPos();
    }
}

HRESULT CMpegSplitterFile::ScanForStreams(int64_t start, int64_t end)
{
    Seek(start);
    // Must be tested before end is clipped to the file length.
    bool first = end == kFirstWindow;
    end = std::min(end, GetLength());
    while (GetPos() < end) {
        // Two video and two audio streams are enough to leave the long opening window early.
        if (first && m_streams[kVideoGroup].size() >= 2 && m_streams[kAudioGroup].size() >= 2)
            break;
        int64_t before = GetPos();
        if (m_kind == MpegFileKind::ProgramStream || m_kind == MpegFileKind::PesStream) {
            BYTE code = 0;
            if (!FindMpegStartCode(code, 65536))
                continue;
            if (code == 0xBA) {
                PackHeader h;
                ReadPackHeader(h);
            } else if (code == 0xBB) {
                SystemHeader h;
                ReadSystemHeader(h);
            } else if (code >= 0xBD && code <= 0xEF) {
                PesHeader h;
                if (!ReadPesHeader(h, code))
                    continue;
                // A scrambled packet fails the whole scan, and Initialise passes the error on, so
                // such a file does not open.
                if (h.type == 2 && h.scrambling)
                    return E_FAIL;
                if (h.fpts)
                    UpdateBounds(h.pts);
                // RegisterStream reads into the payload, so the packet end is computed from the
                // position saved here. With length 0 the end is unknown and the search simply
                // continues.
                int64_t pos = GetPos();
                RegisterStream(0, code, h.len);
                if (h.len)
                    Seek(pos + h.len);
            }
        } else if (m_kind == MpegFileKind::TransportStream) {
            TsHeader h;
            if (!ReadTsHeader(h)) {
                if (GetPos() <= before)
                    Seek(before + 1);
                continue;
            }
            int64_t pos = GetPos();
            if (h.payload && h.payloadstart) {
                // Tables come before registration because RegisterStream may look up the PID's
                // stream type in them.
                ParseProgramTables(h);
                Seek(pos);
            }
            // Leaves out the reserved low PIDs and the null packets, 0x1FFF.
            if (h.payload && h.pid >= 16 && h.pid < 0x1FFF) {
                BYTE code = 0;
                PesHeader p;
                if (h.payloadstart && FindMpegStartCode(code, 4) && ReadPesHeader(p, code)) {
                    if (p.type == 2 && p.scrambling)
                        return E_FAIL;
                    if (p.fpts)
                        UpdateBounds(p.pts);
                } else {
                    // A packet without a PES header passes code 0, and RegisterStream then uses
                    // the id remembered for that PID.
                    code = 0;
                    Seek(pos);
                }
                // Only the bytes after the PES header count as payload: 184 bytes with a 14-byte
                // header leave 170.
                int64_t used = GetPos() - pos;
                RegisterStream(h.pid, code, DWORD(std::max<int64_t>(h.bytes - used, 0)));
            }
            Seek(h.next);
        } else if (m_kind == MpegFileKind::PvaStream) {
            PvaHeader h;
            if (!ReadPvaHeader(h))
                continue;
            if (h.fpts)
                UpdateBounds(h.pts);
            int64_t pos = GetPos();
            if (h.streamid == 1)
                RegisterStream(1, 0xE0, h.length);
            else if (h.streamid == 2)
                RegisterStream(2, 0xC0, h.length);
            if (h.length)
                Seek(pos + h.length);
        } else {
            break;
        }
        // Guarantees progress of at least one byte when parsing did not move forward.
        if (GetPos() <= before)
            Seek(before + 1);
    }
    return S_OK;
}

// Probes the payload at the current position and lists the stream if a parser accepts it and it is
// new. The track number is returned even for unrecognised data, and the position ends at the first
// payload byte after any sub-stream header, which callers rely on.
DWORD CMpegSplitterFile::RegisterStream(WORD pid, BYTE pesid, DWORD len)
{
    if (pid) {
        if (pesid)
            m_pesIdOfPid[pid] = pesid;
        else if (auto it = m_pesIdOfPid.find(pid); it != m_pesIdOfPid.end())
            pesid = it->second;
    }
    MpegStreamEntry s;
    s.owner = this;
    s.pid = pid;
    s.pesid = pesid;
    const int64_t pos = GetPos();
    int64_t dataPos = pos;
    auto left = [&] { return int(std::max<int64_t>(int64_t(len) - (GetPos() - pos), 0)); };
    // Stays -1 when the stream is already listed or no parser accepts it; nothing is inserted
    // then.
    int type = -1;
    MpegStreamList* lists = m_streams;

    if (pesid >= 0xE0 && pesid <= 0xEF) {
        if (!lists[kVideoGroup].Contains(s)) {
            SeqHeader h;
            if (ReadVideoSequenceHeader(h, int(len), &s.mt)) {
                type = kVideoGroup;
            } else {
                Seek(pos);
                // m_avc is a member, unlike the other headers here, so its contents last from one
                // packet to the next.
                if (ReadAvcHeader(m_avc, int(len), &s.mt))
                    type = kVideoGroup;
            }
        }
    } else if (pesid >= 0xC0 && pesid <= 0xDF) {
        if (!lists[kAudioGroup].Contains(s)) {
            MpaHeader h;
            if (ReadMpegAudioHeader(h, int(len), &s.mt)) {
                type = kAudioGroup;
            } else {
                Seek(pos);
                AacHeader a;
                if (ReadAacHeader(a, int(len), &s.mt))
                    type = kAudioGroup;
            }
        }
    } else if ((pesid == 0xBD || pesid == 0xFD) && pid) {
        if (!lists[kAudioGroup].Contains(s) && !lists[kVideoGroup].Contains(s)) {
            Ac3Header a;
            DtsHeader d;
            Vc1Header v;
            if (ReadAc3Header(a, int(len), &s.mt)) {
                // Each parser may move the position even when it fails, so the comma expressions
                // rewind before the next one tries.
                type = kAudioGroup;
            } else if (Seek(pos), ReadDtsHeader(d, int(len), &s.mt)) {
                type = kAudioGroup;
            } else if (Seek(pos), ReadVc1Header(v, int(len), &s.mt)) {
                type = kVideoGroup;
            }
        }
        int index = -1;
        const ClipStream* clip = nullptr;
        // The tables are consulted only when no parser recognised the payload.
        const TsProgram* program = type < 0 ? FindProgramOfPid(pid, &index, &clip) : nullptr;
        if (program && index >= 0) {
            DWORD st = program->streams[index].type;
            Seek(pos);
            if (st == 0x80 && !lists[kAudioGroup].Contains(s)) {
                HdmvLpcmHeader h;
                if (ReadHdmvLpcmHeader(h, &s.mt))
                    type = kAudioGroup;
            } else if (st == 0x90 && !lists[kSubpicGroup].Contains(s)) {
                if (BuildHdmvSubtitleType(&s.mt, clip ? clip->languageCode : nullptr)) {
                    type = kSubpicGroup;
                    m_graphicsSubtitles = true;
                }
            }
        }
    } else if (pesid == 0xBD || pesid == 0xFD) {
        BYTE b = BYTE(ReadBitField(8, true));
        WORD w = WORD(ReadBitField(16, true));
        DWORD d = DWORD(ReadBitField(32, true));
        // Must precede the ranges below: a bare AC3 sync starts with 0x0B, which "b <= 0x0F" would
        // claim, and the DTS sync starts with 0x7F, inside 0x70 to 0x7F. A bare sync gets a fixed
        // sub-id and nothing is skipped.
        if ((b >= 0x80 && b <= 0x87) || w == 0x0B77) {
            // The sub-id is the first of four header bytes: 81 02 00 01 gives 0x81 and moves the
            // payload start on by 4.
            s.subid = b >= 0x80 && b <= 0x87 ? BYTE(ReadBitField(32) >> 24) : 0x80;
            dataPos = GetPos();
            Ac3Header h;
            if (!lists[kAudioGroup].Contains(s) && ReadAc3Header(h, left(), &s.mt))
                type = kAudioGroup;
        } else if ((b >= 0x88 && b <= 0x8F) || d == 0x7FFE8001) {
            s.subid = b >= 0x88 && b <= 0x8F ? BYTE(ReadBitField(32) >> 24) : 0x88;
            dataPos = GetPos();
            DtsHeader h;
            if (!lists[kAudioGroup].Contains(s) && ReadDtsHeader(h, left(), &s.mt))
                type = kAudioGroup;
        } else if (b >= 0xA0 && b <= 0xA7) {
            s.subid = BYTE(ReadBitField(32) >> 24);
            dataPos = GetPos();
            LpcmHeader h;
            if (ReadLpcmHeader(h, &s.mt) && !lists[kAudioGroup].Contains(s))
                type = kAudioGroup;
        } else if (b >= 0x20 && b <= 0x3F) {
            s.subid = BYTE(ReadBitField(8));
            dataPos = GetPos();
            if (!lists[kSubpicGroup].Contains(s) && BuildDvdSubpictureType(&s.mt))
                type = kSubpicGroup;
        } else if (b >= 0x70 && b <= 0x7F) {
            s.subid = BYTE(ReadBitField(8));
            dataPos = GetPos();
            if (!lists[kSubpicGroup].Contains(s) && BuildSvcdSubpictureType(&s.mt))
                type = kSubpicGroup;
        } else if (b <= 0x0F) {
            s.subid = BYTE(ReadBitField(8));
            dataPos = GetPos();
            if (!lists[kSubpicGroup].Contains(s) && BuildCvdSubpictureType(&s.mt))
                type = kSubpicGroup;
        } else if (w == 0xFFA0 || w == 0xFFA1 || w == 0xFF90) {
            s.subid = BYTE(ReadBitField(8));
            WORD high = WORD(ReadBitField(8));
            // Bytes FF A0 00 01 give pid 0xA001, so several such streams can be told apart.
            s.pid = WORD((high << 8) | WORD(ReadBitField(16)));
            dataPos = GetPos();
            if (w != 0xFF90) {
                Ps2AudioHeader h;
                if (!lists[kAudioGroup].Contains(s) && ReadPs2AudioHeader(h, &s.mt))
                    type = kAudioGroup;
            } else {
                // Both kinds share the 0xFF90 header; the next two bytes separate AC3 from
                // subtitles.
                WORD next = WORD(ReadBitField(16, true));
                Ac3Header h;
                if (next == 0x0B77 && !lists[kAudioGroup].Contains(s) && ReadAc3Header(h, left(), &s.mt))
                    type = kAudioGroup;
                else if (next == 0x0000 && !lists[kSubpicGroup].Contains(s) && BuildPs2SubtitleType(&s.mt))
                    type = kSubpicGroup;
            }
        }
    }

    // Checked again because the ids may have been filled in since. An entry with a PID is also
    // refused if another group holds its track, so a PID does not end up in two lists.
    if (type >= 0 && !lists[type].Contains(s)) {
        bool anywhere = false;
        for (int i = 0; i < kGroupCount; i++)
            anywhere = anywhere || lists[i].Contains(s);
        if (!(s.pid && anywhere)) {
            CAutoLock lock(&m_streamLock);
            lists[type].Insert(s);
        }
    }
    // The payload the demultiplexer hands on starts after any sub-stream header.
    Seek(dataPos);
    return s.TrackNumber();
}

void CMpegSplitterFile::RegisterGraphicsSubtitle(WORD pid, const char* language)
{
    MpegStreamEntry s;
    s.owner = this;
    s.pid = pid;
    s.pesid = 0xBD;
    CAutoLock lock(&m_streamLock);
    if (!m_streams[kSubpicGroup].Contains(s) && BuildHdmvSubtitleType(&s.mt, language))
        m_streams[kSubpicGroup].Insert(s);
}

// The program association table on PID 0 must come first, since it creates the map entries by
// which program map PIDs are recognised. Other PIDs are ignored.
void CMpegSplitterFile::ParseProgramTables(const TsHeader& h)
{
    CAutoLock lock(&m_programLock);
    TsSectionHeader sh;
    if (h.pid == 0) {
        if (!ReadTsSectionHeader(sh) || sh.table_id != 0)
            return;
        std::vector<WORD> numbers;
        // The 9 bytes are 5 of header after the length field and 4 of CRC; each program takes 4,
        // so a section length of 13 means one program.
        for (int i = 0, n = std::max(int(sh.section_length) - 9, 0) / 4; i < n && i < 64; i++) {
            WORD number = WORD(ReadBitField(16));
            ReadBitField(3);
            WORD pid = WORD(ReadBitField(13));
            // Program number 0 points to network information, not to a program.
            if (number == 0)
                continue;
            m_programs[pid].number = number;
            numbers.push_back(number);
        }
        // Programs missing from the new table are dropped; those still listed keep their streams.
        for (auto it = m_programs.begin(); it != m_programs.end();) {
            if (std::find(numbers.begin(), numbers.end(), it->second.number) == numbers.end())
                it = m_programs.erase(it);
            else
                ++it;
        }
        return;
    }
    auto it = m_programs.find(h.pid);
    if (it == m_programs.end() || !ReadTsSectionHeader(sh) || sh.table_id != 2)
        return;
    TsProgram& p = it->second;
    // Emptied first so that streams gone from the new table do not linger.
    for (TsProgram::Stream& e : p.streams)
        e = {};
    ReadBitField(3);
    ReadBitField(13);
    ReadBitField(4);
    int infoLen = int(ReadBitField(12));
    for (int i = 0; i < infoLen && i < 1024; i++)
        ReadBitField(8);
    // 13 is 5 header bytes, 4 for the clock PID and info length, and 4 of CRC. A section length of
    // 23 with no info leaves 10, two entries of 5 bytes without descriptors.
    int left = int(sh.section_length) - infoLen - 13;
    for (int n = 0; left > 4 && n < 64; n++) {
        DWORD type = DWORD(ReadBitField(8));
        ReadBitField(3);
        WORD pid = WORD(ReadBitField(13));
        ReadBitField(4);
        int esLen = int(ReadBitField(12));
        for (int i = 0; i < esLen; i++)
            ReadBitField(8);
        p.streams[n].pid = pid;
        p.streams[n].type = type;
        left -= esLen + 5;
    }
}

// Copies under the lock, so the caller's program is unaffected by later table updates.
bool CMpegSplitterFile::CopyProgramOfPid(WORD pid, TsProgram& program)
{
    CAutoLock lock(&m_programLock);
    const TsProgram* found = FindProgramOfPid(pid);
    if (found)
        program = *found;
    return found != nullptr;
}

// The pointer leads into m_programs, whose entries ParseProgramTables may erase, so
// CopyProgramOfPid and StreamTypeOfPid hold the lock over both call and use; the lock may be
// re-entered by its thread. The clip is looked up separately and can be set even when the result
// is null.
const TsProgram* CMpegSplitterFile::FindProgramOfPid(WORD pid, int* index, const ClipStream** clip)
{
    if (index)
        *index = -1;
    if (clip)
        *clip = m_clipInfo.FindClipStream(pid);
    // Unused slots have PID 0 and would otherwise match.
    if (pid == 0)
        return nullptr;
    CAutoLock lock(&m_programLock);
    for (auto& [key, program] : m_programs) {
        for (int i = 0; i < 64; i++) {
            if (program.streams[i].pid == pid) {
                if (index)
                    *index = i;
                return &program;
            }
        }
    }
    return nullptr;
}

DWORD CMpegSplitterFile::StreamTypeOfPid(WORD pid)
{
    int index = -1;
    const ClipStream* clip = nullptr;
    CAutoLock lock(&m_programLock);  // stream selection asks from the graph thread
    const TsProgram* program = FindProgramOfPid(pid, &index, &clip);
    // Disc clip information takes precedence over the program tables; 0 means neither knows the
    // PID.
    if (clip)
        return clip->codingType;
    if (program && index >= 0)
        return program->streams[index].type;
    return 0;
}

// The first non-empty group in index order, or null when no stream was found.
MpegStreamList* CMpegSplitterFile::PrimaryStreamList()
{
    for (int i = 0; i < kGroupCount; i++)
        if (!m_streams[i].empty())
            return &m_streams[i];
    return nullptr;
}

// Searches about limit bytes ahead for a timestamp and returns it relative to m_rtMin, or -1 when
// there is none. The position is left at the start of the last packet examined, so reading can
// resume with the packet that carried the time.
REFERENCE_TIME CMpegSplitterFile::NextTimestamp(DWORD track, int64_t limit)
{
    REFERENCE_TIME result = -1;
    int64_t resume = -1;
    const int64_t from = GetPos();
    while (GetRemaining() > 0 && result < 0 && GetPos() - from <= limit) {
        int64_t before = GetPos();
        if (m_kind == MpegFileKind::ProgramStream || m_kind == MpegFileKind::PesStream) {
            BYTE code = 0;
            if (!FindMpegStartCode(code, 65536))
                break;
            // Back over the 4-byte start code: found at 1000, the position is 1004 and resume is
            // 1000.
            resume = GetPos() - 4;
            if (code >= 0xBD && code <= 0xEF) {
                PesHeader h;
                if (ReadPesHeader(h, code) && h.len) {
                    int64_t pos = GetPos();
                    // The track can depend on a sub-stream id inside the payload, so
                    // RegisterStream has to work it out; it may list a new stream on the way.
                    if (h.fpts && RegisterStream(0, code, h.len) == track)
                        result = h.pts;
                    else
                        Seek(pos + h.len);
                }
            }
        } else if (m_kind == MpegFileKind::TransportStream) {
            TsHeader h;
            if (!ReadTsHeader(h)) {
                if (GetPos() <= before)
                    Seek(before + 1);
                continue;
            }
            resume = h.next - m_tsPacketSize;
            int64_t pos = GetPos();
            BYTE code = 0;
            PesHeader p;
            if (h.payload && h.payloadstart && h.pid >= 16 && h.pid < 0x1FFF && FindMpegStartCode(code, 4) &&
                ReadPesHeader(p, code) && p.fpts &&
                RegisterStream(h.pid, code, DWORD(std::max<int64_t>(h.bytes - (GetPos() - pos), 0))) == track)
                result = p.pts;
            else
                Seek(h.next);
        } else if (m_kind == MpegFileKind::PvaStream) {
            PvaHeader h;
            if (!ReadPvaHeader(h))
                break;
            resume = before;
            if (h.fpts)
                result = h.pts;
            else
                Seek(GetPos() + h.length);
        } else {
            break;
        }
    }
    if (resume >= 0)
        Seek(resume);
    if (result >= 0)
        result -= m_rtMin;
    return result;
}

// Once the final length is known, scans the last 512000 bytes for later timestamps and refines the
// rate; if that scan fails, the rate stays.
void CMpegSplitterFile::OnComplete()
{
    // Called from inside a read: keep the byte and bit position exactly as they are.
    int64_t pos = m_pos;
    int bits = m_bitCount;
    uint64_t store = m_bitBuffer;
    int64_t len = GetLength(true);
    if (SUCCEEDED(ScanForStreams(std::max<int64_t>(len - 512000, 0), len)))
        ComputeRate(m_rate);
    m_pos = pos;
    m_bitCount = bits;
    m_bitBuffer = store;
}
