#include "player/graph/filter_registration_capture.h"

#include "framework/text/plain_text.h"
#include "framework/system/folders.h"
#include "platform/dshow/extra_interfaces.h"
#include "platform/dshow/mtype.h"
#include "platform/dshow/testkit/module_fixture/fixture_filters.h"
#include "player/graph/capture_fixture/capture_fixture.h"
#include "player/graph/filter_codec_pool.h"
#include "player/graph/filter_codec_util.h"

#include <gtest/gtest.h>
#include <uuids.h>

namespace {

const wchar_t kCallbackKey[] = L"Software\\VazPlayerTests\\Capture";

bool KeyExists(HKEY root, const std::wstring& path)
{
    HKEY key = nullptr;
    if (RegOpenKeyExW(root, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
        return false;
    RegCloseKey(key);
    return true;
}

bool ValueExists(HKEY root, const std::wstring& path, const wchar_t* name)
{
    return RegGetValueW(root, path.empty() ? nullptr : path.c_str(), name, RRF_RT_ANY, nullptr, nullptr, nullptr) == ERROR_SUCCESS;
}

// What other code of the process does while the library registers: it must
// reach the real registry and COM.
HRESULT g_callbackOldMapper = E_UNEXPECTED;
LONG g_callbackWrite = -1;

void STDAPICALLTYPE DuringCapture()
{
    HKEY key = nullptr;
    g_callbackWrite =
        RegCreateKeyExW(HKEY_CURRENT_USER, kCallbackKey, 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr);
    if (g_callbackWrite == ERROR_SUCCESS) {
        const DWORD one = 1;
        g_callbackWrite = RegSetValueExW(key, L"during", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&one), 4);
        RegCloseKey(key);
    }
    IUnknown* old = nullptr;
    g_callbackOldMapper = CoCreateInstance(CLSID_FilterMapper, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown,
                                           reinterpret_cast<void**>(&old));
    if (old)
        old->Release();
}

class RegistrationCapture : public ::testing::Test {
protected:
    void SetUp() override
    {
        CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
        InitProgramFolder();
        path_ = GetProgramFilePath(kCaptureFixtureLibrary);
        // Held so the probe survives the capture's own unload.
        module_ = LoadLibraryW(path_.c_str());
        ASSERT_NE(module_, nullptr);
        probe_ = reinterpret_cast<CaptureProbeFn>(reinterpret_cast<void*>(GetProcAddress(module_, "GetCaptureProbe")));
        setCallback_ =
            reinterpret_cast<CaptureCallbackFn>(reinterpret_cast<void*>(GetProcAddress(module_, "SetCaptureCallback")));
        ASSERT_TRUE(probe_ && setCallback_);
        callsBefore_ = probe_()->registerCalls;
    }
    void TearDown() override
    {
        if (setCallback_)
            setCallback_(nullptr);
        RegDeleteKeyW(HKEY_CURRENT_USER, kCallbackKey);
        if (module_)
            FreeLibrary(module_);
        CoUninitialize();
    }

    std::wstring path_;
    HMODULE module_ = nullptr;
    CaptureProbeFn probe_ = nullptr;
    CaptureCallbackFn setCallback_ = nullptr;
    int callsBefore_ = 0;  // the library may stay loaded from an earlier test
};

TEST_F(RegistrationCapture, RecordsBothFiltersAndLeavesTheRegistryAlone)
{
    const std::wstring decoderKey = L"CLSID\\" + GuidText(CLSID_CaptureFixtureDecoder);
    const std::wstring instanceKey =
        L"CLSID\\{083863F1-70DE-11D0-BD40-00A0C911CE86}\\Instance\\" + GuidText(CLSID_CaptureFixtureDecoder);
    ASSERT_FALSE(KeyExists(HKEY_CLASSES_ROOT, decoderKey));
    setCallback_(&DuringCapture);

    HKEY victim = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, kVictimKey, 0, nullptr, 0, KEY_WRITE, nullptr, &victim, nullptr),
              ERROR_SUCCESS);
    RegCloseKey(victim);

    CFilterMapper2 mapper(false, false, nullptr);
    mapper.CaptureRegistration(path_);

    const CaptureProbe& probe = *probe_();
    EXPECT_EQ(probe.createMapper2Aggregated, CLASS_E_NOAGGREGATION);
    EXPECT_EQ(probe.createMapper2OtherInterface, E_NOINTERFACE);
    EXPECT_EQ(probe.createMapper2NoOutput, E_POINTER);
    EXPECT_EQ(probe.deleteUnderRoot, ERROR_SUCCESS);
    EXPECT_TRUE(KeyExists(HKEY_CURRENT_USER, kVictimKey));
    RegDeleteKeyW(HKEY_CURRENT_USER, kVictimKey);
    EXPECT_EQ(probe.registerCalls, callsBefore_ + 1);
    EXPECT_EQ(probe.createMapper2, S_OK);
    EXPECT_EQ(probe.registerDecoder, S_OK);
    EXPECT_EQ(probe.registerSource, S_OK);

