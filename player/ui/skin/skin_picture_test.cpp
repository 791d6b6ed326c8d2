// Skin pictures from files and, through the archive reader, from memory.
#include "player/ui/skin/skin_picture.h"

#include <gtest/gtest.h>
#include <psapi.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "platform/unzip/unzipper.h"
#include "platform/unzip/zip_fixture.h"
#include "player/ui/testing/picture_bytes.h"
#include "player/ui/testing/skin_rig.h"
#include "player/ui/testing/widget_rig.h"
#include "player/ui/widgets/widget_draw.h"

namespace {

// Holds one picture both as a file and as an archive entry, so the two ways of loading can be
// compared.
class SkinPictureTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        path = UiTest::TempPath(L"picture.bmp");
        // Red on the left half and blue on the right, so a shifted, mirrored or wrongly cut
        // picture shows in a single pixel.
        UiTest::WriteBmp(path, 40, 10, [](int x, int) { return x < 20 ? RGB(255, 0, 0) : RGB(0, 0, 255); });
        zipPath = UiTest::TempPath(L"pictures.zip");
        // Copies character by character, which is enough only for a path of plain ASCII.
        const std::string narrow(zipPath.begin(), zipPath.end());
        ASSERT_TRUE(WriteZipFixture(narrow, {{"skin/img/picture.bmp", UiTest::ReadFileBytes(path)},
                                             {"skin/img/junk.bmp", "not a picture at all"}}));
        ASSERT_TRUE(zip.OpenZip(narrow.c_str()));
    }
    void TearDown() override
    {
        // The reader lets go of the archive before the file is deleted.
        zip.CloseZip();
        ::DeleteFileW(zipPath.c_str());
    }

    CUnzipper zip;
    CUnzipper* archive = &zip;
    std::wstring path;
    std::wstring zipPath;
};

}  // namespace

TEST_F(SkinPictureTest, EntryNamesUseSlashesWithoutLeadingBackslashes)
{
    // Two leading backslashes go, not just one.
    EXPECT_EQ("skin/img/picture.bmp", SkinArchiveEntryName(L"\\\\skin\\img\\picture.bmp"));
    EXPECT_EQ("a.bmp", SkinArchiveEntryName(L"a.bmp"));
}

TEST_F(SkinPictureTest, FileAndArchivePicturesLoadOnceAndKeepTheirPixels)
{
    HBITMAP fromFile = nullptr, fromArchive = nullptr;
    // The first load fills the handle; the second must fail because of it, though the file is
    // still good.
    ASSERT_TRUE(LoadSkinBitmap(fromFile, path.c_str(), kNoBackground, nullptr));
    EXPECT_FALSE(LoadSkinBitmap(fromFile, path.c_str(), kNoBackground, nullptr));  // never replaced
    // The leading backslash and backslash separators must still find the entry stored with
    // slashes. The background is a colour the picture lacks, so a pixel left unpainted would stand
    // out.
    ASSERT_TRUE(LoadSkinBitmap(fromArchive, L"\\skin\\img\\picture.bmp", 0xFF00FF, archive));
    for (HBITMAP b : {fromFile, fromArchive}) {
        EXPECT_EQ(40, BitmapSize(b).cx);
        EXPECT_EQ(10, BitmapSize(b).cy);
        EXPECT_EQ(RGB(255, 0, 0), UiTest::BitmapPixel(b, 5, 5));
        EXPECT_EQ(RGB(0, 0, 255), UiTest::BitmapPixel(b, 35, 5));
        ::DeleteObject(b);
    }
}

TEST_F(SkinPictureTest, MissingEntriesReadersAndBytesFail)
{
    HBITMAP b = nullptr;
    EXPECT_FALSE(LoadSkinBitmap(b, L"skin\\img\\other.bmp", 0xFF00FF, archive));
    EXPECT_FALSE(LoadSkinBitmap(b, UiTest::TempPath(L"nothing.bmp").c_str(), kNoBackground, nullptr));
    // The entry exists but is no picture: its unknown header passes the size check, then the OLE
    // loader turns it down.
    EXPECT_FALSE(LoadSkinBitmap(b, L"skin\\img\\junk.bmp", 0xFF00FF, archive));
    EXPECT_EQ(nullptr, LoadPictureFromMemory(nullptr, 0));
    // Had an earlier call set the handle, the later ones would have failed for that reason alone.
    EXPECT_EQ(nullptr, b);
}

