// Opening a source: the builder of each media kind on real graphs, the
// configured choices and fallbacks, CSourceMedia's open sequences with a real
// hidden owner window, URLs from a local server on 127.0.0.1.
#include "splitters/shoutcast/testing/icy_server.h"
#include "splitters/testing/http_server.h"

#include "player/graph/source_media.h"

#include "framework/dshow/filter_create.h"
#include "framework/dshow/graph_utils.h"
#include "framework/shell/shell_helpers.h"
#include "framework/system/current_objects.h"
#include "framework/system/folders.h"
#include "framework/threading/singleton.h"
#include "platform/dshow/testkit/async_sources.h"
#include "platform/dshow/testkit/class_registration.h"
#include "platform/dshow/testkit/fixtures.h"
#include "player/graph/filter_builder.h"
#include "player/graph/filter_codec_pool.h"
#include "player/graph/filter_codec_util.h"
#include "player/graph/filter_config_model.h"
#include "player/graph/filter_director.h"
#include "player/graph/graph_neighbours.h"
#include "player/graph/media_kind.h"
#include "framework/dshow/ovs_class_ids.h"
#include "platform/dshow/testkit/graph_runner.h"

#include <gtest/gtest.h>

#include <uuids.h>

#include <cstring>
#include <fstream>

using OvMMPlayer::Util::AsfSourceTable;
using testing_support::IcyServer;
using testing_support::LocalHttpServer;
using vaz::dshow::testkit::ComScope;
using vaz::dshow::testkit::FixturePath;
using vaz::dshow::testkit::ReadWholeFile;

