/*
 * Pins down the behaviour callers rely on in the ATL-style collections: walk order, growth, handle
 * stability and ownership. The map tests collect keys through a shared helper that walks POSITION
 * handles, so a change in bin layout or insertion order shows up as a different key list. The
 * list, array and simple map tests apply a sequence of edits to one container, so each expectation
 * depends on the edits before it. The owning list is checked by counting destructor runs.
 */
#include "platform/atl/atlcoll.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/atl/atlstr.h"

namespace {

// Stops after 1000 keys, so a walk that never reaches a null position makes the test fail instead
// of hang.
template <typename M>
std::vector<UINT> Keys(const M& map)
{
    std::vector<UINT> keys;
    for (POSITION pos = map.GetStartPosition(); pos && keys.size() < 1000;)
        keys.push_back(map.GetNextKey(pos));
    return keys;
}

struct Packet : CAtlArray<BYTE> {
    int track = 0;
};

}  // namespace

TEST(CAtlMap, IterationOrderIsBinThenNewestFirst)
{
    CAtlMap<UINT, int> m;
    EXPECT_EQ(17u, m.GetHashTableSize());
    // 1 and 18 share bin 1, 35 too; 2 sits in bin 2; 17 in bin 0.
    for (UINT id : {2u, 1u, 18u, 17u, 35u})
        m[id] = static_cast<int>(id);
    // With 17 bins, 17 % 17 = 0, then 1, 18 and 35 all give 1, and 2 gives 2. Bin 1 was filled as
    // 1, 18, 35 and is read newest first.
    EXPECT_EQ(std::vector<UINT>({17, 35, 18, 1, 2}), Keys(m));

    // Changing a value keeps the position; removing keeps the others' order.
    m.SetAt(18, -18);
    EXPECT_EQ(std::vector<UINT>({17, 35, 18, 1, 2}), Keys(m));
    EXPECT_TRUE(m.RemoveKey(35));
    EXPECT_FALSE(m.RemoveKey(35));
    EXPECT_EQ(std::vector<UINT>({17, 18, 1, 2}), Keys(m));
    m[35] = 35;  // back in front of its bin
    EXPECT_EQ(std::vector<UINT>({17, 35, 18, 1, 2}), Keys(m));

    int v = 0;
    EXPECT_TRUE(m.Lookup(18, v));
    EXPECT_EQ(-18, v);
    EXPECT_FALSE(m.Lookup(99, v));
    ASSERT_NE(nullptr, m.Lookup(1u));
    EXPECT_EQ(1u, m.Lookup(1u)->m_key);

    POSITION pos = m.GetStartPosition();
    // GetNext moves pos on before it returns, so the GetNextAssoc call below continues with 35,
    // the second entry.
    const CAtlMap<UINT, int>::CPair* first = m.GetNext(pos);
    EXPECT_EQ(17u, first->m_key);
    UINT k;
    m.GetNextAssoc(pos, k, v);
    EXPECT_EQ(35u, k);
    EXPECT_EQ(35, v);
}

TEST(CAtlMap, GrowsOnlyBeyondThirtyEightEntries)
{
    CAtlMap<UINT, int> m;
    for (UINT i = 0; i < 38; ++i)
        m[i] = 0;
    EXPECT_EQ(17u, m.GetHashTableSize());
    m[38] = 0;
    // The 39th entry triggers the growth: 39 / 0.75 = 52, and the next prime is 53.
    EXPECT_EQ(53u, m.GetHashTableSize());  // smallest prime >= 39 / 0.75
    EXPECT_EQ(39u, m.GetCount());
    for (UINT i = 0; i < 39; ++i)
        EXPECT_NE(nullptr, m.Lookup(i));
    std::vector<UINT> keys = Keys(m);
    ASSERT_EQ(39u, keys.size());
    // Adding 1 on the right turns "less than" into "not greater", so neighbours may share a bin
    // but bins must never go backwards.
    for (size_t i = 1; i < keys.size(); ++i)
        EXPECT_LT(keys[i - 1] % 53, keys[i] % 53 + 1);

    // Shrinking stops at the bin count the map was made with.
    for (UINT i = 0; i < 39; ++i)
        m.RemoveKey(i);
    EXPECT_EQ(17u, m.GetHashTableSize());
    EXPECT_TRUE(m.IsEmpty());

    CAtlMap<UINT, int> fixed(17);
    // Without automatic rehashing 100 entries stay in 17 bins; the chains get longer instead.
    fixed.DisableAutoRehash();
    for (UINT i = 0; i < 100; ++i)
        fixed[i] = 0;
    EXPECT_EQ(17u, fixed.GetHashTableSize());
}

TEST(CAtlMap, StringAndGuidKeys)
{
    CAtlMap<CStringW, CStringW> m;
    m[L"Video"] = L"v";
    m.SetAt(L"Audio", L"a");
    CStringW out;
    EXPECT_TRUE(m.Lookup(L"Video", out));
    EXPECT_STREQ(L"v", out);
    EXPECT_FALSE(m.Lookup(L"video", out));
    EXPECT_EQ(2u, m.GetCount());

    CAtlMap<GUID, int> g;
    g[GUID_NULL] = 1;
    g[IID_IUnknown] = 2;
    EXPECT_EQ(2, g[IID_IUnknown]);
    EXPECT_EQ(2u, g.GetCount());
}