TEST_F(SkinPictureTest, ArchiveStripsAreCutLikeFiles)
{
    HBITMAP frames[2] = {};
    // The strip is 40 wide, so two frames get 20 each: the first all red, the second all blue.
    ASSERT_TRUE(KW::Window::UI::SplitImageStrip(frames, 2, L"skin\\img\\picture.bmp", 0xFF00FF, archive));
    EXPECT_EQ(20, BitmapSize(frames[0]).cx);
    EXPECT_EQ(RGB(255, 0, 0), UiTest::BitmapPixel(frames[0], 10, 5));
    EXPECT_EQ(RGB(0, 0, 255), UiTest::BitmapPixel(frames[1], 10, 5));
    // The file itself would load; the frames still held are what makes this fail.
    EXPECT_FALSE(KW::Window::UI::SplitImageStrip(frames, 2, path.c_str(), 0xFF00FF, nullptr));  // frames held
    for (HBITMAP f : frames)
        ::DeleteObject(f);
}

namespace {

bool Near(COLORREF a, COLORREF b, int tolerance)
{
    // The channel values are widened to int before subtracting, so a negative difference is kept
    // for abs.
    return std::abs(GetRValue(a) - GetRValue(b)) <= tolerance && std::abs(GetGValue(a) - GetGValue(b)) <= tolerance &&
           std::abs(GetBValue(a) - GetBValue(b)) <= tolerance;
}

}  // namespace

// Inside an archive any picture the OLE loader reads is a skin picture; on
// disk only BMP files are.
TEST(SkinArchivePictures, JpegAndGifEntriesLoadButNotAsFiles)
{
    auto halves = [](int x, int) { return x < 16 ? RGB(255, 0, 0) : RGB(0, 0, 255); };
    const std::string jpeg = UiTest::EncodedPicture(32, 16, halves, L"image/jpeg");
    // The GIF callback gives palette indexes, not colours.
    const std::string gif = UiTest::PlainGif(32, 16, [](int x, int) { return x < 16 ? 0 : 1; });
    ASSERT_FALSE(jpeg.empty());
    ASSERT_FALSE(gif.empty());
    const std::wstring zipPath = UiTest::TempPath(L"formats.zip");
    const std::string narrow(zipPath.begin(), zipPath.end());
    // The JPEG stored as "logo.bmp" shows that an entry's bytes, not its name, decide how it is
    // read.
    ASSERT_TRUE(WriteZipFixture(narrow, {{"img/photo.jpg", jpeg}, {"img/anim.gif", gif}, {"logo.bmp", jpeg}}));
    CUnzipper zip;
    ASSERT_TRUE(zip.OpenZip(narrow.c_str()));
    for (const wchar_t* entry : {L"img\\photo.jpg", L"img\\anim.gif", L"logo.bmp"}) {
        SCOPED_TRACE(testing::Message() << entry);
        HBITMAP bitmap = nullptr;
        ASSERT_TRUE(LoadSkinBitmap(bitmap, entry, 0xFF00FF, &zip));
        EXPECT_EQ(32, BitmapSize(bitmap).cx);
        EXPECT_EQ(16, BitmapSize(bitmap).cy);
        // JPEG loses colour near edges, so the samples lie well inside each half and may be off by
        // 40.
        EXPECT_TRUE(Near(RGB(255, 0, 0), UiTest::BitmapPixel(bitmap, 4, 8), 40));
        EXPECT_TRUE(Near(RGB(0, 0, 255), UiTest::BitmapPixel(bitmap, 28, 8), 40));
        ::DeleteObject(bitmap);
    }
    zip.CloseZip();
    ::DeleteFileW(zipPath.c_str());

    // The same JPEG named "logo.bmp" on disk is no bitmap file.
    const std::wstring file = UiTest::TempPath(L"jpeg_logo.bmp");
    FILE* out = _wfopen(file.c_str(), L"wb");
    ASSERT_NE(nullptr, out);
    fwrite(jpeg.data(), 1, jpeg.size(), out);
    fclose(out);
    HBITMAP none = nullptr;
    // The disk path ends in LoadImageW, which reads BMP files only, so the JPEG bytes fail despite
    // the name.
    EXPECT_FALSE(LoadSkinBitmap(none, file.c_str(), kNoBackground, nullptr));
    ::DeleteFileW(file.c_str());
}

