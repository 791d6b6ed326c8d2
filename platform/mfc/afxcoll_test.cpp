#include "platform/mfc/afxcoll.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

template <typename L>
std::vector<int> Walk(const L& list)
{
    std::vector<int> out;
    for (POSITION pos = list.GetHeadPosition(); pos && out.size() < 100;)
        out.push_back(list.GetNext(pos));
    return out;
}

}  // namespace

TEST(CArray, GrowInsertRemove)
{
    CArray<int> a;
    EXPECT_TRUE(a.IsEmpty());
    EXPECT_EQ(0, a.Add(10));
    EXPECT_EQ(1, a.Add(20));
    a.InsertAt(1, 15);
    a.InsertAt(0, 5, 2);
    ASSERT_EQ(5, a.GetSize());
    EXPECT_EQ(std::vector<int>({5, 5, 10, 15, 20}), std::vector<int>(a.GetData(), a.GetData() + a.GetSize()));
    a.RemoveAt(0, 2);
    a.RemoveAt(2, 99);  // count clamped at the end
    EXPECT_EQ(2, a.GetSize());
    EXPECT_EQ(15, a[1]);
    a.SetAtGrow(4, 40);
    EXPECT_EQ(5, a.GetSize());
    EXPECT_EQ(0, a[3]);
    EXPECT_EQ(4, a.GetUpperBound());
    a.InsertAt(7, 70);  // past the end: grows first
    EXPECT_EQ(8, a.GetSize());
    EXPECT_EQ(70, a[7]);

    CArray<int> b;
    b.Copy(a);
    EXPECT_EQ(8, b.Append(a));
    EXPECT_EQ(16, b.GetSize());
    b.InsertAt(0, &a);
    EXPECT_EQ(24, b.GetSize());
    b.RemoveAll();
    EXPECT_EQ(0, b.GetSize());

    CStringArray names;
    names.Add(L"one");
    names.Add(CString(L"two"));
    names.InsertAt(0, names[1]);  // an element of the array itself
    EXPECT_STREQ(L"two", names[0]);
    EXPECT_STREQ(L"one", names.GetAt(1));
}

TEST(CList, PositionWalksAndEdits)
{
    CList<int, int> l;
    POSITION p10 = l.AddTail(10);
    l.AddTail(30);
    l.AddHead(0);
    l.InsertAfter(p10, 20);
    POSITION p5 = l.InsertBefore(p10, 5);
    EXPECT_EQ(std::vector<int>({0, 5, 10, 20, 30}), Walk(l));
    EXPECT_EQ(5, l.GetCount());

    EXPECT_EQ(p10, l.Find(10));
    EXPECT_EQ(nullptr, l.Find(10, p10));  // search starts after p10
    EXPECT_EQ(nullptr, l.Find(99));
    EXPECT_EQ(p5, l.FindIndex(1));
    EXPECT_EQ(nullptr, l.FindIndex(5));

    l.RemoveAt(p10);
    l.SetAt(p5, 6);
    EXPECT_EQ(std::vector<int>({0, 6, 20, 30}), Walk(l));
    EXPECT_EQ(0, l.RemoveHead());
    EXPECT_EQ(30, l.RemoveTail());
    EXPECT_EQ(6, l.GetHead());
    EXPECT_EQ(20, l.GetTail());

    std::vector<int> back;
    for (POSITION pos = l.GetTailPosition(); pos;)
        back.push_back(l.GetPrev(pos));
    EXPECT_EQ(std::vector<int>({20, 6}), back);

    // Removing the current element while walking, the documented way.
    CList<int, int> m;
    for (int i = 0; i < 6; ++i)
        m.AddTail(i);
    for (POSITION pos = m.GetHeadPosition(); pos;) {
        POSITION here = pos;
        if (m.GetNext(pos) % 2)
            m.RemoveAt(here);
    }
    EXPECT_EQ(std::vector<int>({0, 2, 4}), Walk(m));

    CStringList s;
    s.AddTail(L"b");
    s.AddHead(L"a");
    CStringList t;
    t.AddTail(&s);
    t.AddHead(&s);
    POSITION pos = t.GetHeadPosition();
    CString joined;
    while (pos)
        joined += t.GetNext(pos);
    EXPECT_STREQ(L"abab", joined);
    EXPECT_NE(nullptr, t.Find(L"b"));
}

