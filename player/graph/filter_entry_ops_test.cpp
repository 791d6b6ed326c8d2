/*
 * Checks pool entries from registration to property sheet, against the filters registered in the
 * Wine test prefix and two fixture libraries. The system filter tests enumerate, merge and block
 * real registrations, while the codec and name tests work on plain type lists. Further tests put
 * entries into a real filter graph and open their property pages, with a helper thread that finds
 * and cancels the sheet. The COM tests share one process-wide pool and block list, so their
 * fixture clears its entries before and after each test.
 */
#include "framework/dshow/filter_identity.h"
#include "framework/system/folders.h"
#include "platform/atl/atlbase.h"
#include "platform/dshow/mtype.h"
#include "platform/dshow/testkit/module_fixture/fixture_filters.h"
#include "player/graph/capture_fixture/capture_fixture.h"
#include "player/graph/filter_codec_pool.h"
#include "player/graph/filter_codec_util.h"
#include "player/graph/fg_filter.h"

#include <gtest/gtest.h>
#include <prsht.h>
#include <uuids.h>

#include <atomic>
#include <thread>

namespace {

// Display names as the system device enumerator gives them: the legacy filter category, then the
// filter's class. The pool and the block list are searched by this exact text.
const wchar_t kMp3Decoder[] =
    L"@device:sw:{083863F1-70DE-11D0-BD40-00A0C911CE86}\\{38BE3000-DBF4-11D0-860E-00A024CFEF6D}";
const wchar_t kAviSplitter[] =
    L"@device:sw:{083863F1-70DE-11D0-BD40-00A0C911CE86}\\{1B544C20-FD0B-11CE-8C63-00AA0044B51E}";
const GUID kMp3Decoder_Clsid = {0x38BE3000, 0xDBF4, 0x11D0, {0x86, 0x0E, 0x00, 0xA0, 0x24, 0xCF, 0xEF, 0x6D}};
// Must equal the constant that AddImpliedStreamTypes tests against, which is local to its own
// source file.
const GUID kOutsideSplitter = {0x55DA30FC, 0xF16B, 0x49FC, {0xBA, 0xA5, 0xAE, 0x59, 0xFC, 0x65, 0xF8, 0x2D}};

// Reads exactly four characters and keeps their case, so "XVID" and "xvid" give different GUIDs.
// The codec tests use this to check that both spellings count as one codec.
GUID FourCC(const char* code)
{
    return FOURCCMap(MAKEFOURCC(code[0], code[1], code[2], code[3]));
}

// Puts the wave format tag in the first field of the standard media subtype GUID: tag 0x55 gives
// 00000055-0000-0010-8000-00AA00389B71.
GUID Wave(unsigned short tag)
{
    return FOURCCMap(tag);
}

// Gives each test a COM apartment and a pool without COM and file entries. The pool outlives the
// test, so whatever a test merges or adds has to be taken out again.
class ComTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
        InitProgramFolder();
        util_ = GetFilterCodecUtil();
        pool_ = GetFilterCodecPool();
        ASSERT_TRUE(util_ && pool_);
        pool_->RemoveComAndFileEntries();
    }
    void TearDown() override
    {
        pool_->RemoveComAndFileEntries();
        // Undoes the block row that a test may have appended; otherwise a later enumeration would
        // miss that decoder.
        pool_->GetBlock()->ResetToDefaults();
        CoUninitialize();
    }
    FilterCodecUtil* util_ = nullptr;
    FilterCodecPool* pool_ = nullptr;
};

using SystemFilters = ComTest;

