/*
 * Holds subtitle lines, finds the one for a given time, and draws its text into a frame. Lines
 * come either from a SubRip file through Load, or one by one through BeginStream and AddLine, with
 * TextOfSample extracting the text of stream samples. Both ways keep the lines sorted by their
 * unadjusted start; delay and speed are applied only when StartOf and StopOf are asked.
 * PaintSubtitle renders text into a 32-bit picture with premultiplied colour and inverted alpha,
 * and BlendSubtitle mixes that picture into any of the output formats.
 */
#include "platform/ovavf/subtitle_track.h"

#include <algorithm>
#include <cwchar>
#include <cwctype>
#include <fstream>
#include <iterator>
#include <sstream>

namespace ovavf {
namespace {

// Picks the encoding by evidence: a UTF-16 little-endian mark, then a UTF-8 mark, then bytes that
// are valid UTF-8, and last the system's ANSI code page. The strict UTF-8 test must come before
// the ANSI fallback, which would turn a two-byte letter into two wrong ones.
std::wstring Decode(const std::string& b)
{
    auto convert = [](const char* p, int n, UINT cp) {
        // The first call only measures, the second fills the string. An explicit length means no
        // terminator is counted.
        std::wstring w(size_t(MultiByteToWideChar(cp, 0, p, n, nullptr, 0)), L'\0');
        MultiByteToWideChar(cp, 0, p, n, w.data(), int(w.size()));
        return w;
    };
    if (b.size() >= 2 && uint8_t(b[0]) == 0xFF && uint8_t(b[1]) == 0xFE)
        return std::wstring(reinterpret_cast<const wchar_t*>(b.data() + 2), (b.size() - 2) / 2);
    if (b.size() >= 3 && b.compare(0, 3, "\xEF\xBB\xBF") == 0)
        return convert(b.data() + 3, int(b.size() - 3), CP_UTF8);
    if (MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, b.data(), int(b.size()), nullptr, 0) > 0)
        return convert(b.data(), int(b.size()), CP_UTF8);
    return convert(b.data(), int(b.size()), CP_ACP);
}

bool ParseTime(const wchar_t* s, LONGLONG* t)
{
    int h, m, sec, ms;
    // The comma or dot is matched but not stored, so four numbers make a full match.
    // "00:01:02,500" gives (62 * 1000 + 500) * 10000 = 625000000.
    if (swscanf(s, L"%d:%d:%d%*[,.]%d", &h, &m, &sec, &ms) != 4)
        return false;
    *t = ((LONGLONG(h) * 3600 + m * 60 + sec) * 1000 + ms) * 10000;
    return true;
}

// Drops override blocks ("{...}") and what a drawing command ("\p1" to "\p0")
// draws; "\N" and "\n" break the line, "\h" is a space.
std::wstring PlainOfEvent(const std::wstring& s)
{
    std::wstring out;
    bool drawing = false;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == L'{') {
            // A block that never closes drops the rest of the text.
            const size_t end = s.find(L'}', i);
            if (end == std::wstring::npos)
                break;
            for (size_t p = s.find(L"\\p", i); p != std::wstring::npos && p < end; p = s.find(L"\\p", p + 2))
                if (p + 2 < end && iswdigit(s[p + 2]))
                    drawing = s[p + 2] != L'0';
            i = end;
        } else if (s[i] == L'\\' && i + 1 < s.size() && wcschr(L"Nnh", s[i + 1])) {
            if (!drawing)
                out += s[i + 1] == L'h' ? L' ' : L'\n';
            // Skips the letter after the backslash, also inside a drawing. Any other backslash
            // pair is kept as it stands.
            ++i;
        } else if (!drawing && s[i] != L'\r') {
            out += s[i];
        }
    }
    // An event left with only spaces and breaks becomes empty, which callers take as nothing to
    // show.
    while (!out.empty() && (out.back() == L'\n' || out.back() == L' '))
        out.pop_back();
    return out;
}

}  // namespace

