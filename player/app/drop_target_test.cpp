// The shell's ID-list blocks are checked before use: malformed items are
// skipped, the rest open; and the class object is single-use and revocable.
#include <gtest/gtest.h>
#include <shlobj.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

#include "framework/testutil/temp_folder_test.h"
#include "player/app/drop_target.h"

namespace {

// A block of count, offsets and the lists given (each already terminated).
std::vector<BYTE> Block(const std::vector<std::vector<BYTE>>& lists, int countOverride = -1)
{
    const UINT count = countOverride >= 0 ? static_cast<UINT>(countOverride) : static_cast<UINT>(lists.size() - 1);
    std::vector<BYTE> block(sizeof(UINT) * (lists.size() + 1));
    std::memcpy(block.data(), &count, sizeof(count));
    for (size_t i = 0; i < lists.size(); ++i) {
        const UINT offset = static_cast<UINT>(block.size());
        std::memcpy(block.data() + sizeof(UINT) * (i + 1), &offset, sizeof(offset));
        block.insert(block.end(), lists[i].begin(), lists[i].end());
    }
    return block;
}

std::vector<BYTE> ListOf(PCIDLIST_ABSOLUTE list)
{
    const BYTE* bytes = reinterpret_cast<const BYTE*>(list);
    return std::vector<BYTE>(bytes, bytes + ::ILGetSize(list));
}

class DropTargetTest : public TempFolderTest {
protected:
    DropTargetTest() : TempFolderTest(L"drop_target") {}
};

TEST_F(DropTargetTest, MalformedBlocksAndItemsLoseNothingElse)
{
    for (const wchar_t* name : {L"a.avi", L"b.mkv"})
        std::ofstream(dir_ / name) << "x";
    PIDLIST_ABSOLUTE folder = ::ILCreateFromPathW(dir_.c_str());
    PIDLIST_ABSOLUTE a = ::ILCreateFromPathW((dir_ / L"a.avi").c_str());
    PIDLIST_ABSOLUTE b = ::ILCreateFromPathW((dir_ / L"b.mkv").c_str());
    ASSERT_TRUE(folder && a && b);
    const std::vector<BYTE> parent = ListOf(folder);
    const std::vector<BYTE> itemA = ListOf(::ILFindLastID(a));
    const std::vector<BYTE> itemB = ListOf(::ILFindLastID(b));
    const std::vector<BYTE> empty = {0, 0};
    std::vector<BYTE> lying = itemA;
    lying[0] = 0xF0;  // an item longer than the block

    const std::vector<BYTE> good = Block({parent, itemA, itemB});
    EXPECT_EQ(2u, PathsOfIdListBlock(good.data(), good.size()).size());
    const std::vector<std::wstring> paths = PathsOfIdListBlock(good.data(), good.size());
    EXPECT_EQ((dir_ / L"a.avi").wstring(), paths[0]);

    // A lying item is skipped, the others open.
    const std::vector<BYTE> mixed = Block({parent, lying, itemB});
    ASSERT_EQ(1u, PathsOfIdListBlock(mixed.data(), mixed.size()).size());
    EXPECT_EQ((dir_ / L"b.mkv").wstring(), PathsOfIdListBlock(mixed.data(), mixed.size())[0]);

    struct Case {
        const char* what;
        std::vector<BYTE> block;
        size_t size;
        bool valid;
        size_t items;
    };
    std::vector<BYTE> offsetPast = good;
    const UINT outside = 100000;
    std::memcpy(offsetPast.data() + 8, &outside, 4);  // item 0 points outside
    std::vector<BYTE> parentIntoHeader = good;
    const UINT inside = 4;
    std::memcpy(parentIntoHeader.data() + 4, &inside, 4);
    const Case cases[] = {
        {"truncated header", good, 6, false, 0},
        {"count larger than the block", Block({parent, itemA}, 1000000), good.size(), false, 0},
        {"cut inside the last list", good, good.size() - 3, true, 1},
        {"offset past the end", offsetPast, offsetPast.size(), true, 1},
        {"parent inside the offsets", parentIntoHeader, parentIntoHeader.size(), false, 0},
        {"no items", Block({parent}), Block({parent}).size(), true, 0},
        {"empty relative list", Block({parent, empty}), Block({parent, empty}).size(), true, 1},
    };
    for (const Case& c : cases) {
        const IdListBlock checked = CheckIdListBlock(c.block.data(), c.size);
        EXPECT_EQ(c.valid, checked.valid) << c.what;
        EXPECT_EQ(c.items, checked.items.size()) << c.what;
        (void)PathsOfIdListBlock(c.block.data(), c.size);
    }
    EXPECT_FALSE(CheckIdListBlock(nullptr, 0).valid);
    ::ILFree(folder);
    ::ILFree(a);
    ::ILFree(b);
}

TEST_F(DropTargetTest, TheFactoryHandsOutItsOneObject)
{
    auto* object = new VazDropTarget;
    {
        CStaticClassFactory<VazDropTarget> factory(object);
        object->Release();
        EXPECT_EQ(1u, factory.AddRef());
        IUnknown* outer = reinterpret_cast<IUnknown*>(&factory);
        void* refused = &outer;
        EXPECT_EQ(CLASS_E_NOAGGREGATION, factory.CreateInstance(outer, IID_IDropTarget, &refused));
        EXPECT_EQ(nullptr, refused);
        IDropTarget* first = nullptr;
        IDropTarget* second = nullptr;
        ASSERT_EQ(S_OK, factory.CreateInstance(nullptr, IID_IDropTarget, reinterpret_cast<void**>(&first)));
        ASSERT_EQ(S_OK, factory.CreateInstance(nullptr, IID_IDropTarget, reinterpret_cast<void**>(&second)));
        EXPECT_EQ(first, second);
        IObjectWithSite* site = nullptr;
        ASSERT_EQ(S_OK, first->QueryInterface(IID_IObjectWithSite, reinterpret_cast<void**>(&site)));
        void* none = &site;
        EXPECT_EQ(E_FAIL, site->GetSite(IID_IUnknown, &none));
        EXPECT_EQ(nullptr, none);
        site->Release();
        // A drop without shell items opens nothing and still says so.
        DWORD effect = DROPEFFECT_COPY;
        EXPECT_EQ(S_OK, first->Drop(nullptr, 0, POINTL{}, &effect));
        EXPECT_EQ(static_cast<DWORD>(DROPEFFECT_NONE), effect);
        EXPECT_TRUE(object->DroppedPaths().empty());
        first->Release();
        second->Release();
    }
    // Registration keeps one factory until the frame revokes it.
    RegisterDropTargetClassObject();
    EXPECT_TRUE(IsDropTargetClassObjectHeld());
    RevokeDropTargetClassObject();
    EXPECT_FALSE(IsDropTargetClassObjectHeld());
}

}  // namespace