    ASSERT_EQ(mapper.Records().size(), 2u);
    const FilterOverride& decoder = *mapper.Records()[0];
    EXPECT_FALSE(decoder.Disabled);
    EXPECT_EQ(decoder.Type, 1);
    EXPECT_EQ(decoder.Path, path_);
    EXPECT_EQ(decoder.Name, kCaptureFixtureDecoderName);
    EXPECT_TRUE(IsEqualGUID(decoder.CLSID, CLSID_CaptureFixtureDecoder));
    EXPECT_EQ(decoder.Loading, 2);
    EXPECT_EQ(decoder.Merit, 0x600001u);
    EXPECT_TRUE(decoder.DisplayName.empty());
    // The second input type has no subtype, which ends that pin's list; the
    // output pin adds nothing.
    const std::vector<GUID> expected = {MEDIATYPE_Video, FOURCCMap(MAKEFOURCC('X', 'V', 'I', 'D'))};
    EXPECT_EQ(decoder.Types, expected);
    EXPECT_EQ(decoder.Backup, expected);

    const FilterOverride& source = *mapper.Records()[1];
    EXPECT_EQ(source.Name, kCaptureFixtureSourceName);
    EXPECT_EQ(source.Merit, static_cast<DWORD>(MERIT_UNLIKELY));
    EXPECT_EQ(source.Path, path_);
    EXPECT_TRUE(source.Types.empty());
    EXPECT_TRUE(source.Backup.empty());

    // What the library saw: reads of real keys work, write handles are fake
    // and everything written through them or under a root vanishes.
    EXPECT_EQ(probe.openReadResult, ERROR_SUCCESS);
    EXPECT_NE(probe.openReadKey, CaptureKeyHandle());
    EXPECT_EQ(probe.openWriteKey, CaptureKeyHandle());
    EXPECT_EQ(probe.setOnWriteKey, ERROR_SUCCESS);
    EXPECT_EQ(probe.queryOnWriteKey, ERROR_SUCCESS);
    EXPECT_EQ(probe.queryOnWriteKeySize, 0u);
    EXPECT_EQ(probe.enumOnWriteKey, ERROR_NO_MORE_ITEMS);
    EXPECT_EQ(probe.infoOnWriteKey, ERROR_INVALID_HANDLE);
    EXPECT_EQ(probe.createOldMapper, REGDB_E_CLASSNOTREG);

    EXPECT_FALSE(KeyExists(HKEY_CLASSES_ROOT, decoderKey));
    EXPECT_FALSE(KeyExists(HKEY_CLASSES_ROOT, L"CLSID\\" + GuidText(CLSID_CaptureFixtureSource)));
    EXPECT_FALSE(KeyExists(HKEY_CLASSES_ROOT, instanceKey));
    EXPECT_FALSE(KeyExists(HKEY_CLASSES_ROOT, L"VazCaptureFixture.Root"));
    EXPECT_EQ(probe.setThroughLookup, ERROR_SUCCESS);
    EXPECT_FALSE(KeyExists(HKEY_CLASSES_ROOT, L"VazCaptureFixture.Lookup"));
    EXPECT_FALSE(ValueExists(HKEY_CLASSES_ROOT, L"CLSID", L"CaptureFixtureProbe"));

    // The test program's own calls during the capture were not redirected.
    EXPECT_EQ(g_callbackWrite, ERROR_SUCCESS);
    EXPECT_TRUE(ValueExists(HKEY_CURRENT_USER, kCallbackKey, L"during"));
    EXPECT_EQ(g_callbackOldMapper, S_OK);

    // After the capture the library's own calls reach the system again.
    auto createOld =
        reinterpret_cast<CreateOldMapperFn>(reinterpret_cast<void*>(GetProcAddress(module_, "CreateOldMapper")));
    ASSERT_NE(createOld, nullptr);
    EXPECT_EQ(createOld(), S_OK);
}

