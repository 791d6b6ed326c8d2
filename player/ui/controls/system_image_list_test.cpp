// The shell's system image lists through SHGetFileInfoW: shared by all
// instances, indexes by extension alone.
#include "player/ui/controls/system_image_list.h"

#include <gtest/gtest.h>

#include <memory>

#include "player/ui/testing/widget_rig.h"

namespace {

TEST(SystemImageList, InstancesShareTheShellsLists)
{
    auto first = std::make_unique<CSystemImageList>();
    CSystemImageList second;
    ASSERT_NE(nullptr, first->GetImageList(true));
    HIMAGELIST small = first->GetImageList(true)->GetSafeHandle();
    HIMAGELIST large = first->GetImageList(false)->GetSafeHandle();
    ASSERT_NE(nullptr, small);
    ASSERT_NE(nullptr, large);
    EXPECT_NE(small, large);
    EXPECT_EQ(small, second.GetImageList(true)->GetSafeHandle());
    EXPECT_EQ(large, second.GetImageList(false)->GetSafeHandle());
    EXPECT_EQ(CLR_NONE, ImageList_GetBkColor(small));
    int cx = 0, cy = 0;
    ImageList_GetIconSize(small, &cx, &cy);
    EXPECT_EQ(::GetSystemMetrics(SM_CXSMICON), cx);

    // One instance gone, the list stays usable through the other.
    first.reset();
    EXPECT_EQ(small, second.GetImageList(true)->GetSafeHandle());
    EXPECT_GT(ImageList_GetImageCount(small), 0);
    const int index = second.GetIconIndex(L"C:\\nowhere\\clip.avi", false, true);
    HICON icon = ImageList_GetIcon(small, index, ILD_NORMAL);
    EXPECT_NE(nullptr, icon);
    ::DestroyIcon(icon);
}

TEST(SystemImageList, IndexFollowsTheExtensionAlone)
{
    CSystemImageList images;
    const std::wstring existing = UiTest::TempPath(L"icon.txt");
    HANDLE file = ::CreateFileW(existing.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, file);
    ::CloseHandle(file);
    const int present = images.GetIconIndex(existing.c_str(), false, true);
    EXPECT_EQ(present, images.GetIconIndex(L"Z:\\no\\such\\notes.txt", false, true));
    EXPECT_EQ(images.GetIconIndex(L"a.mkv", false, false), images.GetIconIndex(L"D:\\b\\c.MKV", false, false));
    EXPECT_GE(present, 0);
    ::DeleteFileW(existing.c_str());
}

}  // namespace
