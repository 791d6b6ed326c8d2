/*
 * Turns a Matroska file into output pins, chapters, fonts and resources, and answers questions
 * about its tracks and key frames. BuildOutputPins drops everything that belongs to the former
 * file, reads the new head through CMatroskaFile and creates a pin for each track it can describe.
 * m_trackMap and m_trackList hold plain pointers into the segment owned by m_file, so they are
 * valid only as long as that file is. The key frame methods read its cues under m_indexLock, which
 * BuildOutputPins also holds while it works.
 */
#include "splitters/matroska/matroska_splitter.h"

#include <algorithm>
#include <cstring>

#include "splitters/matroska/matroska_types.h"
#include "framework/dshow/ovs_class_ids.h"
#include "framework/text/iso639.h"

using namespace MatroskaReader;

namespace {
// InstallFonts compares this exactly, so attachments with another MIME type are not installed as
// fonts.
const char kFontMime[] = "application/x-truetype-font";

// Converts by the thread's ANSI code page: the first call asks for the length, the second fills
// the buffer. Empty input or a failed conversion gives an empty string.
CStringW Widen(const std::string& s)
{
    CStringW out;
    int n = MultiByteToWideChar(CP_THREAD_ACP, 0, s.data(), int(s.size()), nullptr, 0);
    if (n > 0) {
        std::wstring w(size_t(n), L'\0');
        MultiByteToWideChar(CP_THREAD_ACP, 0, s.data(), int(s.size()), w.data(), n);
        out = w.c_str();
    }
    return out;
}

// The caller owns the result and frees it with SysFreeString. Failure to allocate throws, so a
// null from the track methods below means that there is no such track.
BSTR NewBstr(const CStringW& s)
{
    BSTR b = SysAllocStringLen(s, UINT(s.GetLength()));
    if (!b)
        throw std::bad_alloc();
    return b;
}

// Chapter names are chosen by three-letter language codes, while Windows gives the user's language
// in two letters, hence the conversion. The buffer starts zeroed, so it is an empty string if the
// locale query fails; a result shorter than three letters becomes "eng".
std::string ChapterLanguage()
{
    char two[16] = {};
    GetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_SISO639LANGNAME, two, sizeof(two));
    CStringW three = GetIso6392FromIso6391(two);
    if (three.GetLength() < 3)
        return "eng";
    std::string out;
    LPCWSTR w = three;
    for (int i = 0; i < three.GetLength(); i++)
        out += char(w[i]);
    return out;
}
}  // namespace

CMatroskaSplitterFilter::CMatroskaSplitterFilter(LPUNKNOWN outer, HRESULT* phr)
    : CBaseSplitterFilter(NAME("CMatroskaSplitterFilter"), outer, phr, CLSID_MorvaMkvSplitter)
{}

// The same filter without an input pin. The base constructor has already set the splitter's class
// id, which is replaced here.
CMatroskaSourceFilter::CMatroskaSourceFilter(LPUNKNOWN outer, HRESULT* phr) : CMatroskaSplitterFilter(outer, phr)
{
    m_clsid = CLSID_MorvaMkvSource;
    DeleteInputPin();
}

CMatroskaSplitterFilter::~CMatroskaSplitterFilter()
{
    // The demultiplexing thread reads the file; it ends before the file goes.
    {
        CAutoLock lock(this);
        if (ThreadExists()) {
            // CallWorker returns once the thread has replied to the command; Close then waits
            // until the thread has ended.
            CallWorker(kCmdExit);
            Close();
        }
    }
    // The builder has to stop before the m_index cursors are reset below. Both sets of cursors are
    // released from the innermost element up to the root, so none outlives the parent it was
    // opened from.
    StopIndexBuilder();
    m_block.reset();
    m_cluster.reset();
    m_segment.reset();
    m_root.reset();
    m_indexCluster.reset();
    m_indexSegment.reset();
    m_indexRoot.reset();
}

