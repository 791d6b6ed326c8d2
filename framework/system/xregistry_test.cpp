// XRegistry and RegHelper against an in-process registry service whose method
// table is laid out by slot number here, independently of the client header.
#include "framework/system/xregistry.h"

#include "framework/threading/singleton.h"

#include <gtest/gtest.h>
#include <shlwapi.h>
#include <windows.h>

#include <string>
#include <vector>

namespace {

struct FakeService;

// One call as the service saw it: the table slot it came through and its arguments joined by "|",
// so tests can compare order and contents.
struct Call {
    int slot;
    std::wstring args;
};

// Stands in for a COM object. A COM interface pointer points at a pointer to the method table, so
// vtbl must remain the first member. The handlers below are plain functions that take the object
// as their explicit first parameter, where a COM method receives its this pointer.
struct FakeService {
    void* const* vtbl;
    LONG refs = 1;
    HKEY root = HKEY_CURRENT_USER;
    std::wstring key;
    std::vector<Call> calls;
};

void Record(FakeService* s, int slot, std::wstring args = L"")
{
    s->calls.push_back({slot, std::move(args)});
}

HRESULT STDMETHODCALLTYPE QueryInterfaceImpl(FakeService* s, REFIID iid, void** out)
{
    // Written out here rather than taken from the client header, so a wrong ID in that header
    // would end in E_NOINTERFACE.
    static const IID dual = {0x941DD682, 0xBBD7, 0x40DC, {0x92, 0x57, 0x8D, 0x6F, 0x16, 0xBE, 0x65, 0x6D}};
    if (iid == IID_IUnknown || iid == IID_IDispatch || iid == dual) {
        *out = s;
        InterlockedIncrement(&s->refs);
        return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
}
ULONG STDMETHODCALLTYPE AddRefImpl(FakeService* s)
{
    return InterlockedIncrement(&s->refs);
}
// Only counts and never deletes, because the one instance is a static object. Tests read refs to
// check that references are balanced.
ULONG STDMETHODCALLTYPE ReleaseImpl(FakeService* s)
{
    return InterlockedDecrement(&s->refs);
}

// Fills the slots that XRegistry should not reach. Recording before failing makes a call through a
// wrong slot show up by its number in the list of calls.
template <int Slot>
HRESULT STDMETHODCALLTYPE Unused(FakeService* s)
{
    Record(s, Slot);
    return E_NOTIMPL;
}

HRESULT STDMETHODCALLTYPE SetRootKeyImpl(FakeService* s, LONGLONG root)  // 8
{
    Record(s, 8, std::to_wstring(root));
    s->root = reinterpret_cast<HKEY>(static_cast<LONG_PTR>(root));
    return S_OK;
}

// The path is relative to the root, not to the key chosen through slot 17. Without the recursive
// flag RegDeleteKeyW refuses a key that has subkeys.
HRESULT STDMETHODCALLTYPE DeleteKeyImpl(FakeService* s, BSTR path, VARIANT_BOOL recursive)  // 10
{
    Record(s, 10, std::wstring(path) + L"|" + std::to_wstring(recursive));
    LONG rc = recursive ? SHDeleteKeyW(s->root, path) : RegDeleteKeyW(s->root, path);
    return rc == ERROR_SUCCESS ? S_OK : HRESULT_FROM_WIN32(rc);
}

HRESULT STDMETHODCALLTYPE DeleteValueImpl(FakeService* s, BSTR name)  // 11
{
    Record(s, 11, name);
    HKEY k;
    if (RegOpenKeyExW(s->root, s->key.c_str(), 0, KEY_SET_VALUE, &k) != ERROR_SUCCESS)
        return E_FAIL;
    LONG rc = RegDeleteValueW(k, name);
    RegCloseKey(k);
    return rc == ERROR_SUCCESS ? S_OK : E_FAIL;
}

HRESULT STDMETHODCALLTYPE SetKeyImpl(FakeService* s, BSTR path, VARIANT_BOOL create)  // 17
{
    Record(s, 17, std::wstring(path) + L"|" + std::to_wstring(create));
    HKEY k;
    LONG rc = create ? RegCreateKeyExW(s->root, path, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &k, nullptr)
                     : RegOpenKeyExW(s->root, path, 0, KEY_ALL_ACCESS, &k);
    if (rc != ERROR_SUCCESS)
        return E_FAIL;
    // The handle only proves that the key exists or was created. Later handlers reopen it from the
    // stored path, and a failed call above leaves the former path in place.
    RegCloseKey(k);
    s->key = path;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE ReadStringImpl(FakeService* s, BSTR name, BSTR def, BSTR* text)  // 21
{
    Record(s, 21, std::wstring(name) + L"|" + def);
    wchar_t buffer[4096];
    DWORD size = sizeof(buffer);
    if (RegGetValueW(s->root, s->key.c_str(), name, RRF_RT_REG_SZ, nullptr, buffer, &size) != ERROR_SUCCESS) {
        *text = SysAllocString(L"from service default");
        return S_FALSE;  // a success code, but not S_OK
    }
    *text = SysAllocString(buffer);
    return S_OK;
}

HRESULT STDMETHODCALLTYPE WriteStringImpl(FakeService* s, BSTR name, BSTR text)  // 26
{
    Record(s, 26, std::wstring(name) + L"|" + text);
    // The size is in bytes and includes the terminator: one character gives (1 + 1) * 2 = 4.
    LONG rc = RegSetKeyValueW(s->root, s->key.c_str(), name, REG_SZ, text, (SysStringLen(text) + 1) * 2);
    return rc == ERROR_SUCCESS ? S_OK : E_FAIL;
}

HRESULT STDMETHODCALLTYPE AssociateExtensionImpl(FakeService* s, BSTR program, BSTR extension, LONG number)  // 28
{
    Record(s, 28, std::wstring(program) + L"|" + extension + L"|" + std::to_wstring(number));
    return S_OK;
}

// Covers the four IDispatch methods. Unlike the Unused slots it records nothing.
HRESULT STDMETHODCALLTYPE DispatchStub(FakeService*)
{
    return E_NOTIMPL;
}

template <class F>
void* Slot(F f)
{
    return reinterpret_cast<void*>(f);
}

// Lays out the method table by number: 0 to 2 are IUnknown, 3 to 6 IDispatch, and 7 to 28 the
// service's own methods. The numbers are the contract under test, so moving an entry to match a
// changed client header would defeat the check.
void* const* ServiceTable()
{
    static void* table[29];
    table[0] = Slot(&QueryInterfaceImpl);
    table[1] = Slot(&AddRefImpl);
    table[2] = Slot(&ReleaseImpl);
    for (int i = 3; i <= 6; ++i)
        table[i] = Slot(&DispatchStub);
    table[7] = Slot(&Unused<7>);
    table[8] = Slot(&SetRootKeyImpl);
    table[9] = Slot(&Unused<9>);
    table[10] = Slot(&DeleteKeyImpl);
    table[11] = Slot(&DeleteValueImpl);
    table[12] = Slot(&Unused<12>);
    table[13] = Slot(&Unused<13>);
    table[14] = Slot(&Unused<14>);
    table[15] = Slot(&Unused<15>);
    table[16] = Slot(&Unused<16>);
    table[17] = Slot(&SetKeyImpl);
    table[18] = Slot(&Unused<18>);
    table[19] = Slot(&Unused<19>);
    table[20] = Slot(&Unused<20>);
    table[21] = Slot(&ReadStringImpl);
    table[22] = Slot(&Unused<22>);
    table[23] = Slot(&Unused<23>);
    table[24] = Slot(&Unused<24>);
    table[25] = Slot(&Unused<25>);
    table[26] = Slot(&WriteStringImpl);
    table[27] = Slot(&Unused<27>);
    table[28] = Slot(&AssociateExtensionImpl);
    return table;
}

// The single service shared by all tests. Its reference count carries over from test to test,
// while SetUp resets the calls, root and key.
FakeService g_service{ServiceTable()};

// The class object the registered class hands out.
struct Factory : IClassFactory {
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override
    {
        if (iid == IID_IUnknown || iid == IID_IClassFactory) {
            *out = this;
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }
    // Fixed counts are enough, as the factory is a static object that is never destroyed through
    // Release.
    ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }
    HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown* outer, REFIID iid, void** out) override
    {
        if (outer)
            return CLASS_E_NOAGGREGATION;
        // Every creation returns the same g_service with one more reference, which the creator has
        // to release.
        return QueryInterfaceImpl(&g_service, iid, out);
    }
    HRESULT STDMETHODCALLTYPE LockServer(BOOL) override { return S_OK; }
} g_factory;

IRegistryService* Service()
{
    // Works because the object starts with a table pointer, just as the client's interface
    // expects.
    return reinterpret_cast<IRegistryService*>(&g_service);
}

// Registers the fake class for the duration of each test and gives it a private key under
// HKEY_CURRENT_USER and another under HKEY_CLASSES_ROOT.
class XRegistryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)));
        // With the class object registered in this process, creating CLSID_RegistryService reaches
        // g_factory and needs no installed service.
        ASSERT_EQ(CoRegisterClassObject(CLSID_RegistryService, &g_factory, CLSCTX_INPROC_SERVER, REGCLS_MULTIPLEUSE,
                                        &cookie_),
                  S_OK);
        g_service.calls.clear();
        g_service.root = HKEY_CURRENT_USER;
        g_service.key.clear();
        key_ = L"Software\\VazTests\\xregistry_" + std::to_wstring(GetCurrentProcessId());
        classKey_ = L"VazTests.xregistry_" + std::to_wstring(GetCurrentProcessId());
        Clean();
    }
    void TearDown() override
    {
        Clean();
        // A test that has already revoked the class sets the cookie to 0 to prevent a second
        // revocation. Revoking must come before CoUninitialize.
        if (cookie_)
            CoRevokeClassObject(cookie_);
        CoUninitialize();
    }
    void Clean()
    {
        SHDeleteKeyW(HKEY_CURRENT_USER, key_.c_str());
        SHDeleteKeyW(HKEY_CLASSES_ROOT, classKey_.c_str());
    }
    std::vector<int> Slots() const
    {
        std::vector<int> slots;
        for (const Call& c : g_service.calls)
            slots.push_back(c.slot);
        return slots;
    }

    DWORD cookie_ = 0;
    std::wstring key_, classKey_;
};

