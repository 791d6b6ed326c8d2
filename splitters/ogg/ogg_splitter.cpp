/*
 * Turns an Ogg file into DirectShow streams. BuildOutputPins scans the header pages, makes a pin
 * for each logical stream it recognises, then takes the duration from the file's tail and the tags
 * and chapters from the pins' comments. RunDemux reads pages, finds the pin by serial number, lets
 * it cut the page into packets and routes them. RepositionDemux finds the byte offset for a time
 * by interpolation. PrepareDemux starts a thread that follows a growing file; StopWorker has to
 * end it before pins are rebuilt, because that thread looks pins up too.
 */
#include "splitters/ogg/ogg_splitter.h"

#include <cstdio>
#include <cstring>

#include "framework/threading/thread.h"

namespace {
constexpr int64_t kTailSpan = 65536;
constexpr DWORD kWatchIntervalMs = 500;
constexpr REFERENCE_TIME kCloseEnough = 1000000;  // 0.1 s
constexpr int64_t kGuessSlack = 1024;
constexpr int64_t kKeyFrameStepBack = 655360;

// The size test comes first, so a page shorter than the word gives false and memcmp stays inside
// the body.
bool HasWord(const std::vector<BYTE>& body, size_t at, const char* word)
{
    const size_t n = strlen(word);
    return body.size() >= at + n && memcmp(body.data() + at, word, n) == 0;
}

const char kDirectShowId[] = "Direct Show Samples embedded in Ogg";
}  // namespace

// Follows the end of a growing file on its own handle; touches the filter only
// through UpdateDurationFromPage, and only while the stop flag is clear.
class COggDurationWatcher : public KW::System::Threading::Thread {
public:
    COggDurationWatcher(COggSplitter& filter, std::atomic<bool>& stop, const CStringW& path)
        : m_filter(filter), m_stop(stop), m_path(path), m_event(CreateEventW(nullptr, FALSE, FALSE, nullptr))
    {}
    ~COggDurationWatcher() override
    {
        // Run uses the event, the path and the filter reference, so the thread has to end here,
        // before the handle closes and the members are destroyed.
        Stop(INFINITE);
        if (m_event)
            CloseHandle(m_event);
    }