namespace {

bool Failed(HRESULT hr)
{
    return FAILED(hr);
}
#define EXPECT_FAILED(x) EXPECT_PRED1(Failed, x)

FilterDirector* Director()
{
    return Singleton<FilterDirector>::Instance();
}

std::string Narrow(const std::wstring& w)
{
    return std::string(w.begin(), w.end());
}

std::wstring SourceName()
{
    CComPtr<IBaseFilter> source = Director()->GetSourceFilter();
    return source ? QueryFilterName(source) : L"";
}

CLSID SourceClass()
{
    CLSID clsid = GUID_NULL;
    if (CComPtr<IBaseFilter> source = Director()->GetSourceFilter())
        source->GetClassID(&clsid);
    return clsid;
}

bool InGraph(const wchar_t* name)
{
    CComPtr<IGraphBuilder2> graph = Director()->GetGraph();
    CComPtr<IBaseFilter> f;
    return graph && SUCCEEDED(graph->FindFilterByName(name, &f));
}

FilterPinCounts SourcePins()
{
    FilterPinCounts counts;
    if (CComPtr<IBaseFilter> source = Director()->GetSourceFilter())
        CountFilterPins(source, &counts);
    return counts;
}

std::wstring WriteTemp(const wchar_t* name, const std::vector<BYTE>& bytes)
{
    wchar_t folder[MAX_PATH];
    GetTempPathW(MAX_PATH, folder);
    const std::wstring path = std::wstring(folder) + name;
    std::ofstream(Narrow(path), std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return path;
}

// clip.avi with codecs nobody has: video "ZZZZ", audio format tag 0x7A7A.
std::vector<BYTE> UnplayableAvi(bool audioToo)
{
    std::vector<BYTE> avi = ReadWholeFile(FixturePath(L"clip.avi"));
    for (size_t i = 0; i + 12 < avi.size(); ++i) {
        if (memcmp(&avi[i], "strh", 4) != 0)
            continue;
        const bool video = memcmp(&avi[i + 8], "vids", 4) == 0;
        if (video)
            memcpy(&avi[i + 12], "ZZZZ", 4);
        for (size_t j = i + 8; j + 32 < avi.size(); ++j) {
            if (memcmp(&avi[j], "strf", 4) != 0)
                continue;
            if (video)
                memcpy(&avi[j + 8 + 16], "ZZZZ", 4);
            else if (audioToo)
                avi[j + 8] = avi[j + 9] = 0x7A;
            break;
        }
    }
    return avi;
}

// A hidden window of this thread counting the message sent before rendering.
class OwnerWindow {
public:
    OwnerWindow()
    {
        WNDCLASSW wc = {};
        wc.lpfnWndProc = &OwnerWindow::Proc;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.lpszClassName = L"VazSourceMediaOwner";
        RegisterClassW(&wc);
        hwnd_ = CreateWindowExW(0, wc.lpszClassName, L"", WS_OVERLAPPEDWINDOW, 0, 0, 64, 64, nullptr, nullptr,
                                wc.hInstance, nullptr);
        count_ = 0;
    }
    ~OwnerWindow() { DestroyWindow(hwnd_); }
    HWND Handle() const { return hwnd_; }
    static int Count() { return count_; }

private:
    static LRESULT CALLBACK Proc(HWND w, UINT m, WPARAM wp, LPARAM lp)
    {
        if (m == kMsgBeforeRenderSource && wp == 0 && lp == 0)
            ++count_;
        return DefWindowProcW(w, m, wp, lp);
    }
    HWND hwnd_;
    static inline int count_ = 0;
};

// An outside URL splitter as a user may have one installed: our AVI source,
// which reads http addresses itself, registered for this process only.
class OutsideUrlSplitter {
public:
    int Made() const { return made_; }

private:
    int made_ = 0;
    vaz::dshow::testkit::ScopedClassRegistration registration_{
        OvMMPlayer::Util::CLSID_OutsideUrlSplitter, [this](IUnknown* outer, REFIID riid, void** ppv) -> HRESULT {
            CComPtr<IBaseFilter> filter;
            if (outer || FAILED(CreateFilterFromLibraries(CLSID_MorvaAviSource, &filter)))
                return E_FAIL;
            ++made_;
            return filter->QueryInterface(riid, ppv);
        }};
};

// The play view as the opens see it: a registered view with the test window.
CPlayView* const kView = reinterpret_cast<CPlayView*>(static_cast<uintptr_t>(0x1000));

struct DialogCall {
    std::wstring path;
    std::vector<CMediaType> types;
};

class SourceMediaTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        InitProgramFolder();
        SetPlayView(kView);
        GetGraphNeighbours() = GraphNeighbours{};
        GetGraphNeighbours().readOptions = [this](GraphOptions& o) {
            o.haveDirector = true;
            o.soundRenderer = L"##AUTOSELECT##";
            o.havePlayView = true;
            o.overlayRunning = overlay_;
            o.haveVideoOutput = true;
            o.videoOutput = output_;
        };
        GetGraphNeighbours().viewWindow = [this](CPlayView* v) { return v == kView ? owner_.Handle() : nullptr; };
        GetGraphNeighbours().showMouseCursor = [this](CPlayView*) { ++cursorShown_; };
        GetGraphNeighbours().codecErrorDialog = [this](CPlayView* parent, const std::wstring& path,
                                                       const std::vector<CMediaType>& types) {
            EXPECT_EQ(parent, kView);
            dialogs_.push_back({path, types});
            return dialogAnswer_;
        };
        GetGraphNeighbours().clearKeyFrames = [this] { ++keyFramesCleared_; };
        GetGraphNeighbours().loadKeyFrames = [this](IUnknown* info, bool frames) {
            keyFramesLoaded_ += info ? 1 : 0;
            frameNumbers_ = frames;
        };
        GetFilterCodecPool()->RegisterInternalFilters();
    }
    void TearDown() override
    {
        Director()->Reset();
        GetGraphNeighbours() = GraphNeighbours{};
        for (auto& [kind, option, value] : restore_)
            GetFilterCodecPool()->GetOrCreateConf(kind)->SetValue(option, value);
        SetPlayView(nullptr);
    }

    // Makes the display name the configured filter of the container type.
    void Configure(const GUID& subtype, bool alternate, const std::wstring& displayName)
    {
        int kind = 0, id = 0;
        const int option = GetFilterCodecUtil()->MapMediaType(kind, id, MEDIATYPE_Stream, subtype, alternate);
        ASSERT_NE(option, 0);
        FilterConf* conf = GetFilterCodecPool()->GetOrCreateConf(kind);
        restore_.push_back({kind, option, conf->GetValue(option)});
        conf->SetValue(option, displayName);
    }
    void AddPoolEntry(const std::wstring& displayName, const std::wstring& name, const CLSID& clsid, int type = 2)
    {
        FilterOverride e;
        e.Type = type;
        e.DisplayName = displayName;
        e.Name = name;
        e.CLSID = clsid;
        GetFilterCodecPool()->AddEntry(&e);
    }

