#include "overlay/paths/overlay_paths.h"
#include "overlay/testing/client_with_module.h"

#include <gtest/gtest.h>

namespace {

TEST(OverlayPaths, ModuleFolderAndNamesBesideIt)
{
    ClientWithModule client(GetModuleHandleW(nullptr));
    wchar_t self[MAX_PATH];
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    std::wstring folder(self);
    folder.resize(folder.find_last_of(L'\\'));
    EXPECT_EQ(client.GetModuleFilePath(nullptr), folder);
    EXPECT_EQ(client.GetModuleFilePath(L"\\VRVOption.ini\\"), folder + L"\\VRVOption.ini");
    EXPECT_EQ(client.GetHostPath(), self);
    SetTheHookClient(&client);
    EXPECT_EQ(GetSkinsFolderPath(L"main"), folder + L"\\skins\\main");
    EXPECT_EQ(GetLangFolderPath(nullptr), folder + L"\\lang");
    EXPECT_EQ(GetSkinFilePath(L"x.bmp"), L"");  // no player window
    EXPECT_GT(GetFileLength(self), 0u);
    EXPECT_EQ(GetFileLength((folder + L"\\no such file").c_str()), 0u);
    SetTheHookClient(nullptr);
}

}  // namespace