// Wine's registered MP3 decoder, AVI splitter and MPEG audio decoder are the
// filters of the test prefix that accept a codec of the tables.
TEST_F(SystemFilters, MergeIntoThePoolOnce)
{
    // Kind 7 with codec 0 asks for every filter with a known codec of any kind. The count is a
    // lower bound, since a prefix may have more filters registered.
    const int added = pool_->MergeSystemFilters(7, 0, 0x200001);
    EXPECT_GE(added, 3);
    const FilterOverride* mp3 = pool_->FindEntryByDisplayName(kMp3Decoder);
    ASSERT_NE(mp3, nullptr);
    EXPECT_EQ(mp3->Type, 0);
    EXPECT_EQ(mp3->Name, L"MPEG Layer-3 Decoder");
    EXPECT_TRUE(IsEqualGUID(mp3->CLSID, kMp3Decoder_Clsid));
    EXPECT_EQ(mp3->Merit, 0x810000u);
    EXPECT_EQ(mp3->Loading, 2);
    EXPECT_FALSE(mp3->Disabled);
    // One pair of major type and subtype; Types and Backup must both hold it, since the entry is
    // fresh.
    const std::vector<GUID> types = {MEDIATYPE_Audio, Wave(0x55)};
    EXPECT_EQ(mp3->Types, types);
    EXPECT_EQ(mp3->Backup, types);
    EXPECT_NE(pool_->FindEntryByDisplayName(kAviSplitter), nullptr);
    // Renderers accept any video subtype, which names no codec.
    EXPECT_FALSE(pool_->ContainsDisplayName(
        L"@device:sw:{083863F1-70DE-11D0-BD40-00A0C911CE86}\\{6BC1CFFA-8FC1-4261-AC22-CFB4CC38DB50}"));

    const int count = pool_->GetEntryCount();
    // The first merge put these display names into the pool, and enumeration skips names it finds
    // there.
    EXPECT_EQ(pool_->MergeSystemFilters(7, 0, 0x200001), 0);
    EXPECT_EQ(pool_->GetEntryCount(), count);
}

// Each row varies one filter of the search: kind, codec or lowest merit. The two MP3 rows show
// that kind 7 sorts the pair into audio by itself and finds the same single record as kind 2.
TEST_F(SystemFilters, KindCodecAndMeritSelect)
{
    struct Case {
        int kind;
        int codecId;
        DWORD merit;
        size_t records;
        const wchar_t* displayName;
    } cases[] = {
        {2, 0x2003, 0x200001, 1, kMp3Decoder},
        {7, 0x2003, 0x200001, 1, kMp3Decoder},
        {2, 0x2003, 0x900000, 0, nullptr},  // its merit is 0x810000
        {4, 0x3001, 0x200001, 1, kAviSplitter},
        {4, 0, 0x200001, 1, kAviSplitter},
        {1, 0, 0x200001, 0, nullptr},  // no video decoder is registered
        // With a codec every matching pair counts: three MPEG audio types.
        {2, 0x2001, 0x200001, 3,
         L"@device:sw:{083863F1-70DE-11D0-BD40-00A0C911CE86}\\{4A2286E0-7BEF-11CE-9BD9-0000E202599C}"},
    };
    for (const Case& c : cases) {
        std::vector<std::unique_ptr<FilterOverride>> list;
        const int n = util_->EnumerateSystemFilters(list, c.kind, c.codecId, c.merit);
        EXPECT_EQ(n, static_cast<int>(list.size()));
        // Fatal, so a wrong count is reported with its kind and codec before the names are
        // compared.
        ASSERT_EQ(list.size(), c.records) << c.kind << " " << std::hex << c.codecId;
        for (const auto& e : list)
            EXPECT_EQ(e->DisplayName, c.displayName);
    }
    // Kind 7 lists video records, then audio, then stream.
    std::vector<std::unique_ptr<FilterOverride>> all;
    util_->EnumerateSystemFilters(all, 7, 0, 0x200001);
    ASSERT_GE(all.size(), 3u);
    // The stream slot is emptied last, so the AVI splitter closes the list.
    EXPECT_EQ(all.back()->DisplayName, kAviSplitter);
}