    ComScope com_;
    OwnerWindow owner_;
    bool overlay_ = false;
    int output_ = 1;
    INT_PTR dialogAnswer_ = IDCANCEL;
    std::vector<DialogCall> dialogs_;
    int cursorShown_ = 0;
    int keyFramesCleared_ = 0;
    int keyFramesLoaded_ = 0;
    bool frameNumbers_ = false;
    std::vector<std::tuple<int, int, std::wstring>> restore_;
};

}  // namespace

// ---- the builder of each media kind

TEST_F(SourceMediaTest, EachMediaKindAddsItsSourceUnderItsName)
{
    const std::wstring junk = WriteTemp(L"vaz_source_junk.bin", std::vector<BYTE>(4096, 0x11));
    struct Case {
        std::wstring path;
        int kind;
        bool built;
        const wchar_t* name;  // the source the director keeps
        CLSID clsid;
        bool loaded;  // the builder loaded the path itself
    } const cases[] = {
        // The pool's default AVI choices: the system splitter (which under
        // Wine, a GStreamer demuxer without compressed pictures, gives way to
        // our source), and for a file our source finds too few key frames in,
        // our own source under its entry's name.
        {FixturePath(L"clip_gop2.avi"), kMediaKindAvi, true, L"MORVA Avi Source", CLSID_MorvaAviSource, false},
        {FixturePath(L"clip.avi"), kMediaKindAvi, true, L"MORVA AVI Source", CLSID_MorvaAviSource, false},
        {FixturePath(L"clip.mkv"), kMediaKindMatroska, true, L"MORVA Matroska Source", CLSID_MorvaMkvSource, false},
        {FixturePath(L"clip.mp4"), kMediaKindMov, true, L"MORVA MP4 Source", CLSID_MorvaMp4Source, false},
        {FixturePath(L"clip.mp4"), kMediaKindMp4, true, L"MORVA MP4 Source", CLSID_MorvaMp4Source, false},
        {FixturePath(L"clip.mp4"), kMediaKindDmSkm, true, L"MORVA MP4 Source", CLSID_MorvaMp4Source, false},
        {FixturePath(L"clip.ogg"), kMediaKindOgg, true, L"MORVA OGG/OGM Source", CLSID_MorvaOggSource, false},
        {FixturePath(L"clip.mpg"), kMediaKindMpeg2PS, true, L"MORVA MPEG2 PS Source", CLSID_MorvaMpegSource, false},
        {FixturePath(L"clip.ts"), kMediaKindMpeg2TS, true, L"MORVA MPEG2 TS Source", CLSID_MorvaMpegSource, false},
        {FixturePath(L"clip_mpeg1.mpg"), kMediaKindMpeg1, true, L"MORVA MPEG1 Source", CLSID_MorvaMpegSource, false},
        {FixturePath(L"clip.flv"), kMediaKindFlv, true, L"MORVA Flv Source", CLSID_MorvaFlvSource, false},
        {FixturePath(L"clip.mp3"), kMediaKindFlac, true, L"MORVA Bass Source", CLSID_MorvaBassSource, false},
        {FixturePath(L"clip.avi"), kMediaKindRmf, true, L"File Source (Async) Filter", CLSID_AsyncReader, false},
        {FixturePath(L"clip.avi"), kMediaKindWmf, false, L"", GUID_NULL, false},
        {FixturePath(L"clip.avi"), kMediaKindAsx, false, L"", GUID_NULL, false},
        {FixturePath(L"clip.avi"), kMediaKindSwf, false, L"", GUID_NULL, false},
        // The probing chain: our MP4 source reads the file itself.
        {FixturePath(L"clip.mp4"), kMediaKindUnknown, true, L"MORVA MP4 Source", CLSID_MorvaMp4Source, true},
        {FixturePath(L"clip.mp4"), 99, true, L"MORVA MP4 Source", CLSID_MorvaMp4Source, true},
        // Nothing of the chain reads it: the plain file source.
        {junk, kMediaKindUnknown, true, L"File Source(Async)", CLSID_AsyncReader, false},
        {junk, kMediaKindFileSource, true, L"File Source(Async)", CLSID_AsyncReader, false},
        {FixturePath(L"clip.mp3"), kMediaKindFileSource, true, L"MORVA Bass Source", CLSID_MorvaBassSource, false},
        {L"http://127.0.0.1:9/x", kMediaKindShoutcast, true, L"MORVA Network Source (Shoutcast) Filter",
         CLSID_MorvaShoutcastSource, false},
        {L"mms://127.0.0.1:9/x", kMediaKindMmsUrl, true, L"WM ASF Reader", AsfSourceTable(4).clsid, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Narrow(c.path) + " kind " + std::to_string(c.kind));
        ASSERT_EQ(Director()->CreateGraph(), S_OK);
        const HRESULT hr = Director()->BuildSource(c.path, c.kind);
        EXPECT_EQ(SUCCEEDED(hr), c.built) << std::hex << hr;
        EXPECT_EQ(SourceName(), c.name);
        EXPECT_TRUE(SourceClass() == c.clsid);
        EXPECT_EQ(Director()->IsSourceLoaded(), c.loaded);
        EXPECT_EQ(Director()->GetMediaKind(), c.kind);
        if (c.built) {
            EXPECT_TRUE(InGraph(c.name));
        }
    }
    DeleteFileW(junk.c_str());
}

