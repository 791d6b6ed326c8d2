// Subtitle control, the picture provider the renderer's subtitle queue calls, and
// the subtitles and on-screen text the transform draws into frames itself.
#include "platform/ovavf/video_transform.h"

#include "platform/ovavf/subtitle_presenter.h"

#include <algorithm>
#include <cstring>

namespace ovavf {
namespace {

// Holds the critical section for a scope, so every early return releases it. A critical section
// can be entered again by the thread that owns it, which the methods here depend on when they call
// one another under the lock.
struct SubLock {
    explicit SubLock(CRITICAL_SECTION* cs) : m_cs(cs) { EnterCriticalSection(cs); }
    ~SubLock() { LeaveCriticalSection(m_cs); }
    CRITICAL_SECTION* m_cs;
};

}  // namespace

SubtitleLayout VideoTransformFilter::Layout() const
{
    return m_layout;
}

bool VideoTransformFilter::BurnsSubtitles() const
{
    SubLock lock(&m_subLock);
    // Mode 1 alone is not enough: a presenter, or pictures directed to one, takes over the
    // drawing, and burning the lines in as well would show them twice.
    return m_outputMode == 1 && !m_presenter && !m_pictureToPresenter;
}

bool VideoTransformFilter::DrawsSubtitles() const
{
    SubLock lock(&m_subLock);
    // BurnsSubtitles enters the lock a second time. Holding it out here makes the three conditions
    // describe the same moment.
    return BurnsSubtitles() && m_track.Loaded() && !m_hidden;
}

void VideoTransformFilter::BlendOverlays(const OutputTarget& target, LONGLONG time, bool subtitles)
{
    SubLock lock(&m_subLock);
    const int pitch = target.width * 4;
    if (subtitles && m_track.Loaded() && !m_hidden) {
        const int line = m_track.LineAt(time);
        // The painted line is kept until the line, the target size or m_styleVersion changes.
        // Whatever alters the look or the line numbering must therefore raise m_styleVersion, or
        // an old picture stays on screen. The version starts at 0 and the painted one at -1, so
        // the first call always paints.
        if (line != m_paintedLine || target.width != m_paintedWidth || target.height != m_paintedHeight ||
            m_styleVersion != m_paintedVersion) {
            m_paintedLine = line;
            m_paintedWidth = target.width;
            m_paintedHeight = target.height;
            m_paintedVersion = m_styleVersion;
            m_painted.assign(size_t(pitch) * target.height, 0);
            // The alpha byte is inverted: 0xFF lets the video through completely and 0 covers it.
            // A buffer of zeros would be opaque black, so each pixel is first made transparent.
            for (size_t i = 0; i < m_painted.size(); i += 4)
                m_painted[i + 3] = 0xFF;
            m_paintedBounds = RECT{};
            // Having no line is remembered too: the buffer is cleared once, and the frames of a
            // pause between lines cost only the lookup.
            if (line >= 0)
                PaintSubtitle(m_track.Lines()[size_t(line)].text, m_layout, m_painted.data(), pitch, target.width,
                              target.height, &m_paintedBounds);
        }
        if (line >= 0)
            BlendSubtitle(m_painted.data(), pitch, m_paintedBounds, target);
    }
    if (!m_osdText.empty()) {
        // The signed difference survives the wrap of the tick count. With the deadline at
        // 0x00000010 and the clock at 0xFFFFFFF0 it is -32, so the message stays for another 32
        // ms. A plain comparison would end it at once.
        if (LONG(GetTickCount() - m_osdUntil) >= 0) {
            m_osdText.clear();
            m_osdPainted.clear();
            return;
        }
        // ShowOsdText empties the buffer, so a new message fails this test and is painted; later
        // frames of the same size reuse the picture.
        if (m_osdPainted.size() != size_t(pitch) * target.height) {
            m_osdPainted.assign(size_t(pitch) * target.height, 0);
            for (size_t i = 0; i < m_osdPainted.size(); i += 4)
                m_osdPainted[i + 3] = 0xFF;
            // Works on a copy, so the message has the subtitles' text style but its own place, and
            // the placement set by the user is left alone.
            SubtitleLayout top = m_layout;
            top.placementOverride = TRUE;
            top.placementX = 50;
            top.placementY = 15;
            PaintSubtitle(m_osdText, top, m_osdPainted.data(), pitch, target.width, target.height, &m_osdBounds);
        }
        BlendSubtitle(m_osdPainted.data(), pitch, m_osdBounds, target);
    }
}

// ---- ISubtitleControl

HRESULT STDMETHODCALLTYPE VideoTransformFilter::GetFileName(LPWSTR buffer)
{
    if (!buffer)
        return E_POINTER;
    SubLock lock(&m_subLock);
    // Cleared first, so a failing call leaves an empty string.
    buffer[0] = 0;
    // A track filled from a stream has no file to name.
    if (!m_track.Loaded() || m_track.FromStream())
        return E_FAIL;
    const std::wstring& p = m_track.Path();
    // The interface passes no buffer size, so the caller must provide MAX_PATH characters. A
    // longer path is cut to 259 characters plus the terminator.
    const size_t n = std::min<size_t>(p.size(), MAX_PATH - 1);
    memcpy(buffer, p.c_str(), n * sizeof(wchar_t));
    buffer[n] = 0;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE VideoTransformFilter::LoadSubtitleFile(BSTR path)
{
    if (!path || !*path)
        return E_INVALIDARG;
    // The file is read into a local track before the lock is taken. Frames are not held up by the
    // reading, and a file that fails to load leaves the current subtitles in place.
    SubtitleTrack track;
    if (!track.Load(path))
        return E_FAIL;
    SubLock lock(&m_subLock);
    int d, m, v;
    // The delay and speed are settings of the user, not of the file, so they are carried over to
    // the new track.
    m_track.GetTiming(&d, &m, &v);
    m_track = std::move(track);
    m_track.SetTiming(d, m, v);
    m_groupState = TRUE;  // a new group
    // The new track can have the same line number current as the old one, which the painted
    // picture could not tell apart without a new version.
    ++m_styleVersion;
    return S_OK;
}

void VideoTransformFilter::StreamConnected(const std::wstring& name)
{
    SubLock lock(&m_subLock);
    // A loaded file has priority over the stream. StreamLine then finds that the track is not a
    // stream's and drops the lines.
    if (m_track.Loaded() && !m_track.FromStream())
        return;
    m_track.BeginStream(name);
    m_groupState = TRUE;
    ++m_styleVersion;
}

void VideoTransformFilter::StreamDisconnected()
{
    SubLock lock(&m_subLock);
    // Clears only what a stream supplied; a file loaded meanwhile stays.
    if (m_track.FromStream()) {
        m_track.Clear();
        ++m_styleVersion;
    }
}

void VideoTransformFilter::StreamLine(const SubtitleLine& line)
{
    SubLock lock(&m_subLock);
    // A new line moves the indexes the painted picture was kept by.
    if (m_track.FromStream() && m_track.AddLine(line))
        ++m_styleVersion;
}

HRESULT STDMETHODCALLTYPE VideoTransformFilter::GetLanguageCount(int* count)
{
    if (!count)
        return E_POINTER;
    SubLock lock(&m_subLock);
    *count = m_track.Loaded() ? 1 : 0;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE VideoTransformFilter::GetLanguageName(int index, LPWSTR* name)
{
    if (!name)
        return E_POINTER;
    *name = nullptr;
    SubLock lock(&m_subLock);
    if (!m_track.Loaded() || index != 0)
        return E_INVALIDARG;
    // The copy includes the terminator and is allocated with CoTaskMemAlloc; the caller releases
    // it with CoTaskMemFree.
    const std::wstring& n = m_track.Name();
    *name = static_cast<LPWSTR>(CoTaskMemAlloc((n.size() + 1) * sizeof(wchar_t)));
    if (!*name)
        return E_OUTOFMEMORY;
    memcpy(*name, n.c_str(), (n.size() + 1) * sizeof(wchar_t));
    return S_OK;
}

HRESULT STDMETHODCALLTYPE VideoTransformFilter::GetSelectedLanguage(int* index)
{
    if (!index)
        return E_POINTER;
    SubLock lock(&m_subLock);
    *index = m_track.Loaded() ? 0 : -1;
    // Without subtitles the index is -1 and the call also fails, so a caller may test either.
    return m_track.Loaded() ? S_OK : E_FAIL;
}

HRESULT STDMETHODCALLTYPE VideoTransformFilter::PutSelectedLanguage(int index)
{
    SubLock lock(&m_subLock);
    // There is at most one language, so selecting it stores nothing; the call only checks the
    // index.
    return m_track.Loaded() && index == 0 ? S_OK : E_INVALIDARG;
}

HRESULT STDMETHODCALLTYPE VideoTransformFilter::GetHideSubtitles(BOOL* hide)
{
    if (!hide)
        return E_POINTER;
    SubLock lock(&m_subLock);
    *hide = m_hidden;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE VideoTransformFilter::PutHideSubtitles(BOOL hide)
{
    SubLock lock(&m_subLock);
    // m_styleVersion is not raised: hiding skips the painted picture without spoiling it, so the
    // same line can be shown again without painting.
    m_hidden = hide ? TRUE : FALSE;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE VideoTransformFilter::GetPlacement(BOOL* override, int* x, int* y)
{
    if (!override || !x || !y)
        return E_POINTER;
    SubLock lock(&m_subLock);
    *override = m_layout.placementOverride;
    *x = m_layout.placementX;
    *y = m_layout.placementY;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE VideoTransformFilter::PutPlacement(BOOL override, int x, int y)
{
    // The position is checked even when the override is off, because it is stored either way and
    // returned by GetPlacement.
    if (x < 0 || x > 100 || y < 0 || y > 100)
        return E_INVALIDARG;
    SubLock lock(&m_subLock);
    m_layout.placementOverride = override ? TRUE : FALSE;
    m_layout.placementX = x;
    m_layout.placementY = y;
    ++m_styleVersion;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE VideoTransformFilter::GetStyleFlags(BOOL* flag1, BOOL* forced, BOOL* flag3)
{
    if (!flag1 || !forced || !flag3)
        return E_POINTER;
    SubLock lock(&m_subLock);
    *flag1 = m_styleFlags[0];
    *forced = m_styleFlags[1];
    *flag3 = m_styleFlags[2];
    return S_OK;
}

HRESULT STDMETHODCALLTYPE VideoTransformFilter::PutStyleFlags(BOOL flag1, BOOL forced, BOOL flag3)
{
    SubLock lock(&m_subLock);
    m_styleFlags[0] = flag1;
    m_styleFlags[1] = forced;
    m_styleFlags[2] = flag3;
    ++m_styleVersion;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE VideoTransformFilter::GetTextStyle(SubtitleStyle* style)
{
    if (!style)
        return E_POINTER;
    SubLock lock(&m_subLock);
    *style = m_layout.style;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE VideoTransformFilter::PutTextStyle(const SubtitleStyle* style)
{
    if (!style)
        return E_POINTER;
    // Checked before anything is stored, so a refused style leaves the current one in force.
    if (style->fontSize <= 0 || style->fontSize > 500)
        return E_INVALIDARG;
    SubLock lock(&m_subLock);
    m_layout.style = *style;
    ++m_styleVersion;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE VideoTransformFilter::GetSubtitleTiming(int* delayMs, int* speedMul, int* speedDiv)
{
    if (!delayMs || !speedMul || !speedDiv)
        return E_POINTER;
    SubLock lock(&m_subLock);
    m_track.GetTiming(delayMs, speedMul, speedDiv);
    return S_OK;
}

HRESULT STDMETHODCALLTYPE VideoTransformFilter::PutSubtitleTiming(int delayMs, int speedMul, int speedDiv)
{
    // Speed is a ratio of two positive numbers; a zero divisor or a reversed direction is refused.
    // The delay is not limited here.
    if (speedMul <= 0 || speedDiv <= 0)
        return E_INVALIDARG;
    SubLock lock(&m_subLock);
    m_track.SetTiming(delayMs, speedMul, speedDiv);
    ++m_styleVersion;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE VideoTransformFilter::PutAutoLineBreak(BOOL on)
{
    SubLock lock(&m_subLock);
    m_autoLineBreak = on;
    return S_OK;
}

// Groups are numbered from 0, as every caller counts. The loaded file makes
// the one group 0 of text languages (kind 1); picture subtitles (kind 2) come
// from no file we read.
bool VideoTransformFilter::IsGroup(int group) const
{
    return group == 0 && m_track.Loaded();
}

HRESULT STDMETHODCALLTYPE VideoTransformFilter::GetGroupCount(int* count)
{
    if (!count)
        return E_POINTER;
    SubLock lock(&m_subLock);
    *count = m_track.Loaded() ? 1 : 0;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE VideoTransformFilter::GetGroupLanguageCount(int group, int* count)
{
    if (!count)
        return E_POINTER;
    SubLock lock(&m_subLock);
    if (!IsGroup(group))
        return E_INVALIDARG;
    *count = 1;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE VideoTransformFilter::GetGroupState(int group, BOOL* selectAll)
{
    if (!selectAll)
        return E_POINTER;
    SubLock lock(&m_subLock);
    if (!IsGroup(group))
        return E_INVALIDARG;
    *selectAll = m_groupState;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE VideoTransformFilter::GetGroupFlag(int group, BOOL* flag)
{
    if (!flag)
        return E_POINTER;
    SubLock lock(&m_subLock);
    if (!IsGroup(group))
        return E_INVALIDARG;
    *flag = TRUE;
    return S_OK;
}

// By kind, not by group: 1 counts the text languages, 2 the picture ones.
HRESULT STDMETHODCALLTYPE VideoTransformFilter::GetGroupStreamCount(int kind, int* count)
{
    if (!count)
        return E_POINTER;
    // Kind 2 is a valid question whose answer is always 0; any other kind is an error.
    if (kind != 1 && kind != 2)
        return E_INVALIDARG;
    SubLock lock(&m_subLock);
    *count = kind == 1 && m_track.Loaded() ? 1 : 0;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE VideoTransformFilter::GetLanguageKind(int index, int* kind)
{
    if (!kind)
        return E_POINTER;
    SubLock lock(&m_subLock);
    if (!m_track.Loaded() || index != 0)
        return E_INVALIDARG;
    *kind = 1;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE VideoTransformFilter::GetGroupExclusive(int group, BOOL* exclusive)
{
    if (!exclusive)
        return E_POINTER;
    SubLock lock(&m_subLock);
    if (!IsGroup(group))
        return E_INVALIDARG;
    *exclusive = TRUE;  // one language of a group at a time
    return S_OK;
}

HRESULT STDMETHODCALLTYPE VideoTransformFilter::SetGroupState(int group, BOOL selectAll)
{
    SubLock lock(&m_subLock);
    if (!IsGroup(group))
        return E_INVALIDARG;
    // Only recorded for GetGroupState; loading a file or connecting a stream sets it back to TRUE.
    m_groupState = selectAll ? TRUE : FALSE;
    return S_OK;
}

namespace {

// The provider goes to a presenter that answers the presenter interface.
void HandProvider(IUnknown* presenter, ISubtitleImageProvider* provider)
{
    ISubtitlePresenter* head = nullptr;
    // A null presenter, or one without the interface, is passed over silently, so callers need no
    // test of their own. A null provider takes the earlier one back.
    if (presenter && SUCCEEDED(presenter->QueryInterface(IID_ISubtitlePresenter, reinterpret_cast<void**>(&head))) &&
        head) {
        head->SetProvider(provider);
        head->Release();
    }
}

}  // namespace

// The presenter draws the lines from then on, painted through the provider;
// the one it replaces gives the provider back. Outside the lock: the
// presenter's queue takes its own locks and calls the provider.
HRESULT STDMETHODCALLTYPE VideoTransformFilter::SetSubtitlePresenter(IUnknown* presenter)
{
    // The new reference is taken before the old one is released. If the same presenter is set
    // again, its count cannot reach zero in between.
    if (presenter)
        presenter->AddRef();
    IUnknown* previous;
    {
        SubLock lock(&m_subLock);
        previous = m_presenter;
        m_presenter = presenter;
    }
    // Setting the same presenter again leaves its provider as it is. Otherwise the old one lets go
    // before the new one receives the link.
    if (previous != presenter) {
        HandProvider(previous, nullptr);
        HandProvider(presenter, m_providerLink);
    }
    // Gives up the reference m_presenter held. It comes last because HandProvider still had to
    // call the old presenter.
    if (previous)
        previous->Release();
    return S_OK;
}

HRESULT STDMETHODCALLTYPE VideoTransformFilter::GetCurrentLine(LONGLONG* start, LONGLONG* stop)
{
    if (!start || !stop)
        return E_POINTER;
    SubLock lock(&m_subLock);
    // A time given through SetTiming with a positive rate takes precedence; otherwise the film
    // position of the last delivered frame is used.
    const LONGLONG now = m_subtitleRate > 0 ? m_subtitleTime : LONGLONG(m_currentTime);
    const int line = m_track.LineAt(now);
    // Between lines the result is S_FALSE, and start and stop are not written.
    if (line < 0)
        return S_FALSE;
    *start = m_track.StartOf(size_t(line));
    *stop = m_track.StopOf(size_t(line));
    return S_OK;
}

BOOL STDMETHODCALLTYPE VideoTransformFilter::IsVideoSizeKnown()
{
    return (m_pInput && m_pInput->IsConnected()) || m_layoutWidth > 0;
}

HRESULT STDMETHODCALLTYPE VideoTransformFilter::SetPictureTarget(BOOL presenter)
{
    SubLock lock(&m_subLock);
    m_pictureToPresenter = presenter ? TRUE : FALSE;
    return S_OK;
}

// The line as a bitmap of its painted bounds over the colour key, the text at
// the bitmap's top left as the mixer takes it. None while the transform draws
// the lines into the frames itself: the picture would show twice.
HRESULT STDMETHODCALLTYPE VideoTransformFilter::GetPicture(LONGLONG time, HBITMAP* bitmap, RECT* destination,
                                                           COLORREF colourKey, int* state)
{
    if (!bitmap || !destination || !state)
        return E_POINTER;
    *bitmap = nullptr;
    SubLock lock(&m_subLock);
    // The lock is already held, so the mode cannot change between this test and the painting.
    if (BurnsSubtitles())
        return VFW_E_WRONG_STATE;
    // A size set by SetVideoSize comes first, and the connected output's size fills in when there
    // is none. With neither there is nothing to lay the text out in.
    int w = m_layoutWidth, h = m_layoutHeight;
    if ((w <= 0 || h <= 0) && m_pOutput && m_pOutput->IsConnected()) {
        w = m_outWidth;
        h = m_outHeight;
    }
    if (w <= 0 || h <= 0)
        return E_FAIL;
    const int line = m_hidden ? -1 : m_track.LineAt(time);
    // The state is the shown line plus one; an unchanged picture is not painted again.
    if (line + 1 == *state)
        return S_FALSE;
    *state = line + 1;
    if (line < 0)
        return S_FALSE;
    std::vector<BYTE> argb(size_t(w) * h * 4, 0);
    for (size_t i = 3; i < argb.size(); i += 4)
        argb[i] = 0xFF;
    RECT bounds;
    // The state has already moved on, so a line that paints nothing is not tried again on every
    // call.
    if (!PaintSubtitle(m_track.Lines()[size_t(line)].text, m_layout, argb.data(), w * 4, w, h, &bounds) ||
        IsRectEmpty(&bounds))
        return S_FALSE;
    const int bw = bounds.right - bounds.left, bh = bounds.bottom - bounds.top;
    BITMAPINFO bi = {};
    bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    bi.bmiHeader.biWidth = bw;
    // A negative height makes the bitmap top-down, so its rows run in the same order as the
    // painted buffer.
    bi.bmiHeader.biHeight = -bh;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    // At 32 bits a pixel the rows need no padding, which lets the loop below write through dst
    // without a break. On success the bitmap belongs to the caller, who deletes it.
    HBITMAP bmp = CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!bmp)
        return E_OUTOFMEMORY;
    // Over the colour key: text pixels replace it, the rest stays key.
    auto* dst = static_cast<DWORD*>(bits);
    // A COLORREF has red in its lowest byte, a DIB pixel has blue there. RGB(255, 0, 128) arrives
    // as 0x008000FF and is turned into 0x00FF0080.
    const DWORD key = DWORD(GetRValue(colourKey)) << 16 | DWORD(GetGValue(colourKey)) << 8 | GetBValue(colourKey);
    // The painted colour is already scaled by its coverage, so only the key is weighted by the
    // inverted alpha. Colour 100 over key 200 with alpha 51 gives 100 + 200 * 51 / 255 = 140. The
    // limit of 255 keeps a rounded-up sum from spilling into the next channel.
    auto mix = [](DWORD src, DWORD k, int a) { return DWORD(std::min<int>(255, int(src) + int(k) * a / 255)); };
    for (int y = 0; y < bh; ++y) {
        // The source is the full-size picture with w pixels to a row, so each row starts at the
        // bounds' corner, while dst holds only the cut-out.
        const auto* row = reinterpret_cast<const DWORD*>(argb.data() + size_t(bounds.top + y) * w * 4) + bounds.left;
        for (int x = 0; x < bw; ++x) {
            const DWORD p = row[x];
            // Pixels the text does not touch get the exact key, since a slightly different colour
            // would not match it and would show.
            const int a = int(p >> 24);
            *dst++ = a == 0xFF ? key
                               : mix((p >> 16) & 0xFF, (key >> 16) & 0xFF, a) << 16 |
                                     mix((p >> 8) & 0xFF, (key >> 8) & 0xFF, a) << 8 | mix(p & 0xFF, key & 0xFF, a);
        }
    }
    *bitmap = bmp;
    *destination = bounds;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE VideoTransformFilter::SetVideoSize(int width, int height)
{
    if (width <= 0 || height <= 0)
        return E_INVALIDARG;
    SubLock lock(&m_subLock);
    // From now on GetPicture and GetTextureSizes use this size in place of that of the connection.
    m_layoutWidth = width;
    m_layoutHeight = height;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE VideoTransformFilter::SetSubtitleOutputMode(int mode)
{
    if (mode != 0 && mode != 1)
        return E_INVALIDARG;
    SubLock lock(&m_subLock);
    m_outputMode = mode;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE VideoTransformFilter::SetTiming(double frameRate, LONGLONG time)
{
    SubLock lock(&m_subLock);
    // The rate is not checked: zero or a negative one makes GetCurrentLine follow the delivered
    // frames again.
    m_subtitleRate = frameRate;
    m_subtitleTime = time;
    return S_OK;
}

// ---- ISubtitleImageProvider: positions are line numbers plus one.

HRESULT STDMETHODCALLTYPE VideoTransformFilter::Lock()
{
    // Keeps other threads from changing the track over several calls, so positions stay meaningful
    // from one to the next. Each Lock needs an Unlock on the same thread; the provider's methods
    // can be called in between because the owner may enter again.
    EnterCriticalSection(&m_subLock);
    return S_OK;
}

HRESULT STDMETHODCALLTYPE VideoTransformFilter::Unlock()
{
    LeaveCriticalSection(&m_subLock);
    return S_OK;
}

UINT_PTR STDMETHODCALLTYPE VideoTransformFilter::GetStartPosition(LONGLONG time, double)
{
    SubLock lock(&m_subLock);
    if (m_hidden)
        return 0;
    return UINT_PTR(m_track.FirstNotEnded(time) + 1);
}

UINT_PTR STDMETHODCALLTYPE VideoTransformFilter::GetNext(UINT_PTR position)
{
    SubLock lock(&m_subLock);
    // Position p stands for line p - 1, so the next line has index p and exists only while p is
    // below the count. With three lines the sequence is 1, 2, 3, 0.
    return position && position < m_track.Lines().size() ? position + 1 : 0;
}

LONGLONG STDMETHODCALLTYPE VideoTransformFilter::GetStart(UINT_PTR position, double)
{
    SubLock lock(&m_subLock);
    // A position kept from a longer track may lie past the end of the present one; it yields 0
    // instead of reading outside the lines.
    return position && position <= m_track.Lines().size() ? m_track.StartOf(position - 1) : 0;
}

LONGLONG STDMETHODCALLTYPE VideoTransformFilter::GetStop(UINT_PTR position, double)
{
    SubLock lock(&m_subLock);
    return position && position <= m_track.Lines().size() ? m_track.StopOf(position - 1) : 0;
}

BOOL STDMETHODCALLTYPE VideoTransformFilter::IsAnimated(UINT_PTR)
{
    // The time only selects the line; it does not change how that line is painted.
    return FALSE;
}

HRESULT STDMETHODCALLTYPE VideoTransformFilter::Render(SubtitleImageDesc* desc, LONGLONG time, double, RECT* bounds,
                                                       SubtitleTextEntry* texts, int* count)
{
    if (!desc || !bounds || !count)
        return E_POINTER;
    // The count is the room in texts on entry and the number of entries on return, so it is read
    // before being cleared.
    const int capacity = *count;
    *count = 0;
    *bounds = RECT{};
    if (desc->kind != 0 || desc->bitsPerPixel != 32 || !desc->bits || desc->width <= 0 || desc->height <= 0)
        return E_INVALIDARG;
    SubLock lock(&m_subLock);
    const int line = m_hidden ? -1 : m_track.LineAt(time);
    if (line < 0)
        return S_FALSE;
    const std::wstring& text = m_track.Lines()[size_t(line)].text;
    // Paints straight into the caller's buffer. Unlike BlendOverlays and GetPicture, it does not
    // make the pixels transparent first, so that is up to the caller.
    if (!PaintSubtitle(text, m_layout, desc->bits, desc->pitch, desc->width, desc->height, bounds))
        return S_FALSE;
    // One line is current at a time, so at most one entry is filled. A caller without room for it
    // still gets the picture and its bounds.
    if (texts && capacity > 0) {
        texts[0].text = text.c_str();
        texts[0].rect = *bounds;
        *count = 1;
    }
    return S_OK;
}

HRESULT STDMETHODCALLTYPE VideoTransformFilter::GetTextureSizes(UINT_PTR position, SIZE* textureSize, SIZE* virtualSize,
                                                                POINT* virtualTopLeft)
{
    if (!textureSize || !virtualSize || !virtualTopLeft)
        return E_POINTER;
    SubLock lock(&m_subLock);
    // Without a size from SetVideoSize, the size is worked out from the input connection, so the
    // output need not be connected yet.
    int w = m_layoutWidth, h = m_layoutHeight;
    if ((w <= 0 || h <= 0) && m_pInput && m_pInput->IsConnected())
        OutputSize(&w, &h);
    if (w <= 0 || h <= 0 || !position || position > m_track.Lines().size())
        return E_FAIL;
    *textureSize = *virtualSize = SIZE{w, h};
    *virtualTopLeft = POINT{0, 0};
    return S_OK;
}

}  // namespace ovavf
