// The picture options over a real graph: the feature ids, values and their
// order reaching our video transform (through a recorder that passes every
// call on, and answers the ranges our transform does not have), the user
// shaders and the output-level shader reaching a presenter, and the check
// of the outside renderer.
#include "player/playback/handler_video_features.h"
#include "player/playback/picture_shaders.h"
#include "player/playback/testing/option_handler_rig.h"

#include "framework/dshow/media_queries.h"
#include "framework/system/folders.h"
#include "framework/threading/singleton.h"
#include "platform/dshow/amfilter.h"
#include "player/graph/filter_director.h"
#include "player/settings/values.h"
#include "player/subtitles/subtitle_interfaces.h"
#include "player/video/shader_sources.h"

#include <d3d9.h>

#include <algorithm>
#include <climits>
#include <filesystem>
#include <fstream>
#include <map>

using PlaybackTest::OptionHandlerTest;

namespace {

constexpr int kVideo = 14;

// The same singleton the handlers ask for their presenter, so a filter set through it here is the
// one their calls reach.
FilterDirector* GraphDirector()
{
    return Singleton<FilterDirector>::Instance();
}

// Stands between the feature set and our transform: records each call and
// passes it on; ranges our transform does not report come from the table.
class RecordingTransform : public CBaseFilter, public ovavf::ITransformControl {
public:
    // The base class just keeps the address of lock_, which is constructed after it. real_ holds a
    // reference, so the transform outlives the recorder.
    explicit RecordingTransform(ovavf::ITransformControl* real)
        : CBaseFilter(TEXT("recording transform"), nullptr, &lock_, GUID_NULL), real_(real)
    {}
    DECLARE_IUNKNOWN
    STDMETHODIMP NonDelegatingQueryInterface(REFIID riid, void** ppv) override
    {
        // The cast picks the control's part of this object, as both base classes bring an IUnknown
        // of their own. GetInterface adds the caller's reference.
        if (riid == ovavf::IID_ITransformControl)
            return GetInterface(static_cast<ovavf::ITransformControl*>(this), ppv);
        return CBaseFilter::NonDelegatingQueryInterface(riid, ppv);
    }
    // Without pins it cannot be connected in a graph; it is handed straight to the feature set
    // instead.
    int GetPinCount() override { return 0; }
    CBasePin* GetPin(int) override { return nullptr; }

    // Not recorded, so a query for the state of a feature never shows up in the expected lists.
    int STDMETHODCALLTYPE IsFeatureOn(int id) override { return real_->IsFeatureOn(id); }
    HRESULT STDMETHODCALLTYPE SetFeature(int id, int value) override
    {
        // Noted before it is passed on, so a call our transform refuses is still in the list.
        calls.push_back("Set " + std::to_string(id) + "=" + std::to_string(value));
        return real_->SetFeature(id, value);
    }
    HRESULT STDMETHODCALLTYPE SetFeatureText(int id, LPCWSTR text) override { return real_->SetFeatureText(id, text); }
    HRESULT STDMETHODCALLTYPE GetOutputFormatText(LPWSTR buffer, int capacity) override
    {
        return real_->GetOutputFormatText(buffer, capacity);
    }
    HRESULT STDMETHODCALLTYPE GetFeatureInfo(int id, ovavf::FeatureInfo* info) override
    {
        // One entry per question, whichever side answers it. A level therefore reads as "Info 928"
        // followed by "Set 928=74".
        calls.push_back("Info " + std::to_string(id));
        // Our transform's own answer comes first; the table is used only when that fails.
        if (SUCCEEDED(real_->GetFeatureInfo(id, info)))
            return S_OK;
        auto range = ranges.find(id);
        if (range == ranges.end())
            return E_INVALIDARG;
        // Only the two ends of the range are filled in, which is all a linear level needs.
        info->minimum = range->second.first;
        info->maximum = range->second.second;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE ClearFeature(int id) override
    {
        calls.push_back("Clear " + std::to_string(id));
        return real_->ClearFeature(id);
    }

    // Hands over the list and leaves an empty one, so each call returns just what came since the
    // one before.
    std::vector<std::string> Take() { return std::exchange(calls, {}); }

    // Several ranges do not start at 0, so a level that forgot to add the minimum would show: 50
    // percent of 1..11 is 6, not 5, and 10 percent of -50..50 is -40.
    std::map<int, std::pair<int, int>> ranges = {{928, {-10, 246}}, {440, {0, 200}}, {110, {1, 11}},
                                                 {932, {0, 100}},   {503, {0, 60}},  {504, {-50, 50}}};
    std::vector<std::string> calls;

private:
    CCritSec lock_;
    CComPtr<ovavf::ITransformControl> real_;
};

// Puts the recorder in the feature set before each test and takes it out again after it, on top of
// the graph the base fixture builds.
class PictureOptionsTest : public OptionHandlerTest {
protected:
    void SetUp() override
    {
        OptionHandlerTest::SetUp();
        real_ = PlaybackTest::VideoTransformControl();
        // Ends the setup here when there is no transform, since the recorder passes its calls on
        // without checking for null.
        ASSERT_TRUE(real_);
        recorder_ = new RecordingTransform(real_);
        // A new base-class filter starts with a count of 0. This reference must come before
        // SetFilter, or a release of the last one there would delete the recorder.
        recorder_->AddRef();
        GraphDirector()->GetVideoTransformFeatures()->SetFilter(recorder_);
    }
    void TearDown() override
    {
        // The real filter goes back in before the recorder's reference is dropped and before the
        // base fixture takes the graph down.
        GraphDirector()->GetVideoTransformFeatures()->SetFilter(GraphDirector()->GetVideoTransform());
        recorder_->Release();
        OptionHandlerTest::TearDown();
    }