TEST_F(SourceMediaTest, AsfCandidatesByTheConfiguredChoice)
{
    struct Case {
        const wchar_t* choice;
        const wchar_t* source;  // the filter the director keeps
        CLSID clsid;
        const wchar_t* alsoAdded;
    } const cases[] = {
        {L"##VAZ_ASF_SOURCE_SPLITTER##", L"MORVA Asf Source", CLSID_MorvaAsfSource, nullptr},
        // Our WM parser goes in behind the system file source.
        {L"##WM_PARSER_FILTER##", L"File Source", CLSID_AsyncReader, L"MORVA WM Parser"},
        // No Windows Media Source in Wine: on to our own ASF source.
        {L"##WINDOW_MEDIA_SOURCE##", L"MORVA Asf Source", CLSID_MorvaAsfSource, nullptr},
        {L"##WM_ASF_READER##", L"WM ASF Reader", AsfSourceTable(4).clsid, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Narrow(c.choice));
        // Whichever choice the sync reader's verdict asks for.
        Configure(MEDIASUBTYPE_Asf, false, c.choice);
        Configure(MEDIASUBTYPE_Asf, true, c.choice);
        ASSERT_EQ(Director()->CreateGraph(), S_OK);
        EXPECT_EQ(Director()->BuildSource(FixturePath(L"clip.wmv"), kMediaKindAsf), S_OK);
        EXPECT_EQ(SourceName(), c.source);
        EXPECT_TRUE(SourceClass() == c.clsid);
        EXPECT_FALSE(Director()->IsSourceLoaded());  // the open sequence loads it
        if (c.alsoAdded) {
            EXPECT_TRUE(InGraph(c.alsoAdded));
        }
    }
    // The file plays through the default choice.
    Configure(MEDIASUBTYPE_Asf, false, L"");
    Configure(MEDIASUBTYPE_Asf, true, L"##VAZ_ASF_SOURCE_SPLITTER##");
    CSourceMedia media(FixturePath(L"clip.wmv").c_str(), kView);
    EXPECT_EQ(media.OpenFile(false), S_OK);
    EXPECT_EQ(SourcePins().connectedOutputs, 2);
    // Not a recording of the stream buffer engine (which Wine does not have).
    EXPECT_FALSE(OvMMPlayer::Util::AsfFilterBuilder::IsStreamBufferRecording(FixturePath(L"clip.wmv")));
}