    void Run() override
    {
        HANDLE file = CreateFileW(m_path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                  OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
        if (file == INVALID_HANDLE_VALUE)
            return;
        while (WaitForSingleObject(m_event, kWatchIntervalMs) == WAIT_TIMEOUT) {
            LARGE_INTEGER length{};
            if (GetFileSizeEx(file, &length)) {
                LARGE_INTEGER at;
                // A file shorter than 64 KiB is read from its start. One header is taken per pass,
                // from the tail's beginning rather than its end, so the duration trails the
                // writer.
                at.QuadPart = std::max<LONGLONG>(length.QuadPart - kTailSpan, 0);
                OggPageHeader header{};
                if (SetFilePointerEx(file, at, nullptr, FILE_BEGIN) && ReadOggPageHeaderFromHandle(file, header)) {
                    if (m_stop || !m_filter.UpdateDurationFromPage(header))
                        break;
                }
            }
            ResetEvent(m_event);
        }
        CloseHandle(file);
    }
    void OnStop() override { SetEvent(m_event); }
    bool Ready() const { return m_event != nullptr; }

private:
    COggSplitter& m_filter;
    std::atomic<bool>& m_stop;
    CStringW m_path;
    HANDLE m_event;
};

COggSplitter::COggSplitter(LPUNKNOWN outer, HRESULT* phr)
    : CBaseSplitterFilter(NAME("COggSplitter"), outer, phr, CLSID_MorvaOggSplitter)
{}

COggSplitter::~COggSplitter()
{
    // The demultiplexing thread reads through the page reader: it must be gone first.
    Stop();
    StopWorker();
    m_file.reset();
}

COggSource::COggSource(LPUNKNOWN outer, HRESULT* phr) : COggSplitter(outer, phr)
{
    m_clsid = CLSID_MorvaOggSource;
    DeleteInputPin();
}

COggOutPin* COggSplitter::FindOggPin(DWORD serial)
{
    return dynamic_cast<COggOutPin*>(FindOutputPin(serial));
}

HRESULT COggSplitter::BuildOutputPins(IAsyncReader* reader)
{
    CheckPointer(reader, E_POINTER);
    StopWorker();
    m_file.reset();
    HRESULT hr = S_OK;
    auto file = std::unique_ptr<COggFile>(new (std::nothrow) COggFile(reader, &hr));
    if (!file)
        return E_OUTOFMEMORY;
    if (FAILED(hr))
        return hr;
    m_file = std::move(file);
    {
        CAutoLock lock(&m_durationLock);
        m_current = m_newStart = m_stop = m_newStop = m_duration = 0;
    }
    m_file->Seek(0);

    // Header scan: identification pages make pins; it ends at the first data
    // page once every Vorbis stream has its three header packets.
    int k = 0, waiting = 0;
    OggPage page;
    while (m_file->ReadPage(page)) {
        const DWORD serial = page.header.serial;
        if (!page.Continues() && !page.body.empty()) {
            const BYTE type = page.body[0];
            if (type == 1 && page.First()) {
                std::unique_ptr<COggOutPin> pin;
                CStringW name;
                HRESULT pinHr = S_OK;
                const BYTE* after = page.body.data() + 1;
                const size_t afterLength = page.body.size() - 1;
                if (HasWord(page.body, 1, "vorbis")) {
                    name.Format(L"Vorbis %d", k);
                    // HasWord has matched seven bytes, so the body less its type byte holds at
                    // least six and the subtraction cannot wrap.
                    pin = std::make_unique<CVorbisOutPin>(after + 6, afterLength - 6, name, this, this, &pinHr);
                    waiting++;
                } else if (HasWord(page.body, 1, "video")) {
                    name.Format(L"Video %d", k);
                    pin = std::make_unique<COggVideoOutPin>(after, afterLength, name, this, this, &pinHr);
                } else if (HasWord(page.body, 1, "audio")) {
                    name.Format(L"Audio %d", k);
                    pin = std::make_unique<COggAudioOutPin>(after, afterLength, name, this, this, &pinHr);
                } else if (HasWord(page.body, 1, "text")) {
                    name.Format(L"Text %d", k);
                    pin = std::make_unique<COggSubOutPin>(after, afterLength, name, this, this, &pinHr);
                } else if (HasWord(page.body, 1, kDirectShowId)) {
                    name.Format(L"DirectShow %d", k);
                    pin = std::make_unique<COggDSOutPin>(page.body.data(), page.body.size(), name, this, this, &pinHr);
                }
                if (pin && SUCCEEDED(pinHr) && !FindOutputPin(serial))
                    AttachOutputPin(serial, std::move(pin));
            } else if (type == 3 && HasWord(page.body, 1, "vorbis")) {
                if (COggOutPin* pin = FindOggPin(serial))
                    pin->StoreComment(page.body.data() + 7, page.body.size() - 7);
            } else if (!page.First() && (type & 1) == 0 && waiting <= 0) {
                // A stream of a kind without a pin (Theora's identification type is even) does not end the scan.
                break;
            }
        }
        // Header pages only: a finished stream's audio pages must not join its headers.
        if (auto* vorbis = dynamic_cast<CVorbisOutPin*>(FindOggPin(serial));
            vorbis && vorbis->HeaderPacketCount() <= 2) {
            vorbis->ParseHeaderPage(page);
            if (vorbis->HeaderPacketCount() > 2)
                waiting--;
        }
        // k counts scanned pages, not pins, so the numbers in pin names can have gaps: with an
        // unknown stream on page 0, a video stream on page 1 is named Video 1.
        k++;
    }
    if (OutputPinCount() == 0) {
        m_file.reset();
        return E_FAIL;
    }
    ReadDuration();
    StoreTags();
    StoreChapters();
    return S_OK;
}

// Needs a reader that can jump. Takes the latest time among the pages in the last 64 KiB over the
// known pins, since the streams can end at different times.
void COggSplitter::ReadDuration()
{
    if (!m_file->IsRandomAccess())
        return;
    REFERENCE_TIME duration = 0;
    m_file->Seek(std::max<int64_t>(m_file->GetLength() - kTailSpan, 0));
    OggPage page;
    while (m_file->ReadPage(page)) {
        // Ogg stores -1 when no packet ends on the page, so the page has no time to offer.
        if (page.header.granule == -1)
            continue;
        if (COggOutPin* pin = FindOggPin(page.header.serial))
            duration = std::max(duration, pin->GranuleToTime(page.header.granule));
    }
    CAutoLock lock(&m_durationLock);
    m_duration = m_stop = m_newStop = duration;
    m_current = m_newStart = 0;
}

void COggSplitter::StoreTags()
{
    static const struct {
        LPCWSTR comment, property;
    } kTags[] = {{L"TITLE", L"TITL"}, {L"ARTIST", L"AUTH"}, {L"COPYRIGHT", L"CPYR"}, {L"DESCRIPTION", L"DESC"}};
    for (const auto& tag : kTags) {
        for (size_t i = 0; i < OutputPinCount(); i++) {
            auto* pin = dynamic_cast<COggOutPin*>(OutputPin(i));
            if (!pin)
                continue;
            CStringW value = pin->LookupComment(tag.comment);
            if (!value.IsEmpty()) {
                StoreText(tag.property, value);
                break;
            }
        }
    }
}

// Takes chapters from the first pin that yields one. Numbers must run from 01 without a gap: a
// missing time, or one that does not parse, ends the list even if later numbers exist.
void COggSplitter::StoreChapters()
{
    for (size_t i = 0; i < OutputPinCount() && GetChapterCount() == 0; i++) {
        auto* pin = dynamic_cast<COggOutPin*>(OutputPin(i));
        if (!pin)
            continue;
        for (int n = 1;; n++) {
            CStringW key;
            key.Format(L"CHAPTER%02d", n);
            CStringW time = pin->LookupComment(key);
            if (time.IsEmpty())
                break;
            key.Format(L"CHAPTER%02dNAME", n);
            CStringW name = pin->LookupComment(key);
            if (name.IsEmpty())
                name.Format(L"Chapter %d", n);
            int h = 0, m = 0, s = 0, ms = 0;
            wchar_t c1 = 0, c2 = 0, c3 = 0;
            if (swscanf(time, L"%d%lc%d%lc%d%lc%d", &h, &c1, &m, &c2, &s, &c3, &ms) != 7)
                break;
            // Builds milliseconds, then 100 ns units; the cast on h keeps the arithmetic in 64
            // bits. 00:01:02.500 gives 62,500 ms, stored as 625,000,000.
            AddChapter(((((REFERENCE_TIME(h) * 60 + m) * 60 + s) * 1000) + ms) * 10000, name);
        }
    }
}

// Called on the watcher's thread. False tells it to end; a page without a granule or a pin changes
// nothing but still returns true, so polling goes on. A smaller time never shortens the duration
// here.
bool COggSplitter::UpdateDurationFromPage(const OggPageHeader& header)
{
    if (m_watcherStop || !m_watcherDurationLock.Lock())
        return false;
    if (header.granule != -1) {
        if (COggOutPin* pin = FindOggPin(header.serial)) {
            const REFERENCE_TIME t = pin->GranuleToTime(header.granule);
            CAutoLock lock(&m_durationLock);
            if (t > m_duration)
                m_duration = t;
            m_stop = m_newStop = m_duration;
        }
    }
    m_watcherDurationLock.Unlock();
    return true;
}

bool COggSplitter::PrepareDemux()
{
    if (!m_file)
        return false;
    StopWorker();
    // Cleared after the old watcher has ended; otherwise that thread would take the clear flag as
    // leave to go on.
    m_watcherStop = false;
    auto watcher = std::make_unique<COggDurationWatcher>(*this, m_watcherStop, m_fileName);
    if (watcher->Ready() && !m_fileName.IsEmpty() && watcher->Start())
        m_watcher = std::move(watcher);
    return true;
}

bool COggSplitter::StopWorker()
{
    if (m_watcher) {
        m_watcherStop = true;
        // Waits until the thread has ended, so it never outlives what it reads.
        m_watcher.reset();
    }
    return true;
}

// Looks for a page shortly before t. The first guess assumes a constant bit rate, and the page
// time found there corrects it. In a 1,000,000-byte file of 100 s, t = 37 s starts at 370,000; a
// page at 40 s there moves the guess to 370,000 - 3/40 * 370,000 - 1,024 = 341,226, one at 35 s
// moves it to 390,408.
void COggSplitter::RepositionDemux(REFERENCE_TIME t)
{
    if (!m_file)
        return;
    if (t <= 0) {
        m_file->Seek(0);
        return;
    }
    REFERENCE_TIME duration;
    {
        CAutoLock lock(&m_durationLock);
        duration = m_duration;
    }
    if (duration <= 0)
        return;

    const int64_t len = m_file->GetLength();
    // The product can exceed 64 bits: 1,000,000,000 bytes times one hour (36,000,000,000 units) is
    // 3.6e19, above the int64_t limit of about 9.2e18.
    int64_t g = int64_t(__int128(len) * t / duration);
    REFERENCE_TIME best = INT64_MAX;
    for (;;) {
        m_file->Seek(g);
        REFERENCE_TIME p = -1;
        int64_t q = g;
        OggPage page;
        while (m_file->ReadPage(page, false)) {
            if (page.header.granule == -1)
                continue;
            if (COggOutPin* pin = FindOggPin(page.header.serial)) {
                p = pin->GranuleToTime(page.header.granule);
                q = m_file->GetPos();
                break;
            }
        }
        if (p < t) {
            const REFERENCE_TIME d = t - p;
            // Within 0.1 s is near enough. A guess before t that is no nearer than the last such
            // one also ends the search, so it cannot go on for ever.
            if (d < kCloseEnough || d >= best)
                break;
            best = d;
        }
        int64_t next;
        if (t > p && p < duration) {
            next = int64_t(g + double(t - p) / double(duration - p) * double(len - g) + kGuessSlack);
            // A guess before q would find the page just read again, so it jumps past that page.
            if (next < q)
                next = q + kGuessSlack;
        } else if (t >= p) {
            break;
        } else {
            next = int64_t(g - double(p - t) / double(p) * double(g) - kGuessSlack);
            if (next >= g)
                next = g - kGuessSlack;
        }
        next = std::clamp<int64_t>(next, 0, len);
        if (next == g)
            break;  // pinned at an end of the file: no better guess exists
        g = next;
    }
    m_file->Seek(g);
    SeekVideoKeyFrame(g, t);
}

// Moves g back until a video key frame lies between it and t. Each pass reads the first video
// pin's pages from g, and a pass without success steps 655,360 bytes back: from 2,000,000 to
// 1,344,640, 689,280, 33,920 and then 0, where the loop ends and playback runs from the start.
// Without a video pin g stays as it is.
void COggSplitter::SeekVideoKeyFrame(int64_t& g, REFERENCE_TIME t)
{
    COggVideoOutPin* video = nullptr;
    for (size_t i = 0; i < OutputPinCount() && !video; i++)
        video = dynamic_cast<COggVideoOutPin*>(OutputPin(i));
    if (!video)
        return;
    bool found = false, more = true;
    int64_t limit = INT64_MAX;
    while (!(found && !more) && g > 0) {
        m_file->Seek(g);
        OggPage page;
        bool stop = false;
        while (!stop && m_file->GetPos() < limit && m_file->ReadPage(page)) {
            if (page.header.granule == -1 || FindOggPin(page.header.serial) != video)
                continue;
            if (video->GranuleToTime(page.header.granule) > t)
                break;
            video->ParsePage(page);
            while (OggPacketPtr p = video->TakePacket()) {
                if (!found) {
                    if (p->bSyncPoint) {
                        found = true;
                        // A key frame marked bSkip is not delivered, so the search also needs a
                        // packet that is.
                        more = p->bSkip != FALSE;
                        stop = true;
                    }
                } else if (!p->bSkip) {
                    more = false;
                    stop = true;
                    break;
                }
            }
        }
        if (!(found && !more)) {
            limit = g;
            g = std::max<int64_t>(g - kKeyFrameStepBack, 0);
        }
    }
    // The scan used the pin's own parser, so its state is reset before RunDemux reads the same
    // pages again from g.
    video->ClearState(-1);
    m_file->Seek(g);
}

bool COggSplitter::RunDemux()
{
    if (!m_file)
        return true;
    HRESULT hr = S_OK;
    OggPage page;
    while (!CommandPending() && SUCCEEDED(hr)) {
        if (!m_file->ReadPage(page, true, GetRequestHandle()))
            break;
        COggOutPin* pin = FindOggPin(page.header.serial);
        // Pages of unconnected streams are dropped before parsing, so no packets pile up in a
        // queue that is not drained.
        if (!pin || !pin->IsConnected())
            continue;
        if (FAILED(pin->ParsePage(page)))
            break;
        // The queue is emptied before the next page is read. A pending command breaks off both
        // loops, even in the middle of a page, and so does a failed delivery through hr.
        while (!CommandPending() && SUCCEEDED(hr)) {
            OggPacketPtr p = pin->TakePacket();
            if (!p)
                break;
            if (p->bSkip)
                continue;
            bool noOutput = false;
            hr = RoutePacket(std::move(p), noOutput, true);
        }
    }
    return true;
}