TEST_F(XRegistryTest, ForwardsEachOperationThroughItsFixedSlot)
{
    // Compared with the current count rather than with 1, since the singleton helper in a later
    // test keeps its reference beyond that test.
    LONG before = g_service.refs;
    {
        OvMMPlayer::XRegistry reg(Service());
        EXPECT_EQ(g_service.refs, before + 1);
        EXPECT_TRUE(reg.SetRootKey(HKEY_CURRENT_USER));
        EXPECT_TRUE(reg.SetKey(key_.c_str(), true));
        EXPECT_TRUE(reg.WriteString(L"name", L"값"));
        EXPECT_EQ(reg.ReadString(L"name", L"def"), L"값");
        EXPECT_TRUE(reg.DeleteValue(L"name"));
        EXPECT_TRUE(reg.AssociateExtension(L"VazPlayer.avi", L".avi", 7));
        EXPECT_TRUE(reg.DeleteKey(key_.c_str(), true));
        // Slots in the order of the calls above; a method bound to the wrong table position would
        // change this list.
        EXPECT_EQ(Slots(), (std::vector<int>{8, 17, 26, 21, 11, 28, 10}));
        // The root goes over as the sign-extended handle value.
        EXPECT_EQ(g_service.calls[0].args, std::to_wstring(static_cast<LONGLONG>(static_cast<LONG>(0x80000001))));
        // The "-1" is VARIANT_TRUE, which shows that the bool went over in COM form.
        EXPECT_EQ(g_service.calls[1].args, key_ + L"|-1");
        EXPECT_EQ(g_service.calls[5].args, L"VazPlayer.avi|.avi|7");
        EXPECT_EQ(g_service.calls[6].args, key_ + L"|-1");
    }
    EXPECT_EQ(g_service.refs, before);
}