TEST_F(SourceMediaTest, ConfiguredContainerFiltersAndTheirFallbacks)
{
    const CLSID kNothing = {0x0BADF00D, 0x1111, 0x2222, {0x33, 0x33, 0x44, 0x44, 0x55, 0x55, 0x66, 0x66}};
    const CLSID kSystemAviSplitter = {0x1B544C20, 0xFD0B, 0x11CE, {0x8C, 0x63, 0x00, 0xAA, 0x00, 0x44, 0xB5, 0x1E}};
    AddPoolEntry(L"##TEST_BROKEN##", L"Broken Splitter", kNothing);
    AddPoolEntry(L"##TEST_SYSTEM_AVI##", L"System AVI Splitter", kSystemAviSplitter);
    const GUID kSubtypeMp4 = {0x08E22ADA, 0xB715, 0x45ED, {0x9D, 0x20, 0x7B, 0x87, 0x75, 0x03, 0x01, 0xD4}};
    const GUID kSubtypeMkv = {0x1AC0BEBD, 0x4D2B, 0x45AD, {0xBC, 0xEB, 0xF2, 0xC4, 0x1C, 0x5E, 0x37, 0x88}};
    const FilterOverride* ownMp4 = GetFilterCodecPool()->FindEntryByDisplayName(L"##VAZ_MP4_SOURCE_SPLITTER##");
    ASSERT_NE(ownMp4, nullptr);

    // The own-source key adds our source under the entry's name.
    Configure(kSubtypeMp4, false, L"##VAZ_MP4_SOURCE_SPLITTER##");
    ASSERT_EQ(Director()->CreateGraph(), S_OK);
    EXPECT_EQ(Director()->BuildSource(FixturePath(L"clip.mp4"), kMediaKindMp4), S_OK);
    EXPECT_EQ(SourceName(), ownMp4->Name);

    // A configured MP4 filter that cannot be made falls back to our source.
    Configure(kSubtypeMp4, false, L"##TEST_BROKEN##");
    ASSERT_EQ(Director()->CreateGraph(), S_OK);
    EXPECT_EQ(Director()->BuildSource(FixturePath(L"clip.mp4"), kMediaKindMp4), S_OK);
    EXPECT_EQ(SourceName(), L"MORVA MP4 Source");

    // The same with Matroska fails the kind; the file then goes through the
    // probing chain and ends at the plain file source.
    Configure(kSubtypeMkv, false, L"##TEST_BROKEN##");
    ASSERT_EQ(Director()->CreateGraph(), S_OK);
    EXPECT_FAILED(Director()->BuildSource(FixturePath(L"clip.mkv"), kMediaKindMatroska));
    EXPECT_FALSE(Director()->GetSourceFilter());
    EXPECT_EQ(Director()->BuildSourceForFile(FixturePath(L"clip.mkv")), S_OK);
    EXPECT_EQ(Director()->GetMediaKind(), kMediaKindUnknown);
    EXPECT_EQ(SourceName(), L"File Source(Async)");

    // A configured splitter with input pins goes behind the system file
    // source, and the player gets the key frames of our own AVI source. A file
    // whose index our source cannot use asks for the alternate choice (none).
    Configure(MEDIASUBTYPE_Avi, false, L"##TEST_SYSTEM_AVI##");
    Configure(MEDIASUBTYPE_Avi, true, L"");
    ASSERT_EQ(Director()->CreateGraph(), S_OK);
    ASSERT_EQ(Director()->BuildSource(FixturePath(L"clip_gop2.avi"), kMediaKindAvi), S_OK);
    EXPECT_EQ(keyFramesLoaded_, 1);
    EXPECT_TRUE(frameNumbers_);
    EXPECT_TRUE(SourceClass() == CLSID_AsyncReader);
    EXPECT_TRUE(Director()->IsSourceLoaded());
    EXPECT_TRUE(InGraph(L"System AVI Splitter") || InGraph(L"AVI Splitter"));
    EXPECT_EQ(SourcePins().connectedOutputs, 0);  // connected again when rendered
    EXPECT_EQ(keyFramesCleared_, 0);

    // The built-in choice of the system AVI splitter, the default for files
    // with key frames: under Wine (a GStreamer demuxer that gives no
    // compressed picture) our source plays the file.
    Configure(MEDIASUBTYPE_Avi, false, L"##MS_AVI_SPLITTER##");
    ASSERT_EQ(Director()->CreateGraph(), S_OK);
    ASSERT_EQ(Director()->BuildSource(FixturePath(L"clip_gop2.avi"), kMediaKindAvi), S_OK);
    EXPECT_EQ(SourceName(), L"MORVA Avi Source");
    EXPECT_EQ(keyFramesLoaded_, 1);  // from before: our source reads its own
    EXPECT_EQ(keyFramesCleared_, 1);
    keyFramesCleared_ = 0;
    Configure(MEDIASUBTYPE_Avi, false, L"##TEST_SYSTEM_AVI##");

    ASSERT_EQ(Director()->CreateGraph(), S_OK);
    ASSERT_EQ(Director()->BuildSource(FixturePath(L"clip.avi"), kMediaKindAvi), S_OK);
    EXPECT_EQ(SourceName(), L"MORVA Avi Source");
    EXPECT_EQ(keyFramesCleared_, 1);
    EXPECT_EQ(keyFramesLoaded_, 1);
    EXPECT_FALSE(Director()->IsSourceLoaded());

    // The URL file source asks an installed outside splitter first: a probe
    // that loads, then a fresh unloaded instance in the graph.
    OutsideUrlSplitter outside;
    ASSERT_EQ(Director()->CreateGraph(), S_OK);
    ASSERT_EQ(Director()->BuildSource(FixturePath(L"clip_gop2.avi"), kMediaKindUrl), S_OK);
    EXPECT_EQ(outside.Made(), 2);
    EXPECT_EQ(SourceName(), OvMMPlayer::Util::kOutsideUrlSplitterName);
    EXPECT_EQ(SourcePins().outputs, 0);
    EXPECT_FALSE(Director()->IsSourceLoaded());
}

