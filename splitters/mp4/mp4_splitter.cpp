/*
 * Opens a movie, turns its tracks into output pins, publishes chapters and tags, and holds the
 * key-frame seek settings. BuildOutputPins replaces the old file first, then gives each track that
 * yields media types a pin and a cursor under the same track id; styled text gets a second pin as
 * well. The times are zeroed before the tracks are walked and set after them, both under
 * m_durationLock. The seek settings are atomics, so their setters and getters take no lock.
 */
#include "splitters/mp4/mp4_splitter.h"

#include <uuids.h>

#include "platform/mp4/ap4_entries.h"
#include "platform/dshow/subtitle_media_types.h"
#include "splitters/mp4/mp4_media_types.h"
#include "splitters/util/dshow_utils.h"

CMP4SplitterFilter::CMP4SplitterFilter(LPUNKNOWN outer, HRESULT* phr)
    : CBaseSplitterFilter(NAME("CMP4SplitterFilter"), outer, phr, CLSID_MorvaMp4Splitter)
{}

CMP4SplitterFilter::~CMP4SplitterFilter()
{
    // The demultiplexing thread reads through the file: it ends before the file goes.
    {
        CAutoLock lock(this);
        // CallWorker waits for the worker's reply and Close waits for the thread to end, so both
        // need a running thread.
        if (ThreadExists()) {
            CallWorker(kCmdExit);
            Close();
        }
    }
    m_file.reset();
    m_cursors.clear();
}

CMP4SourceFilter::CMP4SourceFilter(LPUNKNOWN outer, HRESULT* phr) : CMP4SplitterFilter(outer, phr)
{
    // Set in the body because the base constructor has already stored the splitter's class id.
    m_clsid = CLSID_MorvaMp4Source;
    DeleteInputPin();
}

STDMETHODIMP CMP4SplitterFilter::NonDelegatingQueryInterface(REFIID riid, void** ppv)
{
    CheckPointer(ppv, E_POINTER);
    if (riid == __uuidof(IKeyFrameSetting))
        return GetInterface(static_cast<IKeyFrameSetting*>(this), ppv);
    return CBaseSplitterFilter::NonDelegatingQueryInterface(riid, ppv);
}

STDMETHODIMP CMP4SplitterFilter::SetKeyFrameSeek(LONG value)
{
    m_keyFrameSeek = value;
    return S_OK;
}

STDMETHODIMP CMP4SplitterFilter::GetKeyFrameSeek(LONG* value)
{
    if (!value)
        return E_INVALIDARG;
    *value = m_keyFrameSeek;
    return S_OK;
}

STDMETHODIMP CMP4SplitterFilter::ClearSeekMoved()
{
    m_seekMoved = false;
    return S_OK;
}

STDMETHODIMP CMP4SplitterFilter::SetSeekDirection(LONG direction)
{
    m_seekDirection = direction;
    return S_OK;
}

// Hands the position really used back to the caller after a moved seek. The mask keeps the two
// positioning bits, so extra flags do not matter, while relative and incremental requests are left
// as they were.
void CMP4SplitterFilter::AdjustSeekPositions(REFERENCE_TIME, REFERENCE_TIME actual, DWORD_PTR, LONGLONG* current,
                                             DWORD currentFlags, LONGLONG*, DWORD)
{
    if (m_seekMoved && current && (currentFlags & 3) == AM_SEEKING_AbsolutePositioning)
        *current = actual;
}

namespace {
// Track 2 without a name and with language "eng" becomes "Output 2 (eng)"; "und", the code for an
// undetermined language, adds nothing.
CStringW PinName(const AP4_Track& track, const CStringW& trackName)
{
    CStringW name;
    name.Format(L"Output %d", int(track.GetId()));
    if (!trackName.IsEmpty())
        name = trackName;
    const std::string& lang = track.GetTrackLanguage();
    if (!lang.empty() && lang != "und")
        name += L" (" + Utf8ToWide(lang.c_str()) + L")";
    return name;
}
}  // namespace