TEST(CAtlArray, PacketStyleByteBuffer)
{
    Packet p;
    EXPECT_TRUE(p.SetCount(4));
    memcpy(p.GetData(), "abcd", 4);
    EXPECT_EQ(4u, p.GetCount());
    p.InsertAt(0, 'x', 2);
    // Only one element remains from index 5 of "xxabcd", so the count of 10 is cut down to it.
    p.RemoveAt(5, 10);
    EXPECT_EQ(std::string("xxabc"), std::string(reinterpret_cast<char*>(p.GetData()), p.GetCount()));
    EXPECT_EQ(5u, p.Add('!'));
    EXPECT_EQ(6u, p.Add());
    EXPECT_EQ(0, p[6]);

    CAtlArray<int> a;
    a.Add(1);
    a.Add(2);
    CAtlArray<int> b;
    b.Copy(a);
    EXPECT_EQ(2u, b.Append(a));
    b.InsertArrayAt(1, &a);
    // After Append b holds 1, 2, 1, 2; inserting 1, 2 at index 1 gives this order.
    EXPECT_EQ(std::vector<int>({1, 1, 2, 2, 1, 2}), std::vector<int>(b.GetData(), b.GetData() + b.GetCount()));
    // Index 10 lies past the six elements, so the array is first filled up to 10 and then takes
    // the 9, which makes 11.
    b.InsertAt(10, 9);
    EXPECT_EQ(11u, b.GetCount());
    EXPECT_EQ(9, b[10]);
}

TEST(CAtlList, PositionsAndMoves)
{
    CAtlList<int> l;
    POSITION two = l.AddTail(2);
    l.AddHead(1);
    l.InsertAfter(two, 4);
    l.InsertBefore(l.Find(4), 3);
    std::vector<int> got;
    for (POSITION pos = l.GetHeadPosition(); pos;)
        got.push_back(l.GetNext(pos));
    EXPECT_EQ(std::vector<int>({1, 2, 3, 4}), got);
    EXPECT_EQ(two, l.FindIndex(1));
    EXPECT_EQ(nullptr, l.FindIndex(4));
    // The handle taken at the first AddTail still names the same element after the inserts. The
    // list goes from 1, 2, 3, 4 to 1, 3, 4, 2, and moving 4 to the head gives 4, 1, 3, 2.
    l.MoveToTail(two);
    l.MoveToHead(l.Find(4));
    got.clear();
    for (POSITION pos = l.GetHeadPosition(); pos;)
        got.push_back(l.GetNext(pos));
    EXPECT_EQ(std::vector<int>({4, 1, 3, 2}), got);
    EXPECT_EQ(4, l.RemoveHead());
    EXPECT_EQ(2, l.RemoveTail());
    EXPECT_EQ(2u, l.GetCount());
}

namespace {
struct Counted {
    explicit Counted(int* d) : deaths(d) {}
    ~Counted() { ++*deaths; }
    int* deaths;
};
}  // namespace

TEST(CAutoPtrList, OwnsItsObjects)
{
    // Must outlive the inner scope, because the destructors of the list and of head still write to
    // it.
    int deaths = 0;
    {
        CAutoPtrList<Counted> list;
        for (int i = 0; i < 3; ++i) {
            CAutoPtr<Counted> p(new Counted(&deaths));
            list.AddTail(p);
            EXPECT_EQ(nullptr, p.m_p);  // taken over
        }
        Counted* raw = list.GetHead();
        EXPECT_EQ(list.GetHeadPosition(), list.Find(list.GetHead()));
        // Removing the head hands the object over without destroying it, whereas RemoveAt below
        // destroys its object at once.
        CAutoPtr<Counted> head = list.RemoveHead();
        EXPECT_EQ(raw, head.m_p);
        EXPECT_EQ(0, deaths);
        list.RemoveAt(list.GetHeadPosition());
        EXPECT_EQ(1, deaths);
    }
    // The last two deaths come from head and from the one object still in the list when the scope
    // ends.
    EXPECT_EQ(3, deaths);
}

TEST(CSimpleMap, KeepsInsertionOrder)
{
    CSimpleMap<CStringW, CStringW> m;
    m.Add(L"b", L"2");
    m.Add(L"a", L"1");
    EXPECT_EQ(2, m.GetSize());
    EXPECT_STREQ(L"b", m.GetKeyAt(0));
    EXPECT_EQ(1, m.FindKey(L"a"));
    EXPECT_EQ(-1, m.FindKey(L"c"));
    EXPECT_STREQ(L"1", m.Lookup(L"a"));
    EXPECT_TRUE(m.Lookup(L"c").IsEmpty());
    EXPECT_TRUE(m.SetAt(L"a", L"one"));
    EXPECT_FALSE(m.SetAt(L"c", L"x"));
    EXPECT_TRUE(m.SetAtIndex(0, L"B", L"two"));
    EXPECT_STREQ(L"two", m.GetValueAt(0));
    EXPECT_TRUE(m.RemoveAt(0));
    EXPECT_FALSE(m.RemoveAt(5));
    EXPECT_STREQ(L"one", m.GetValueAt(0));
    m.RemoveAll();
    EXPECT_EQ(0, m.GetSize());
}