// ---- opening files

TEST_F(SourceMediaTest, FilesOpenAndPlayWithOneRenderingPass)
{
    struct Case {
        const wchar_t* file;
        const wchar_t* source;
        int connectedOutputs;
    } const cases[] = {
        {L"clip.avi", L"MORVA AVI Source", 2},
        {L"clip.mkv", L"MORVA Matroska Source", 2},
        // A video and two audio streams: the second audio stream stays out.
        {L"mpeg/ts_two_audio.ts", L"MORVA MPEG2 TS Source", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Narrow(c.file));
        const int before = OwnerWindow::Count();
        CSourceMedia media(FixturePath(c.file).c_str(), kView);
        EXPECT_EQ(media.OpenFile(false), S_OK);
        EXPECT_EQ(OwnerWindow::Count(), before + 1);
        EXPECT_EQ(SourceName(), c.source);
        const FilterPinCounts pins = SourcePins();
        EXPECT_EQ(pins.connectedOutputs, c.connectedOutputs);
        EXPECT_TRUE(InGraph(L"Video Renderer"));
        EXPECT_TRUE(dialogs_.empty());
        // Nothing for the system graph to do after a good open.
        CComPtr<IGraphBuilder2> graph = Director()->GetGraph();
        EXPECT_EQ(media.RenderWithSystemGraph(), S_OK);
        EXPECT_EQ(Director()->GetGraph(), graph);
        EXPECT_EQ(OwnerWindow::Count(), before + 1);
    }
    // The last one plays to the end.
    CComQIPtr<IMediaControl> control(Director()->GetGraph());
    CComQIPtr<IMediaEvent, &IID_IMediaEvent> events(Director()->GetGraph());
    ASSERT_TRUE(control && events);
    ASSERT_TRUE(SUCCEEDED(control->Run()));
    long code = 0;
    events->WaitForCompletion(20000, &code);
    control->Stop();
    EXPECT_EQ(code, EC_COMPLETE);
}

TEST_F(SourceMediaTest, StreamsNothingTakesGoToOneCodecDialog)
{
    const std::wstring none = WriteTemp(L"vaz_unplayable.avi", UnplayableAvi(true));
    const std::wstring half = WriteTemp(L"vaz_no_video.avi", UnplayableAvi(false));
    struct Case {
        const std::wstring& path;
        INT_PTR answer;
        bool opens;
        GUID listedMajor;  // the type the dialog lists
        DWORD listedFourcc;
    } const cases[] = {
        // Nothing renders: a failure whatever the user answers. The builder's
        // dead end behind the audio relay stands for the failed pins.
        {none, IDCANCEL, false, MEDIATYPE_Audio, 0x7A7A},
        {none, IDOK, false, MEDIATYPE_Audio, 0x7A7A},
        // The sound plays: the open stands, the picture's type is listed.
        {half, IDCANCEL, true, MEDIATYPE_Video, MAKEFOURCC('Z', 'Z', 'Z', 'Z')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Narrow(c.path) + " answer " + std::to_string(c.answer));
        dialogs_.clear();
        cursorShown_ = 0;
        dialogAnswer_ = c.answer;
        const int before = OwnerWindow::Count();
        CSourceMedia media(c.path.c_str(), kView);
        const HRESULT hr = media.OpenFile(false);
        EXPECT_EQ(SUCCEEDED(hr), c.opens) << std::hex << hr;
        ASSERT_EQ(dialogs_.size(), 1u);
        EXPECT_EQ(dialogs_[0].path, c.path);
        ASSERT_EQ(dialogs_[0].types.size(), 1u);
        EXPECT_TRUE(dialogs_[0].types[0].majortype == c.listedMajor);
        EXPECT_EQ(dialogs_[0].types[0].subtype.Data1, c.listedFourcc);
        EXPECT_EQ(cursorShown_, 1);
        EXPECT_EQ(OwnerWindow::Count(), before + 1);
        // The system graph gets its turn only when nothing was connected, and
        // cannot play this either; the dialog is not shown again.
        const HRESULT system = media.RenderWithSystemGraph();
        EXPECT_EQ(SUCCEEDED(system), c.opens) << std::hex << system;
        EXPECT_EQ(OwnerWindow::Count(), before + (c.opens ? 1 : 2));
        EXPECT_EQ(dialogs_.size(), 1u);
    }
    DeleteFileW(none.c_str());
    DeleteFileW(half.c_str());
}