    CComPtr<ovavf::ITransformControl> real_;
    // A plain pointer whose reference is counted by hand in SetUp and TearDown.
    RecordingTransform* recorder_ = nullptr;
};

using Calls = std::vector<std::string>;

}  // namespace

// One user change after another, so the shared switches count their users
// across rows (1101 for the flips, 901 for smooth and denoise).
TEST_F(PictureOptionsTest, EachChangeSendsItsFeaturesInOrder)
{
    // The cases are steps of one run, not separate checks: each starts from the switches and
    // levels the earlier ones left. Moving a row changes what its neighbours should send.
    struct Case {
        int row;
        int value;
        Calls calls;
    } const cases[] = {
        {12, 1, {"Set 1112=1", "Set 1101=1"}},  // FlipVert
        {34, 0, {"Set 301=0"}},                 // an option that took no use gives none back
        {14, 1, {"Set 1113=1"}},                // FlipHorz: 1101 already on
        {14, 1, {"Set 1113=1"}},                // applied again: still one use
        {12, 0, {"Set 1112=0"}},                // 1101 still wanted by FlipHorz
        {14, 0, {"Set 1113=0", "Set 1101=0"}},
        {13, 1, {"Set 1112=1", "Set 1101=1"}},  // FlipInput: the same feature as FlipVert
        {13, 0, {"Set 1112=0", "Set 1101=0"}},
        {34, 1, {"Set 301=1", "Set 1101=1"}},  // FlipOutput
        {34, 0, {"Set 301=0", "Set 1101=0"}},
        {16, 33, {"Info 928", "Set 928=74"}},                           // SmoothLevel: -10 + 33 * 256 / 100
        {15, 1, {"Set 901=1", "Set 927=1", "Info 928", "Set 928=74"}},  // Smooth, then its level
        {24, 100, {"Info 932", "Set 932=100"}},                         // DenoiseLevel
        {23, 1, {"Set 931=1", "Info 932", "Set 932=100"}},              // Denoise: 901 already on
        {15, 0, {"Set 927=0"}},                                         // 901 kept for Denoise
        {23, 0, {"Set 901=0", "Set 931=0"}},
        {17, 1, {"Set 401=1", "Set 406=5", "Info 440", "Set 440=100", "Set 441=100"}},  // Sharpen 50 %
        {18, 0, {"Info 440", "Set 440=0", "Set 441=0"}},                                // SharpenLevel
        {17, 0, {"Set 401=0"}},
        {19, 1, {"Set 106=1", "Info 110", "Set 110=6"}},  // Deblock 50 % of 1..11
        {19, 0, {"Set 106=0"}},
        {21, 0, {"Set 1401=0"}},  // Deinterace
        {21, 1, {"Set 1401=1", "Set 1403=1"}},
        {22, 80, {}},  // DeinterlaceLevel does nothing
        {25, 1, {"Set 501=1", "Set 505=2", "Set 510=0", "Info 503", "Set 503=30", "Clear 504"}},  // Noise
        {27, 1, {"Info 503", "Set 503=30", "Info 504", "Set 504=0"}},                             // ColorNoise
        {26, 10, {"Info 503", "Set 503=6", "Info 504", "Set 504=-40"}},                           // NoiseLevel
        {25, 0, {"Set 501=0"}},
        {28, 1, {"Set 1601=1", "Set 1615=1"}},  // AdjustLevel
        {28, 0, {"Set 1601=0", "Set 1615=0"}},
        {29, 1, {"Set 7000=1"}},  // ColorSpace items
        {29, 5, {"Set 7000=268435457"}},
        {29, 7, {"Set 7000=65536"}},
        {29, 9, {"Set 7000=131072"}},
        {29, 0, {}},  // automatic leaves the output format
        {29, 10, {}},
        {30, 1, {"Set 1355=1"}},  // HighQualityRGB
        {31, 0, {"Set 1362=3"}},  // ColorSpaceIturbt
        {31, 1, {"Set 1362=0"}},
        {31, 2, {"Set 1362=1"}},
        {31, 3, {"Set 1362=2"}},
        {31, 7, {"Set 1362=7"}},
        {32, 0, {"Set 3428=3"}},  // ColorSpaceInputLevel
        {32, 1, {"Set 3428=0"}},
        {32, 2, {"Set 3428=1"}},
        {29, 6, {"Set 7000=32768"}},
        {33, 0, {"Set 3512=1"}},  // ColorSpaceOutputLevel with an RGB output
        {33, 1, {"Set 3512=0"}},
    };
    // Drops whatever the setup sent, so the first case sees only its own calls.
    recorder_->Take();
    for (const Case& c : cases) {
        Change(kVideo, c.row, c.value);
        // Compares the whole list, so an extra call or a changed order fails as well as a missing
        // one.
        EXPECT_EQ(recorder_->Take(), c.calls) << "row " << c.row << " = " << c.value;
    }
    // Everything reached our transform.
    EXPECT_EQ(real_->IsFeatureOn(1401), 1);
    // Each flip that was turned on has been turned off again, so no use of the shared switch is
    // left.
    EXPECT_EQ(real_->IsFeatureOn(1101), 0);
    // Left by the last change of row 31, whose 7 lies outside the list and passes through; row 32
    // ended on item 2, which is sent as 1.
    EXPECT_EQ(real_->IsFeatureOn(1362), 7);
    EXPECT_EQ(real_->IsFeatureOn(3428), 1);
}

TEST_F(PictureOptionsTest, MultithreadingAndTheOverlaysFormatReachTheTransform)
{
    struct Case {
        int page, row, value;
        bool overlay;
        int feature, expected;
    } const cases[] = {
        {4, 17, 0, false, 1047, 1},          {4, 17, 1, false, 1047, 21},         {4, 17, 3, false, 1047, 21},
        {kVideo, 29, 2, true, 7000, 0x8000}, {kVideo, 29, 9, true, 7000, 0x8000},
    };
    for (const Case& c : cases) {
        // Set before the change, because the colour space handler asks the view at the moment it
        // runs. Items 2 and 9 would otherwise send 0x20 and 0x20000.
        view.overlay = c.overlay;
        Change(c.page, c.row, c.value);
        // Reads the state back from our transform instead of the recorded calls, so this also
        // shows that the value was accepted.
        EXPECT_EQ(real_->IsFeatureOn(c.feature), c.expected) << c.page << "/" << c.row << " = " << c.value;
    }
}

// At graph ready every row applies itself once: a switch does not apply its
// level too, and the noise switch leaves its parameters to its level row.
TEST_F(PictureOptionsTest, GraphReadyAppliesEachLevelOnce)
{
    rig.SetOption(kVideo, 12, 1);  // FlipVert and FlipInput (one control)
    rig.SetOption(kVideo, 13, 1);
    rig.SetOption(kVideo, 15, 1);  // Smooth
    rig.SetOption(kVideo, 25, 1);  // Noise
    rig.SetOption(kVideo, 17, 1);  // Sharpen
    // Anything sent while the options were being set is dropped; the list below holds only the
    // calls of the graph ready pass.
    recorder_->Take();
    handler.NotifyState(OvMMPlayer::PlayerHandler::kPhaseGraphReady);
    const Calls calls = recorder_->Take();
    auto count = [&](const char* call) { return std::count(calls.begin(), calls.end(), call); };
    // Would be 2 if the smooth switch applied its level in this phase in addition to the level
    // row.
    EXPECT_EQ(count("Info 928"), 1);
    EXPECT_EQ(count("Info 440"), 1);
    EXPECT_EQ(count("Info 503"), 1);
    // The phase check ends the noise handler after its switch, before the mode is sent.
    EXPECT_EQ(count("Set 505=2"), 0);
    // The sharpen mode is sent in front of that handler's phase check, so it does appear, once.
    EXPECT_EQ(count("Set 406=5"), 1);
    EXPECT_EQ(count("Set 927=1"), 1);
    EXPECT_EQ(count("Set 1403=1"), 1);  // Deinterace is on by default
    // The rows that are off (the other flips, Denoise) leave the shared
    // switches of the rows that are on.
    EXPECT_EQ(real_->IsFeatureOn(1101), 1);
    // Smooth is on and Denoise off, and both use 901. The use belongs to the option value, so
    // Denoise turning off cannot take it from Smooth.
    EXPECT_EQ(real_->IsFeatureOn(901), 1);
    EXPECT_EQ(real_->IsFeatureOn(931), 0);
    // A second pass counts nothing twice: switching off is enough.
    handler.NotifyState(OvMMPlayer::PlayerHandler::kPhaseGraphReady);
    // Each option is switched off once. Had the second pass counted another use for a value, one
    // change would not be enough and the shared switches would stay on.
    for (int row : {12, 13, 15})
        Change(kVideo, row, 0);
    EXPECT_EQ(real_->IsFeatureOn(1101), 0);
    EXPECT_EQ(real_->IsFeatureOn(901), 0);
}

TEST_F(PictureOptionsTest, WithoutAPlayerOnlyTheConversionRowsAct)
{
    view.player = nullptr;
    recorder_->Take();
    for (int row : {12, 14, 15, 17, 19, 21, 23, 25, 28})
        Change(kVideo, row, 1);
    // Not even the switches are sent: these handlers ask for a player before they touch a feature.
    EXPECT_EQ(recorder_->Take(), Calls{});
    Change(kVideo, 29, 1);
    Change(kVideo, 30, 1);
    EXPECT_EQ(recorder_->Take(), (Calls{"Set 7000=1", "Set 1355=1"}));
    // Brightness and contrast need no player; saturation and hue do.
    ASSERT_TRUE(handler.CreateVideoEffect());
    // Read beforehand, so the check below compares with the actual state and needs no assumed
    // default.
    const int saturation = real_->IsFeatureOn(204);
    Change(kVideo, 3, 75);
    // Row 5 is saturation, which is dropped without a player, so feature 204 has to keep the
    // number read above.
    Change(kVideo, 5, 75);
    EXPECT_EQ(real_->IsFeatureOn(202), 64);  // -128 + 256 * 75 / 100
    EXPECT_EQ(real_->IsFeatureOn(204), saturation);
}

// Holds only where the outside renderer cannot be created. With that filter installed the handler
// returns before it asks, and the choice stays.
TEST_F(PictureOptionsTest, TheOutsideRendererNotInstalledPutsTheOutputBack)
{
    OvMMPlayer::Option::Page* page = Page(kVideo);
    auto* output = dynamic_cast<OvMMPlayer::Option::ValueInt*>(page->GetValue(8));
    // Ends the test here if the row has another type, before the pointer is used below.
    ASSERT_NE(output, nullptr);
    // Taken from the row's own description, so a changed default does not break the test.
    const int standard = static_cast<int>(page->GetValueRow(8)->defaultValue);
    // The option must go back to its default after either answer, as the reset does not depend on
    // it.
    for (int answer : {0, 2}) {
        view.answer = answer;
        // Emptied for each round, so the comparison below means exactly one message per choice.
        view.messages.clear();
        Change(kVideo, 8, 9);
        EXPECT_EQ(view.messages, std::vector<int>{0x0100000A});
        EXPECT_EQ(output->Get(), standard) << answer;
    }
    // Only a user's choice of that renderer is checked.
    view.messages.clear();
    // Another item returns at the handler's first check. The stored 9 is then taken through graph
    // ready, where it must survive without a message.
    Change(kVideo, 8, 6);
    rig.SetOption(kVideo, 8, 9);
    handler.NotifyState(OvMMPlayer::PlayerHandler::kPhaseGraphReady);
    EXPECT_TRUE(view.messages.empty());
    EXPECT_EQ(output->Get(), 9);
}

TEST_F(PictureOptionsTest, VideoCommandsReachTheViewAndResetTheColours)
{
    handler.ShowVideoSettings();
    handler.ShowPixelShaderDialog();
    EXPECT_EQ(view.settingPages, std::vector<int>{3});
    EXPECT_EQ(view.shaderDialogs, std::vector<int>{1});

    for (int row : {3, 4, 5, 6})
        rig.SetOption(kVideo, row, 90);
    // ResetVideoAdjust skips this row because its value does not change, while the other three go
    // from 90 back to 50.
    rig.SetOption(kVideo, 4, 50);  // already at its default: not applied again
    handler.OnGraphReady();
    handler.ResetVideoAdjust();
    for (int row : {3, 4, 5, 6})
        EXPECT_EQ(OvMMPlayer::Player::ValueNumber(rig.Option(kVideo, row)), 50) << row;
    EXPECT_EQ(real_->IsFeatureOn(202), 0);  // brightness back to the middle of -128..128
    EXPECT_EQ(real_->IsFeatureOn(204), 100);
}

// ---- shader lists, on a presenter that records its two shader operations

namespace {

// Lives on the stack of a test and notes the two shader calls as text. The rest of the interface
// is filled with fixed answers.
class RecordingPresenter : public ISubtitlePresenter {
public:
    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override
    {
        // Answers only for the two interfaces it really has; both share one address, so the same
        // pointer serves for either.
        if (riid != IID_IUnknown && riid != IID_ISubtitlePresenter)
            return E_NOINTERFACE;
        *ppv = this;
        return S_OK;
    }
    // Fixed counts: a smart pointer may add and release references, but nothing here ever deletes
    // the object.
    STDMETHODIMP_(ULONG) AddRef() override { return 2; }
    STDMETHODIMP_(ULONG) Release() override { return 1; }
    STDMETHODIMP CreateRenderer(IUnknown**) override { return E_NOTIMPL; }
    SIZE STDMETHODCALLTYPE GetVideoSize(bool) override { return {}; }
    STDMETHODIMP SetPosition(RECT, RECT) override { return E_NOTIMPL; }
    STDMETHODIMP Paint(bool) override { return E_NOTIMPL; }
    STDMETHODIMP SetTime(SubtitleTime) override { return E_NOTIMPL; }
    double STDMETHODCALLTYPE GetFrameRate() override { return 0; }
    STDMETHODIMP SetProvider(ISubtitleImageProvider*) override { return E_NOTIMPL; }
    STDMETHODIMP Invalidate(SubtitleTime) override { return E_NOTIMPL; }
    STDMETHODIMP GetDIB(BYTE*, DWORD*) override { return E_NOTIMPL; }
    STDMETHODIMP SetVideoAngle(float, float, float, bool) override { return E_NOTIMPL; }
    // The user shaders arrive through this operation and the output level shader through the next;
    // the label keeps the two lists apart in the record.
    STDMETHODIMP Reserved13(void* source, void* profile) override { return Record("user", source, profile); }
    STDMETHODIMP Reserved14(void* source, void* profile) override { return Record("level", source, profile); }
    STDMETHODIMP SetLimitRect(RECT) override { return E_NOTIMPL; }
    STDMETHODIMP GetCurrentTimes(SubtitleTime*, SubtitleTime*) override { return E_NOTIMPL; }
    bool STDMETHODCALLTYPE GetBelowVideo() override { return false; }
    STDMETHODIMP SetBelowVideo(bool) override { return E_NOTIMPL; }
    STDMETHODIMP GetTexts(SubtitleTime, SubtitleTextArray*) override { return E_NOTIMPL; }
    STDMETHODIMP SetTiming(int, int, int) override { return E_NOTIMPL; }
    STDMETHODIMP SetAutoPaint(bool) override { return E_NOTIMPL; }
    STDMETHODIMP RequestFlushOnRewind(SubtitleTime) override { return E_NOTIMPL; }
    STDMETHODIMP ResetTextureSize() override { return E_NOTIMPL; }