namespace {

// A 6 x 3 BMP file, red on the left half and blue on the right, in the given
// depth (8: a two-colour table, 16: 5-5-5), bottom-up or top-down.
std::string TwoColourBmp(int bits, bool topDown)
{
    // Rows are padded to 4 bytes: 6 pixels take 8 bytes at 8 bits, 12 at 16, 20 at 24 and 24 at
    // 32.
    const int width = 6, height = 3, stride = ((width * bits + 31) / 32) * 4;
    const int table = bits == 8 ? 2 * 4 : 0;
    // The pixels start at 54, or at 62 when the two table entries come first.
    const int offset = 14 + 40 + table;
    std::string bytes(size_t(offset) + size_t(stride) * height, '\0');
    // Writes the lowest byte first, the order of BMP fields, whatever the field's width.
    auto put = [&](size_t at, DWORD v, int n) {
        for (int i = 0; i < n; ++i)
            bytes[at + i] = char((v >> (8 * i)) & 0xFF);
    };
    put(0, 0x4D42, 2);
    put(2, DWORD(bytes.size()), 4);
    put(10, DWORD(offset), 4);
    put(14, 40, 4);
    put(18, DWORD(width), 4);
    // The negative height marks top-down rows. All rows are alike, so only the sign differs
    // between the two forms.
    put(22, DWORD(topDown ? -height : height), 4);
    put(26, 1, 2);
    put(28, DWORD(bits), 2);
    if (bits == 8) {
        put(54, 0x00FF0000, 4);  // table entry 0: red (blue, green, red, 0)
        put(58, 0x000000FF, 4);  // entry 1: blue
        // Without this count a table of 256 entries would be expected, 1024 bytes that the file
        // does not have.
        put(46, 2, 4);
    }
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const bool red = x < width / 2;
            const size_t at = size_t(offset) + size_t(y) * stride;
            switch (bits) {
            case 8: put(at + x, red ? 0 : 1, 1); break;
            // In 5-5-5 pixels red fills bits 10 to 14 and blue bits 0 to 4.
            case 16: put(at + x * 2, red ? 0x7C00 : 0x001F, 2); break;
            // Written lowest byte first, 0xFF0000 becomes 00 00 FF, which is blue, green, red.
            case 24: put(at + x * 3, red ? 0xFF0000 : 0x0000FF, 3); break;
            default: put(at + x * 4, red ? 0xFF0000 : 0x0000FF, 4); break;
            }
        }
    return bytes;
}

}  // namespace