TEST_F(SourceMediaTest, SourceThatCannotLoadLeavesTheFileToTheGraphBuilder)
{
    // Named for our FLV source, which then refuses the bytes: a new graph
    // renders the path by itself, once told to the owner, without a dialog.
    struct Case {
        std::wstring path;
        bool plays;
    } const cases[] = {
        {WriteTemp(L"vaz_song.flv", ReadWholeFile(FixturePath(L"clip.wav"))), true},
        {WriteTemp(L"vaz_junk.flv", std::vector<BYTE>(8192, 0x5A)), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Narrow(c.path));
        ASSERT_EQ(DetectMediaKind(c.path.c_str()), kMediaKindFlv);
        const int before = OwnerWindow::Count();
        CSourceMedia media(c.path.c_str(), kView);
        const HRESULT hr = media.OpenFile(false);
        EXPECT_EQ(SUCCEEDED(hr), c.plays) << std::hex << hr;
        EXPECT_EQ(OwnerWindow::Count(), before + 1);
        EXPECT_FALSE(Director()->GetSourceFilter());
        EXPECT_FALSE(InGraph(L"MORVA Flv Source"));
        FilterPinCounts sound;
        if (CComPtr<IBaseFilter> renderer = Director()->FindAudioRenderer())
            CountFilterPins(renderer, &sound);
        EXPECT_EQ(sound.connectedInputs > 0, c.plays);
        EXPECT_TRUE(dialogs_.empty());
        DeleteFileW(c.path.c_str());
    }
}

// ---- the video renderer of the options or of the overlay

TEST_F(SourceMediaTest, VideoRendererOfTheOptionsOrOfTheOverlay)
{
    struct Case {
        int output;
        bool overlay;
        bool succeeded;
        int kind;
        const wchar_t* renderer;  // in the graph, or null for none
    } const cases[] = {
        {1, false, true, 1, L"Video Renderer"},
        {5, false, true, 5, L"Video Mixing Renderer 9 (Windowed)"},
        {6, false, true, 1, L"Video Renderer"},  // no presenter: the plain renderer instead
        {1, true, false, 0, nullptr},  // the overlay's texture renderer, not plugged in
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.output);
        output_ = c.output;
        overlay_ = c.overlay;
        CSourceMedia media(FixturePath(L"clip.avi").c_str(), kView);
        ASSERT_EQ(Director()->CreateGraph(), S_OK);
        EXPECT_EQ(SUCCEEDED(media.AddVideoRenderer()), c.succeeded);
        EXPECT_EQ(Director()->GetRendererKind(), c.kind);
        if (c.renderer) {
            EXPECT_TRUE(InGraph(c.renderer));
        } else {
            EXPECT_FALSE(Director()->GetVideoRenderer());
        }
    }
}

// A system whose Video Renderer cannot be made: the chosen renderer gives way
// to it in vain, the user is told once with the failure, and the open goes on
// without a renderer of ours. A chosen renderer that can be made tells nothing.
TEST_F(SourceMediaTest, WithoutEvenThePlainRendererTheUserIsTold)
{
    constexpr HRESULT kBroken = HRESULT(0x80040154);  // REGDB_E_CLASSNOTREG
    vaz::dshow::testkit::ScopedClassRegistration broken(CLSID_VideoRenderer,
                                                        [](IUnknown*, REFIID, void**) { return kBroken; });
    ASSERT_TRUE(broken.Registered());
    std::vector<HRESULT> told;
    GetGraphNeighbours().noVideoRenderer = [&](CPlayView* view, HRESULT failure) {
        EXPECT_EQ(view, kView);
        told.push_back(failure);
    };
    struct Case {
        int output;
        size_t told;
        int kind;
    } const cases[] = {
        {1, 1, 0},
        {6, 1, 0},  // no presenter here: the plain renderer, which fails too
        {5, 0, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.output);
        told.clear();
        output_ = c.output;
        CSourceMedia media(FixturePath(L"clip.avi").c_str(), kView);
        ASSERT_EQ(Director()->CreateGraph(), S_OK);
        EXPECT_EQ(media.AddVideoRenderer(), S_OK);
        ASSERT_EQ(told.size(), c.told);
        if (c.told)
            EXPECT_FAILED(told[0]);
        EXPECT_EQ(Director()->GetRendererKind(), c.kind);
        EXPECT_FALSE(InGraph(L"Video Renderer"));
    }
}