// A library bound some of its calls before the capture began, delay-loads
// others and a helper library, and makes the mapper through
// CoCreateInstanceEx and a class object: every route is captured.
TEST_F(RegistrationCapture, EveryRouteOfTheLibraryIsCaptured)
{
    auto setRoutes =
        reinterpret_cast<CaptureRoutesFn>(reinterpret_cast<void*>(GetProcAddress(module_, "SetCaptureRoutes")));
    ASSERT_NE(setRoutes, nullptr);
    const DWORD one = 1;
    ASSERT_EQ(RegSetValueExW(HKEY_CURRENT_USER, kDelayedValue, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&one), 4),
              ERROR_SUCCESS);
    setRoutes(TRUE);
    CFilterMapper2 mapper(false, false, nullptr);
    mapper.CaptureRegistration(path_);
    setRoutes(FALSE);

    const CaptureProbe& probe = *probe_();
    EXPECT_EQ(probe.cachedSet, ERROR_SUCCESS);
    EXPECT_EQ(probe.delayedDelete, ERROR_SUCCESS);
    EXPECT_EQ(probe.registerEx, S_OK);
    EXPECT_EQ(probe.registerClassObject, S_OK);
    EXPECT_EQ(probe.registerHelper, S_OK);
    std::vector<std::wstring> names;
    for (const auto& record : mapper.Records()) {
        names.push_back(record->Name);
        EXPECT_EQ(record->Path, path_);
    }
    const std::vector<std::wstring> expected = {kCaptureFixtureDecoderName, kCaptureFixtureSourceName,
                                                kCaptureRouteExName, kCaptureRouteClassObjectName,
                                                kCaptureRouteHelperName};
    EXPECT_EQ(names, expected);

    // Nothing of it reached the registry.
    EXPECT_FALSE(ValueExists(HKEY_CURRENT_USER, L"", kCachedValue));
    EXPECT_TRUE(ValueExists(HKEY_CURRENT_USER, L"", kDelayedValue));
    EXPECT_FALSE(KeyExists(HKEY_CLASSES_ROOT, kHelperKey));
    RegDeleteValueW(HKEY_CURRENT_USER, kDelayedValue);
    RegDeleteValueW(HKEY_CURRENT_USER, kCachedValue);
    RegDeleteKeyW(HKEY_CLASSES_ROOT, kHelperKey);
}

// The hooks cover the whole process, but a thread of the program that
// writes while a library registers is not the library.
TEST_F(RegistrationCapture, OtherThreadsKeepTheRealRegistry)
{
    struct Writer {
        static DWORD WINAPI Run(void*)
        {
            HKEY key = nullptr;
            LONG r = RegCreateKeyExW(HKEY_CURRENT_USER, kCallbackKey, 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr);
            if (r == ERROR_SUCCESS) {
                const DWORD two = 2;
                r = RegSetValueExW(key, L"thread", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&two), 4);
                RegCloseKey(key);
            }
            return DWORD(r);
        }
    };
    static DWORD s_written;
    s_written = DWORD(-1);
    setCallback_([]() {
        HANDLE thread = CreateThread(nullptr, 0, &Writer::Run, nullptr, 0, nullptr);
        WaitForSingleObject(thread, INFINITE);
        GetExitCodeThread(thread, &s_written);
        CloseHandle(thread);
    });
    CFilterMapper2 mapper(false, false, nullptr);
    mapper.CaptureRegistration(path_);
    EXPECT_EQ(mapper.Records().size(), 2u);
    EXPECT_EQ(s_written, DWORD(ERROR_SUCCESS));
    EXPECT_TRUE(ValueExists(HKEY_CURRENT_USER, kCallbackKey, L"thread"));
}

TEST_F(RegistrationCapture, SecondMapperCapturesTheSame)
{
    for (int round = 0; round < 2; ++round) {
        CFilterMapper2 mapper(false, false, nullptr);
        mapper.CaptureRegistration(path_);
        ASSERT_EQ(mapper.Records().size(), 2u) << round;
        EXPECT_EQ(mapper.Records()[0]->Name, kCaptureFixtureDecoderName);
    }
    EXPECT_EQ(probe_()->registerCalls, callsBefore_ + 2);
}

// What the codec dialogs do with the records: named pool entries whose
// filters come straight from the library, which stays unregistered.
TEST_F(RegistrationCapture, RecordsBecomeLibraryEntriesOfARealGraph)
{
    FilterCodecPool* pool = GetFilterCodecPool();
    ASSERT_NE(pool, nullptr);
    pool->RemoveComAndFileEntries();
    {
        CFilterMapper2 mapper(false, false, nullptr);
        mapper.CaptureRegistration(path_);
        ASSERT_EQ(mapper.Records().size(), 2u);
        for (const auto& record : mapper.Records()) {
            FilterOverride entry = *record;
            entry.DisplayName = MakeExternalFilterName(entry);
            // The pool keeps one entry per library file.
            EXPECT_EQ(pool->AddEntry(&entry), record == mapper.Records().front());
        }
    }
    const std::wstring name =
        L"@ext:\"" + path_ + L"\":" + GuidText(CLSID_CaptureFixtureDecoder) + L"\\" + GuidText(MEDIATYPE_Video);
    const FilterOverride* entry = pool->FindEntryByDisplayName(name);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->TestCreate(), S_OK);

    IFilterGraph2* graph = nullptr;
    ASSERT_HRESULT_SUCCEEDED(CoCreateInstance(CLSID_FilterGraph, nullptr, CLSCTX_INPROC_SERVER, IID_IFilterGraph2,
                                              reinterpret_cast<void**>(&graph)));
    EXPECT_EQ(entry->AddToGraph(graph), S_OK);
    IBaseFilter* added = nullptr;
    ASSERT_HRESULT_SUCCEEDED(graph->FindFilterByName(kCaptureFixtureDecoderName, &added));
    CLSID clsid = GUID_NULL;
    added->GetClassID(&clsid);
    EXPECT_TRUE(IsEqualGUID(clsid, CLSID_CaptureFixtureDecoder));
    added->Release();
    graph->Release();
    EXPECT_FALSE(KeyExists(HKEY_CLASSES_ROOT, L"CLSID\\" + GuidText(CLSID_CaptureFixtureDecoder)));
    pool->RemoveComAndFileEntries();
}

