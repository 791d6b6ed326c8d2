#include "platform/atl/atlbase.h"

#include <gtest/gtest.h>

namespace {

ULONG RefCount(IUnknown* p)
{
    p->AddRef();
    return p->Release();
}

CComPtr<IStream> NewStream()
{
    CComPtr<IStream> s;
    EXPECT_EQ(S_OK, CreateStreamOnHGlobal(nullptr, TRUE, &s));
    return s;
}

}  // namespace

TEST(CComPtr, OwnsOneReference)
{
    IStream* raw = nullptr;
    ASSERT_EQ(S_OK, CreateStreamOnHGlobal(nullptr, TRUE, &raw));
    EXPECT_EQ(1u, RefCount(raw));
    {
        CComPtr<IStream> a(raw);
        EXPECT_EQ(2u, RefCount(raw));
        CComPtr<IStream> b = a;
        EXPECT_EQ(3u, RefCount(raw));
        CComPtr<IStream> c(std::move(b));
        EXPECT_EQ(3u, RefCount(raw));
        EXPECT_FALSE(b);
        c = a;  // same object: no change
        EXPECT_EQ(3u, RefCount(raw));
        c.Release();
        EXPECT_EQ(2u, RefCount(raw));
        IStream* copy = nullptr;
        a.CopyTo(&copy);
        EXPECT_EQ(3u, RefCount(raw));
        copy->Release();
    }
    EXPECT_EQ(1u, RefCount(raw));

    CComPtr<IStream> owner;
    owner.Attach(raw);  // takes the caller's reference
    EXPECT_EQ(1u, RefCount(raw));
    IStream* back = owner.Detach();
    EXPECT_EQ(raw, back);
    EXPECT_EQ(0u, back->Release());
}

TEST(CComPtr, QueryInterfaceForms)
{
    CComPtr<IStream> s = NewStream();
    CComQIPtr<ISequentialStream> seq(s);
    ASSERT_TRUE(seq != nullptr);
    EXPECT_TRUE(seq.IsEqualObject(s));
    CComQIPtr<IPersist> none(s);
    EXPECT_TRUE(!none);

    CComQIPtr<IUnknown> unk(s);
    EXPECT_TRUE(unk.IsEqualObject(seq));

    CComPtr<IUnknown> viaAssign;
    viaAssign = s;  // other interface: queried
    EXPECT_TRUE(viaAssign.IsEqualObject(s));

    CComPtr<ISequentialStream> out;
    EXPECT_EQ(S_OK, s.QueryInterface(&out));
    EXPECT_NE(nullptr, out.p);
    CComPtr<IStream> empty;
    EXPECT_EQ(E_POINTER, empty.QueryInterface(&out));

    CComPtr<IUnknown> created;
    EXPECT_TRUE(FAILED(created.CoCreateInstance(GUID_NULL)));
}

TEST(CComBSTR, OwnershipAndEditing)
{
    CComBSTR empty;
    EXPECT_EQ(nullptr, empty.m_str);
    EXPECT_EQ(0u, empty.Length());
    EXPECT_TRUE(empty == L"");

    CComBSTR s(L"name");
    s += L"=";
    s.Append(L'v');
    s.Append("al");  // narrow text widened
    EXPECT_TRUE(s == L"name=val");
    EXPECT_EQ(8u, s.Length());
    EXPECT_EQ(16u, s.ByteLength());

    CComBSTR copy(s);
    EXPECT_NE(s.m_str, copy.m_str);
    EXPECT_TRUE(copy == s);
    copy.ToUpper();
    EXPECT_TRUE(copy == L"NAME=VAL");

    BSTR out = nullptr;
    EXPECT_EQ(S_OK, s.CopyTo(&out));
    EXPECT_EQ(0, wcscmp(out, L"name=val"));
    SysFreeString(out);

    CComBSTR withNul(3, L"a\0b");
    EXPECT_EQ(3u, withNul.Length());
    CComBSTR guid(GUID_NULL);
    EXPECT_TRUE(guid == L"{00000000-0000-0000-0000-000000000000}");

    BSTR detached = s.Detach();
    EXPECT_EQ(nullptr, s.m_str);
    s.Attach(detached);
    EXPECT_TRUE(s == L"name=val");
}

