/*
 * Defines a small container format for tests, with functions that write it and a splitter filter
 * that plays it. Opening a file makes one output pin per track and then walks the records once to
 * build an index of offsets and start times. Repositioning picks an entry in that index, and the
 * demux loop reads records from there and routes them to the pins by track number. Writer and
 * reader share no layout definition, so a change to a field's type or order must be made in
 * Serialize, BuildOutputPins and RunDemux together.
 */
#include "splitters/testing/test_container.h"

#include <mmreg.h>
#include <uuids.h>

#include "splitters/util/dshow_utils.h"

namespace testcontainer {

const CLSID CLSID_TestContainer = {0x5A1E7C00, 0x3D2B, 0x4C61, {0x9E, 0x11, 0x7A, 0x0B, 0x4D, 0x53, 0x21, 0x90}};
const GUID MEDIASUBTYPE_TestVideo = {0x5A1E7C01, 0x3D2B, 0x4C61, {0x9E, 0x11, 0x7A, 0x0B, 0x4D, 0x53, 0x21, 0x90}};
const GUID MEDIASUBTYPE_TestAudio = {0x5A1E7C02, 0x3D2B, 0x4C61, {0x9E, 0x11, 0x7A, 0x0B, 0x4D, 0x53, 0x21, 0x90}};

namespace {
// Appends the value's raw bytes, so the type named at the call decides how wide the field is in
// the file.
template <class T>
void Put(std::vector<BYTE>& out, T v)
{
    const BYTE* p = reinterpret_cast<const BYTE*>(&v);
    out.insert(out.end(), p, p + sizeof(T));
}

template <class T>
bool Get(CBaseSplitterFile& f, T& v)
{
    // A short read counts as failure, as only S_OK is accepted.
    return f.Read(reinterpret_cast<BYTE*>(&v), sizeof(T)) == S_OK;
}
}  // namespace

std::vector<BYTE> Serialize(const std::vector<Track>& tracks, REFERENCE_TIME duration,
                            const std::vector<Record>& records)
{
    // Magic and count take 8 bytes, each track 9 and the duration 8, so with one track the first
    // record is at offset 25. A record header is 4 + 1 + 8 + 8 + 4 = 25 bytes, followed by its
    // data.
    std::vector<BYTE> out = {'V', 'Z', 'T', 'C'};
    Put<DWORD>(out, static_cast<DWORD>(tracks.size()));
    for (const Track& t : tracks) {
        Put<DWORD>(out, t.number);
        Put<BYTE>(out, t.kind);
        Put<DWORD>(out, t.sampleSize);
    }
    Put<int64_t>(out, duration);
    for (const Record& r : records) {
        Put<DWORD>(out, r.track);
        Put<BYTE>(out, r.flags);
        Put<int64_t>(out, r.start);
        Put<int64_t>(out, r.stop);
        Put<DWORD>(out, static_cast<DWORD>(r.data.size()));
        out.insert(out.end(), r.data.begin(), r.data.end());
    }
    return out;
}

bool WriteFile(const std::wstring& path, const std::vector<BYTE>& bytes)
{
    HANDLE h = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return false;
    DWORD written = 0;
    // The leading :: is needed because this function hides the Windows one of the same name.
    BOOL ok = ::WriteFile(h, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    CloseHandle(h);
    return ok && written == bytes.size();
}

// Two tracks with two records each come out as track 1, track 2, track 1, track 2, both tracks
// sharing the same times. The size must be at least 1, because the first byte is overwritten
// below.
std::vector<Record> Interleaved(const std::vector<Track>& tracks, int perTrack, DWORD size, REFERENCE_TIME step)
{
    std::vector<Record> records;
    for (int i = 0; i < perTrack; i++)
        for (const Track& t : tracks) {
            // Records 0, 5, 10 and so on are sync points. With a step of 400000, record 2 runs
            // from 800000 to 1200000.
            Record r{t.number, static_cast<BYTE>(i % 5 == 0 ? kSync : 0), i * step, (i + 1) * step, {}};
            r.data.assign(size, static_cast<BYTE>(i));
            // The first byte names the track and the others the record's turn, so a test can tell
            // from the data alone which packet it received.
            r.data[0] = static_cast<BYTE>(t.number);
            records.push_back(r);
        }
    return records;
}

CTestContainer::CTestContainer(LPUNKNOWN outer, HRESULT* phr, bool sourceForm)
    : CBaseSplitterFilter(NAME("CTestContainer"), outer, phr, CLSID_TestContainer)
{
    if (sourceForm)
        DeleteInputPin();
}

CTestContainer::~CTestContainer()
{
    // Stop the demultiplexing thread before this class's parts go.
    StopDemuxThread();
}

HRESULT CTestContainer::BuildOutputPins(IAsyncReader* reader)
{
    HRESULT hr = S_OK;
    m_file = std::make_unique<CBaseSplitterFile>(reader, &hr);
    if (FAILED(hr))
        return hr;
    BYTE magic[4] = {};
    DWORD count = 0;
    // The limit of 16 tracks rejects a damaged count before any pins are made.
    if (m_file->Read(magic, 4) != S_OK || memcmp(magic, "VZTC", 4) != 0 || !Get(*m_file, count) || count > 16)
        return VFW_E_INVALID_FILE_FORMAT;
    for (DWORD i = 0; i < count; i++) {
        Track t = {};
        BYTE kind = 0;
        if (!Get(*m_file, t.number) || !Get(*m_file, kind) || !Get(*m_file, t.sampleSize))
            return VFW_E_INVALID_FILE_FORMAT;
        CMediaType mt;
        mt.majortype = kind == kVideo ? MEDIATYPE_Video : kind == kText ? MEDIATYPE_Text : MEDIATYPE_Audio;
        mt.subtype = kind == kAudio ? MEDIASUBTYPE_TestAudio : MEDIASUBTYPE_TestVideo;
        mt.formattype = FORMAT_None;
        if (kind == kMp3) {
            SetMpegLayer3Type(mt, 2, 44100, 128000 / 8, 418);
        }
        // Comes after the MP3 setup, so the size given in the file is the one that stays.
        mt.SetSampleSize(t.sampleSize);
        WCHAR name[32];
        swprintf(name, 32, L"Track %u", t.number);
        HRESULT pinHr = S_OK;
        auto pin = std::make_unique<CBaseSplitterOutputPin>(std::vector<CMediaType>{mt}, name, this, this, &pinHr);
        if (FAILED(pinHr))
            return pinHr;
        // Attached under the number from the file, not the loop index; records name their track by
        // that same number.
        AttachOutputPin(t.number, std::move(pin));
    }
    int64_t duration = 0;
    if (!Get(*m_file, duration))
        return VFW_E_INVALID_FILE_FORMAT;

    m_index.clear();
    // Only headers are read here and the data is skipped. A record at 25 with 10 bytes of data has
    // its header end at 50, and the next record starts at 60. A header cut short ends the index
    // without an error, and the records before it still play.
    while (m_file->GetRemaining() > 0) {
        // Checked for each record, so that opening a long file can be broken off.
        if (m_abort)
            return E_ABORT;
        int64_t offset = m_file->GetPos();
        DWORD track = 0, len = 0;
        BYTE flags = 0;
        int64_t start = 0, stop = 0;
        if (!Get(*m_file, track) || !Get(*m_file, flags) || !Get(*m_file, start) || !Get(*m_file, stop) ||
            !Get(*m_file, len))
            break;
        m_index.push_back({offset, (flags & kUntimed) ? kNoTime : start});
        m_file->Seek(m_file->GetPos() + len);
    }
    SetDuration(duration);
    m_stop = m_newStop = duration;
    m_openProgress = 100;
    return S_OK;
}

void CTestContainer::RepositionDemux(REFERENCE_TIME start)
{
    repositions++;
    lastReposition = start;
    m_next = 0;
    // Stops at the first timed record at or after the start. With starts 0, none, 400 and 800, a
    // start of 300 or 400 gives entry 2. Sync flags play no part, and a start past the last record
    // leaves nothing to deliver.
    while (m_next < m_index.size() && (m_index[m_next].start == kNoTime || m_index[m_next].start < start))
        m_next++;
}

bool CTestContainer::RunDemux()
{
    // The command check between packets lets a seek or stop in after the current packet rather
    // than at the end of the file.
    while (m_next < m_index.size() && !CommandPending()) {
        // The index advances before the read, so a record that fails is not tried again.
        m_file->Seek(m_index[m_next++].offset);
        DWORD track = 0, len = 0;
        BYTE flags = 0;
        int64_t start = 0, stop = 0;
        if (!Get(*m_file, track) || !Get(*m_file, flags) || !Get(*m_file, start) || !Get(*m_file, stop) ||
            !Get(*m_file, len))
            break;
        auto p = std::make_unique<Packet>();
        p->TrackNumber = track;
        p->bSyncPoint = (flags & kSync) != 0;
        p->bAppendable = (flags & kAppendable) != 0;
        p->bDiscontinuity = (flags & kDiscontinuity) != 0;
        p->rtStart = (flags & kUntimed) ? kNoTime : start;
        p->rtStop = (flags & kUntimed) ? kNoTime : stop;
        p->SetCount(len);
        // An empty record skips the read but is still routed as a packet without data.
        if (len && m_file->Read(p->GetData(), len) != S_OK)
            break;
        bool noOutput = false;
        // Counted before routing, so a packet whose delivery fails is included.
        packetsRouted++;
        if (FAILED(RoutePacket(std::move(p), noOutput, true)))
            break;
    }
    return true;
}

}  // namespace testcontainer