// Archive entries that are BMP files are drawn straight from their bytes;
// files and entries of every depth give the same pixels.
TEST(SkinPictureFormats, BmpDepthsLoadAlikeFromFilesAndArchives)
{
    struct Case {
        int bits;
        bool topDown;
    } cases[] = {{8, false}, {16, false}, {24, false}, {24, true}, {32, false}};
    std::vector<std::pair<std::string, std::string>> entries;
    for (const Case& c : cases)
        entries.push_back({"p" + std::to_string(c.bits) + (c.topDown ? "t" : "b") + ".bmp",
                           TwoColourBmp(c.bits, c.topDown)});
    const std::wstring zipPath = UiTest::TempPath(L"depths.zip");
    const std::string narrow(zipPath.begin(), zipPath.end());
    ASSERT_TRUE(WriteZipFixture(narrow, entries));
    CUnzipper zip;
    ASSERT_TRUE(zip.OpenZip(narrow.c_str()));
    for (size_t i = 0; i < entries.size(); ++i) {
        const std::wstring name(entries[i].first.begin(), entries[i].first.end());
        const std::wstring file = UiTest::TempPath(name.c_str());
        FILE* out = _wfopen(file.c_str(), L"wb");
        ASSERT_TRUE(out);
        fwrite(entries[i].second.data(), 1, entries[i].second.size(), out);
        fclose(out);
        // Fresh handles for each case, since a held one would make the load fail.
        HBITMAP fromFile = nullptr, fromArchive = nullptr;
        EXPECT_TRUE(LoadSkinBitmap(fromFile, file.c_str(), kNoBackground, nullptr)) << entries[i].first;
        EXPECT_TRUE(LoadSkinBitmap(fromArchive, name.c_str(), 0xFF00FF, &zip)) << entries[i].first;
        for (HBITMAP b : {fromFile, fromArchive}) {
            const std::string what = entries[i].first + (b == fromFile ? " file" : " archive");
            EXPECT_EQ(6, BitmapSize(b).cx) << what;
            EXPECT_EQ(3, BitmapSize(b).cy) << what;
            // The two samples lie in opposite halves, and in the first and last rows.
            EXPECT_EQ(RGB(255, 0, 0), UiTest::BitmapPixel(b, 1, 0)) << what;
            EXPECT_EQ(RGB(0, 0, 255), UiTest::BitmapPixel(b, 4, 2)) << what;
            ::DeleteObject(b);
        }
        ::DeleteFileW(file.c_str());
    }
    zip.CloseZip();
    ::DeleteFileW(zipPath.c_str());
}

namespace {

// A 1-bit BMP file declaring width x height, with pixel bytes of its own length or cut short.
std::string OneBitBmp(int width, int height, size_t pixelBytes)
{
    BITMAPFILEHEADER file{};
    BITMAPINFOHEADER info{};
    const RGBQUAD palette[2] = {{0, 0, 0, 0}, {255, 255, 255, 0}};
    file.bfType = 0x4D42;
    // 14 + 40 + 8 = 62, right after the two palette entries.
    file.bfOffBits = sizeof(file) + sizeof(info) + sizeof(palette);
    // The declared size follows the bytes really written, also when the pixels are cut short.
    file.bfSize = DWORD(file.bfOffBits + pixelBytes);
    info.biSize = sizeof(info);
    info.biWidth = width;
    info.biHeight = height;
    info.biPlanes = 1;
    info.biBitCount = 1;
    std::string bytes(reinterpret_cast<const char*>(&file), sizeof(file));
    bytes.append(reinterpret_cast<const char*>(&info), sizeof(info));
    bytes.append(reinterpret_cast<const char*>(palette), sizeof(palette));
    bytes.append(pixelBytes, '\0');
    return bytes;
}

SIZE_T PeakCommit()
{
    PROCESS_MEMORY_COUNTERS counters{sizeof(counters)};
    ::K32GetProcessMemoryInfo(::GetCurrentProcess(), &counters, sizeof(counters));
    // The peak never falls, so the difference of two readings shows how far memory grew in
    // between, even if it was freed again.
    return counters.PeakPagefileUsage;
}

}  // namespace