HRESULT CMP4SplitterFilter::BuildOutputPins(IAsyncReader* reader)
{
    if (!reader)
        return E_POINTER;
    // Both go before the new file is opened, so a failed open leaves neither an old movie nor
    // cursors into it.
    m_cursors.clear();
    m_file.reset();
    HRESULT hr = S_OK;
    auto file = std::unique_ptr<CMP4SplitterFile>(new (std::nothrow) CMP4SplitterFile(reader, &hr));
    if (!file)
        return E_OUTOFMEMORY;
    if (FAILED(hr))
        return hr;
    m_file = std::move(file);

    {
        CAutoLock lock(&m_durationLock);
        m_current = m_newStart = m_stop = m_newStop = m_duration = 0;
    }
    m_frameSize = {640, 480};
    REFERENCE_TIME duration = 0;

    AP4_Movie* movie = m_file->GetMovie();
    for (const auto& t : movie->GetTracks()) {
        AP4_Track& track = *t;
        AP4_Track::Type kind = track.GetType();
        if (kind != AP4_Track::TYPE_AUDIO && kind != AP4_Track::TYPE_VIDEO && kind != AP4_Track::TYPE_TEXT &&
            kind != AP4_Track::TYPE_SUBP)
            continue;
        AP4_Sample first;
        // A track whose first sample cannot be read, or has no description, gives nothing to build
        // a media type from.
        if (AP4_FAILED(track.GetSample(0, first)) || first.GetDescriptionIndex() == 0xFFFFFFFF)
            continue;
        CStringW trackName = Utf8ToWide(track.GetTrackName().c_str());
        std::vector<CMediaType> mts =
            BuildMp4MediaTypes(track, first, *m_file, std::wstring(trackName.GetString()), track.GetTrackLanguage());
        if (mts.empty())
            continue;
        REFERENCE_TIME d = REFERENCE_TIME(track.GetDurationMs()) * 10000;
        // The shortest track with a duration sets the movie's: tracks of 2000 ms and 1900 ms give
        // 19000000 units of 100 ns.
        if (d > 0 && (duration == 0 || duration > d))
            duration = d;
        CStringW name = PinName(track, trackName);
        for (const CMediaType& mt : mts) {
            BITMAPINFOHEADER bih;
            // The height is negative for top-down bitmaps, hence abs. The last type with a bitmap
            // header decides the size.
            if (GetBitmapInfoHeader(&mt, &bih))
                m_frameSize = {bih.biWidth, abs(bih.biHeight)};
        }
        HRESULT pinHr = S_OK;
        auto pin = std::make_unique<CBaseSplitterOutputPin>(mts, name, this, this, &pinHr);
        if (FAILED(pinHr))
            return pinHr;
        AttachOutputPin(track.GetId(), std::move(pin));
        // Starts at sample 0. The plain-text twin below gets no cursor of its own, only a pin.
        m_cursors[track.GetId()] = TrackPosition{};

        if (mts.size() == 1 && mts[0].subtype == StyledTextSubtype) {
            // CMediaType copies the format block too, so renaming the twin's track leaves the
            // styled pin's type alone.
            CMediaType plain = mts[0];
            plain.subtype = PlainTextSubtype;
            auto* si = reinterpret_cast<SubtitleInfoBlock*>(plain.pbFormat);
            std::wstring named = std::wstring(si->trackName) + L" (plain text)";
            // wcsncpy writes no terminator when the name fills all 255 characters, so the last
            // element is set by hand.
            wcsncpy(si->trackName, named.c_str(), 255);
            si->trackName[255] = 0;
            auto twin = std::make_unique<CBaseSplitterOutputPin>(std::vector<CMediaType>{plain},
                                                                 name + L" (plain text)", this, this, &pinHr);
            if (FAILED(pinHr))
                return pinHr;
            // The exclusive or is its own inverse: track 3 becomes 0x80402013, and applying the
            // mask again gives 3.
            AttachOutputPin(track.GetId() ^ kPlainTextTrackMask, std::move(twin));
        }
    }

    AP4_Atom* moov = movie->GetMoovAtom();
    if (const AP4_Atom* chpl = moov->FindChild("udta/chpl")) {
        for (const AP4_Chapter& c : AP4_ReadChpl(chpl))
            AddChapter(REFERENCE_TIME(c.start), Utf8ToWide(c.title.c_str()));
        SortChapters();
    }
    ReadTags(*movie);

    {
        CAutoLock lock(&m_durationLock);
        m_duration = m_stop = m_newStop = duration;
    }
    // A movie that opens but yields no pin counts as a failure.
    return OutputPinCount() > 0 ? S_OK : E_FAIL;
}

// Joins the tags into one title, leaving out empty parts with their dashes. Track 3, "Song",
// "Record", 2001 and "Pop" grow from "03 - Song" to "Record - 03 - Song" and end as "Record - 03 -
// Song - 2001 - Pop".
void CMP4SplitterFilter::ReadTags(AP4_Movie& movie)
{
    const AP4_Atom* ilst = movie.GetMoovAtom()->FindChild("udta/meta/ilst");
    if (!ilst)
        return;
    CStringW track, name, artist, writer, album, date, tool, comment, genre;
    for (const AP4_TagItem& item : AP4_ReadIlst(ilst)) {
        if (item.type == AP4_ATOM_TYPE("trkn")) {
            if (item.value.size() >= 4) {
                // The number is big-endian in bytes 2 and 3. Zero counts as no track number, and
                // the value is binary, so it never reaches the text conversion below.
                int n = (item.value[2] << 8) | item.value[3];
                if (n)
                    track.Format(n < 100 ? L"%02d" : L"%d", n);
            }
            continue;
        }
        std::string utf8(item.value.begin(), item.value.end());
        CStringW v = Utf8ToWide(utf8.c_str());
        // When a type occurs more than once, the last item wins.
        switch (item.type) {
        case 0xa96e616d: name = v; break;
        case 0xa9415254: artist = v; break;
        case 0xa9777274: writer = v; break;
        case 0xa9616c62: album = v; break;
        case 0xa9646179: date = v; break;
        case 0xa9746f6f: tool = v; break;
        case 0xa9636d74: comment = v; break;
        case 0xa967656e: genre = v; break;
        default: break;
        }
    }
    CStringW title = name;
    if (!track.IsEmpty())
        title = title.IsEmpty() ? track : track + L" - " + title;
    if (!album.IsEmpty())
        title = title.IsEmpty() ? album : album + L" - " + title;
    if (!date.IsEmpty())
        title = title.IsEmpty() ? date : title + L" - " + date;
    if (!genre.IsEmpty())
        title = title.IsEmpty() ? genre : title + L" - " + genre;
    if (!title.IsEmpty())
        StoreText(L"TITL", title);
    if (!artist.IsEmpty() || !writer.IsEmpty())
        StoreText(L"AUTH", artist.IsEmpty() ? writer : artist);
    if (!tool.IsEmpty())
        StoreText(L"APPL", tool);
    if (!comment.IsEmpty())
        StoreText(L"DESC", comment);
}