STDMETHODIMP CMatroskaSplitterFilter::NonDelegatingQueryInterface(REFIID riid, void** ppv)
{
    CheckPointer(ppv, E_POINTER);
    if (riid == __uuidof(IKeyFrameInfo))
        return GetInterface(static_cast<IKeyFrameInfo*>(this), ppv);
    if (riid == __uuidof(IKeyFrameSetting))
        return GetInterface(static_cast<IKeyFrameSetting*>(this), ppv);
    if (riid == __uuidof(ITrackInfo))
        return GetInterface(static_cast<ITrackInfo*>(this), ppv);
    return CBaseSplitterFilter::NonDelegatingQueryInterface(riid, ppv);
}

// ---- outputs

void CMatroskaSplitterFilter::InstallFonts()
{
    for (const Attachments& a : m_file->m_segment.attachments)
        for (const AttachedFile& f : a.files) {
            // Empty attachments are left out here, as there is no font data to install.
            if (f.mimeType != kFontMime || f.dataSize <= 0)
                continue;
            Bytes data;
            m_file->Seek(f.dataPos);
            // A font that cannot be read is skipped; the remaining ones are still tried.
            if (m_file->ReadBytes(data, uint64_t(f.dataSize)) == S_OK)
                m_fontInstaller.AddFont(data.data(), DWORD(data.size()));
        }
}

namespace {
// Preorder, so the first atom of a UID is the one a search from the edition finds first.
void IndexChapterUids(const ChapterAtom& atom, std::unordered_map<uint64_t, const ChapterAtom*>& byUid)
{
    // emplace keeps an existing entry, and each child is entered before its own children, so the
    // first atom in preorder wins. The edition passed in by the caller is not entered itself.
    for (const ChapterAtom& child : atom.atoms) {
        if (child.uid.IsSet())
            byUid.emplace(child.uid.Value(), &child);
        IndexChapterUids(child, byUid);
    }
}
}  // namespace

// Adds the children of atom and then descends. The prefix shows the depth: none at the top level,
// "+ " one level down, "++ " two levels down.
void CMatroskaSplitterFilter::AddChapters(const ChapterAtom& atom, int depth, const std::string& language,
                                          ChapterWalk& walk)
{
    CStringW prefix;
    for (int i = 0; i < depth; i++)
        prefix += L"+";
    if (depth > 0)
        prefix += L" ";
    for (const ChapterAtom& child : atom.atoms) {
        // An atom without a UID stands for itself; a UID names the first atom that has it
        // (0 names the edition, which is not listed).
        const ChapterAtom* found = &child;
        // If two atoms share UID 7, both lead to the first one; it is listed once, and the second
        // time it is already in visited.
        if (child.uid.IsSet()) {
            auto it = walk.byUid.find(child.uid.Value());
            found = child.uid.Value() == 0 || it == walk.byUid.end() ? nullptr : it->second;
        }
        // UIDs that repeat would walk the same atoms again without end.
        if (!found || !walk.visited.insert(found).second)
            continue;
        const ChapterDisplay* display = nullptr;
        // The search does not stop at a match, so the last display in the wanted language is used.
        // Without a match the first display serves, and without displays the name is just the
        // prefix.
        for (const ChapterDisplay& d : found->displays)
            if (d.language == language)
                display = &d;
        if (!display && !found->displays.empty())
            display = &found->displays.front();
        CStringW name = prefix;
        if (display)
            name += display->string;
        // Chapter times are in nanoseconds: 1500000000 becomes 15000000 units of 100 ns, from
        // which the file's offset is taken.
        AddChapter(REFERENCE_TIME(found->timeStart.Value() / 100) - m_file->m_rtOffset, name);
        if (!found->atoms.empty())
            AddChapters(*found, depth + 1, language, walk);
    }
}

