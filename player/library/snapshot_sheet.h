#pragma once
// The snapshot sheet: one JPEG page of evenly spaced frames, optionally
// headed by a text block of facts about the file, each frame with its time
// in the corner. The arithmetic and drawing here; the dialog drives them.
#include <windows.h>

#include <memory>
#include <string>

namespace Gdiplus {
class Bitmap;
}

namespace OvMMPlayer {

struct SheetSettings {
    int columns = 4;
    int rows = 4;
    bool bySize = true;
    int sheetWidth = 1024;  // by size
    int ratio = 30;         // by ratio, percent of the video size
    int margin = 5;
    bool drawFileInfo = true;
    bool drawPlaybackTime = true;
    std::wstring fontName = L"Arial";
    int fontSize = 11;  // points
    COLORREF fontColor = RGB(255, 255, 255);
    COLORREF outlineColor = RGB(0, 0, 0);
    int jpegQuality = 90;
    int timeMargin = 20;  // seconds left out at each end
};

struct SheetLayout {
    double cellWidth = 0;
    double cellHeight = 0;
    int sheetWidth = 0;
    int sheetHeight = 0;
    int textHeight = 0;
};

SheetLayout ComputeSheetLayout(const SheetSettings& s, int videoWidth, int videoHeight, int textHeight);
// Top-left corner of frame index's cell.
POINT CellOrigin(const SheetSettings& s, const SheetLayout& layout, int index);

struct FramePlan {
    int count = 0;  // 0: the medium is too short for the margins
    double start = 0;
    double step = 0;
};
FramePlan PlanFrames(double available, const SheetSettings& s);

// What the text block's placeholders stand for.
struct SheetFacts {
    std::wstring mediaPath;
    LONGLONG fileSize = 0;
    double duration = 0;
    double available = 0;
    int videoWidth = 0;
    int videoHeight = 0;
    std::wstring videoCodecs;
    std::wstring audioCodecs;
};
std::wstring ExpandSnapShotText(const std::wstring& format, const SheetFacts& facts, const SYSTEMTIME& now);
std::wstring FormatGroupedSize(LONGLONG size);
std::wstring FormatCompactSize(LONGLONG size);

// A frame message's picture: only the outstanding request's index, a
// 40-byte header of sane size and bit count and all the bytes it needs.
const BITMAPINFOHEADER* ReadSheetFrame(const COPYDATASTRUCT* data, bool outstanding, int expectedIndex);

class SnapshotSheet {
public:
    SnapshotSheet();
    ~SnapshotSheet();

    // A white sheet of the layout's size, headed by the text when it has height.
    bool Begin(const SheetSettings& settings, const SheetLayout& layout, const std::wstring& text);
    // The frame scaled into its cell, its time in the corner and a black frame around.
    bool DrawFrame(int index, const BITMAPINFOHEADER* frame, double seconds);
    bool Save(const std::wstring& path) const;
    void End();
    bool IsActive() const { return m_sheet != nullptr; }
    int GetWidth() const;
    int GetHeight() const;

    // Height of the text block, measured on the screen, 0 when measuring fails.
    static int MeasureTextHeight(const SheetSettings& settings, const std::wstring& text);

private:
    void DrawOutlined(const std::wstring& text, float x, float y);

    SheetSettings m_settings;
    SheetLayout m_layout;
    std::unique_ptr<Gdiplus::Bitmap> m_sheet;
};

// File of a sheet: the media file's name with its extension, then ".jpg".
std::wstring MakeSheetPath(const std::wstring& folder, const std::wstring& mediaPath);

}  // namespace OvMMPlayer