std::wstring TextOfSample(EmbeddedText kind, const BYTE* data, long size)
{
    if (!data || size <= 0)
        return {};
    std::string bytes(reinterpret_cast<const char*>(data), size_t(size));
    // Text ends at the first zero byte, so padding or data behind a terminator is never decoded.
    bytes.erase(std::find(bytes.begin(), bytes.end(), '\0'), bytes.end());
    std::wstring text = Decode(bytes);
    if (kind == EmbeddedText::kPlain) {
        text.erase(std::remove(text.begin(), text.end(), L'\r'), text.end());
        while (!text.empty() && text.back() == L'\n')
            text.pop_back();
        return text;
    }
    // Matroska's events carry 8 fields before the text (read order, layer,
    // style, name, three margins, effect); the styled text of MP4 one more.
    int fields = kind == EmbeddedText::kSsaEvent ? 8 : 9;
    size_t at = 0;
    while (fields-- > 0) {
        // Only the counted commas are consumed, so commas in the text survive:
        // "3,0,Default,,0,0,0,,Hello, you" yields "Hello, you". An event with too few fields gives
        // an empty text.
        at = text.find(L',', at);
        if (at == std::wstring::npos)
            return {};
        ++at;
    }
    return PlainOfEvent(text.substr(at));
}

// Reads row by row: a time row opens a cue, the rows after it are its text, and a blank row closes
// it. Rows outside a cue, such as the counter above a time row, are ignored. Returns false when no
// usable cue is found; lines is cleared in any case.
bool ParseSubRip(const std::string& bytes, std::vector<SubtitleLine>* lines)
{
    lines->clear();
    std::wstringstream in(Decode(bytes));
    std::wstring row;
    SubtitleLine cur;
    bool inText = false;
    // Stores the open cue if it has text, without the break added after its last row, and resets
    // the state either way so that nothing leaks into the next cue.
    auto finish = [&] {
        if (inText && !cur.text.empty()) {
            if (cur.text.back() == L'\n')
                cur.text.pop_back();
            lines->push_back(cur);
        }
        cur = SubtitleLine();
        inText = false;
    };
    while (std::getline(in, row)) {
        if (!row.empty() && row.back() == L'\r')
            row.pop_back();
        const size_t arrow = row.find(L"-->");
        if (arrow != std::wstring::npos) {
            finish();
            if (ParseTime(row.c_str(), &cur.start) &&
                ParseTime(row.c_str() + arrow + 3 + wcsspn(row.c_str() + arrow + 3, L" "), &cur.stop))
                inText = cur.stop > cur.start;
            continue;
        }
        if (row.empty()) {
            finish();
            continue;
        }
        if (inText)
            cur.text += row + L"\n";
    }
    // The last cue may end with the file instead of a blank row.
    finish();
    // Files may list cues out of order, while AddLine's binary search needs sorted starts. The
    // stable sort keeps file order among cues that start together.
    std::stable_sort(lines->begin(), lines->end(),
                     [](const SubtitleLine& a, const SubtitleLine& b) { return a.start < b.start; });
    return !lines->empty();
}

bool SubtitleTrack::Load(const std::wstring& path)
{
    std::ifstream f(path.c_str(), std::ios::binary);
    if (!f)
        return false;
    std::string bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    // Parsing goes into a local list, so a failed load leaves the current track as it was.
    std::vector<SubtitleLine> lines;
    if (!ParseSubRip(bytes, &lines))
        return false;
    m_lines = std::move(lines);
    m_path = path;
    const size_t slash = path.find_last_of(L"\\/");
    m_name = slash == std::wstring::npos ? path : path.substr(slash + 1);
    return true;
}

void SubtitleTrack::BeginStream(const std::wstring& name)
{
    Clear();
    m_name = name.empty() ? L"Subtitle" : name;
}

// Inserts in order of start and returns false for a line already present. Start and text decide
// that; a different stop alone does not make a new line. A new line goes in front of others with
// the same start, so LineAt finds it first.
bool SubtitleTrack::AddLine(const SubtitleLine& line)
{
    auto at = std::lower_bound(m_lines.begin(), m_lines.end(), line.start,
                               [](const SubtitleLine& l, LONGLONG start) { return l.start < start; });
    for (auto it = at; it != m_lines.end() && it->start == line.start; ++it)
        if (it->text == line.text)
            return false;
    m_lines.insert(at, line);
    return true;
}

// Delay and speed are not reset, so they carry over to the next file or stream.
void SubtitleTrack::Clear()
{
    m_lines.clear();
    m_path.clear();
    m_name.clear();
}