HRESULT CMatroskaSplitterFilter::BuildOutputPins(IAsyncReader* reader)
{
    CheckPointer(reader, E_POINTER);
    // Called before m_indexLock is taken; a builder that needed the lock to finish could not end
    // while this method held it.
    StopIndexBuilder();
    CAutoLock lock(&m_indexLock);
    // The cursors and track pointers refer to the old file, so they are cleared before m_file.
    m_block.reset();
    m_cluster.reset();
    m_segment.reset();
    m_root.reset();
    m_indexCluster.reset();
    m_indexSegment.reset();
    m_indexRoot.reset();
    m_trackMap.clear();
    m_trackList.clear();
    m_file.reset();
    m_indexing = false;
    m_firstCluster = true;
    m_fontsInstalled = false;

    HRESULT hr = S_OK;
    // The file moves into m_file only after its head was read. After a failure m_file stays null,
    // and the key frame methods answer E_UNEXPECTED.
    auto file = std::unique_ptr<CMatroskaFile>(new (std::nothrow) CMatroskaFile(reader, &hr));
    if (!file)
        return E_OUTOFMEMORY;
    if (FAILED(hr))
        return hr;
    m_file = std::move(file);
    {
        CAutoLock dlock(&m_durationLock);
        m_newStart = m_current = m_duration = m_stop = m_newStop = 0;
    }

    int counters[3] = {0, 0, 0};
    for (const Tracks& tracks : m_file->m_segment.tracks)
        for (const TrackEntry& t : tracks.entries) {
            // Decoding works in place, so it is done on a copy and the track entry keeps the
            // stored bytes. Scope 2 selects the encodings that apply to the codec's private data;
            // a track whose data cannot be decoded gets no pin.
            Bytes cp = t.codecPrivate;
            if (!t.DecodeContent(cp, 2))
                continue;
            // Track types 1, 2 and 17 are video, audio and subtitles; tracks of other types are
            // passed over.
            int kind = t.type.Value() == 1 ? 0 : t.type.Value() == 2 ? 1 : t.type.Value() == 17 ? 2 : -1;
            if (kind < 0)
                continue;
            static const wchar_t* const kKinds[] = {L"Video%02d", L"Audio%02d", L"Subtitle%02d"};
            CStringW kindName;
            // The number is used up before the media types are known. If the second audio track
            // yields none, the third is still called Audio03.
            kindName.Format(kKinds[kind], ++counters[kind]);
            // Fonts are installed once, at the first subtitle track, so a file without subtitles
            // installs none.
            if (kind == 2 && !m_fontsInstalled) {
                m_fontsInstalled = true;
                InstallFonts();
            }
            std::vector<CMediaType> mts = MatroskaTypes::BuildTrackTypes(t, cp);
            if (mts.empty())
                continue;

            CStringW name;
            // Builds names such as "English, Commentary (Audio02)". A track without a language
            // counts as English, and a code without a known name is shown as it is.
            if (!t.language.empty()) {
                name = GetLanguageNameFromIso6392(t.language.c_str());
                if (name.IsEmpty())
                    name = Widen(t.language);
            } else {
                name = L"English";
            }
            if (!t.name.IsEmpty()) {
                name += L", ";
                name += t.name;
            }
            name += L" (";
            name += kindName;
            name += L")";

            HRESULT pinHr = S_OK;
            // The default duration goes from nanoseconds to 100 ns units, 40000000 to 400000. The
            // pin uses it to end the last packet of the stream.
            auto pin = std::make_unique<CMatroskaSplitterOutputPin>(
                mts, name, this, this, REFERENCE_TIME(t.defaultDuration.Value() / 100), &pinHr);
            if (FAILED(pinHr))
                continue;
            if (!t.name.IsEmpty())
                pin->StoreText(L"NAME", t.name);
            if (t.language.size() == 3)
                pin->StoreText(L"LANG", Widen(t.language));
            DWORD number = DWORD(t.number.Value());
            AttachOutputPin(number, std::move(pin));
            // The address of the entry inside m_file, not of a copy.
            m_trackMap[number] = &t;
            m_trackList.push_back(&t);
        }

    const Info& info = m_file->m_segment.info;
    // Duration times scale gives nanoseconds: 3000 * 1000000 / 100 is 30000000, or three seconds.
    // The product is formed in double because the duration may have a fraction.
    REFERENCE_TIME duration =
        MatroskaTypes::FieldOf<REFERENCE_TIME>(info.duration.Value() * double(info.timecodeScale.Value()) / 100.0);
    {
        CAutoLock dlock(&m_durationLock);
        m_duration = m_stop = m_newStop = duration;
    }
    StoreText(L"TITL", info.title);

    for (const Attachments& a : m_file->m_segment.attachments)
        for (const AttachedFile& f : a.files) {
            // Only negative sizes are skipped. Fonts are kept as resources too, whether or not
            // they were installed.
            if (f.dataSize < 0)
                continue;
            Bytes data;
            m_file->Seek(f.dataPos);
            if (m_file->ReadBytes(data, uint64_t(f.dataSize)) == S_OK)
                AppendResource(f.name, f.description, Widen(f.mimeType), data.data(), DWORD(data.size()), 0);
        }

    // Only the first edition of the first Chapters element is listed.
    if (!m_file->m_segment.chapters.empty() && !m_file->m_segment.chapters.front().editions.empty()) {
        ChapterWalk walk;
        const ChapterAtom& edition = m_file->m_segment.chapters.front().editions.front();
        // Has to come before AddChapters, which finds atoms with a UID through this index.
        IndexChapterUids(edition, walk.byUid);
        AddChapters(edition, 0, ChapterLanguage(), walk);
    }
    // A file that opens but leaves no usable track is reported as a failure.
    return OutputPinCount() > 0 ? S_OK : E_FAIL;
}