TEST_F(SystemFilters, BlockedAndKnownFiltersAreNotOffered)
{
    std::vector<std::unique_ptr<FilterOverride>> list;
    // Append returns the new row, which is ticked here; enumeration must then pass over the
    // decoder although kind, codec and merit fit.
    pool_->GetBlock()->Append(kMp3Decoder)->Checked = true;
    EXPECT_EQ(util_->EnumerateSystemFilters(list, 2, 0x2003, 0x200001), 0);
    pool_->GetBlock()->ResetToDefaults();
    // The blocked call appended nothing, so list[0] below is the record from this call.
    EXPECT_EQ(util_->EnumerateSystemFilters(list, 2, 0x2003, 0x200001), 1);
    // From here on the pool itself hides the decoder, from a plain enumeration as well as from a
    // merge.
    ASSERT_TRUE(pool_->AddEntry(list[0].get()));
    EXPECT_EQ(util_->EnumerateSystemFilters(list, 2, 0x2003, 0x200001), 0);
    EXPECT_EQ(pool_->MergeSystemFilters(2, 0x2003, 0x200001), 0);
}

TEST_F(SystemFilters, EntryFromMoniker)
{
    CComPtr<IMoniker> moniker;
    ASSERT_HRESULT_SUCCEEDED(ParseMonikerName(kAviSplitter, &moniker));
    // Type 3 shows that the caller's type is passed through unchanged.
    std::unique_ptr<FilterOverride> entry = FilterCodecUtil::EntryFromMoniker(moniker, 3);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->Type, 3);
    EXPECT_EQ(entry->Name, L"AVI Splitter");
    EXPECT_EQ(entry->DisplayName, kAviSplitter);
    EXPECT_TRUE(IsEqualGUID(entry->CLSID, CLSID_AviSplitter));
    EXPECT_EQ(entry->Merit, 0x600000u);
    EXPECT_EQ(entry->Loading, 2);
    const std::vector<GUID> types = {MEDIATYPE_Stream, MEDIASUBTYPE_Avi};
    EXPECT_EQ(entry->Types, types);
    EXPECT_EQ(entry->Backup, types);

    // A missing moniker or filter gives a null entry rather than an empty one.
    EXPECT_EQ(FilterCodecUtil::EntryFromMoniker(nullptr, 0), nullptr);
    EXPECT_EQ(FilterCodecUtil::EntryFromFilter(nullptr, 0), nullptr);
}

TEST(FilterEntry, ImpliedStreamTypesOfTheOutsideSplitter)
{
    CFGFilterRegistry splitter(kOutsideSplitter);
    // A wildcard subtype names no codec. With this pair in front, the 11 implied pairs bring the
    // list to 2 + 22 = 24 GUIDs, the first implied one at index 2.
    splitter.AddMediaTypePair(MEDIATYPE_Stream, GUID_NULL);
    FilterCodecUtil::AddImpliedStreamTypes(splitter);
    const std::vector<GUID>& types = splitter.GetMediaTypePairs();
    ASSERT_EQ(types.size(), 24u);
    EXPECT_TRUE(IsEqualGUID(types[2], MEDIATYPE_Stream));
    EXPECT_TRUE(IsEqualGUID(types[3], MEDIASUBTYPE_Avi));
    EXPECT_TRUE(IsEqualGUID(types[23], {0xD2855FA9, 0x61A7, 0x4DB0, {0xB9, 0x79, 0x71, 0xF2, 0x97, 0xC1, 0x7A, 0x04}}));
    // Another class must keep the number of types it was registered with.
    CFGFilterRegistry other(CLSID_AviSplitter);
    const size_t registered = other.GetMediaTypePairs().size();
    FilterCodecUtil::AddImpliedStreamTypes(other);
    EXPECT_EQ(other.GetMediaTypePairs().size(), registered);
}

