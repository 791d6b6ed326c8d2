#include "player/library/snapshot_sheet.h"

#include <cmath>
#include <cstdio>
#include <ctime>
#include <cwchar>
#include <gdiplus.h>

#include "framework/dshow/media_queries.h"
#include "framework/files/path_parts.h"
#include "player/library/bookmarks.h"
#include "player/library/gdiplus_font.h"

namespace OvMMPlayer {

namespace {

constexpr int kMaxFrameSide = 16384;

void ReplaceAll(std::wstring& text, const std::wstring& from, const std::wstring& to)
{
    for (size_t at = text.find(from); at != std::wstring::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

std::wstring FormatNow(const SYSTEMTIME& now, const wchar_t* format)
{
    tm t = {};
    t.tm_year = now.wYear - 1900;
    t.tm_mon = now.wMonth - 1;
    t.tm_mday = now.wDay;
    t.tm_hour = now.wHour;
    t.tm_min = now.wMinute;
    t.tm_sec = now.wSecond;
    wchar_t text[64] = {};
    wcsftime(text, 64, format, &t);
    return text;
}

Gdiplus::Color Opaque(COLORREF c, BYTE alpha = 255)
{
    return Gdiplus::Color(alpha, GetRValue(c), GetGValue(c), GetBValue(c));
}

std::unique_ptr<Gdiplus::Font> SheetFont(const SheetSettings& s)
{
    return MakeGdiplusFont(s.fontName.c_str(), s.fontSize, true);
}
}  // namespace

SheetLayout ComputeSheetLayout(const SheetSettings& s, int videoWidth, int videoHeight, int textHeight)
{
    SheetLayout l;
    const int c = s.columns > 0 ? s.columns : 1;
    const int r = s.rows > 0 ? s.rows : 1;
    const int m = s.margin;
    l.textHeight = textHeight;
    if (s.bySize) {
        l.cellWidth = static_cast<double>(s.sheetWidth - (c + 1) * m) / c;
        l.cellHeight = videoWidth > 0 ? videoHeight * l.cellWidth / videoWidth : 0;
        l.sheetWidth = s.sheetWidth;
    } else {
        l.cellWidth = videoWidth * s.ratio / 100.0;
        l.cellHeight = videoHeight * s.ratio / 100.0;
        l.sheetWidth = static_cast<int>(c * l.cellWidth + (c + 1) * m);
    }
    l.sheetHeight = static_cast<int>(textHeight + r * l.cellHeight + (r + 1 + (textHeight > 0 ? 1 : 0)) * m);
    return l;
}

POINT CellOrigin(const SheetSettings& s, const SheetLayout& l, int index)
{
    const int c = s.columns > 0 ? s.columns : 1;
    const int column = index % c;
    const int row = index / c;
    const int m = s.margin;
    POINT p;
    p.x = static_cast<LONG>(column * l.cellWidth + (column + 1) * m);
    p.y = static_cast<LONG>(row * l.cellHeight + (row + 1 + (l.textHeight > 0 ? 1 : 0)) * m + l.textHeight);
    return p;
}

FramePlan PlanFrames(double available, const SheetSettings& s)
{
    FramePlan plan;
    if (std::fabs(available) < 2.0 * s.timeMargin)
        return plan;
    plan.count = s.columns * s.rows;
    double span = available;
    if (2.0 * s.timeMargin < available) {
        plan.start = s.timeMargin;
        span = available - 2.0 * s.timeMargin;
    }
    if (plan.count > 1)
        plan.step = span / (plan.count - 1);
    return plan;
}

std::wstring FormatGroupedSize(LONGLONG size)
{
    const bool negative = size < 0;
    unsigned long long magnitude = negative ? 0ULL - static_cast<unsigned long long>(size) : size;
    std::wstring digits = std::to_wstring(magnitude);
    for (int at = static_cast<int>(digits.size()) - 3; at > 0; at -= 3)
        digits.insert(at, L",");
    return negative ? L"-" + digits : digits;
}

std::wstring FormatCompactSize(LONGLONG size)
{
    wchar_t text[64] = {};
    const double d = static_cast<double>(size);
    if (size < 1024)
        swprintf(text, 64, L"%lld", size);
    else if (size <= 1048575)
        swprintf(text, 64, L"%.2f KB", d / 1024);
    else if (size <= 1073741823)
        swprintf(text, 64, L"%.2f MB", d / 1048576);
    else if (size < (1LL << 40))
        swprintf(text, 64, L"%.2f GB", d / (1LL << 30));
    else if (size < (1LL << 50))
        swprintf(text, 64, L"%.2f TB", d / (1LL << 40));
    return text;
}

std::wstring ExpandSnapShotText(const std::wstring& format, const SheetFacts& f, const SYSTEMTIME& now)
{
    std::wstring t = format;
    ReplaceAll(t, L"%DATE%", FormatNow(now, L"%y-%m-%d"));
    ReplaceAll(t, L"%DATE4%", FormatNow(now, L"%Y-%m-%d"));
    ReplaceAll(t, L"%TIME%", FormatNow(now, L"%I:%M:%S"));
    ReplaceAll(t, L"%TIME24%", FormatNow(now, L"%H:%M:%S"));
    ReplaceAll(t, L"%SRCNAME%", FileNameOf(f.mediaPath));
    ReplaceAll(t, L"%SRCSIZE%", FormatGroupedSize(f.fileSize));
    ReplaceAll(t, L"%SRCSIZE_COMPACT%", FormatCompactSize(f.fileSize));
    ReplaceAll(t, L"%PLAYBACK_DURATION%", FormatBookmarkTime(f.duration));
    ReplaceAll(t, L"%PLAYBACK_AVAILABLE%", FormatBookmarkTime(f.available));
    ReplaceAll(t, L"%VIDEO_WIDTH%", std::to_wstring(f.videoWidth));
    ReplaceAll(t, L"%VIDEO_HEIGHT%", std::to_wstring(f.videoHeight));
    ReplaceAll(t, L"%VIDEO_CODEC%", f.videoCodecs);
    ReplaceAll(t, L"%AUDIO_CODEC%", f.audioCodecs);
    ReplaceAll(t, L"%APP_NAME%", L"VazPlayer");
    ReplaceAll(t, L"%%", L"%");
    ReplaceAll(t, L"\r\n", L"\n");
    ReplaceAll(t, L"\n", L"\r\n");
    return t;
}

const BITMAPINFOHEADER* ReadSheetFrame(const COPYDATASTRUCT* data, bool outstanding, int expectedIndex)
{
    if (!outstanding || !data || !data->lpData || data->dwData != static_cast<ULONG_PTR>(expectedIndex) ||
        data->cbData < sizeof(BITMAPINFOHEADER))
        return nullptr;
    auto* h = static_cast<const BITMAPINFOHEADER*>(data->lpData);
    const LONG height = h->biHeight < 0 ? -h->biHeight : h->biHeight;
    if (h->biSize != sizeof(BITMAPINFOHEADER) || h->biWidth <= 0 || h->biWidth > kMaxFrameSide || height <= 0 ||
        height > kMaxFrameSide || h->biPlanes != 1 || h->biCompression != BI_RGB ||
        (h->biBitCount != 16 && h->biBitCount != 24 && h->biBitCount != 32))
        return nullptr;
    const unsigned long long stride = ((static_cast<unsigned long long>(h->biWidth) * h->biBitCount + 31) / 32) * 4;
    if (sizeof(BITMAPINFOHEADER) + stride * height > data->cbData)
        return nullptr;
    return h;
}

std::wstring MakeSheetPath(const std::wstring& folder, const std::wstring& mediaPath)
{
    std::wstring base = folder;
    while (!base.empty() && base.back() == L'\\')
        base.pop_back();
    return base + L"\\" + FileNameOf(mediaPath) + L".jpg";
}

// ---- drawing

SnapshotSheet::SnapshotSheet() = default;
SnapshotSheet::~SnapshotSheet() = default;

int SnapshotSheet::MeasureTextHeight(const SheetSettings& settings, const std::wstring& text)
{
    HDC screen = GetDC(nullptr);
    if (!screen)
        return 0;
    int height = 0;
    {
        Gdiplus::Graphics g(screen);
        auto font = SheetFont(settings);
        Gdiplus::RectF bounds;
        if (g.MeasureString(text.c_str(), -1, font.get(), Gdiplus::PointF(0, 0), &bounds) == Gdiplus::Ok)
            height = static_cast<int>(bounds.Height) + 2;
    }
    ReleaseDC(nullptr, screen);
    return height;
}

bool SnapshotSheet::Begin(const SheetSettings& settings, const SheetLayout& layout, const std::wstring& text)
{
    End();
    if (layout.sheetWidth <= 0 || layout.sheetHeight <= 0)
        return false;
    m_settings = settings;
    m_layout = layout;
    m_sheet = std::make_unique<Gdiplus::Bitmap>(layout.sheetWidth, layout.sheetHeight, PixelFormat32bppARGB);
    if (m_sheet->GetLastStatus() != Gdiplus::Ok) {
        m_sheet.reset();
        return false;
    }
    Gdiplus::Graphics g(m_sheet.get());
    g.Clear(Gdiplus::Color(255, 255, 255, 255));
    if (layout.textHeight > 0)
        DrawOutlined(text, static_cast<float>(settings.margin), static_cast<float>(settings.margin));
    return true;
}

void SnapshotSheet::DrawOutlined(const std::wstring& text, float x, float y)
{
    Gdiplus::Graphics g(m_sheet.get());
    g.SetTextRenderingHint(Gdiplus::TextRenderingHintAntiAlias);
    auto font = SheetFont(m_settings);
    Gdiplus::SolidBrush light(Opaque(m_settings.outlineColor, 64));
    Gdiplus::SolidBrush strong(Opaque(m_settings.outlineColor, 128));
    Gdiplus::SolidBrush ink(Opaque(m_settings.fontColor));
    auto at = [&](float dx, float dy, Gdiplus::Brush* brush) {
        g.DrawString(text.c_str(), -1, font.get(), Gdiplus::PointF(x + dx, y + dy), brush);
    };
    for (auto [dx, dy] : {std::pair{0.f, -2.f}, {2.f, 0.f}, {0.f, 2.f}, {-2.f, 0.f}})
        at(dx, dy, &light);
    for (auto [dx, dy] : {std::pair{0.f, -1.f}, {1.f, 0.f}, {0.f, 1.f}, {-1.f, 0.f}})
        at(dx, dy, &strong);
    for (auto [dx, dy] : {std::pair{-2.f, -2.f}, {2.f, -2.f}, {2.f, 2.f}, {-2.f, 2.f}})
        at(dx, dy, &light);
    for (auto [dx, dy] : {std::pair{-1.f, -1.f}, {1.f, -1.f}, {1.f, 1.f}, {-1.f, 1.f}})
        at(dx, dy, &strong);
    at(0, 0, &ink);
}

bool SnapshotSheet::DrawFrame(int index, const BITMAPINFOHEADER* frame, double seconds)
{
    if (!m_sheet || !frame)
        return false;
    Gdiplus::Bitmap picture(reinterpret_cast<const BITMAPINFO*>(frame),
                            const_cast<BYTE*>(reinterpret_cast<const BYTE*>(frame) + sizeof(BITMAPINFOHEADER)));
    if (picture.GetLastStatus() != Gdiplus::Ok)
        return false;
    const POINT p = CellOrigin(m_settings, m_layout, index);
    const int w = static_cast<int>(m_layout.cellWidth);
    const int h = static_cast<int>(m_layout.cellHeight);
    {
        Gdiplus::Graphics g(m_sheet.get());
        g.DrawImage(&picture, static_cast<int>(p.x), static_cast<int>(p.y), w, h);
    }
    if (m_settings.drawPlaybackTime) {
        const std::wstring time = FormatBookmarkTime(seconds);
        Gdiplus::RectF bounds;
        {
            Gdiplus::Graphics g(m_sheet.get());
            auto font = SheetFont(m_settings);
            g.MeasureString(time.c_str(), -1, font.get(), Gdiplus::PointF(0, 0), &bounds);
        }
        DrawOutlined(time, static_cast<float>(p.x + m_layout.cellWidth - (bounds.Width + 2)),
                     static_cast<float>(p.y + m_layout.cellHeight - (bounds.Height + 2)));
    }
    Gdiplus::Graphics g(m_sheet.get());
    Gdiplus::Pen black(Gdiplus::Color(255, 0, 0, 0), 1);
    g.DrawRectangle(&black, static_cast<int>(p.x), static_cast<int>(p.y), w, h);
    return true;
}

bool SnapshotSheet::Save(const std::wstring& path) const
{
    CLSID jpeg = {};
    if (!m_sheet || GetEncoderClsid(L"image/jpeg", &jpeg) < 0)
        return false;
    Gdiplus::EncoderParameters params = {};
    ULONG quality = static_cast<ULONG>(m_settings.jpegQuality);
    params.Count = 1;
    params.Parameter[0].Guid = Gdiplus::EncoderQuality;
    params.Parameter[0].Type = Gdiplus::EncoderParameterValueTypeLong;
    params.Parameter[0].NumberOfValues = 1;
    params.Parameter[0].Value = &quality;
    return m_sheet->Save(path.c_str(), &jpeg, &params) == Gdiplus::Ok;
}

void SnapshotSheet::End()
{
    m_sheet.reset();
}

int SnapshotSheet::GetWidth() const
{
    return m_sheet ? static_cast<int>(m_sheet->GetWidth()) : 0;
}

int SnapshotSheet::GetHeight() const
{
    return m_sheet ? static_cast<int>(m_sheet->GetHeight()) : 0;
}

}  // namespace OvMMPlayer