TEST_F(XRegistryTest, ReadStringTakesTheServiceTextOnlyOnSOk)
{
    OvMMPlayer::XRegistry reg(Service());
    ASSERT_TRUE(reg.SetKey(key_.c_str(), true));
    EXPECT_EQ(reg.ReadString(L"absent", L"mine"), L"mine");  // service said S_FALSE
    EXPECT_EQ(g_service.calls.back().args, L"absent|mine");
}

TEST_F(XRegistryTest, LocalTestsLookWhereTheServiceActs)
{
    OvMMPlayer::XRegistry reg(Service());
    ASSERT_TRUE(reg.SetRootKey(HKEY_CLASSES_ROOT));
    EXPECT_EQ(reg.GetRootKey(), HKEY_CLASSES_ROOT);
    ASSERT_TRUE(reg.SetKey(classKey_.c_str(), true));
    EXPECT_EQ(reg.GetKeyPath(), classKey_);
    // The association code tests existence locally before a forwarded delete.
    EXPECT_TRUE(reg.KeyExists(classKey_.c_str()));
    // WriteInt is not overridden in XRegistry, so it works on the local root and path. It reaches
    // the right key only because SetRootKey and SetKey were mirrored.
    EXPECT_TRUE(reg.WriteInt(L"local", 5));  // not forwarded, same key
    EXPECT_EQ(reg.ReadInt(L"local", 0), 5);
    EXPECT_TRUE(reg.ValueExists(L"local"));
    EXPECT_TRUE(reg.DeleteKey(classKey_.c_str(), true));
    EXPECT_FALSE(reg.KeyExists(classKey_.c_str()));

    // A refused forward keeps the previous local path.
    EXPECT_FALSE(reg.SetKey((classKey_ + L"\\missing").c_str(), false));
    EXPECT_EQ(reg.GetKeyPath(), classKey_);
}