// Entries are edited as plain lists here, so no graph or COM fixture is needed. Each row gives the
// list before, the kind mask, the codec, and the result expected from AddCodecToEntry. An audio
// codec under the video mask adds nothing, and a new pair always goes to the end.
TEST(FilterEntry, AddAndRemoveCodecs)
{
    const FilterCodecUtil& util = *GetFilterCodecUtil();
    struct Case {
        std::vector<GUID> before;
        int mask;
        int codecId;
        bool added;
        std::vector<GUID> after;
    } cases[] = {
        {{MEDIATYPE_Video, FourCC("XVID")}, 1, 0x1003, false, {MEDIATYPE_Video, FourCC("XVID")}},
        {{MEDIATYPE_Video, FourCC("xvid")}, 1, 0x1003, false, {MEDIATYPE_Video, FourCC("xvid")}},
        {{}, 1, 0x1003, true, {MEDIATYPE_Video, FourCC("XVID")}},
        // XviD as an audio type is not the video codec.
        {{MEDIATYPE_Audio, FourCC("XVID")},
         1,
         0x1003,
         true,
         {MEDIATYPE_Audio, FourCC("XVID"), MEDIATYPE_Video, FourCC("XVID")}},
        {{}, 7, 0x2003, true, {MEDIATYPE_Audio, Wave(0x55)}},
        {{}, 1, 0x2003, false, {}},
        {{}, 4, 0x3001, true, {MEDIATYPE_Stream, MEDIASUBTYPE_Avi}},
        {{}, 1, 0x1001, true, {MEDIATYPE_Video, MEDIASUBTYPE_MPEG1VideoCD}},
    };
    for (const Case& c : cases) {
        FilterOverride e;
        e.Types = c.before;
        EXPECT_EQ(util.AddCodecToEntry(&e, c.mask, c.codecId), c.added) << std::hex << c.codecId;
        EXPECT_EQ(e.Types, c.after) << std::hex << c.codecId;
    }
    EXPECT_FALSE(util.AddCodecToEntry(nullptr, 7, 0x1003));

    FilterOverride e;
    // Four pairs. Removing 0x1004 from the video kind drops both DIVX spellings, the first and
    // third pairs, and leaves the other two in order.
    e.Types = {MEDIATYPE_Video, FourCC("DIVX"), MEDIATYPE_Audio, Wave(0x55),
               MEDIATYPE_Video, FourCC("divx"), MEDIATYPE_Video, FourCC("XVID")};
    e.Backup = e.Types;
    util.RemoveCodecFromEntry(&e, 1, 0x1004);
    const std::vector<GUID> kept = {MEDIATYPE_Audio, Wave(0x55), MEDIATYPE_Video, FourCC("XVID")};
    EXPECT_EQ(e.Types, kept);
    // Still 8 GUIDs: removal leaves the registered list alone.
    EXPECT_EQ(e.Backup.size(), 8u);
    util.RemoveCodecFromEntry(&e, 1, 0x2003);  // the audio pair is not of the video kind
    EXPECT_EQ(e.Types, kept);
    // With all kinds in the mask the audio pair goes too, and XVID is left.
    util.RemoveCodecFromEntry(&e, 7, 0x2003);
    const std::vector<GUID> last = {MEDIATYPE_Video, FourCC("XVID")};
    EXPECT_EQ(e.Types, last);
    util.RemoveCodecFromEntry(nullptr, 7, 0x1003);
}

// The name holds the quoted path, the class and the first major type. Without types the last part
// is the zero GUID; with a video pair it is the video major type, not the XVID subtype.
TEST(FilterEntry, ExternalFilterName)
{
    FilterOverride e;
    e.Path = L"C:\\filters\\decoder.ax";
    e.CLSID = CLSID_CaptureFixtureDecoder;
    EXPECT_EQ(MakeExternalFilterName(e), L"@ext:\"C:\\filters\\decoder.ax\":{7C31D2A0-4E5B-4F3A-8D12-6B902144A101}"
                                         L"\\{00000000-0000-0000-0000-000000000000}");
    e.Types = {MEDIATYPE_Video, FourCC("XVID")};
    EXPECT_EQ(MakeExternalFilterName(e), L"@ext:\"C:\\filters\\decoder.ax\":{7C31D2A0-4E5B-4F3A-8D12-6B902144A101}"
                                         L"\\{73646976-0000-0010-8000-00AA00389B71}");
    // The text built here must be recognised by the function that tells external names from
    // monikers.
    EXPECT_TRUE(IsExternalFilterName(MakeExternalFilterName(e).c_str()));
}

