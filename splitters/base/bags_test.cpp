#include "splitters/base/bags.h"

#include <gtest/gtest.h>

namespace {
// The bags lend the owner's IUnknown; a plain holder is enough here.
struct Bags : IDSMPropertyBagImpl, IDSMResourceBagImpl, IDSMChapterBagImpl {
    STDMETHODIMP QueryInterface(REFIID, void**) override { return E_NOINTERFACE; }
    STDMETHODIMP_(ULONG) AddRef() override { return 1; }
    STDMETHODIMP_(ULONG) Release() override { return 1; }
};

CStringW Take(BSTR b)
{
    CStringW s(b ? b : L"");
    SysFreeString(b);
    return s;
}
}  // namespace

TEST(PropertyBag, StoreReplacesAndFetches)
{
    Bags bag;
    EXPECT_EQ(bag.StoreText(L"TITL", L"first"), S_OK);
    EXPECT_EQ(bag.StoreText(L"TITL", L"second"), S_OK);
    EXPECT_EQ(bag.GetSize(), 1);
    // A key stored once with an empty value still takes later values.
    bag.StoreText(L"AUTH", L"");
    bag.StoreText(L"AUTH", L"writer");
    EXPECT_EQ(bag.GetSize(), 2);
    BSTR value = nullptr;
    ASSERT_EQ(bag.FetchText(L"AUTH", &value), S_OK);
    EXPECT_EQ(Take(value), L"writer");
    ASSERT_EQ(bag.FetchText(L"TITL", &value), S_OK);
    EXPECT_EQ(Take(value), L"second");
    EXPECT_EQ(bag.FetchText(L"titl", &value), E_FAIL);  // keys are case-sensitive
    EXPECT_EQ(bag.RemoveValue(L"NONE"), S_FALSE);
    EXPECT_EQ(bag.RemoveValue(L"TITL"), S_OK);
    EXPECT_EQ(bag.StoreText(nullptr, L"x"), E_POINTER);
}

TEST(PropertyBag, VariantRules)
{
    Bags bag;
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_BSTR;
    v.bstrVal = SysAllocString(L"value");
    EXPECT_EQ(bag.StoreVariant(L"DESC", &v), S_OK);
    VARIANT byRef;
    VariantInit(&byRef);
    byRef.vt = VT_BSTR | VT_BYREF;
    byRef.pbstrVal = &v.bstrVal;
    EXPECT_EQ(bag.StoreVariant(L"DESC", &byRef), E_INVALIDARG);
    VARIANT number;
    VariantInit(&number);
    number.vt = VT_I4;
    EXPECT_EQ(static_cast<IPropertyBag&>(bag).Write(L"RTNG", &number), E_INVALIDARG);

    VARIANT out;
    VariantInit(&out);
    IPropertyBag& pb = bag;
    ASSERT_EQ(pb.Read(L"DESC", &out, nullptr), S_OK);
    EXPECT_EQ(out.vt, VT_BSTR);
    EXPECT_STREQ(out.bstrVal, L"value");
    EXPECT_EQ(pb.Read(L"DESC", &out, nullptr), E_INVALIDARG);  // already holds a value
    VariantClear(&out);
    bag.StoreText(L"EMPTY", L"");
    EXPECT_EQ(pb.Read(L"EMPTY", &out, nullptr), E_FAIL);
    EXPECT_EQ(pb.Read(L"MISSING", &out, nullptr), E_FAIL);
    VariantClear(&v);
}

TEST(PropertyBag, ReadSeveralThroughPropertyBag2)
{
    Bags bag;
    bag.StoreText(L"TITL", L"t");
    bag.StoreText(L"AUTH", L"a");
    bag.StoreText(L"CPYR", L"c");
    ULONG count = 0;
    ASSERT_EQ(bag.CountProperties(&count), S_OK);
    ASSERT_EQ(count, 3u);
    PROPBAG2 props[3] = {};
    ULONG filled = 0;
    ASSERT_EQ(bag.GetPropertyInfo(0, 3, props, &filled), S_OK);
    ASSERT_EQ(filled, 3u);
    VARIANT values[3];
    HRESULT results[3];
    for (VARIANT& v : values)
        VariantInit(&v);
    IPropertyBag2& pb2 = bag;
    ASSERT_EQ(pb2.Read(3, props, nullptr, values, results), S_OK);
    const wchar_t* expect[] = {L"t", L"a", L"c"};
    for (int i = 0; i < 3; i++) {
        EXPECT_EQ(results[i], S_OK);
        EXPECT_STREQ(values[i].bstrVal, expect[i]);
        VariantClear(&values[i]);
        CoTaskMemFree(props[i].pstrName);
    }
    EXPECT_EQ(pb2.Read(1, props, nullptr, nullptr, results), E_POINTER);
}