// A small file or entry may declare a huge picture: it is refused before a pixel is made.
TEST(SkinPictureFormats, PicturesDeclaringTooManyPixelsAreRefusedUndecoded)
{
    // The length is given because the header holds zero bytes, which would otherwise end the
    // string. Width and height are 0x7530 = 30000, highest byte first.
    std::string png("\x89PNG\r\n\x1a\n\0\0\0\x0DIHDR\0\0\x75\x30\0\0\x75\x30\x01\0\0\0\0\0\0\0", 33);
    // In "whole.bmp" a row is (9000 + 31) / 32 * 4 = 1128 bytes, 10,152,000 in all, under the cap
    // of 10,485,760. So it is read in full and must be refused for its 81 million pixels.
    const std::vector<std::pair<std::string, std::string>> entries = {
        {"whole.bmp", OneBitBmp(9000, 9000, 1128 * 9000)},  // all its bytes, under the entry cap
        {"cut.bmp", OneBitBmp(30000, 30000, 4096)},
        {"wide.gif", std::string("GIF89a\x30\x75\x30\x75\0\0\0", 13) + std::string(64, '\0')},
        {"wide.png", png},
    };
    const std::wstring zipPath = UiTest::TempPath(L"huge.zip");
    const std::string narrow(zipPath.begin(), zipPath.end());
    ASSERT_TRUE(WriteZipFixture(narrow, entries));
    CUnzipper zip;
    ASSERT_TRUE(zip.OpenZip(narrow.c_str()));
    // Taken after the archive is built, so the fixture's own memory is not counted. At four bytes
    // a pixel 81 million pixels would need 324 MB, far over the limit checked below.
    const SIZE_T before = PeakCommit();
    for (const auto& [name, bytes] : entries) {
        const std::wstring wide(name.begin(), name.end());
        const std::wstring file = UiTest::TempPath(wide.c_str());
        FILE* out = _wfopen(file.c_str(), L"wb");
        ASSERT_TRUE(out);
        fwrite(bytes.data(), 1, bytes.size(), out);
        fclose(out);
        HBITMAP fromFile = nullptr, fromArchive = nullptr;
        EXPECT_FALSE(LoadSkinBitmap(fromArchive, wide.c_str(), 0xFF00FF, &zip)) << name;
        // Only BMP files load from disk, so the other kinds would fail there whatever their size.
        if (name.ends_with(".bmp"))
            EXPECT_FALSE(LoadSkinBitmap(fromFile, file.c_str(), kNoBackground, nullptr)) << name;
        ::DeleteFileW(file.c_str());
    }
    // The entry itself is read (10 MB); no picture of 81 or 900 million pixels is made.
    EXPECT_LT(PeakCommit() - before, SIZE_T(100) << 20);
    zip.CloseZip();
    ::DeleteFileW(zipPath.c_str());
}

// Wine's picture loader faults (a read at address 0) on some damaged GIFs, as on the
// 0 x 0 image of a damaged copy in the mutation run: such a GIF is refused unread.
TEST(SkinPictureFormats, GifsWhoseBlocksDoNotHoldTogetherAreRefused)
{
    // The sound GIF proves that the fixture loads, so the refusals come from the damage alone.
    const std::string whole = UiTest::PlainGif(32, 16, [](int x, int) { return x < 16 ? 0 : 1; });
    std::string noCodeSize = whole;
    // 13 bytes of header, a colour table of 128 entries and a 10-byte image descriptor put the
    // code size at 407. A zero there leaves the blocks in place but makes the image data
    // impossible to decode.
    noCodeSize[13 + 128 * 3 + 10] = '\0';
    // The damage differs in kind: an image of 0 x 0 on a 24 x 12 screen, a file that stops
    // half-way, and a bad code size.
    const std::vector<std::pair<std::string, std::string>> entries = {
        {"whole.gif", whole},
        {"empty.gif", std::string("GIF89a\x18\0\x0c\0\x77\0\0,", 14) + std::string(9, '\0') + ";"},
        {"cut.gif", whole.substr(0, whole.size() / 2)},
        {"codes.gif", noCodeSize},
    };
    const std::wstring zipPath = UiTest::TempPath(L"gifs.zip");
    const std::string narrow(zipPath.begin(), zipPath.end());
    ASSERT_TRUE(WriteZipFixture(narrow, entries));
    CUnzipper zip;
    ASSERT_TRUE(zip.OpenZip(narrow.c_str()));
    for (const auto& [name, bytes] : entries) {
        const std::wstring wide(name.begin(), name.end());
        HBITMAP bitmap = nullptr;
        // The handle is new in each round, so a success must come from this entry.
        EXPECT_EQ(name == "whole.gif", LoadSkinBitmap(bitmap, wide.c_str(), 0xFF00FF, &zip)) << name;
        if (bitmap)
            ::DeleteObject(bitmap);
    }
    zip.CloseZip();
    ::DeleteFileW(zipPath.c_str());
}

