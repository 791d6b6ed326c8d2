#include "framework/dshow/chapter_bag.h"

#include "platform/atl/atlbase.h"

#include <gtest/gtest.h>

namespace {

constexpr REFERENCE_TIME kSecond = 10000000;

CComPtr<IDSMChapterBag> NewBag()
{
    CComPtr<IDSMChapterBag> bag;
    auto* object = new ChapterBag(nullptr, nullptr);
    EXPECT_HRESULT_SUCCEEDED(
        object->NonDelegatingQueryInterface(__uuidof(IDSMChapterBag), reinterpret_cast<void**>(&bag)));
    return bag;
}

CStringW Name(BSTR b)
{
    CStringW s(b ? b : L"");
    SysFreeString(b);
    return s;
}

TEST(ChapterBag, LooksUpTheChapterAtOrBeforeATime)
{
    CComPtr<IDSMChapterBag> bag = NewBag();
    ASSERT_TRUE(bag);
    bag->AddChapter(30 * kSecond, L"third");
    bag->AddChapter(10 * kSecond, L"first");
    bag->AddChapter(20 * kSecond, L"second");

    struct Case {
        REFERENCE_TIME at;
        long index;
        REFERENCE_TIME written;
        const wchar_t* name;
    } cases[] = {
        {25 * kSecond, 1, 20 * kSecond, L"second"}, {20 * kSecond, 1, 20 * kSecond, L"second"},  // exact
        {5 * kSecond, -1, 5 * kSecond, nullptr},  // before the first: time untouched
        {40 * kSecond, 2, 30 * kSecond, L"third"},  {10 * kSecond, 0, 10 * kSecond, L"first"},
    };
    for (const Case& c : cases) {
        REFERENCE_TIME t = c.at;
        BSTR name = nullptr;
        EXPECT_EQ(bag->LookupChapter(&t, &name), c.index) << c.at;
        EXPECT_EQ(t, c.written) << c.at;
        if (c.name)
            EXPECT_EQ(Name(name), c.name);
        else
            EXPECT_EQ(name, nullptr);
    }
    EXPECT_EQ(bag->LookupChapter(nullptr, nullptr), -1);

    // The lookup sorted the list in place.
    REFERENCE_TIME t = 0;
    ASSERT_HRESULT_SUCCEEDED(bag->GetChapter(0, &t, nullptr));
    EXPECT_EQ(t, 10 * kSecond);
}

TEST(ChapterBag, SortsStablyAndOnlyWhenChanged)
{
    CComPtr<IDSMChapterBag> bag = NewBag();
    bag->AddChapter(5 * kSecond, L"b");
    bag->AddChapter(1 * kSecond, L"x");
    bag->AddChapter(5 * kSecond, L"c");  // same time as "b", added later
    EXPECT_EQ(bag->SortChapters(), S_OK);
    EXPECT_EQ(bag->SortChapters(), S_FALSE);
    const wchar_t* order[] = {L"x", L"b", L"c"};
    for (DWORD i = 0; i < 3; ++i) {
        BSTR name = nullptr;
        ASSERT_HRESULT_SUCCEEDED(bag->GetChapter(i, nullptr, &name));
        EXPECT_EQ(Name(name), order[i]);
    }
    // A change makes the next sort work again; a removal keeps the order.
    EXPECT_HRESULT_SUCCEEDED(bag->SetChapter(0, 9 * kSecond, nullptr));
    EXPECT_EQ(bag->SortChapters(), S_OK);
    EXPECT_HRESULT_SUCCEEDED(bag->RemoveChapterAt(0));
    EXPECT_EQ(bag->SortChapters(), S_FALSE);
    BSTR name = nullptr;
    ASSERT_HRESULT_SUCCEEDED(bag->GetChapter(1, nullptr, &name));
    EXPECT_EQ(Name(name), L"x");  // SetChapter with no name kept it
    EXPECT_HRESULT_SUCCEEDED(bag->RemoveAllChapters());
    EXPECT_EQ(bag->GetChapterCount(), 0u);
    REFERENCE_TIME t = 0;
    EXPECT_EQ(bag->LookupChapter(&t, nullptr), -1);
}

TEST(ChapterBag, BadIndexesAndInterfaces)
{
    CComPtr<IDSMChapterBag> bag = NewBag();
    bag->AddChapter(kSecond, nullptr);
    REFERENCE_TIME t = 77;
    BSTR name = nullptr;
    EXPECT_EQ(bag->GetChapter(1, &t, &name), E_INVALIDARG);
    EXPECT_EQ(t, 77);
    EXPECT_EQ(name, nullptr);
    EXPECT_EQ(bag->SetChapter(1, 0, L"x"), E_INVALIDARG);
    EXPECT_EQ(bag->RemoveChapterAt(1), E_INVALIDARG);
    ASSERT_HRESULT_SUCCEEDED(bag->GetChapter(0, &t, &name));
    EXPECT_EQ(Name(name), L"");

    CComPtr<IUnknown> unknown;
    EXPECT_HRESULT_SUCCEEDED(bag->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&unknown)));
    CComPtr<IBaseFilter> notOne;
    EXPECT_EQ(bag->QueryInterface(IID_IBaseFilter, reinterpret_cast<void**>(&notOne)), E_NOINTERFACE);
    EXPECT_EQ(bag->QueryInterface(__uuidof(IDSMChapterBag), nullptr), E_POINTER);
}

}  // namespace