// ---- key frames

STDMETHODIMP CMatroskaSplitterFilter::CountKeyFrames(UINT* count)
{
    CheckPointer(count, E_POINTER);
    if (!m_file)
        return E_UNEXPECTED;
    CAutoLock lock(&m_indexLock);
    UINT n = 0;
    // Adds up the points of all Cues elements, as a segment may have more than one.
    for (const Cues& c : m_file->m_segment.cues)
        n += UINT(c.points.size());
    *count = n;
    return S_OK;
}

// count works both ways: it brings in the room in times and takes back the number written. Room
// for 5 with 3 cue points gives 3; room for 2 gives the first 2.
STDMETHODIMP CMatroskaSplitterFilter::ListKeyFrames(const GUID* format, REFERENCE_TIME* times, UINT* count)
{
    if (!format || !times)
        return E_POINTER;
    CheckPointer(count, E_POINTER);
    if (!m_file)
        return E_UNEXPECTED;
    if (*format != TIME_FORMAT_MEDIA_TIME)
        return E_INVALIDARG;
    CAutoLock lock(&m_indexLock);
    UINT filled = 0;
    for (const Cues& c : m_file->m_segment.cues)
        for (const CuePoint& p : c.points)
            if (filled < *count)
                times[filled++] = m_file->ToReferenceTime(int64_t(p.time.Value()));
    *count = filled;
    return S_OK;
}

STDMETHODIMP CMatroskaSplitterFilter::SetKeyFrameSeek(LONG value)
{
    m_keyFrameSeek = value;
    return S_OK;
}

STDMETHODIMP CMatroskaSplitterFilter::GetKeyFrameSeek(LONG* value)
{
    if (!value)
        return E_INVALIDARG;
    *value = m_keyFrameSeek;
    return S_OK;
}

STDMETHODIMP CMatroskaSplitterFilter::ClearSeekMoved()
{
    // AdjustSeekPositions reports the actual position only while this flag is set.
    m_seekMoved = false;
    return S_OK;
}

STDMETHODIMP CMatroskaSplitterFilter::SetSeekDirection(LONG direction)
{
    m_seekDirection = direction;
    return S_OK;
}

void CMatroskaSplitterFilter::AdjustSeekPositions(REFERENCE_TIME, REFERENCE_TIME actual, DWORD_PTR, LONGLONG* current,
                                                  DWORD currentFlags, LONGLONG*, DWORD)
{
    // The low two bits of the flags hold the kind of positioning. The caller's value is replaced
    // only if it was an absolute position; a relative one is left as it was.
    if (m_seekMoved && current && (currentFlags & 3) == AM_SEEKING_AbsolutePositioning)
        *current = actual;
}

// ---- track descriptions