void SubtitleTrack::SetTiming(int delayMs, int mul, int div)
{
    m_delayMs = delayMs;
    // A factor or divisor of zero or less becomes 1, which keeps the division in StartOf and
    // StopOf valid.
    m_mul = mul > 0 ? mul : 1;
    m_div = div > 0 ? div : 1;
}

void SubtitleTrack::GetTiming(int* delayMs, int* mul, int* div) const
{
    *delayMs = m_delayMs;
    *mul = m_mul;
    *div = m_div;
}

LONGLONG SubtitleTrack::StartOf(size_t i) const
{
    // Scales first, then adds the delay in 100-ns units. A start of 100000000 (10 s) at 25/24 with
    // a delay of -500 ms gives 104166666 - 5000000 = 99166666.
    return m_lines[i].start * m_mul / m_div + LONGLONG(m_delayMs) * 10000;
}

LONGLONG SubtitleTrack::StopOf(size_t i) const
{
    return m_lines[i].stop * m_mul / m_div + LONGLONG(m_delayMs) * 10000;
}

// The start is inclusive and the stop exclusive, so of two adjoining lines only the later one
// matches at the boundary. Where lines overlap, the first in the list wins. Returns -1 in a gap.
int SubtitleTrack::LineAt(LONGLONG t) const
{
    for (size_t i = 0; i < m_lines.size(); ++i)
        if (StartOf(i) <= t && t < StopOf(i))
            return int(i);
    return -1;
}

// Returns the line showing at t or else one still to come, and -1 when all have ended. It scans
// from the front because stops, unlike starts, need not be in order.
int SubtitleTrack::FirstNotEnded(LONGLONG t) const
{
    for (size_t i = 0; i < m_lines.size(); ++i)
        if (StopOf(i) > t)
            return int(i);
    return -1;
}