TEST_F(RegistrationCapture, LibrariesWithoutRegistrationYieldNothing)
{
    const std::wstring cases[] = {
        GetProgramFilePath(kFixtureFilterLibrary),  // loads, no DllRegisterServer
        GetProgramFilePath(L"no_such_library.dll"),
        kCaptureFixtureLibrary,  // relative: never looked up on the search path
        L"",
    };
    for (const std::wstring& path : cases) {
        CFilterMapper2 mapper(false, false, nullptr);
        mapper.CaptureRegistration(path);
        EXPECT_TRUE(mapper.Records().empty()) << std::string(path.begin(), path.end());
    }
    EXPECT_EQ(probe_()->registerCalls, callsBefore_);
}

TEST_F(RegistrationCapture, OutsideACaptureTheSystemMapperAnswers)
{
    CFilterMapper2 mapper(false, false, nullptr);
    IFilterMapper2* mine = nullptr;
    ASSERT_EQ(mapper.NonDelegatingQueryInterface(IID_IFilterMapper2, reinterpret_cast<void**>(&mine)), S_OK);
    EXPECT_EQ(mapper.NonDelegatingQueryInterface(IID_IFilterMapper2, nullptr), E_POINTER);
    // Interfaces this object lacks come from the aggregated system mapper.
    IAMFilterData* parser = nullptr;
    EXPECT_EQ(mine->QueryInterface(IID_IAMFilterData, reinterpret_cast<void**>(&parser)), S_OK);
    if (parser)
        parser->Release();

    IEnumMoniker* found = nullptr;
    const GUID types[] = {MEDIATYPE_Stream, MEDIASUBTYPE_Avi};
    ASSERT_EQ(mine->EnumMatchingFilters(&found, 0, FALSE, MERIT_DO_NOT_USE + 1, TRUE, 1, types, nullptr, nullptr, FALSE,
                                        FALSE, 0, nullptr, nullptr, nullptr),
              S_OK);
    ASSERT_NE(found, nullptr);
    IMoniker* first = nullptr;
    EXPECT_EQ(found->Next(1, &first, nullptr), S_OK);  // Wine's own AVI splitter
    if (first)
        first->Release();
    found->Release();

    // Unregistering is refused quietly unless the mapper was made to allow it.
    EXPECT_EQ(mine->UnregisterFilter(&CLSID_LegacyAmFilterCategory, nullptr, CLSID_AviSplitter), S_OK);
    EXPECT_TRUE(KeyExists(HKEY_CLASSES_ROOT,
                          L"CLSID\\{083863F1-70DE-11D0-BD40-00A0C911CE86}\\Instance\\" + GuidText(CLSID_AviSplitter)));
    mine->Release();
}

}  // namespace

namespace {

TEST(RegistrationCaptureLifetime, ACountedMapperGoesWithItsLastReference)
{
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    const LONG before = CBaseObject::ObjectsActive();
    auto* mapper = new CFilterMapper2(true, false, nullptr);
    EXPECT_EQ(CBaseObject::ObjectsActive(), before + 1);
    IFilterMapper2* face = nullptr;
    ASSERT_EQ(mapper->NonDelegatingQueryInterface(IID_IFilterMapper2, reinterpret_cast<void**>(&face)), S_OK);
    IUnknown* other = nullptr;
    ASSERT_EQ(face->QueryInterface(IID_IAMFilterData, reinterpret_cast<void**>(&other)), S_OK);
    face->Release();
    EXPECT_EQ(CBaseObject::ObjectsActive(), before + 1);
    other->Release();
    EXPECT_EQ(CBaseObject::ObjectsActive(), before);
    CoUninitialize();
}

}  // namespace