const TrackEntry* CMatroskaSplitterFilter::TrackAt(UINT index) const
{
    // The one bounds check for the track methods, which all treat null as an index out of range.
    return index < m_trackList.size() ? m_trackList[index] : nullptr;
}

STDMETHODIMP_(UINT) CMatroskaSplitterFilter::TrackCount()
{
    return UINT(m_trackMap.size());
}

STDMETHODIMP_(BOOL) CMatroskaSplitterFilter::DescribeTrack(UINT index, TrackDescription* d)
{
    const TrackEntry* t = TrackAt(index);
    if (!t || !d)
        return FALSE;
    d->type = BYTE(t->type.Value());
    d->flagDefault = t->flagDefault.Value() != 0;
    d->flagLacing = t->flagLacing.Value() != 0;
    d->minCache = UINT(t->minCache.Value());
    d->maxCache = UINT(t->maxCache.Value());
    const std::string lang = t->language.empty() ? "eng" : t->language;
    // At most three letters are copied over zeroed bytes, so a shorter code is followed by zeros.
    memset(d->language, 0, sizeof(d->language));
    memcpy(d->language, lang.data(), std::min<size_t>(3, lang.size()));
    return TRUE;
}

// The caller must pass the structure that fits the track, VideoTrackFormat for type 1 and
// AudioTrackFormat for type 2; DescribeTrack gives the type. For other types nothing is written
// and the result is FALSE.
STDMETHODIMP_(BOOL) CMatroskaSplitterFilter::DescribeTrackFormat(UINT index, void* format)
{
    const TrackEntry* t = TrackAt(index);
    if (!t || !format)
        return FALSE;
    if (t->type.Value() == 1) {
        auto* v = static_cast<VideoTrackFormat*>(format);
        v->interlaced = t->video.flagInterlaced.Value() != 0;
        v->pixelWidth = UINT(t->video.pixelWidth.Value());
        v->pixelHeight = UINT(t->video.pixelHeight.Value());
        v->displayWidth = UINT(t->video.displayWidth.Value());
        v->displayHeight = UINT(t->video.displayHeight.Value());
        v->displayUnit = BYTE(t->video.displayUnit.Value());
        v->aspectRatioType = BYTE(t->video.aspectRatioType.Value());
        return TRUE;
    }
    if (t->type.Value() == 2) {
        auto* a = static_cast<AudioTrackFormat*>(format);
        a->samplingFrequency = FLOAT(t->audio.samplingFrequency.Value());
        a->outputSamplingFrequency = FLOAT(t->audio.outputSamplingFrequency.Value());
        a->channels = UINT(t->audio.channels.Value());
        a->bitDepth = UINT(t->audio.bitDepth.Value());
        return TRUE;
    }
    return FALSE;
}

STDMETHODIMP_(BSTR) CMatroskaSplitterFilter::TrackCodecId(UINT index)
{
    const TrackEntry* t = TrackAt(index);
    return t ? NewBstr(Widen(t->CodecId())) : nullptr;
}

STDMETHODIMP_(BSTR) CMatroskaSplitterFilter::TrackName(UINT index)
{
    const TrackEntry* t = TrackAt(index);
    // Names are already wide strings; the codec id and the URLs are narrow and go through Widen
    // first.
    return t ? NewBstr(t->name) : nullptr;
}

STDMETHODIMP_(BSTR) CMatroskaSplitterFilter::TrackCodecName(UINT index)
{
    const TrackEntry* t = TrackAt(index);
    return t ? NewBstr(t->codecName) : nullptr;
}

STDMETHODIMP_(BSTR) CMatroskaSplitterFilter::TrackCodecInfoUrl(UINT index)
{
    const TrackEntry* t = TrackAt(index);
    return t ? NewBstr(Widen(t->codecInfoUrl)) : nullptr;
}

STDMETHODIMP_(BSTR) CMatroskaSplitterFilter::TrackCodecDownloadUrl(UINT index)
{
    const TrackEntry* t = TrackAt(index);
    return t ? NewBstr(Widen(t->codecDownloadUrl)) : nullptr;
}