// Entries of every kind against a real graph: the filter lands under the
// entry's name (a moniker's under its friendly name).
TEST_F(ComTest, AddToGraphAndTestCreate)
{
    const std::wstring library = GetProgramFilePath(kFixtureFilterLibrary);
    struct Case {
        const char* what;
        int type;
        const wchar_t* displayName;
        std::wstring path;
        GUID clsid;
        HRESULT result;
        const wchar_t* nameInGraph;
    } cases[] = {
        {"library file", 1, L"", library, CLSID_FixtureDirectFilter, S_OK, L"Library Entry"},
        {"moniker", 0, kAviSplitter, L"", GUID_NULL, S_OK, L"AVI Splitter"},
        {"class", 2, L"", L"", kMp3Decoder_Clsid, S_OK, L"Class Entry"},
        {"unparsable name falls to the class", 0, L"no moniker", L"", kMp3Decoder_Clsid, S_OK, L"Fallback Entry"},
        // Only a full path is ever loaded.
        {"relative library", 1, L"", kFixtureFilterLibrary, CLSID_FixtureDirectFilter, E_FAIL, nullptr},
        {"missing library", 1, L"", GetProgramFilePath(L"gone.ax"), CLSID_FixtureDirectFilter, E_FAIL, nullptr},
        {"failing class", 1, L"", library, CLSID_FixtureFailingFilter, E_FAIL, nullptr},
        {"nothing", 2, L"", L"", GUID_NULL, E_FAIL, nullptr},
    };
    for (const Case& c : cases) {
        // A new graph for each row, so the filter count below belongs to that row alone.
        CComPtr<IFilterGraph2> graph;
        ASSERT_HRESULT_SUCCEEDED(graph.CoCreateInstance(CLSID_FilterGraph));
        FilterOverride e;
        e.Type = c.type;
        e.DisplayName = c.displayName;
        e.Path = c.path;
        e.CLSID = c.clsid;
        e.Name = c.nameInGraph ? c.nameInGraph : L"Unused";
        // A moniker entry is named "Not This" to prove that the graph takes the friendly name
        // instead. The row whose display name does not parse falls back to its class, and there
        // the entry's own name is used.
        if (c.type == 0 && c.result == S_OK && !IsEqualGUID(c.clsid, GUID_NULL))
            e.Name = c.nameInGraph;
        else if (c.type == 0)
            e.Name = L"Not This";
        // TestCreate must give the same answer as adding to the graph, but without a graph.
        EXPECT_EQ(e.TestCreate(), c.result) << c.what;
        EXPECT_EQ(e.AddToGraph(graph), c.result) << c.what;
        CComPtr<IBaseFilter> found;
        if (c.nameInGraph) {
            EXPECT_HRESULT_SUCCEEDED(graph->FindFilterByName(c.nameInGraph, &found)) << c.what;
        }
        CComPtr<IEnumFilters> filters;
        ASSERT_HRESULT_SUCCEEDED(graph->EnumFilters(&filters));
        int count = 0;
        // The release in the loop header is needed because CComPtr expects to be empty when its
        // address is passed to Next.
        for (CComPtr<IBaseFilter> f; filters->Next(1, &f, nullptr) == S_OK; f.Release())
            ++count;
        // A failed entry must leave the graph empty, not half filled.
        EXPECT_EQ(count, c.nameInGraph ? 1 : 0) << c.what;
    }
    FilterOverride any;
    any.CLSID = kMp3Decoder_Clsid;
    EXPECT_EQ(any.AddToGraph(nullptr), E_POINTER);
}