TEST_F(SourceMediaTest, PreparedGraphAndDiscNavigator)
{
    const int before = OwnerWindow::Count();
    CSourceMedia capture(L"", kView);
    EXPECT_EQ(capture.PrepareGraph(false), S_OK);
    EXPECT_EQ(OwnerWindow::Count(), before + 1);
    EXPECT_TRUE(InGraph(ovavf::kVideoTransformName));
    EXPECT_TRUE(InGraph(L"Video Renderer"));
    EXPECT_TRUE(Director()->FindAudioRenderer());
    EXPECT_FALSE(Director()->GetSourceFilter());

    // Wine's DVD navigator goes in but has no pins: nothing of a disc plays.
    CSourceMedia dvd(L"D:\\VIDEO_TS", kView);
    EXPECT_EQ(dvd.OpenDvd(false), VFW_E_CANNOT_RENDER);
    EXPECT_EQ(OwnerWindow::Count(), before + 2);
    CLSID navigator = GUID_NULL;
    Director()->GetSourceFilter()->GetClassID(&navigator);
    EXPECT_TRUE(navigator == CLSID_DVDNavigator);
    EXPECT_EQ(SourcePins().outputs, 0);
    EXPECT_TRUE(dialogs_.empty());
}

// ---- URLs from a local server

TEST_F(SourceMediaTest, UrlsFromALocalServer)
{
    IcyServer server;
    IcyServer::Route radio;
    radio.body = ReadWholeFile(FixturePath(L"frames.mp3"));
    radio.endless = true;
    server.Add("/radio", radio);
    IcyServer::Route moved;
    moved.status = 302;
    moved.location = "http://127.0.0.1:" + std::to_string(server.Port()) + "/radio";
    server.Add("/old", moved);
    IcyServer::Route asx;
    asx.icy = false;
    const std::string list =
        "<asx version=\"3.0\"><entry><ref href=\"" + Narrow(server.Url("/radio")) + "\"/></entry></asx>";
    asx.body.assign(list.begin(), list.end());
    server.Add("/list.asx", asx);
    // A Shoutcast station under a moved address plays under its new one.
    {
        const int before = OwnerWindow::Count();
        CSourceMedia media(server.Url("/old").c_str(), kView);
        EXPECT_TRUE(SUCCEEDED(media.OpenUrl(false)));
        EXPECT_EQ(SourceName(), L"MORVA Network Source (Shoutcast) Filter");
        EXPECT_EQ(media.GetPath(), server.Url("/radio"));
        EXPECT_EQ(SourcePins().connectedOutputs, 1);
        EXPECT_EQ(OwnerWindow::Count(), before + 1);
    }
    // A media file over plain HTTP: neither the Shoutcast source nor (on Wine)
    // the WM ASF Reader takes it, so it comes to the URL file source. Without
    // an outside URL splitter that is the system URL reader, which Wine lacks:
    // the open fails with that kind's failure.
    {
        LocalHttpServer::Response response;
        response.body = ReadWholeFile(FixturePath(L"clip_gop2.avi"));
        LocalHttpServer http(response);
        CSourceMedia plain(http.Url(L"/clip.avi").c_str(), kView);
        EXPECT_EQ(plain.OpenUrl(false), E_FAIL);
        EXPECT_EQ(Director()->GetMediaKind(), kMediaKindUrl);
        EXPECT_FALSE(Director()->GetSourceFilter());
        EXPECT_GT(http.Requests(), 0);
    }
    // An ASX playlist is no stream: the play view reads it as a playlist.
    // Opened as a stream, Wine's WM ASF Reader takes the address but offers
    // no pins; nothing else takes it.
    {
        EXPECT_EQ(IsAsxPlaylistUrl(server.Url("/list.asx").c_str()), 0);
        EXPECT_EQ(IsAsxPlaylistUrl(server.Url("/radio").c_str()), 2);
        CSourceMedia media(server.Url("/list.asx").c_str(), kView);
        EXPECT_FAILED(media.OpenUrl(false));
        EXPECT_EQ(Director()->GetMediaKind(), kMediaKindUrl);
        EXPECT_FALSE(Director()->GetSourceFilter());
    }
}