    // Both pointers null stand for emptying the list and leave just its label. Otherwise they are
    // read as narrow, null-terminated strings, giving for example "user B ps_3_0".
    HRESULT Record(const char* list, void* source, void* profile)
    {
        std::string call = list;
        if (source || profile)
            call += std::string(" ") + static_cast<const char*>(source) + " " + static_cast<const char*>(profile);
        calls.push_back(call);
        // Emptying succeeds in any case. With accepts off only a real shader is refused, as when
        // it does not compile.
        return call == std::string(list) || accepts ? S_OK : E_FAIL;
    }
    bool accepts = true;
    std::vector<std::string> calls;
};

// Direct3D 9 version words: 0xFFFF in the upper half, then a byte each for the major and minor
// version, so 0x0200 is 2.0.
constexpr DWORD kPs20 = 0xFFFF0200;
constexpr DWORD kPs30 = 0xFFFF0300;

}  // namespace

TEST(PictureShaders, UserShadersComeOnlyFromTheShaderFolder)
{
    InitProgramFolder();
    const std::filesystem::path folder = GetProgramFilePath(L"shader");
    // Makes the shader folder and its subfolder in one go, and does not fail when they exist
    // already.
    std::filesystem::create_directories(folder / L"vaz_sub");
    // Each text is unique, so the recorded call tells which file was read. The one beside the
    // shader folder really exists: a name that got out would show up as "OUT".
    const std::pair<std::filesystem::path, const char*> files[] = {
        {folder / L"vaz_a.hlsl", "A"},
        {folder / L"vaz_b.hlsl", "B"},
        {folder / L"vaz_empty.hlsl", ""},
        {folder / L"vaz_sub" / L"vaz_c.hlsl", "C"},
        {folder.parent_path() / L"vaz_outside.hlsl", "OUT"},
    };
    // The stream is a temporary that closes at the end of its statement, so each file is complete
    // before a shader is loaded.
    for (const auto& [path, text] : files)
        std::ofstream(path, std::ios::binary) << text;

    // Only the plain names of existing files with some text may come through. B stands before A on
    // purpose of the check: the order of the list must hold, not that of the alphabet.
    const wchar_t names[] =
        L"vaz_b.hlsl|..\\vaz_outside.hlsl|../vaz_outside.hlsl|vaz_sub\\vaz_c.hlsl|vaz_sub/vaz_c.hlsl|"
        L"vaz_missing.hlsl|vaz_empty.hlsl||..|vaz_a.hlsl";
    struct Case {
        const wchar_t* names;
        DWORD version;
        std::vector<std::string> calls;
    } const cases[] = {
        {names, kPs30, {"user", "user B ps_3_0", "user A ps_3_0"}},
        {names, kPs20, {"user", "user B ps_2_0", "user A ps_2_0"}},
        {names, 0xFFFF0101, {"user"}},  // no pixel shader 2.0: the list only empties
        {nullptr, kPs30, {"user"}},
        {L"", kPs30, {"user"}},
    };
    for (const Case& c : cases) {
        // A new presenter for each case, so its record starts empty. The bare "user" at the front
        // of each expected list is the old shaders being removed.
        RecordingPresenter presenter;
        OvMMPlayer::LoadUserShaders(&presenter, c.names, c.version);
        EXPECT_EQ(presenter.calls, c.calls) << std::hex << c.version;
    }
    for (const auto& [path, text] : files)
        std::filesystem::remove(path);
    // Removed after the files, since a folder is deleted only when it is empty.
    std::filesystem::remove(folder / L"vaz_sub");

    EXPECT_TRUE(OvMMPlayer::IsPlainShaderName(L"sharpen.hlsl"));
    // Further dots inside a name are allowed. Separators, a drive and a leading ".." are not, even
    // in "..hlsl", which is no parent folder.
    EXPECT_TRUE(OvMMPlayer::IsPlainShaderName(L"a.b.hlsl"));
    for (const wchar_t* name : {L"..", L"..hlsl", L"a\\b", L"a/b", L"C:\\x.hlsl", L"\\\\host\\x"})
        EXPECT_FALSE(OvMMPlayer::IsPlainShaderName(name));
}

TEST(PictureShaders, OutputLevelGoesToThePresenterForYuvOutputs)
{
    // Built from the same source the program loads, so an edit of the shader needs no change here.
    const std::string shader = LoadShaderSource(kOutputLevelShaderId) + " ps_3_0";
    struct Case {
        int level, colorSpace;
        DWORD version;
        bool accepts;
        std::vector<std::string> calls;
        // The expected return value; true makes the output level handler send feature 3512 to the
        // transform.
        bool toTransform;
    } const cases[] = {
        {0, 2, kPs30, true, {"level", "level " + shader}, false},
        {1, 2, kPs30, true, {"level"}, false},                     // the PC range needs no shader
        {0, 2, kPs30, false, {"level", "level " + shader}, true},  // a shader that does not compile
        {0, 6, kPs30, true, {"level"}, true},                      // RGB output: the transform's levels
        {1, 9, kPs30, true, {"level"}, true},
        {0, 2, 0xFFFF0101, true, {"level"}, true},
    };
    for (const Case& c : cases) {
        RecordingPresenter presenter;
        // Off, it refuses the shader but still lets the list be emptied, so the result changes to
        // true after both calls were made.
        presenter.accepts = c.accepts;
        EXPECT_EQ(OvMMPlayer::SetOutputLevelShader(&presenter, c.level, c.colorSpace, c.version), c.toTransform)
            << c.level << " " << c.colorSpace;
        EXPECT_EQ(presenter.calls, c.calls) << c.level << " " << c.colorSpace;
    }
    // Without a presenter the level is left to the transform, the same as for an RGB output.
    EXPECT_TRUE(OvMMPlayer::SetOutputLevelShader(nullptr, 0, 2, kPs30));
    // The major version alone picks the profile: a minor byte of FF still gives ps_2_0.
    EXPECT_STREQ(OvMMPlayer::PixelShaderProfile(0xFFFF02FF), "ps_2_0");
    EXPECT_STREQ(OvMMPlayer::PixelShaderProfile(kPs30), "ps_3_0");
}

TEST(PictureShaders, LevelsSpanTheRangeReported)
{
    // Covers rounding, a reversed range and the widest one. 0..7 at 99 percent is 6.93, cut to 6;
    // 100..0 at 30 percent is 100 - 30 = 70. From INT_MIN to INT_MAX the span does not fit an int:
    // half of it, cut to 2147483647 and added to INT_MIN, gives -1.
    struct Case {
        int minimum, maximum, percent, level;
    } const cases[] = {
        {-10, 246, 0, -10}, {-10, 246, 100, 246}, {-10, 246, 33, 74},         {0, 7, 99, 6},
        {-50, 50, 10, -40}, {100, 0, 30, 70},     {INT_MIN, INT_MAX, 50, -1},
    };
    for (const Case& c : cases) {
        ovavf::FeatureInfo info = {};
        info.minimum = c.minimum;
        info.maximum = c.maximum;
        EXPECT_EQ(OvMMPlayer::LinearLevel(info, c.percent), c.level) << c.minimum << ".." << c.maximum;
    }
}