// Closes the first window of this process whose title holds the text, as a
// user would; reports the title.
class SheetCloser {
public:
    // The search starts at once on its own thread. Create the closer before calling
    // ShowEntryProperties, which may not return while its sheet is open.
    explicit SheetCloser(std::wstring text) : text_(std::move(text)), thread_([this] { Run(); }) {}
    ~SheetCloser() { Stop(); }
    // Call after Stop: title_ has no lock, and it is the join that makes the thread's write
    // visible here.
    std::wstring Title() const { return title_; }
    // Ends the search and waits for the thread. The destructor calls it again, which joinable
    // makes harmless.
    void Stop()
    {
        stop_ = true;
        if (thread_.joinable())
            thread_.join();
    }

private:
    void Run()
    {
        // Searches for up to 200 rounds of 50 ms, about 10 seconds, unless stopped or successful
        // earlier.
        for (int i = 0; i < 200 && !stop_; ++i) {
            // EnumWindows takes a plain function pointer, so the lambda captures nothing and gets
            // the object through the LPARAM.
            EnumWindows(
                [](HWND w, LPARAM self) -> BOOL {
                    return static_cast<SheetCloser*>(reinterpret_cast<void*>(self))->Try(w);
                },
                reinterpret_cast<LPARAM>(this));
            if (!title_.empty())
                break;
            Sleep(50);
        }
        // Pressed until the sheet is gone; a sheet may ignore a press that
        // comes before its message loop runs.
        for (int i = 0; i < 200 && window_ && IsWindow(window_); ++i) {
            // Posted rather than sent, so this thread does not wait for the sheet's thread. This
            // loop ignores stop_, so a Stop that comes while the sheet is still open waits until
            // it closes or the 200 tries run out.
            PostMessageW(window_, PSM_PRESSBUTTON, PSBTN_CANCEL, 0);

            Sleep(50);
        }
    }
    // Returns FALSE on a match, which ends the enumeration, and TRUE to go on. The text may stand
    // anywhere in the title, so words the sheet adds to the entry's name do not matter.
    BOOL Try(HWND window)
    {
        DWORD pid = 0;
        GetWindowThreadProcessId(window, &pid);
        wchar_t text[256] = {};
        GetWindowTextW(window, text, 256);
        // Only this process's visible sheet: other test programs share the desktop.
        if (pid != GetCurrentProcessId() || !IsWindowVisible(window) || !wcsstr(text, text_.c_str()))
            return TRUE;
        // A non-empty title_ is also the signal that ends the search in Run.
        title_ = text;
        window_ = window;
        return FALSE;
    }

    std::wstring text_;
    std::wstring title_;
    HWND window_ = nullptr;
    std::atomic<bool> stop_{false};
    // Declared last because it starts in the constructor's initializer list: the members above are
    // ready by the time Run reads them.
    std::thread thread_;
};

TEST_F(ComTest, PropertiesOfEntriesWithoutPagesShowNothing)
{
    FilterOverride e;
    e.Name = L"No Pages Sheet";
    // One closer watches all the calls below; a sheet from any of them would leave its title
    // behind.
    SheetCloser closer(e.Name);
    FilterCodecUtil::ShowEntryProperties(nullptr, nullptr);
    e.Type = 1;  // a filter without pages
    e.Path = GetProgramFilePath(kFixtureFilterLibrary);
    e.CLSID = CLSID_FixtureDirectFilter;
    FilterCodecUtil::ShowEntryProperties(&e, nullptr);
    // The fixture decoder does have pages, so an empty result here shows that the relative path
    // kept it from being made.
    e.Path = kCaptureFixtureLibrary;  // relative: not loaded
    e.CLSID = CLSID_CaptureFixtureDecoder;
    FilterCodecUtil::ShowEntryProperties(&e, nullptr);
    e.Type = 0;  // not registered
    FilterCodecUtil::ShowEntryProperties(&e, nullptr);
    e.Type = 2;  // built-in choices have no filter of their own here
    e.CLSID = kMp3Decoder_Clsid;
    FilterCodecUtil::ShowEntryProperties(&e, nullptr);
    // Joining first makes the empty title final, since no search is running any more.
    closer.Stop();
    EXPECT_TRUE(closer.Title().empty());

    // A page class that is not registered still comes from the filter's own library.
    SheetCloser shown(e.Name);
    e.Type = 1;
    e.Path = GetProgramFilePath(kCaptureFixtureLibrary);
    e.CLSID = CLSID_CaptureFixtureDecoder;
    FilterCodecUtil::ShowEntryProperties(&e, nullptr);
    shown.Stop();
    EXPECT_FALSE(shown.Title().empty());
}

