#include "overlay/d3dui/d3d_res_loader.h"

#include "overlay/d3dui/d3d_framework9.h"
#include "overlay/d3dui/d3d_sys_image_list.h"
#include "overlay/d3dui/d3d_window_renderer.h"
#include "overlay/d3dui/testing/bitmaps.h"
#include "overlay/d3dui/testing/d3d9_device.h"
#include "platform/unzip/zip_fixture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

namespace {

// The left half magenta (the colour key), the right half green.
std::string KeyedBitmap(int width, int height)
{
    return ColumnBitmap(width, height, [width](int x) -> DWORD { return x < width / 2 ? 0xff00ff : 0x00ff00; });
}

std::string Narrow(const std::wstring& w)
{
    return std::string(w.begin(), w.end());
}

std::string TempPath()
{
    char path[MAX_PATH];
    GetTempPathA(MAX_PATH, path);
    return path;
}

class D3DResLoaderTest : public BackEndTest<TestDevice9, D3DFramework9> {
protected:
    void SetUp() override
    {
        BackEndTest::SetUp();
        if (HasFatalFailure())
            return;
        loader = framework.GetResLoader();
        ASSERT_NE(loader, nullptr);
        folder = TempPath() + "vaz_d3dui_" + std::to_string(GetCurrentProcessId()) + "\\";
        CreateDirectoryA(folder.c_str(), nullptr);
        std::ofstream(folder + "plain.bmp", std::ios::binary) << KeyedBitmap(40, 20);
        ASSERT_TRUE(WriteZipFixture(folder + "default.zip", {{"img/btn.bmp", KeyedBitmap(24, 8)},
                                                             {"img/broken.bmp", "not a picture"}}));
        std::ofstream(folder + "broken.zip", std::ios::binary) << "PK not really";
    }
    void TearDown() override
    {
        for (const char* name : {"plain.bmp", "default.zip", "broken.zip"})
            DeleteFileA((folder + name).c_str());
        RemoveDirectoryA(folder.c_str());
    }
    std::wstring W(const std::string& s) { return std::wstring(s.begin(), s.end()); }

    D3DResLoader* loader = nullptr;
    std::string folder;
};

TEST_F(D3DResLoaderTest, FilePicturesAreMadeOnceAndAgainAfterAReset)
{
    ImageName plain{W(folder + "plain.bmp")};
    D3DTexture* first = loader->GetTexture(ImageRefOf(plain));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->ImageWidth(), 40u);
    EXPECT_EQ(first->ImageHeight(), 20u);
    EXPECT_EQ(loader->GetTexture(ImageRefOf(plain)), first);
    EXPECT_EQ(loader->GetTextureCount(), 1);

    std::unique_ptr<D3DImageList> record(loader->CreateImageList(ImageRefOf(plain), 77));
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->width, 40u);
    EXPECT_EQ(record->value, 77u);

    renderer->OnResetDevice();
    EXPECT_EQ(loader->GetTextureCount(), 0);
    EXPECT_NE(loader->GetTexture(ImageRefOf(plain)), nullptr);
    EXPECT_EQ(loader->GetTextureCount(), 1);
}

TEST_F(D3DResLoaderTest, MagentaIsTransparent)
{
    ImageName plain{W(folder + "plain.bmp")};
    D3DTexture* texture = loader->GetTexture(ImageRefOf(plain));
    ASSERT_NE(texture, nullptr);
    D3DWindowRenderer* r = renderer;
    device.Clear(0xff0000ff);
    ASSERT_EQ(r->BeginDraw(), S_OK);
    RECT source = {0, 0, 40, 20};
    r->DrawTexture(texture, RECT{0, 0, 40, 20}, &source, false);
    r->EndDraw();
    std::vector<DWORD> p = device.Read();
    EXPECT_EQ(p.at(10 * TestDevice9::kSize + 5), 0x0000ffu);   // the key shows what lies below
    EXPECT_EQ(p.at(10 * TestDevice9::kSize + 35), 0x00ff00u);
}