TEST(ResourceBag, AppendSetAndRemoveByTag)
{
    size_t before = ResourceRegistry::Count();
    {
        Bags bag;
        const BYTE bytes[] = {1, 2, 3};
        bag.AppendResource(L"a", L"first", nullptr, bytes, 3, 7);
        bag.AppendResource(L"b", nullptr, L"font/ttf", nullptr, 0, 8);
        bag.AppendResource(L"c", nullptr, nullptr, bytes, 2, 7);
        bag.AppendResource(L"d", nullptr, nullptr, bytes, 1, 9);
        EXPECT_GE(ResourceRegistry::Count(), before + 4);

        BSTR name = nullptr, mime = nullptr;
        BYTE* data = nullptr;
        DWORD length = 0;
        DWORD_PTR tag = 0;
        ASSERT_EQ(bag.GetResource(0, &name, nullptr, &mime, &data, &length, &tag), S_OK);
        EXPECT_EQ(Take(name), L"a");
        EXPECT_EQ(Take(mime), L"application/octet-stream");
        EXPECT_EQ(length, 3u);
        EXPECT_EQ(data[2], 3);
        EXPECT_EQ(tag, 7u);
        CoTaskMemFree(data);
        EXPECT_EQ(bag.GetResource(0, nullptr, nullptr, nullptr, &data, nullptr, nullptr), E_POINTER);
        EXPECT_EQ(bag.GetResource(4, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr), E_INVALIDARG);

        bag.RemoveResources(7);
        ASSERT_EQ(bag.GetResourceCount(), 2u);
        bag.GetResource(0, &name, nullptr, nullptr, nullptr, nullptr, nullptr);
        EXPECT_EQ(Take(name), L"b");
        bag.GetResource(1, &name, nullptr, nullptr, nullptr, nullptr, nullptr);
        EXPECT_EQ(Take(name), L"d");
        EXPECT_EQ(bag.RemoveResourceAt(2), E_INVALIDARG);
        bag.RemoveResources(0);
        EXPECT_EQ(bag.GetResourceCount(), 0u);
    }
    EXPECT_EQ(ResourceRegistry::Count(), before);
}

TEST(ChapterBag, SortedLookup)
{
    Bags bag;
    const REFERENCE_TIME s = 10000000;
    bag.AddChapter(300 * s, L"three");
    bag.AddChapter(100 * s, L"one");
    bag.AddChapter(200 * s, L"two");

    REFERENCE_TIME t = 250 * s;
    BSTR name = nullptr;
    EXPECT_EQ(bag.LookupChapter(&t, &name), 1);
    EXPECT_EQ(t, 200 * s);
    EXPECT_EQ(Take(name), L"two");
    EXPECT_EQ(bag.SortChapters(), S_FALSE);

    struct {
        REFERENCE_TIME at;
        long index;
    } cases[] = {{99 * s, -1}, {100 * s, 0}, {150 * s, 0}, {200 * s, 1}, {299 * s, 1}, {300 * s, 2}, {900 * s, 2}};
    for (auto& c : cases) {
        REFERENCE_TIME at = c.at;
        EXPECT_EQ(bag.LookupChapter(&at, nullptr), c.index) << c.at;
    }
    EXPECT_EQ(bag.LookupChapter(nullptr, nullptr), -1);

    // SetChapter clears the sorted state; the next lookup sorts again. Moving the first
    // chapter last changes the order, so a lookup on the stale order would answer "three".
    EXPECT_EQ(bag.SetChapter(0, 400 * s, nullptr), S_OK);
    t = 450 * s;
    EXPECT_EQ(bag.LookupChapter(&t, &name), 2);
    EXPECT_EQ(t, 400 * s);
    EXPECT_EQ(Take(name), L"one");
    t = 350 * s;
    EXPECT_EQ(bag.LookupChapter(&t, &name), 1);
    EXPECT_EQ(Take(name), L"three");
    EXPECT_EQ(bag.SortChapters(), S_FALSE);
    EXPECT_EQ(bag.SetChapter(5, 0, nullptr), E_INVALIDARG);
}

TEST(ChapterBag, EqualTimesKeepAppendOrder)
{
    Bags bag;
    bag.AddChapter(500, L"second-added-later");
    bag.AddChapter(100, L"a");
    bag.AddChapter(100, L"b");
    bag.SortChapters();
    BSTR name = nullptr;
    bag.GetChapter(0, nullptr, &name);
    EXPECT_EQ(Take(name), L"a");
    bag.GetChapter(1, nullptr, &name);
    EXPECT_EQ(Take(name), L"b");
    EXPECT_EQ(bag.RemoveAllChapters(), S_OK);
    REFERENCE_TIME t = 0;
    EXPECT_EQ(bag.LookupChapter(&t, nullptr), -1);
}