TEST_F(XRegistryTest, HelperUsesTheServiceWhenItCanBeCreated)
{
    // The first GetRegistry call on the singleton has to happen while the class is registered,
    // because the helper keeps whichever object it creates first.
    CRegistry* reg = Singleton<OvMMPlayer::RegHelper>::Instance()->GetRegistry();
    ASSERT_NE(dynamic_cast<OvMMPlayer::XRegistry*>(reg), nullptr);
    EXPECT_EQ(Singleton<OvMMPlayer::RegHelper>::Instance()->GetRegistry(), reg);
    g_service.calls.clear();
    EXPECT_TRUE(reg->AssociateExtension(L"p", L".mkv", 1));
    EXPECT_EQ(Slots(), std::vector<int>{28});

    CoRevokeClassObject(cookie_);
    cookie_ = 0;
    // A fresh helper is needed here, as the singleton would still return its stored XRegistry
    // after the revocation.
    OvMMPlayer::RegHelper without;
    CRegistry* plain = without.GetRegistry();
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(dynamic_cast<OvMMPlayer::XRegistry*>(plain), nullptr);
    // The plain CRegistry reports failure for AssociateExtension, so callers can tell that no
    // association was made.
    EXPECT_FALSE(plain->AssociateExtension(L"p", L".mkv", 1));
}

}  // namespace