TEST_F(D3DResLoaderTest, ArchiveEntriesAreExtractedAndDeleted)
{
    ImageName packed{W(folder + "default.zip|\\img\\btn.bmp")};
    D3DTexture* texture = loader->GetTexture(ImageRefOf(packed));
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->ImageWidth(), 24u);
    EXPECT_EQ(GetFileAttributesA((TempPath() + "btn.bmp").c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(loader->GetTexture(ImageRefOf(packed)), texture);

    ImageName notAnEntry{W(folder + "default.zip|img\\none.bmp")};
    ImageName notAPicture{W(folder + "default.zip|img/broken.bmp")};
    ImageName brokenArchive{W(folder + "broken.zip|img\\btn.bmp")};
    ImageName missingArchive{W(folder + "missing.zip|img\\btn.bmp")};
    ImageName missingFile{W(folder + "missing.bmp")};
    ImageName empty{L""};
    for (const ImageName* bad : {&notAnEntry, &notAPicture, &brokenArchive, &missingArchive, &missingFile, &empty})
        EXPECT_EQ(loader->GetTexture(ImageRefOf(*bad)), nullptr) << Narrow(bad->path);
    EXPECT_EQ(loader->GetTexture(kNoImage), nullptr);
    EXPECT_EQ(GetFileAttributesA((TempPath() + "broken.bmp").c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(loader->GetTextureCount(), 1);
}

TEST_F(D3DResLoaderTest, BuiltinPicturesComeFromTheLibrarysBitmaps)
{
    D3DTexture* check = loader->GetBuiltinTexture(kBuiltinCheckMark);
    ASSERT_NE(check, nullptr);
    EXPECT_EQ(check->ImageWidth(), 8u);
    D3DTexture* cursors = loader->GetBuiltinTexture(kBuiltinCursorStrip);
    ASSERT_NE(cursors, nullptr);
    EXPECT_EQ(cursors->ImageWidth(), 80u);
    EXPECT_EQ(cursors->ImageHeight(), 16u);
    EXPECT_EQ(loader->GetBuiltinTexture(kBuiltinCursorStrip), cursors);
    EXPECT_EQ(loader->GetBuiltinTexture(3), nullptr);
}

TEST_F(D3DResLoaderTest, ShellIconsBecomeTextures)
{
    D3DSysImageList* small = loader->GetSysImageList(true);
    ASSERT_NE(small, nullptr);
    ASSERT_NE(loader->GetSysImageList(false), nullptr);
    EXPECT_GT(small->IconWidth(), 0);
    D3DTexture* icon = small->GetFileIconTexture(renderer, L"C:\\nowhere\\file.txt");
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(static_cast<int>(icon->ImageWidth()), small->IconWidth());
    EXPECT_EQ(loader->GetTextureCount(), 1);

    int a = GetSpecialIconIndex(8448), b = GetSpecialIconIndex(8449), c = GetSpecialIconIndex(8450);
    EXPECT_GE(a, 0);
    EXPECT_GE(b, 0);
    EXPECT_GE(c, 0);
    EXPECT_NE(a, b);
    EXPECT_EQ(GetSpecialIconIndex(8451), -1);
    EXPECT_EQ(GetSpecialIconIndex(8447), -1);
    EXPECT_NE(small->GetIconTexture(renderer, b), nullptr);

    device.Clear(0);
    D3DWindowRenderer* r = renderer;
    ASSERT_EQ(r->BeginDraw(), S_OK);
    EXPECT_EQ(small->DrawIcon(r, b, RECT{0, 0, 16, 16}), S_OK);
    EXPECT_EQ(small->DrawFileIcon(r, 40, 40, L"x.txt"), S_OK);
    r->EndDraw();
    std::vector<DWORD> p = device.Read();
    EXPECT_NE(p.at(8 * TestDevice9::kSize + 8), 0u);  // the library's drive icon, opaque inside
}

}  // namespace