// Draws the text twice into a scratch bitmap, first as an outline mask and then as a text mask,
// and combines both with the style's colours. Only covered pixels of bits are written, so the
// caller must have filled the buffer with fully transparent pixels (alpha byte 255) beforehand.
// bounds receives the touched rectangle, right and bottom exclusive, and stays empty when the
// result is false.
bool PaintSubtitle(const std::wstring& text, const SubtitleLayout& layout, BYTE* bits, int pitch, int width, int height,
                   RECT* bounds)
{
    *bounds = RECT{};
    if (text.empty() || width <= 0 || height <= 0)
        return false;
    BITMAPINFO bi = {};
    bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    bi.bmiHeader.biWidth = width;
    // A negative height makes the bitmap top-down, so its row 0 is the top row as in the output
    // loop below.
    bi.bmiHeader.biHeight = -height;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    void* maskBits = nullptr;
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP dib = CreateDIBSection(dc, &bi, DIB_RGB_COLORS, &maskBits, nullptr, 0);
    if (!dc || !dib) {
        if (dib)
            DeleteObject(dib);
        if (dc)
            DeleteDC(dc);
        return false;
    }
    const SubtitleStyle& st = layout.style;
    // Font size is given for a 480-line picture.
    const int px = std::max(8, int(st.fontSize * height / 288.0));
    // A negative height asks for the character height, without the font's internal leading.
    HFONT font = CreateFontW(-px, 0, 0, 0, st.fontWeight ? st.fontWeight : FW_NORMAL, st.italic, FALSE, FALSE,
                             DWORD(st.charSet), OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, ANTIALIASED_QUALITY,
                             DEFAULT_PITCH, st.fontName.IsEmpty() ? L"Arial" : st.fontName.GetString());
    HGDIOBJ oldBmp = SelectObject(dc, dib);
    HGDIOBJ oldFont = SelectObject(dc, font);
    SetBkMode(dc, TRANSPARENT);
    RECT measure = {0, 0, width, height};
    // DT_CALCRECT only measures and draws nothing. Wrapping is not requested, so only breaks in
    // the text start a new row.
    DrawTextW(dc, text.c_str(), int(text.size()), &measure, DT_CENTER | DT_CALCRECT | DT_NOPREFIX);
    const int tw = measure.right - measure.left, th = measure.bottom - measure.top;
    int cx, bottom;
    if (layout.placementOverride) {
        // The placement percentages give the box's horizontal centre and its bottom edge: 25 and
        // 40 in a 128x96 picture put them at x = 32 and y = 38.
        cx = width * layout.placementX / 100;
        bottom = height * layout.placementY / 100;
    } else {
        cx = width / 2;
        // The bottom margin is capped at a quarter of the height, so a large margin cannot push
        // the text far up a small picture.
        bottom = height - std::min<int>(st.marginRect.bottom, height / 4);
    }
    RECT box = {cx - tw / 2, bottom - th, cx - tw / 2 + tw, bottom};
    // Rounded to whole pixels and limited to 0..4. The loops below draw the text once per offset
    // in a square, so a width of 2 takes 25 draws and 0 takes none.
    const int outline = std::clamp(int(st.outlineWidth + 0.5), 0, 4);
    // Blue channel: outline coverage; green channel: text coverage.
    SetTextColor(dc, RGB(0, 0, 255));
    for (int dy = -outline; dy <= outline && outline; ++dy)
        for (int dx = -outline; dx <= outline; ++dx) {
            RECT r = box;
            OffsetRect(&r, dx, dy);
            DrawTextW(dc, text.c_str(), int(text.size()), &r, DT_CENTER | DT_NOPREFIX);
        }
    // GDI may queue drawing calls; they must be finished before the bitmap's memory is read
    // directly.
    GdiFlush();
    // Keep the outline mask in red before the text overwrites the pixels.
    const int total = width * height;
    auto* m = static_cast<DWORD*>(maskBits);
    for (int i = 0; i < total; ++i)
        m[i] = (m[i] & 0xFF) << 16;
    SetTextColor(dc, RGB(0, 255, 0));
    SetBkMode(dc, TRANSPARENT);
    RECT r = box;
    DrawTextW(dc, text.c_str(), int(text.size()), &r, DT_CENTER | DT_NOPREFIX);
    GdiFlush();
    // Entry 0 of the style's colours is used for the text and entry 2 for the outline. Their alpha
    // is a transparency, 0 being opaque, hence the subtraction.
    const COLORREF pc = st.colors[0], oc = st.colors[2];
    const int pOpacity = 255 - st.alpha[0], oOpacity = 255 - st.alpha[2];
    // Starts inside out, so the first painted pixel sets all four edges and an untouched rectangle
    // can be recognised at the end.
    RECT painted = {width, height, 0, 0};
    for (int y = 0; y < height; ++y) {
        DWORD* out = reinterpret_cast<DWORD*>(bits + ptrdiff_t(y) * pitch);
        const DWORD* in = m + ptrdiff_t(y) * width;
        for (int x = 0; x < width; ++x) {
            const int textCov = int((in[x] >> 8) & 0xFF) * pOpacity / 255;
            // Solid text has overwritten the red outline mask beneath it, so the larger of the two
            // values is taken as the pixel's total coverage.
            const int lineCov = std::max(int((in[x] >> 16) & 0xFF) * oOpacity / 255, textCov);
            if (!lineCov)
                continue;
            // Text over outline, colours weighted by opacity.
            auto chan = [&](int shiftRef) {
                const int p = (pc >> shiftRef) & 0xFF, o = (oc >> shiftRef) & 0xFF;
                // The result is already multiplied by coverage. White text at 128 over a black
                // outline with total coverage 255 gives 255 * 128 / 255 = 128.
                return (p * textCov + o * (lineCov - textCov)) / 255;
            };
            // The top byte stores what remains of the picture, 0 for opaque. COLORREF has red in
            // its low byte, so channel 0 moves up to bits 16..23.
            out[x] = DWORD(255 - lineCov) << 24 | DWORD(chan(0)) << 16 | DWORD(chan(8)) << 8 | DWORD(chan(16));
            painted.left = std::min<LONG>(painted.left, x);
            painted.top = std::min<LONG>(painted.top, y);
            painted.right = std::max<LONG>(painted.right, x + 1);
            painted.bottom = std::max<LONG>(painted.bottom, y + 1);
        }
    }
    // The old objects go back first, because GDI objects must not be deleted while selected into a
    // device context.
    SelectObject(dc, oldFont);
    SelectObject(dc, oldBmp);
    DeleteObject(font);
    DeleteObject(dib);
    DeleteDC(dc);
    if (painted.right <= painted.left)
        return false;
    *bounds = painted;
    return true;
}