TEST(CMap, LookupAndIterationOrder)
{
    CMap<int, int, CString, const CString&> m;
    EXPECT_EQ(17u, m.GetHashTableSize());
    // HashKey(int) is key >> 4: 16 and 288 share bin 1, 32 is in bin 2.
    m.SetAt(32, L"b2");
    m.SetAt(16, L"b1-first");
    m.SetAt(288, L"b1-second");
    m[0] = L"b0";
    EXPECT_EQ(4, m.GetCount());

    std::vector<int> order;
    POSITION pos = m.GetStartPosition();
    while (pos && order.size() < 10) {
        int k;
        CString v;
        m.GetNextAssoc(pos, k, v);
        order.push_back(k);
    }
    EXPECT_EQ(std::vector<int>({0, 288, 16, 32}), order);

    CString v;
    EXPECT_TRUE(m.Lookup(288, v));
    EXPECT_STREQ(L"b1-second", v);
    EXPECT_FALSE(m.Lookup(5, v));
    m.SetAt(288, L"replaced");
    EXPECT_EQ(4, m.GetCount());
    EXPECT_TRUE(m.RemoveKey(16));
    EXPECT_FALSE(m.RemoveKey(16));
    EXPECT_STREQ(L"replaced", m[288]);
    m.RemoveAll();
    EXPECT_TRUE(m.IsEmpty());
    EXPECT_EQ(nullptr, m.GetStartPosition());
}

TEST(CMap, StringMapsAndManyEntries)
{
    CMapStringToString ext;
    ext.SetAt(L".avi", L"video");
    ext[L".mp3"] = L"audio";
    CString kind;
    EXPECT_TRUE(ext.Lookup(L".avi", kind));
    EXPECT_STREQ(L"video", kind);
    EXPECT_FALSE(ext.Lookup(L".AVI", kind));  // keys are case-sensitive

    CMapStringToString big;
    big.InitHashTable(31);
    for (int i = 0; i < 500; ++i) {
        CString k;
        k.Format(L"key%d", i);
        big.SetAt(k, k + L"!");
    }
    EXPECT_EQ(500, big.GetCount());
    EXPECT_EQ(31u, big.GetHashTableSize());
    int seen = 0;
    for (POSITION pos = big.GetStartPosition(); pos && seen < 1000; ++seen) {
        CString k, v;
        big.GetNextAssoc(pos, k, v);
        EXPECT_EQ(k + L"!", v);
    }
    EXPECT_EQ(500, seen);

    CMapPtrToPtr ptrs;
    int a = 0, b = 0;
    ptrs.SetAt(&a, &b);
    void* out = nullptr;
    EXPECT_TRUE(ptrs.Lookup(&a, out));
    EXPECT_EQ(&b, out);
}

namespace {
struct Item {
    int id;
};
}  // namespace

TEST(CTypedPtrList, TypedWalks)
{
    Item a{1}, b{2};
    CTypedPtrList<CPtrList, Item*> list;
    list.AddTail(&a);
    list.AddTail(&b);
    int sum = 0;
    for (POSITION pos = list.GetHeadPosition(); pos;)
        sum += list.GetNext(pos)->id;
    EXPECT_EQ(3, sum);
    EXPECT_EQ(&a, list.RemoveHead());
    EXPECT_EQ(2, list.GetHead()->id);

    CTypedPtrArray<CPtrArray, Item*> arr;
    arr.Add(&b);
    EXPECT_EQ(2, arr[0]->id);
    EXPECT_EQ(&b, arr.GetAt(0));
}