namespace {

// A 2 x 2 BMP file: 24-bit rows, or 8-bit run-length coded with a grey palette.
std::string SmallBmp(bool runLength)
{
    BITMAPFILEHEADER file{};
    BITMAPINFOHEADER info{};
    std::string palette, pixels;
    if (runLength) {
        // Each entry is blue, green, red and a zero; equal values make index i the grey of level
        // i.
        for (int i = 0; i < 256; ++i)
            palette += std::string{char(i), char(i), char(i), 0};
        // The first row is two pixels of index 0x10, the second two of 0xF0.
        pixels = std::string("\x02\x10\x00\x00\x02\xF0\x00\x01", 8);  // two runs, ends of line and picture
    } else {
        // Two pixels take 6 bytes and 2 of padding; the lower row comes first and is the darker
        // one.
        pixels = std::string(6, '\x20') + std::string(2, '\0') + std::string(6, '\xE0') + std::string(2, '\0');
    }
    file.bfType = 0x4D42;
    // 54 without a palette, 54 + 1024 = 1078 with one.
    file.bfOffBits = DWORD(sizeof(file) + sizeof(info) + palette.size());
    file.bfSize = DWORD(file.bfOffBits + pixels.size());
    info.biSize = sizeof(info);
    info.biWidth = 2;
    info.biHeight = 2;
    info.biPlanes = 1;
    info.biBitCount = runLength ? 8 : 24;
    info.biCompression = runLength ? BI_RLE8 : BI_RGB;
    // Run-length pixels are refused without this size: it is the only measure of their length.
    info.biSizeImage = DWORD(pixels.size());
    std::string bytes(reinterpret_cast<const char*>(&file), sizeof(file));
    bytes.append(reinterpret_cast<const char*>(&info), sizeof(info));
    return bytes + palette + pixels;
}

// Works on its own copy, so one sound picture can serve several damaged cases. The four bytes must
// lie inside the string.
std::string WithDword(std::string bytes, size_t at, DWORD value)
{
    std::memcpy(bytes.data() + at, &value, sizeof(value));
    return bytes;
}

}  // namespace

// The system's loader reads where a BMP's headers point: a damaged copy in the mutation
// run (seed 2000173) whose header size had its high byte flipped faulted in Wine's
// loader. A BMP whose parts do not lie inside its bytes is refused before it.
TEST(SkinPictureFormats, BmpsWhosePartsLieOutsideTheirBytesAreRefused)
{
    const std::string plain = SmallBmp(false), runs = SmallBmp(true);
    // The damaged fields are the header size at 14, the pixel offset at 10 and the image size at
    // 34. The last claims 1 MB where 8 bytes follow.
    const struct {
        const char* name;
        std::string bytes;
        bool loads;
    } cases[] = {
        {"plain.bmp", plain, true},
        {"runs.bmp", runs, true},
        {"header.bmp", WithDword(plain, 14, 0xCC000028), false},
        {"offset.bmp", WithDword(plain, 10, 0x7FFFFFF0), false},
        {"packed.bmp", WithDword(runs, 34, 0x00100000), false},
    };
    std::vector<std::pair<std::string, std::string>> entries;
    for (const auto& c : cases)
        entries.push_back({c.name, c.bytes});
    const std::wstring zipPath = UiTest::TempPath(L"bmp_parts.zip");
    const std::string narrow(zipPath.begin(), zipPath.end());
    ASSERT_TRUE(WriteZipFixture(narrow, entries));
    CUnzipper zip;
    ASSERT_TRUE(zip.OpenZip(narrow.c_str()));
    for (const auto& c : cases) {
        const std::string name = c.name;
        const std::wstring wide(name.begin(), name.end());
        HBITMAP bitmap = nullptr;
        // "plain.bmp" takes the direct path and "runs.bmp" the OLE loader, so both routes are
        // shown to work beside the refusals.
        EXPECT_EQ(c.loads, LoadSkinBitmap(bitmap, wide.c_str(), 0xFF00FF, &zip)) << name;
        if (bitmap) {
            EXPECT_EQ(2, BitmapSize(bitmap).cx) << name;
            ::DeleteObject(bitmap);
        }
    }
    zip.CloseZip();
    ::DeleteFileW(zipPath.c_str());
}