TEST(CComVariant, TypedConstructionAndCopies)
{
    struct {
        CComVariant v;
        VARTYPE vt;
    } cases[] = {
        {CComVariant(L"text"), VT_BSTR}, {CComVariant("narrow"), VT_BSTR}, {CComVariant(true), VT_BOOL},
        {CComVariant(7), VT_I4},         {CComVariant(7L), VT_I4},         {CComVariant(BYTE(7)), VT_UI1},
        {CComVariant(short(7)), VT_I2},  {CComVariant(7u), VT_UI4},        {CComVariant(7.5), VT_R8},
        {CComVariant(7LL), VT_I8},       {CComVariant(7.5f), VT_R4},
    };
    for (auto& c : cases)
        EXPECT_EQ(c.vt, c.v.vt);
    EXPECT_EQ(VARIANT_TRUE, CComVariant(true).boolVal);
    EXPECT_EQ(0, wcscmp(CComVariant("narrow").bstrVal, L"narrow"));

    CComVariant a(L"same");
    CComVariant b(a);
    EXPECT_NE(a.bstrVal, b.bstrVal);
    EXPECT_TRUE(a == b);
    b = 5;
    EXPECT_EQ(VT_I4, b.vt);
    EXPECT_FALSE(a == b);

    CComVariant n(L"42");
    EXPECT_EQ(S_OK, n.ChangeType(VT_I4));
    EXPECT_EQ(42, n.lVal);

    VARIANT raw;
    VariantInit(&raw);
    CComVariant moved(L"move");
    EXPECT_EQ(S_OK, moved.Detach(&raw));
    EXPECT_EQ(VT_EMPTY, moved.vt);
    EXPECT_EQ(VT_BSTR, raw.vt);
    CComVariant taker;
    taker.Attach(&raw);
    EXPECT_EQ(VT_EMPTY, raw.vt);
    BSTR str = nullptr;
    EXPECT_EQ(S_OK, taker.CopyTo(&str));
    EXPECT_EQ(0, wcscmp(str, L"move"));
    SysFreeString(str);
}

TEST(CComVariant, ByteArrayLikeFilterData)
{
    SAFEARRAY* sa = SafeArrayCreateVector(VT_UI1, 0, 4);
    BYTE* data = nullptr;
    SafeArrayAccessData(sa, reinterpret_cast<void**>(&data));
    for (int i = 0; i < 4; ++i)
        data[i] = static_cast<BYTE>(i + 1);
    SafeArrayUnaccessData(sa);

    CComVariant v(sa);
    SafeArrayDestroy(sa);  // the variant holds its own copy
    ASSERT_EQ(VT_ARRAY | VT_UI1, v.vt);
    EXPECT_EQ(4u, v.parray->rgsabound[0].cElements);
    EXPECT_EQ(3, static_cast<BYTE*>(v.parray->pvData)[2]);

    CComVariant copy(v);
    EXPECT_NE(v.parray, copy.parray);
}

TEST(CComHeapPtr, FreesWithCoTaskMem)
{
    CComHeapPtr<wchar_t> name;
    ASSERT_EQ(S_OK, StringFromCLSID(GUID_NULL, &name));
    EXPECT_EQ(L'{', name[0]);
    name.Free();
    EXPECT_EQ(nullptr, name.m_pData);
    EXPECT_TRUE(name.Allocate(8));
}

namespace {
struct Tracked {
    explicit Tracked(int* counter) : deaths(counter) {}
    ~Tracked() { ++*deaths; }
    int* deaths;
};
}  // namespace

TEST(CAutoPtr, CopyTransfersOwnership)
{
    int deaths = 0;
    {
        CAutoPtr<Tracked> a(new Tracked(&deaths));
        CAutoPtr<Tracked> b(a);  // hands over
        EXPECT_EQ(nullptr, a.m_p);
        EXPECT_NE(nullptr, b.m_p);
        CAutoPtr<Tracked> c;
        c = b;
        EXPECT_EQ(nullptr, b.m_p);
        c.Attach(new Tracked(&deaths));  // frees the old object
        EXPECT_EQ(1, deaths);
        Tracked* kept = c.Detach();
        delete kept;
        EXPECT_EQ(2, deaths);
        c.Attach(new Tracked(&deaths));
    }
    EXPECT_EQ(3, deaths);

    CAutoVectorPtr<int> v;
    ASSERT_TRUE(v.Allocate(16));
    v[15] = 1;
}

TEST(CAtlException, AtlThrowCarriesTheResult)
{
    HRESULT caught = S_OK;
    try {
        AtlThrow(E_OUTOFMEMORY);
    } catch (const CAtlException& e) {
        caught = e;
    }
    EXPECT_EQ(E_OUTOFMEMORY, caught);
}