// The page class has to be registered for the property frame to make it;
// Wine's COM does not look at the per-user classes, so it goes to the
// machine's classes of the test prefix for the test.
class RegisteredPage {
public:
    // Writes the page's class key with the library as its in-process server. The object must live
    // as long as the property sheet is in use, because the destructor removes the key with
    // everything under it.
    explicit RegisteredPage(const std::wstring& library)
    {
        wchar_t clsid[40] = {};
        // A GUID in text form takes 38 characters and a terminator.
        StringFromGUID2(CLSID_CaptureFixturePage, clsid, 40);
        key_ = std::wstring(L"CLSID\\") + clsid;
        const std::wstring server = key_ + L"\\InprocServer32";
        // The registry wants the size in bytes with the terminator, hence (length + 1) times the
        // character size.
        result_ = RegSetKeyValueW(HKEY_CLASSES_ROOT, server.c_str(), nullptr, REG_SZ, library.c_str(),
                                  static_cast<DWORD>((library.size() + 1) * sizeof(wchar_t)));
        // The size follows the same rule: "Both" is four characters and a terminator, 10 bytes.
        if (result_ == ERROR_SUCCESS)
            result_ = RegSetKeyValueW(HKEY_CLASSES_ROOT, server.c_str(), L"ThreadingModel", REG_SZ, L"Both", 10);
    }
    ~RegisteredPage() { RegDeleteTreeW(HKEY_CLASSES_ROOT, key_.c_str()); }
    LONG Result() const { return result_; }

private:
    std::wstring key_;
    LONG result_ = ERROR_SUCCESS;
};

TEST_F(ComTest, PropertiesOfAFilterWithPages)
{
    const std::wstring library = GetProgramFilePath(kCaptureFixtureLibrary);
    RegisteredPage page(library);
    ASSERT_EQ(page.Result(), ERROR_SUCCESS);
    // Loading the library here gives access to its probe, and this reference keeps the module and
    // its counters in memory after the filter is released.
    HMODULE module = LoadLibraryW(library.c_str());
    ASSERT_NE(module, nullptr);
    auto probe = reinterpret_cast<CaptureProbeFn>(reinterpret_cast<void*>(GetProcAddress(module, "GetCaptureProbe")));
    ASSERT_NE(probe, nullptr);
    // The counters may already have moved in an earlier test, so the check below compares with
    // this value instead of zero.
    const int activationsBefore = probe()->pageActivations;

    FilterOverride e;
    e.Type = 1;
    e.Path = library;
    e.CLSID = CLSID_CaptureFixtureDecoder;
    e.Name = L"Fixture Decoder Sheet";
    SheetCloser closer(e.Name);
    FilterCodecUtil::ShowEntryProperties(&e, nullptr);
    // Waits for the closer's thread, so the title can be read.
    closer.Stop();
    EXPECT_NE(closer.Title().find(e.Name), std::wstring::npos);
    EXPECT_GT(probe()->pageActivations, activationsBefore);
    EXPECT_GT(probe()->pageObjects, 0);
    // Comes after the last probe call, whose code and counters live in the module.
    FreeLibrary(module);
}

}  // namespace
