#include "player/library/snapshot_sheet.h"

#include <gtest/gtest.h>

#include <gdiplus.h>
#include <vector>

#include "framework/testutil/temp_folder_test.h"
#include "platform/ovavf/frame_capture.h"

using namespace OvMMPlayer;

namespace {

TEST(SnapshotLayout, CellsAndSheetFollowTheSizeOrTheRatio)
{
    SheetSettings s;  // 4 x 4, by size 1024, margin 5
    SheetLayout l = ComputeSheetLayout(s, 640, 360, 0);
    EXPECT_DOUBLE_EQ(l.cellWidth, 249.75);
    EXPECT_NEAR(l.cellHeight, 140.48, 0.01);
    EXPECT_EQ(l.sheetWidth, 1024);
    EXPECT_EQ(l.sheetHeight, 586);

    // A text block adds its height and one more margin; cells move below it.
    SheetLayout t = ComputeSheetLayout(s, 640, 360, 100);
    EXPECT_EQ(t.sheetHeight, static_cast<int>(100 + 4 * t.cellHeight + 6 * 5));
    EXPECT_EQ(CellOrigin(s, t, 0).y, 110);
    EXPECT_EQ(CellOrigin(s, l, 0).y, 5);
    POINT last = CellOrigin(s, l, 15);
    EXPECT_EQ(last.x, static_cast<LONG>(3 * 249.75 + 4 * 5));
    EXPECT_EQ(last.y, static_cast<LONG>(3 * l.cellHeight + 4 * 5));

    s.bySize = false;  // 30 % of the video
    s.columns = 3;
    s.rows = 2;
    SheetLayout r = ComputeSheetLayout(s, 640, 360, 0);
    EXPECT_DOUBLE_EQ(r.cellWidth, 192);
    EXPECT_DOUBLE_EQ(r.cellHeight, 108);
    EXPECT_EQ(r.sheetWidth, 3 * 192 + 4 * 5);
    EXPECT_EQ(r.sheetHeight, 2 * 108 + 3 * 5);
}

TEST(SnapshotPlan, FramesSpreadBetweenTheMargins)
{
    struct Case {
        double available;
        int margin, columns, rows;
        int count;
        double start, step;
    };
    const Case cases[] = {
        {100, 20, 4, 4, 16, 20, 4},     // 20, 24 ... 80
        {100, 0, 4, 4, 16, 0, 100.0 / 15},  // the last frame at the end
        {30, 20, 4, 4, 0, 0, 0},        // shorter than both margins
        {40, 20, 2, 1, 2, 0, 40},       // exactly both margins: the whole length
        {100, 20, 1, 1, 1, 20, 0},      // a single frame has no step
    };
    for (const Case& c : cases) {
        SheetSettings s;
        s.timeMargin = c.margin;
        s.columns = c.columns;
        s.rows = c.rows;
        FramePlan p = PlanFrames(c.available, s);
        EXPECT_EQ(p.count, c.count) << c.available << "/" << c.margin;
        EXPECT_DOUBLE_EQ(p.start, c.start) << c.available << "/" << c.margin;
        EXPECT_DOUBLE_EQ(p.step, c.step) << c.available << "/" << c.margin;
    }
}

TEST(SnapshotText, PlaceholdersAreFilledInOrder)
{
    SheetFacts f;
    f.mediaPath = L"C:\\films\\movie.avi";
    f.fileSize = 1536;
    f.duration = 3725.9;
    f.available = 3700;
    f.videoWidth = 640;
    f.videoHeight = 360;
    f.videoCodecs = L"MPEG-4";
    f.audioCodecs = L"PCM, MP3";
    SYSTEMTIME now = {};
    now.wYear = 2024;
    now.wMonth = 3;
    now.wDay = 7;
    now.wHour = 15;
    now.wMinute = 4;
    now.wSecond = 9;
    const std::wstring text = ExpandSnapShotText(
        L"%SRCNAME% %SRCSIZE_COMPACT%(%SRCSIZE%) %PLAYBACK_AVAILABLE%/%PLAYBACK_DURATION%\n"
        L"%VIDEO_WIDTH% X %VIDEO_HEIGHT% %VIDEO_CODEC%|%AUDIO_CODEC%\r\n%DATE% %DATE4% %TIME% %TIME24% %APP_NAME% 100%%",
        f, now);
    EXPECT_EQ(text, L"movie.avi 1.50 KB(1,536) 01:01:40/01:02:05\r\n640 X 360 MPEG-4|PCM, MP3\r\n"
                    L"24-03-07 2024-03-07 03:04:09 15:04:09 VazPlayer 100%");

    struct Size {
        LONGLONG bytes;
        const wchar_t* grouped;
        const wchar_t* compact;
    };
    const Size sizes[] = {
        {0, L"0", L"0"},
        {1023, L"1,023", L"1023"},
        {1048575, L"1,048,575", L"1024.00 KB"},
        {1048576, L"1,048,576", L"1.00 MB"},
        {5LL << 30, L"5,368,709,120", L"5.00 GB"},
        {3LL << 40, L"3,298,534,883,328", L"3.00 TB"},
        {1LL << 50, L"1,125,899,906,842,624", L""},
        {-1234567, L"-1,234,567", L"-1234567"},
    };
    for (const Size& s : sizes) {
        EXPECT_EQ(FormatGroupedSize(s.bytes), s.grouped) << s.bytes;
        EXPECT_EQ(FormatCompactSize(s.bytes), s.compact) << s.bytes;
    }
    EXPECT_EQ(MakeSheetPath(L"D:\\sheets\\", L"C:\\films\\movie.avi"), L"D:\\sheets\\movie.avi.jpg");
}

std::vector<BYTE> Frame(int width, int height)
{
    return ovavf::NewPackedDib(width, height);  // black
}

COPYDATASTRUCT Message(std::vector<BYTE>& dib, ULONG_PTR index, DWORD bytes)
{
    COPYDATASTRUCT cds = {};
    cds.dwData = index;
    cds.cbData = bytes;
    cds.lpData = dib.data();
    return cds;
}

TEST(SnapshotFrameMessage, OnlyTheOutstandingRequestsWholeFrameCounts)
{
    auto dib = Frame(32, 18);
    const DWORD whole = static_cast<DWORD>(dib.size());
    COPYDATASTRUCT good = Message(dib, 3, whole);
    EXPECT_NE(ReadSheetFrame(&good, true, 3), nullptr);
    EXPECT_EQ(ReadSheetFrame(&good, false, 3), nullptr);  // nothing asked for
    EXPECT_EQ(ReadSheetFrame(&good, true, 4), nullptr);   // another index
    COPYDATASTRUCT shortOne = Message(dib, 3, whole - 1);
    EXPECT_EQ(ReadSheetFrame(&shortOne, true, 3), nullptr);
    COPYDATASTRUCT headerOnly = Message(dib, 3, 39);
    EXPECT_EQ(ReadSheetFrame(&headerOnly, true, 3), nullptr);
    EXPECT_EQ(ReadSheetFrame(nullptr, true, 3), nullptr);

    auto* h = reinterpret_cast<BITMAPINFOHEADER*>(dib.data());
    struct Forgery {
        LONG width, height;
        WORD bits;
        DWORD size;
    };
    const Forgery forged[] = {
        {32, 18, 8, 40}, {32, 18, 32, 108}, {0, 18, 32, 40}, {32, 0, 32, 40}, {100000, 18, 32, 40}, {32, 1 << 20, 32, 40},
    };
    for (const Forgery& f : forged) {
        h->biWidth = f.width;
        h->biHeight = f.height;
        h->biBitCount = f.bits;
        h->biSize = f.size;
        EXPECT_EQ(ReadSheetFrame(&good, true, 3), nullptr) << f.width << "x" << f.height << "@" << f.bits;
    }
    h->biWidth = 32;
    h->biHeight = -18;  // top-down
    h->biBitCount = 32;
    h->biSize = 40;
    EXPECT_NE(ReadSheetFrame(&good, true, 3), nullptr);
}

class SnapshotDrawTest : public TempFolderTest {
protected:
    SnapshotDrawTest() : TempFolderTest(L"vaz_sheet_") {}
};

TEST_F(SnapshotDrawTest, ASheetOfFramesSavesAsAJpegOfItsSize)
{
    SheetSettings s;
    s.columns = 3;
    s.rows = 2;
    s.sheetWidth = 400;
    const std::wstring text = L"Source: movie.avi\r\nResolution: 64 X 36";
    const int textHeight = SnapshotSheet::MeasureTextHeight(s, text);
    EXPECT_GT(textHeight, 20);
    const SheetLayout layout = ComputeSheetLayout(s, 64, 36, textHeight);
    SnapshotSheet sheet;
    ASSERT_TRUE(sheet.Begin(s, layout, text));
    auto frame = Frame(64, 36);
    for (int i = 0; i < 6; ++i)
        EXPECT_TRUE(sheet.DrawFrame(i, reinterpret_cast<const BITMAPINFOHEADER*>(frame.data()), 20 + 4.0 * i));
    const std::wstring path = MakeSheetPath(dir_.wstring(), L"C:\\films\\movie.avi");
    ASSERT_TRUE(sheet.Save(path));
    Gdiplus::Bitmap saved(path.c_str());
    EXPECT_EQ(static_cast<int>(saved.GetWidth()), 400);
    EXPECT_EQ(static_cast<int>(saved.GetHeight()), layout.sheetHeight);
    // Outside the cells the sheet stays white; inside a cell the frame shows.
    Gdiplus::Color c;
    saved.GetPixel(layout.sheetWidth - 2, layout.sheetHeight - 2, &c);
    EXPECT_GT(c.GetR(), 230);
    const POINT cell = CellOrigin(s, layout, 4);
    saved.GetPixel(cell.x + 10, cell.y + 10, &c);
    EXPECT_LT(c.GetR(), 100);

    sheet.End();
    EXPECT_FALSE(sheet.Save(path + L".again.jpg"));
    // A folder that does not exist loses the sheet.
    ASSERT_TRUE(sheet.Begin(s, layout, text));
    EXPECT_FALSE(sheet.Save((dir_ / L"missing" / L"x.jpg").wstring()));
}

}  // namespace
