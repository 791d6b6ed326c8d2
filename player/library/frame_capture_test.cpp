/*
 * Checks capture naming, saving a packed bitmap to an image file, and the bookmark thumbnail,
 * using small grey bitmaps that MakeDib builds in memory. The naming tests compare strings only,
 * except the one about replacing files, which needs real files in the fixture's temporary folder.
 * Saved pictures and thumbnails are decoded again through GDI+ and judged by their size, not by
 * their colours. GDI+ therefore has to be started before these tests run, which the test program's
 * main does.
 */
#include "player/library/frame_capture.h"

#include <gtest/gtest.h>
#include <windows.h>
#include <shlwapi.h>

#include <filesystem>
#include <fstream>
#include <gdiplus.h>
#include <string>
#include <vector>

#include "framework/testutil/temp_folder_test.h"

using namespace OvMMPlayer;

namespace {

// Returns the header and the pixels in one block, the layout the functions under test expect. A
// positive height means the rows run bottom-up.
std::vector<BYTE> MakeDib(int width, int height, int bits = 32)
{
    // Rows are rounded up to whole four-byte units: 33 pixels at 24 bits are 792 bits, which makes
    // 25 units or 100 bytes, one of them padding.
    const int stride = ((width * bits + 31) / 32) * 4;
    // The grey fill covers the header's bytes too, so the header is zeroed below before its fields
    // are set; otherwise the unset ones would hold 0x80 bytes.
    std::vector<BYTE> dib(sizeof(BITMAPINFOHEADER) + stride * height, 0x80);
    auto* h = reinterpret_cast<BITMAPINFOHEADER*>(dib.data());
    *h = {};
    h->biSize = sizeof(BITMAPINFOHEADER);
    h->biWidth = width;
    h->biHeight = height;
    h->biPlanes = 1;
    h->biBitCount = static_cast<WORD>(bits);
    h->biCompression = BI_RGB;
    return dib;
}

TEST(CapturePrefix, TheMediaNameShortenedToFitTheFolder)
{
    struct Case {
        size_t folderLength;
        std::wstring media;
        std::wstring prefix;
    };
    // The limit of 248 covers folder and name but not the dash: 245 leaves three letters, 238
    // leaves exactly the ten of abcdefghij, and 248 leaves none, which gives the same fallback as
    // an empty path.
    const Case cases[] = {
        {10, L"C:\\films\\Trip.mkv", L"Trip-"},
        {10, L"D:\\other\\place\\Trip.mkv", L"Trip-"},
        {10, L"", L"VazPlayer-"},
        {245, L"C:\\x\\abcdefghij.avi", L"abc-"},
        {248, L"C:\\x\\abcdefghij.avi", L"VazPlayer-"},
        {238, L"C:\\x\\abcdefghij.avi", L"abcdefghij-"},
    };
    for (const Case& c : cases) {
        // The drive root takes three characters, so the folder comes out exactly folderLength
        // long.
        std::wstring folder = L"C:\\" + std::wstring(c.folderLength - 3, L'f');
        EXPECT_EQ(MakeCapturePrefix(folder, c.media), c.prefix) << c.folderLength << " " << c.media.size();
        // Trailing backslashes do not count.
        EXPECT_EQ(MakeCapturePrefix(folder + L"\\\\", c.media), c.prefix);
    }
}

TEST(CaptureName, FrameNumberOrTimeWithTheFormatsExtension)
{
    struct Case {
        int frame;
        int seconds;
        int format;
        const wchar_t* name;
    };
    // 3725 seconds are 1 hour, 2 minutes and 5 seconds. Frame 0 counts as known, so its 99 seconds
    // are ignored, and format 7 is out of range and gets the JPEG extension.
    const Case cases[] = {
        {1234, 0, 2, L"Trip-0001234.png"},
        {-1, 3725, 0, L"Trip-01-02-05.jpg"},
        {0, 99, 1, L"Trip-0000000.bmp"},
        {-1, 59, 1, L"Trip-00-00-59.bmp"},
        {-1, 0, 7, L"Trip-00-00-00.jpg"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MakeCaptureName(L"Trip-", c.frame, c.seconds, c.format), c.name);
    EXPECT_STREQ(GetCaptureFormat(1).mimeType, L"image/bmp");
    EXPECT_STREQ(GetCaptureFormat(2).comboText, L"PNG");
}

class CaptureFileTest : public TempFolderTest {
protected:
    CaptureFileTest() : TempFolderTest(L"vaz_capture_") {}
    static SIZE PictureSize(const std::wstring& path)
    {
        // GDI+ keeps the file open for as long as the Bitmap lives, so the size is copied out and
        // the object ends with the call.
        Gdiplus::Bitmap picture(path.c_str());
        return {static_cast<LONG>(picture.GetWidth()), static_cast<LONG>(picture.GetHeight())};
    }
};

TEST_F(CaptureFileTest, ATimeNamedCaptureNeverReplacesAnEarlierOne)
{
    const std::wstring folder = dir_.wstring() + L"\\";
    const std::wstring first = MakeCapturePath(folder, L"Trip-", -1, 3725, 0);
    EXPECT_EQ(first, dir_.wstring() + L"\\Trip-01-02-05.jpg");
    // MakeCapturePath only picks a name; the file has to exist before the second call can find the
    // name taken.
    std::ofstream(std::filesystem::path(first)) << "x";
    const std::wstring second = MakeCapturePath(folder, L"Trip-", -1, 3725, 0);
    EXPECT_EQ(second, dir_.wstring() + L"\\Trip-01-02-05_2.jpg");
    // Frame numbers are unique already.
    std::ofstream(dir_ / L"Trip-0000007.png") << "x";
    EXPECT_EQ(MakeCapturePath(folder, L"Trip-", 7, 0, 2), dir_.wstring() + L"\\Trip-0000007.png");
}

TEST_F(CaptureFileTest, FramesAreSavedInEachFormatAtTheDisplaySize)
{
    const auto dib = MakeDib(64, 48);
    for (int format = 0; format < 3; ++format) {
        const std::wstring path = (dir_ / (L"f" + std::to_wstring(format) + L"." + GetCaptureFormat(format).extension)).wstring();
        ASSERT_TRUE(SavePackedDib(dib.data(), static_cast<long>(dib.size()), path, format, 0, 0)) << format;
        EXPECT_EQ(PictureSize(path).cx, 64);
        EXPECT_EQ(PictureSize(path).cy, 48);
    }
    const std::wstring wide = (dir_ / L"wide.png").wstring();
    // The 4:3 frame is stretched to 85 x 48, roughly 16:9. The 0 x 0 used above keeps the bitmap's
    // own size instead.
    ASSERT_TRUE(SavePackedDib(dib.data(), static_cast<long>(dib.size()), wide, 2, 85, 48));
    EXPECT_EQ(PictureSize(wide).cx, 85);
    EXPECT_EQ(PictureSize(wide).cy, 48);

    const auto rgb = MakeDib(33, 7, 24);  // rows padded to four bytes
    ASSERT_TRUE(SavePackedDib(rgb.data(), static_cast<long>(rgb.size()), (dir_ / L"odd.bmp").wstring(), 1, 0, 0));
    EXPECT_EQ(PictureSize((dir_ / L"odd.bmp").wstring()).cx, 33);
}

TEST_F(CaptureFileTest, ShortOrForgedBitmapsAreNotSaved)
{
    const std::wstring path = (dir_ / L"bad.png").wstring();
    auto dib = MakeDib(64, 48);
    // One byte less than the header promises is enough for a refusal; the next call passes a
    // header with no pixels at all.
    EXPECT_FALSE(SavePackedDib(dib.data(), static_cast<long>(dib.size()) - 1, path, 2, 0, 0));
    EXPECT_FALSE(SavePackedDib(dib.data(), 40, path, 2, 0, 0));
    EXPECT_FALSE(SavePackedDib(nullptr, 0, path, 2, 0, 0));
    // The length is right again here, so the refusal comes from the header size alone.
    reinterpret_cast<BITMAPINFOHEADER*>(dib.data())->biSize = 12;
    EXPECT_FALSE(SavePackedDib(dib.data(), static_cast<long>(dib.size()), path, 2, 0, 0));
    // A refused bitmap must not leave an empty or partial file behind either.
    EXPECT_FALSE(std::filesystem::exists(path));
}

// The picture a bookmark keeps: JPEG bytes made in memory, the frame's shape
// fitted into 100 x 50.
TEST(BookmarkThumbnail, FramesFitTheBoxAsJpegAndBrokenOnesGiveNothing)
{
    // The smaller of the two ratios wins and fractions are dropped: 160 x 90 scales by 50/90 to
    // 88.9 x 50, hence 88. A small frame is enlarged, as 33 x 7 becomes 100 x 21.
    const struct {
        int width, height;
        UINT cx, cy;
    } cases[] = {{160, 90, 88, 50}, {64, 64, 50, 50}, {400, 100, 100, 25}, {33, 7, 100, 21}};
    for (const auto& c : cases) {
        const auto dib = MakeDib(c.width, c.height, 24);
        const std::vector<unsigned char> jpeg = EncodeBookmarkThumbnail(dib.data(), static_cast<long>(dib.size()));
        ASSERT_GT(jpeg.size(), 2u) << c.width;
        // FF D8 is the marker that opens a JPEG stream.
        EXPECT_EQ(jpeg[0], 0xFF);
        EXPECT_EQ(jpeg[1], 0xD8);
        IStream* stream = SHCreateMemStream(jpeg.data(), static_cast<UINT>(jpeg.size()));
        ASSERT_TRUE(stream);
        {
            // The inner block destroys the picture before the stream is released, since GDI+ may
            // go on reading from the stream while the Bitmap exists.
            Gdiplus::Bitmap picture(stream);
            EXPECT_EQ(picture.GetWidth(), c.cx) << c.width << "x" << c.height;
            EXPECT_EQ(picture.GetHeight(), c.cy) << c.width << "x" << c.height;
        }
        stream->Release();
    }
    const auto dib = MakeDib(64, 48);
    EXPECT_TRUE(EncodeBookmarkThumbnail(dib.data(), static_cast<long>(dib.size()) - 1).empty());
    EXPECT_TRUE(EncodeBookmarkThumbnail(nullptr, 0).empty());
}

}  // namespace