// Mixes the rectangle b of a picture made by PaintSubtitle into the frame. pitch is in bytes,
// whereas the target's stride is in pixels. The rectangle is clipped to the target's width and
// height.
void BlendSubtitle(const BYTE* argb, int pitch, const RECT& b, const OutputTarget& t)
{
    const bool upsideDown = t.bottomUp;
    // The subtitle picture is top-down; for a bottom-up target only the destination row is
    // mirrored.
    auto rowOf = [&](int y) { return upsideDown ? t.height - 1 - y : y; };
    for (int y = std::max<LONG>(0, b.top); y < std::min<LONG>(t.height, b.bottom); ++y) {
        const DWORD* s = reinterpret_cast<const DWORD*>(argb + ptrdiff_t(y) * pitch);
        const int ry = rowOf(y);
        for (int x = std::max<LONG>(0, b.left); x < std::min<LONG>(t.width, b.right); ++x) {
            const DWORD p = s[x];
            const int a = int(p >> 24);
            if (a == 255)
                continue;
            const int R = (p >> 16) & 0xFF, G = (p >> 8) & 0xFF, B = p & 0xFF, op = 255 - a;
            // The source is premultiplied, so only the destination is scaled, by the remaining
            // share a.
            auto mix = [a](int src, int dst) { return std::clamp(src + dst * a / 255, 0, 255); };
            // The offsets 16 and 128 are scaled by coverage, as the colours already are. White at
            // coverage 128 gives 8 + 110 = 118, and over black (16) adds 7 for a result of 125.
            const int Y = 16 * op / 255 + ((66 * R + 129 * G + 25 * B) >> 8);
            const int U = 128 * op / 255 + ((-38 * R - 74 * G + 112 * B) >> 8);
            const int V = 128 * op / 255 + ((112 * R - 94 * G - 18 * B) >> 8);
            switch (t.format) {
            case OutputFormat::RGB32: {
                BYTE* d = t.bits + (ptrdiff_t(ry) * t.stride + x) * 4;
                d[0] = BYTE(mix(B, d[0]));
                d[1] = BYTE(mix(G, d[1]));
                d[2] = BYTE(mix(R, d[2]));
                break;
            }
            case OutputFormat::YUY2: {
                BYTE* d = t.bits + ptrdiff_t(ry) * t.stride * 2 + x * 2;
                d[0] = BYTE(mix(Y, d[0]));
                // Chroma alternates along the row: even pixels hold U and odd ones V, each mixed
                // from that pixel's own colour.
                d[1] = BYTE(mix(x & 1 ? V : U, d[1]));
                break;
            }
            case OutputFormat::NV12:
            case OutputFormat::YV12: {
                BYTE* d = t.bits + ptrdiff_t(ry) * t.stride + x;
                *d = BYTE(mix(Y, *d));
                // Four pixels share one chroma pair, so only the top left pixel of each 2x2 block
                // blends it; otherwise it would be mixed several times.
                if ((y & 1) || (x & 1))
                    break;
                const int cy = ry / 2, cx = x / 2;
                BYTE* plane = t.bits + ptrdiff_t(t.stride) * t.height;
                if (t.format == OutputFormat::NV12) {
                    BYTE* c = plane + ptrdiff_t(cy) * t.stride + cx * 2;
                    c[0] = BYTE(mix(U, c[0]));
                    c[1] = BYTE(mix(V, c[1]));
                } else {
                    BYTE* v = plane + ptrdiff_t(cy) * (t.stride / 2) + cx;
                    // The V plane comes first, then U. With stride 128 and height 96, V starts at
                    // 12288 and U at 12288 + 64 * 48 = 15360.
                    BYTE* u =
                        plane + ptrdiff_t(t.stride / 2) * ((t.height + 1) / 2) + ptrdiff_t(cy) * (t.stride / 2) + cx;
                    *u = BYTE(mix(U, *u));
                    *v = BYTE(mix(V, *v));
                }
                break;
            }
            }
        }
    }
}

}  // namespace ovavf
