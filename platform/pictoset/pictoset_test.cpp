// Pictoset.dll loaded by name as the association code loads it: every key kind
// names an icon that loads from the library by its number, in both sizes, the
// way the shell reads a "path",-number document icon; kinds look different.
#include <windows.h>
#include <shellapi.h>

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/pictoset/icon_ids.h"

namespace {

using GetIconGroupFn = int WINAPI(LPCWSTR key);

// Keeps the DLL loaded while a test uses its function pointer, its icons or its path; the
// destructor gives the module back.
struct Library {
    HMODULE module = LoadLibraryW(L"Pictoset.dll");
    ~Library()
    {
        if (module)
            FreeLibrary(module);
    }
    GetIconGroupFn* GetIconGroup() const
    {
        // The lookup is by the plain, undecorated name and yields null if there is no such export.
        return reinterpret_cast<GetIconGroupFn*>(reinterpret_cast<void*>(::GetProcAddress(module, "GetIconGroup")));
    }
    // The shell's icon functions take a file name rather than a module handle, so this asks
    // Windows where the loaded DLL really lies.
    std::wstring Path() const
    {
        wchar_t p[MAX_PATH];
        GetModuleFileNameW(module, p, MAX_PATH);
        return p;
    }
};

// Returns the icon's colour bitmap as size * size pixels of four bytes, alpha last, or an empty
// vector if anything fails, so callers test for empty before looking at pixels.
std::vector<BYTE> Pixels(HICON icon, int size)
{
    ICONINFO ii = {};
    std::vector<BYTE> bits(size_t(size) * size * 4);
    // On success this creates two bitmaps that belong to the caller, hence the two DeleteObject
    // calls below.
    if (!GetIconInfo(icon, &ii))
        return {};
    BITMAPINFO bi = {};
    // The negative height asks for rows from the top down. At 32 bits a row needs no padding, so
    // the buffer is exactly size * size * 4 bytes.
    bi.bmiHeader = {sizeof(BITMAPINFOHEADER), size, -size, 1, 32, BI_RGB};
    HDC dc = GetDC(nullptr);
    // A monochrome icon has no colour bitmap; it counts as zero rows and so ends as a failure.
    const int rows = ii.hbmColor ? GetDIBits(dc, ii.hbmColor, 0, UINT(size), bits.data(), &bi, DIB_RGB_COLORS) : 0;
    ReleaseDC(nullptr, dc);
    DeleteObject(ii.hbmColor);
    DeleteObject(ii.hbmMask);
    return rows == size ? bits : std::vector<BYTE>{};
}

TEST(Pictoset, KeysNameTheirKindsIcon)
{
    Library lib;
    ASSERT_NE(lib.module, nullptr);
    auto* get = lib.GetIconGroup();
    ASSERT_NE(get, nullptr);
    // Covers each kind at least once, along with upper case, a missing dot, an unknown key, an
    // empty one and a lone dot.
    const std::pair<const wchar_t*, int> cases[] = {
        {L".avi", PICTOSET_ICON_VIDEO},      {L".MKV", PICTOSET_ICON_VIDEO},    {L"mp4", PICTOSET_ICON_VIDEO},
        {L".dmskm", PICTOSET_ICON_VIDEO},    {L".mp3", PICTOSET_ICON_AUDIO},    {L".flac", PICTOSET_ICON_AUDIO},
        {L".xpl", PICTOSET_ICON_PLAYLIST},   {L".asx", PICTOSET_ICON_PLAYLIST}, {L".srt", PICTOSET_ICON_SUBTITLE},
        {L".smi", PICTOSET_ICON_SUBTITLE},   {L".xsf", PICTOSET_ICON_SKIN},     {L".xfg", PICTOSET_ICON_SETTINGS},
        {L"xelods", PICTOSET_ICON_PROTOCOL}, {L".ifo", PICTOSET_ICON_DISC},     {L".swf", PICTOSET_ICON_FLASH},
        {L".xyz", PICTOSET_ICON_GENERIC},    {L"", PICTOSET_ICON_GENERIC},      {L".", PICTOSET_ICON_GENERIC},
    };
    for (const auto& [key, icon] : cases)
        EXPECT_EQ(get(key), icon) << "key '" << std::string(key, key + wcslen(key)) << "'";
    EXPECT_EQ(get(nullptr), PICTOSET_ICON_GENERIC);
}

TEST(Pictoset, EveryKindsIconLoadsByIndexInBothSizesAndKindsDiffer)
{
    Library lib;
    ASSERT_NE(lib.module, nullptr);
    std::set<std::vector<BYTE>> seen;
    // Relies on the icon numbers running without gaps from GENERIC to FLASH; a kind numbered
    // beyond FLASH would go untested until this bound moves.
    for (int id = PICTOSET_ICON_GENERIC; id <= PICTOSET_ICON_FLASH; ++id) {
        for (int size : {32, 16}) {
            auto* icon = static_cast<HICON>(LoadImageW(lib.module, MAKEINTRESOURCEW(id), IMAGE_ICON, size, size, 0));
            ASSERT_NE(icon, nullptr) << id << " at " << size;
            const std::vector<BYTE> px = Pixels(icon, size);
            // The pixels are already copied, so the icon can go before the assertions that may
            // leave the test.
            DestroyIcon(icon);
            ASSERT_FALSE(px.empty()) << id;
            // Drawn: both opaque page and transparent surroundings.
            int opaque = 0;
            // Alpha is every fourth byte, starting at index 3. At size 32 the opaque count must
            // lie above 341 and below 1024, at size 16 above 85 and below 256.
            for (size_t i = 3; i < px.size(); i += 4)
                opaque += px[i] == 255;
            EXPECT_GT(opaque, size * size / 3) << id;
            EXPECT_LT(opaque, size * size) << id;
            // One size is enough to tell kinds apart; insert reports false when an earlier icon
            // had identical pixels.
            if (size == 32) {
                EXPECT_TRUE(seen.insert(px).second) << "icon " << id << " looks like another kind's";
            }
        }
    }
}

TEST(Pictoset, ShellReadsTheDocumentIconByNegativeNumber)
{
    Library lib;
    ASSERT_NE(lib.module, nullptr);
    const std::wstring path = lib.Path();
    for (const wchar_t* key : {L".avi", L".mp3", L"xelods"}) {
        HICON large = nullptr, small = nullptr;
        // A negative index means a resource number, whereas a positive one would count icons by
        // position in the file.
        const UINT n = ExtractIconExW(path.c_str(), -lib.GetIconGroup()(key), &large, &small, 1);
        EXPECT_GE(n, 1u);
        EXPECT_NE(large, nullptr);
        EXPECT_NE(small, nullptr);
        if (large)
            DestroyIcon(large);
        if (small)
            DestroyIcon(small);
    }
    // A number with no icon must leave the handle null, which shows that the successes above come
    // from a real match and not from some default icon.
    HICON none = nullptr;
    ExtractIconExW(path.c_str(), -999, &none, nullptr, 1);
    EXPECT_EQ(none, nullptr);
}

}  // namespace
