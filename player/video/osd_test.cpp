// The OSD family: settings and their change notices, font sizes, the image
// OSD's feature values against a recording transform, and the presenter OSD
// drawn on the Direct3D 9 device through play-view slot 1.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "player/video/image_osd.h"
#include "player/video/osd_host.h"
#include "player/video/presenter_osd.h"
#include "player/video/testing/video_rig.h"
#include "player/video/window_osd.h"
#include "player/subtitles/testing/d3d9_target.h"

using OvMMPlayer::OSD;

namespace {

// Records the change kinds it hears.
class CountingOsd : public OSD {
public:
    // Does not call the base version, so a notice is recorded and has no other effect.
    void OnSettingChanged(int kind) override { kinds.push_back(kind); }
    std::vector<int> kinds;
};

// Checks the starting values, then that setting an equal value is silent and that each real change
// sends exactly one notice.
TEST(OsdTest, DefaultsAndSetterNotices)
{
    CountingOsd osd;
    EXPECT_EQ(osd.Face(), L"Arial");
    EXPECT_EQ(osd.Size(), 18);
    EXPECT_FALSE(osd.Bold());
    EXPECT_FALSE(osd.Italic());
    EXPECT_EQ(osd.TextColor(), COLORREF(0x00FFCCCC));
    EXPECT_EQ(osd.OutlineColor(), COLORREF(0));
    EXPECT_FLOAT_EQ(osd.Scale(), 1.0f);
    // DEFAULT_CHARSET is 1.
    EXPECT_EQ(osd.CharSet(), 1);
    EXPECT_FALSE(osd.AutoSize());
    EXPECT_TRUE(osd.Notifying());

    osd.SetFont(L"ARIAL", 18, false, false);  // the same face in another case
    osd.SetTextColor(0x00FFCCCC);
    osd.SetOutlineColor(0);
    osd.SetAutoSize(false);
    // Off by 0.0005, within SetScale's tolerance of 0.001, so it counts as no change.
    osd.SetScale(1.0005f);
    osd.SetSize(18);
    EXPECT_TRUE(osd.kinds.empty());

    osd.SetFont(L"Tahoma", 18, false, false);
    osd.SetFont(L"Tahoma", 18, true, false);
    osd.SetTextColor(0xFF);
    osd.SetOutlineColor(0xFF00);
    osd.SetScale(1.00125f);
    osd.SetAutoSize(true);
    osd.SetSize(25);
    // In call order: both SetFont calls give 1, text and outline colour share 2, scale gives 4,
    // auto-size 5, and SetSize reports 1 like a font change.
    EXPECT_EQ(osd.kinds, (std::vector<int>{1, 1, 2, 2, 4, 5, 1}));
    EXPECT_EQ(osd.Face(), L"Tahoma");
}

TEST(OsdTest, FontHeightAndWeight)
{
    // The height is truncated, not rounded: 25 x 1.37 = 34.25 gives 34 and 25 x 0.5 = 12.5 gives
    // 12. In the third row the scale of 2 is ignored because auto-size is off.
    struct Case {
        int size;
        float scale;
        bool autoSize, bold;
        int height, weight;
    } cases[] = {
        {18, 1.0f, false, false, 18, 400}, {18, 2.0f, true, false, 36, 400}, {18, 2.0f, false, true, 18, 700},
        {25, 1.37f, true, false, 34, 400}, {25, 0.5f, true, true, 12, 700},
    };
    for (const Case& c : cases) {
        CountingOsd osd;
        osd.SetFont(L"Arial", c.size, c.bold, false);
        osd.SetAutoSize(c.autoSize);
        osd.SetScale(c.scale);
        EXPECT_EQ(osd.FontHeight(), c.height) << c.size << " x " << c.scale;
        EXPECT_EQ(osd.FontWeight(), c.weight);
    }
}

// Which change notices drop the window OSD's font.
TEST(OsdTest, ChangesThatDropTheFont)
{
    // A window of the system's STATIC class, created without WS_VISIBLE, is enough for the window
    // OSD to make a font.
    HWND window = CreateWindowW(L"STATIC", L"", WS_POPUP, 0, 0, 320, 240, nullptr, nullptr, nullptr, nullptr);
    // Kinds 3 and -1 are not in the Change enum but still drop the font, as DropsFont excludes
    // just colour, kinds above 5 and, without auto-size, scale. Kind 4 therefore appears twice.
    struct Case {
        int kind;
        bool autoSize;
        bool dropped;
    } cases[] = {{0, false, true}, {1, false, true}, {2, false, false}, {3, false, true}, {4, false, false},
                 {4, true, true},  {5, false, true}, {6, false, false}, {-1, false, true}};
    for (const Case& c : cases) {
        OvMMPlayer::WindowOSD osd(window);
        // Set before the font exists, so the notice this call sends cannot drop the font under
        // test.
        osd.SetAutoSize(c.autoSize);
        ASSERT_TRUE(osd.CreateFont());
        osd.OnSettingChanged(c.kind);
        EXPECT_EQ(!osd.HasFont(), c.dropped) << "kind " << c.kind << " auto " << c.autoSize;
    }
    // A layout from 800 to 801 pixels rebuilds the font, half a pixel's worth does not.
    OvMMPlayer::WindowOSD osd(window);
    osd.SetAutoSize(true);
    ASSERT_TRUE(osd.CreateFont());
    // The factor 1.000625 is within the tolerance and is not stored, so the next call is still
    // compared with 1.0; 1.00125 then exceeds it.
    osd.SetScale(800.5f / 800.0f);
    EXPECT_TRUE(osd.HasFont());
    osd.SetScale(801.0f / 800.0f);
    EXPECT_FALSE(osd.HasFont());
    osd.SetScale(1600.0f / 800.0f);
    // Size 18 at scale 2.
    EXPECT_EQ(osd.FontHeight(), 36);
    // Drawing makes the font again; without a window nothing is made.
    osd.DrawText(10, 10, L"text");
    EXPECT_TRUE(osd.HasFont());
    OvMMPlayer::WindowOSD windowless;
    windowless.DrawText(10, 10, L"text");
    EXPECT_FALSE(windowless.CreateFont());
    DestroyWindow(window);
}

// The video transform's feature and OSD interfaces, recording what is set.
class RecordingTransform : public ovavf::ITransformControl, public ovavf::IVideoTransformInfo {
public:
    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override
    {
        *ppv = nullptr;
        // Both bases derive from IUnknown, so the identity query is answered through one fixed
        // base, giving the same pointer each time as COM requires.
        if (riid == IID_IUnknown || riid == ovavf::IID_ITransformControl)
            *ppv = static_cast<ovavf::ITransformControl*>(this);
        else if (riid == ovavf::IID_IVideoTransformInfo && answersInfo)
            *ppv = static_cast<ovavf::IVideoTransformInfo*>(this);
        if (!*ppv)
            return E_NOINTERFACE;
        AddRef();
        return S_OK;
    }
    // The count is kept for checking and deletes nothing, since the tests create this object on
    // the stack.
    STDMETHODIMP_(ULONG) AddRef() override { return ULONG(++refs); }
    STDMETHODIMP_(ULONG) Release() override { return ULONG(--refs); }
    int STDMETHODCALLTYPE IsFeatureOn(int) override { return 0; }
    HRESULT STDMETHODCALLTYPE SetFeature(int id, int value) override
    {
        // A later value overwrites an earlier one, and a missing key shows that the feature was
        // not sent.
        features[id] = value;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE SetFeatureText(int id, LPCWSTR text) override
    {
        texts[id] = text;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE ShowOsdText(LPCWSTR, int) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE PrepareCapture() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE GetVideoSize(int* w, int* h) override { return GetDisplaySize(w, h); }
    UINT STDMETHODCALLTYPE GetOsdTimeValue() override { return 0; }
    HRESULT STDMETHODCALLTYPE CaptureFrame() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE GetDisplaySize(int* w, int* h) override
    {
        *w = width;
        *h = height;
        return S_OK;
    }
    int STDMETHODCALLTYPE GetBitRate() override { return 0; }
    HRESULT STDMETHODCALLTYPE GetOutputFormatText(LPWSTR, int) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetFeatureInfo(int, ovavf::FeatureInfo*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE ClearFeature(int) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetAspectRatio(int*, int*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetMixerColorControl(ovavf::IMixerColorControl**) override { return E_NOTIMPL; }

    // Turned off to act as a transform without the picture-size interface.
    bool answersInfo = true;
    int width = 720, height = 576;
    LONG refs = 1;
    std::map<int, int> features;
    std::map<int, std::wstring> texts;
};

TEST(OsdTest, ImageOsdFeatureValues)
{
    // With size 20 the base is 13. For 320 x 240, (10 + 7) / 2 = 8 is raised to 14, and 14 x 13 /
    // 20 gives 9. For 1920 x 1080, (61 + 34) / 2 = 47 is lowered to 28, giving 18. An empty window
    // makes SizeFeature return -1, while a picture width of 0 stops OnSettingChanged before it
    // asks for a size.
    struct Case {
        const char* name;
        int size, width, height;
        bool autoSize;
        float scale;
        int windowWidth;
        int expected;  // feature 1503, -1 when not sent
    } cases[] = {
        {"720x576", 20, 720, 576, false, 1.0f, 800, 13},
        {"320x240 clamps to 14", 20, 320, 240, false, 1.0f, 800, 9},
        {"1920x1080 clamps to 28", 20, 1920, 1080, false, 1.0f, 800, 18},
        {"auto-size, 1600 wide, scale 2", 20, 720, 576, true, 2.0f, 1600, 10},
        {"auto-size, empty window", 20, 720, 576, true, 1.0f, 0, -1},
        {"no picture size", 20, 0, 576, false, 1.0f, 800, -1},
    };
    OsdSlotTable host;
    // ImageOSD finds its host through this global pointer, so it has to be set before the first
    // notice and cleared before the local host goes out of scope.
    SetOsdHost(&host);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingTransform transform;
        transform.width = c.width;
        transform.height = c.height;
        RECT window = {0, 0, c.windowWidth, 600};
        host.SetPlayerWindowRect(&window);
        {
            // The inner scope ends the OSD's life before the reference count is checked below.
            OvMMPlayer::ImageOSD osd(&transform);
            osd.SetFont(L"Tahoma", c.size, true, false);
            osd.SetAutoSize(c.autoSize);
            osd.SetScale(c.scale);
            // The setters above have already sent features, so the map is emptied to leave just
            // what the explicit notice sends.
            transform.features.clear();
            osd.OnSettingChanged(OSD::kAll);
            if (c.expected < 0)
                EXPECT_EQ(transform.features.count(1503), 0u);
            else
                EXPECT_EQ(transform.features[1503], c.expected);
            EXPECT_EQ(transform.features[1502], 1);
            EXPECT_EQ(transform.features[1508], 0x00FFCCCC);
            EXPECT_EQ(transform.features[3393], 0);
            // The weight is 700 because SetFont above asked for bold.
            EXPECT_EQ(transform.features[1504], 700);
            EXPECT_EQ(transform.texts[1509], L"Tahoma");
        }
        // Back to the initial 1: the OSD released the reference it took, and the picture-size
        // interface was released after each query.
        EXPECT_EQ(transform.refs, 1);
    }
    // Without a video player nothing is sent, whatever the flag says.
    RecordingTransform transform;
    // With no rectangle GetPlayerWindowRect answers false, and OnSettingChanged returns before it
    // sends anything.
    host.SetPlayerWindowRect(nullptr);
    OvMMPlayer::ImageOSD osd(&transform);
    osd.OnSettingChanged(OSD::kAll);
    EXPECT_TRUE(transform.features.empty());
    // Without the OSD interface the size is left out, the rest goes.
    RECT window = {0, 0, 800, 600};
    host.SetPlayerWindowRect(&window);
    transform.answersInfo = false;
    // The notice names a colour change, yet the handler ignores the kind and would send the size
    // too if the transform gave a picture size.
    osd.OnSettingChanged(OSD::kColor);
    EXPECT_EQ(transform.features.count(1503), 0u);
    EXPECT_EQ(transform.features.count(1508), 1u);
    SetOsdHost(nullptr);
}

// LoadSettings returns before it touches m_notify when no page is found, so neither the mute nor
// the final notice happens.
TEST(OsdTest, LoadingWithoutTheSettingsPageChangesNothing)
{
    CountingOsd osd;
    osd.LoadSettings();
    EXPECT_TRUE(osd.kinds.empty());
    EXPECT_TRUE(osd.Notifying());
    EXPECT_EQ(osd.Face(), L"Arial");
}

TEST(OsdTest, SlotsOwnTheirObjects)
{
    // Counts destructions; the slot table deletes through an OSD pointer, so this also relies on
    // OSD's virtual destructor.
    struct Tracked : OSD {
        explicit Tracked(int* deaths) : deaths(deaths) {}
        ~Tracked() override { ++*deaths; }
        int* deaths;
    };
    int deaths = 0;
    {
        OsdSlotTable slots;
        slots.SetOsd(1, new Tracked(&deaths));
        EXPECT_NE(slots.GetOsd(1), nullptr);
        EXPECT_EQ(slots.GetOsd(0), nullptr);
        // An index out of range answers null, just like the empty slot 0 above.
        EXPECT_EQ(slots.GetOsd(3), nullptr);
        slots.SetOsd(1, new Tracked(&deaths));  // the previous one goes
        EXPECT_EQ(deaths, 1);
        slots.SetOsd(2, new Tracked(&deaths));
    }
    // One object went when it was replaced, and the two still in slots 1 and 2 went with the
    // table.
    EXPECT_EQ(deaths, 3);
}

TEST(OsdTest, TimedMessageClockStartsAtTheFirstReader)
{
    OsdSlotTable slots;
    slots.SetOsdMessage(L"kept");
    // Replaces the untimed text at once; the 80 ms are stored but not yet counted.
    slots.SetOsdMessage(L"timed", 80);
    Sleep(150);  // unread: the clock has not started
    // This first read sets the expiry to 80 ms from now, so the 150 ms sleep that follows outlasts
    // it.
    EXPECT_EQ(slots.GetOsdMessage(), L"timed");
    Sleep(150);
    EXPECT_EQ(slots.GetOsdMessage(), L"");
    // The untimed overload clears the timed flag, so this text remains after the sleep.
    slots.SetOsdMessage(L"kept");
    Sleep(150);
    EXPECT_EQ(slots.GetOsdMessage(), L"kept");
    // The duration is long enough that the read right after it still finds the text, cut from 1500
    // to 1024 characters.
    slots.SetOsdMessage(std::wstring(1500, L'x'), 1000);
    EXPECT_EQ(slots.GetOsdMessage().size(), 1024u);
}

// Counts pixels of the top-left corner that are not the red video quadrant:
// light text (green above 0x80) and dark outline (red below 0x80).
void CountOsdPixels(const std::vector<DWORD>& pixels, int stride, int* text, int* outline)
{
    *text = *outline = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 60; ++x) {
            // The stride counts pixels, not bytes, because it indexes DWORDs. Green is in bits 8
            // to 15 and red in bits 16 to 23.
            const DWORD p = pixels[size_t(y) * stride + x];
            // The default text colour has green 0xCC and passes this test. Pure red video has
            // green 0 and red 0xFF, so it meets neither condition, while the black outline has red
            // 0 and meets the second.
            if (((p >> 8) & 0xFF) > 0x80)
                ++*text;
            else if (((p >> 16) & 0xFF) < 0x80)
                ++*outline;
        }
}

// A font whose drawing faults, as one made from a broken face may; the
// faces asked for are recorded.
class TestFont final : public ID3DXFont {
public:
    explicit TestFont(bool faults) : m_faults(faults) {}
    STDMETHODIMP QueryInterface(REFIID, void** out) override
    {
        *out = nullptr;
        return E_NOINTERFACE;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return ULONG(++m_refs); }
    // Reaching zero deletes nothing; g_fonts owns the objects, so draws can still be read after
    // the OSD lets a font go.
    STDMETHODIMP_(ULONG) Release() override { return ULONG(--m_refs); }  // the test keeps the objects
    STDMETHODIMP GetDevice(IDirect3DDevice9**) override { return E_NOTIMPL; }
    STDMETHODIMP GetDescA(D3DXFONT_DESCA*) override { return E_NOTIMPL; }
    STDMETHODIMP GetDescW(D3DXFONT_DESCW*) override { return E_NOTIMPL; }
    STDMETHODIMP_(WINBOOL) GetTextMetricsA(TEXTMETRICA*) override { return FALSE; }
    STDMETHODIMP_(WINBOOL) GetTextMetricsW(TEXTMETRICW*) override { return FALSE; }
    STDMETHODIMP_(HDC) GetDC() override { return nullptr; }
    STDMETHODIMP GetGlyphData(UINT, IDirect3DTexture9**, RECT*, POINT*) override { return E_NOTIMPL; }
    STDMETHODIMP PreloadCharacters(UINT, UINT) override { return S_OK; }
    STDMETHODIMP PreloadGlyphs(UINT, UINT) override { return S_OK; }
    STDMETHODIMP PreloadTextA(const char*, INT) override { return S_OK; }
    STDMETHODIMP PreloadTextW(const WCHAR*, INT) override { return S_OK; }
    STDMETHODIMP_(INT) DrawTextA(ID3DXSprite*, const char*, INT, RECT*, DWORD, D3DCOLOR) override { return 0; }
    STDMETHODIMP_(INT) DrawTextW(ID3DXSprite*, const WCHAR*, INT, RECT*, DWORD, D3DCOLOR) override
    {
        // Writing to a page that is reserved but not committed raises an access violation;
        // volatile keeps the compiler from removing the write.
        if (m_faults) {
            // Reserved, never committed: writing faults.
            auto* nowhere = static_cast<volatile int*>(VirtualAlloc(nullptr, 4096, MEM_RESERVE, PAGE_NOACCESS));
            *nowhere = 1;
        }
        // Reached only when the call did not fault, so the count covers completed draws.
        return ++draws;
    }
    STDMETHODIMP OnLostDevice() override { return S_OK; }
    STDMETHODIMP OnResetDevice() override { return S_OK; }

    int draws = 0;

private:
    bool m_faults;
    LONG m_refs = 1;
};

// MakeTestFont is a plain function with no context argument, so what it records lives in globals.
std::vector<std::wstring> g_fontFaces;
std::vector<std::unique_ptr<TestFont>> g_fonts;

// The first font faults, later ones draw.
HRESULT WINAPI MakeTestFont(IDirect3DDevice9*, INT, UINT, UINT, UINT, BOOL, DWORD, DWORD, DWORD, DWORD, LPCWSTR face,
                            ID3DXFont** font)
{
    g_fontFaces.push_back(face ? face : L"(null)");
    // The argument is evaluated before the push, so the list is empty for the first font alone and
    // just that one faults.
    g_fonts.push_back(std::make_unique<TestFont>(g_fonts.empty()));
    *font = g_fonts.back().get();
    return S_OK;
}

// Follows a faulting font through PresenterOSD: the text call must return, a second font must be
// made with an empty face, and later text must use it.
TEST(OsdTest, AFaultInsideTheFontGivesUpTheFaceAndDrawsOn)
{
    subtitles_testing::D3D9Target target;
    ASSERT_TRUE(target.Ok());
    {
        // The second argument replaces the font factory, so no real D3DX font is involved.
        PresenterOSD osd(target.Device(), &MakeTestFont);
        osd.DrawText(7, 7, L"first");  // returns although the font faulted
        // Arial was asked for first; after the fault the face was given up and the next request
        // carried an empty name.
        EXPECT_EQ(g_fontFaces, (std::vector<std::wstring>{L"Arial", L""}));
        ASSERT_EQ(g_fonts.size(), 2u);
        EXPECT_TRUE(osd.HasFont());
        osd.DrawText(7, 7, L"second");
        // Six is exactly one outlined text, so the first DrawText did not draw its text again with
        // the replacement font.
        EXPECT_EQ(g_fonts[1]->draws, 6);  // outline four times, text twice
    }
    // The OSD's scope has ended, so it no longer holds this font when the object is deleted.
    g_fonts.erase(g_fonts.begin() + 1);  // the faulted one stays with its parked thread
    // Gives up ownership without deleting, so the object remains for that thread; clear then drops
    // a null pointer.
    g_fonts.front().release();
    g_fonts.clear();
}

// Runs a short clip through the real presenter and compares the back buffer's corner before and
// after a message is set.
TEST(OsdTest, PresenterDrawsTheMessageThroughSlotOne)
{
    CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    video_testing::UseTestSettings();
    OsdSlotTable host;
    // Registered before the rig is built, because the presenter puts its OSD into slot 1 of the
    // current host while the device is made.
    SetOsdHost(&host);
    vaz::dshow::testkit::VideoSource::Config config;
    config.width = 128;
    config.height = 96;
    config.frames = 3;
    {
        video_testing::VideoRig rig(config);
        ASSERT_TRUE(rig.Ok());
        auto* osd = dynamic_cast<PresenterOSD*>(host.GetOsd(1));
        ASSERT_NE(osd, nullptr);  // made with the device
        ASSERT_TRUE(rig.PlayAll());
        int stride = 0, text = 0, outline = 0;
        std::vector<DWORD> pixels = rig.ReadBackBuffer(&stride);
        CountOsdPixels(pixels, stride, &text, &outline);
        // With no message set, the corner must hold nothing but video, which also shows that the
        // counting thresholds do not mistake video for text.
        EXPECT_EQ(text, 0);
        EXPECT_EQ(outline, 0);

        host.SetOsdMessage(L"OSD 42");
        // Playback is over, so the current frame is drawn again to bring the new message into the
        // back buffer.
        ASSERT_TRUE(rig.Presenter()->DrawFrame(true));
        pixels = rig.ReadBackBuffer(&stride);
        CountOsdPixels(pixels, stride, &text, &outline);
        // A lower bound rather than an exact count, as glyph shapes depend on the fonts installed.
        EXPECT_GT(text, 10);
        EXPECT_GT(outline, 10);
        EXPECT_TRUE(osd->HasFont());
        // Nothing above or left of (7, 7) but the outline's one-pixel reach.
        for (int y = 0; y < 5; ++y)
            for (int x = 0; x < 60; ++x)
                EXPECT_EQ(pixels[size_t(y) * stride + x] & 0xFFFFFF, 0xFF0000u) << x << "," << y;
        rig.Stop();
    }
    // An OSD still in the slot is deleted here, while COM is initialised; the host's own
    // destructor runs only after CoUninitialize.
    host.SetOsd(1, nullptr);
    SetOsdHost(nullptr);
    SetPresenterSettingsReader(nullptr);
    CoUninitialize();
}

}  // namespace
