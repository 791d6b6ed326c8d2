// The presenter's arithmetic, the resizers on Wine's compiler, the factory and
// the renderer wrapper.
#include "player/video/testing/video_rig.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <string>

#include "player/video/pixel_shader_compiler.h"
#include "player/video/presenter_factory.h"
#include "player/video/quad_drawing.h"
#include "player/video/renderer_pin_hooks.h"
#include "player/video/shader_sources.h"
#include "player/video/vmr9_renderer_wrapper.h"

using vaz::dshow::testkit::VideoSource;
using video_testing::TestSettings;

namespace {

// COM runs here in the multithreaded apartment, and the settings come from the tests' own table.
// TearDown clears the settings reader before COM closes, so a resizer chosen in one test does not
// reach the next. The PresenterArithmetic tests do without this fixture because they need neither
// COM nor a device.
class PresenterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        CoInitializeEx(nullptr, COINIT_MULTITHREADED);
        video_testing::UseTestSettings();
    }
    void TearDown() override
    {
        SetPresenterSettingsReader(nullptr);
        CoUninitialize();
    }
};

TEST(PresenterArithmetic, ClipSubtitleSizeResizerSourceAndRates)
{
    // The destination is 800 wide for 640 source columns, so each destination pixel stands for 0.8
    // of a source pixel. The 100 pixels cut off at the left take 80 source columns with them. The
    // bottom edge, 600, lies exactly on the limit and is not cut.
    RECT src = {0, 0, 640, 480}, dst = {-100, 0, 700, 600};
    ClipRectsToSize(SIZE{800, 600}, &src, &dst);
    // EqualRect wants pointers. The one-element array gives the address of a temporary, which
    // lives until the whole expression has been evaluated.
    EXPECT_TRUE(EqualRect(&src, std::array<RECT, 1>{RECT{80, 0, 640, 480}}.data()));
    EXPECT_TRUE(EqualRect(&dst, std::array<RECT, 1>{RECT{0, 0, 700, 600}}.data()));
    RECT src2 = {0, 0, 640, 480}, dst2 = {900, 0, 1000, 100};  // outside: both empty
    ClipRectsToSize(SIZE{800, 600}, &src2, &dst2);
    EXPECT_TRUE(IsRectEmpty(&src2) && IsRectEmpty(&dst2));

    // One screen above the limit, one exactly on it and one below, which keeps its own size.
    const struct {
        SIZE screen, picture;
    } sizes[] = {{{1920, 1200}, {1280, 1024}}, {{1280, 1024}, {1280, 1024}}, {{1024, 768}, {1024, 768}}};
    for (const auto& c : sizes) {
        const SIZE s = SubtitlePictureSize(c.screen);
        EXPECT_EQ(s.cx, c.picture.cx);
        EXPECT_EQ(s.cy, c.picture.cy);
    }

    // The index is the resizer setting. Settings 0 to 2 have no bicubic constant, and 3 to 5 have
    // one each.
    const float a[6] = {0, 0, 0, -0.6f, -0.751f, -1.0f};
    for (int r = 0; r < 6; ++r)
        EXPECT_EQ(ResizerConstant(r), a[r]) << r;
    // The define line takes 21 characters with its line end, so the 22nd is the first of the
    // resizer text. This pins both the six decimals and the lack of a gap.
    EXPECT_EQ(ResizerSourceFor(-0.6f, "x").substr(0, 22), "#define A -0.600000\r\nx");
    // The same screen width gives 2048 or, where the device allows no more, 1024. A screen wider
    // than 2048 gets its own width.
    EXPECT_EQ(IntermediateTextureWidth(1280, 16384), 2048u);
    EXPECT_EQ(IntermediateTextureWidth(1280, 1024), 1024u);
    EXPECT_EQ(IntermediateTextureWidth(2560, 16384), 2560u);

    // A rate in frames per second, not milliseconds; no interval gives 0.
    EXPECT_FLOAT_EQ(FrameRateFromInterval(400000), 25.0f);
    EXPECT_EQ(FrameRateFromInterval(0), 0.0f);
}

TEST(PresenterArithmetic, QuadsOfTheScalers)
{
    // A depth of 0.5 in each corner must come out as rhw = 1 / 0.5 = 2.
    const SubtitleCorner corners[4] = {{0, 0, 0.5f}, {100, 0, 0.5f}, {0, 50, 0.5f}, {100, 50, 0.5f}};
    QuadVertex quad[4];
    BuildScaledQuad(corners, RECT{0, 0, 640, 480}, SIZE{640, 480}, false, quad);
    // With both flags 0 just the position moves by half a pixel, from 0 to -0.5, and the
    // normalised texture coordinates stay at 0 and 1.
    OffsetQuadHalfPixel(quad, 0, 0);
    EXPECT_EQ(quad[0].x, -0.5f);
    EXPECT_EQ(quad[0].u, 0.0f);
    EXPECT_EQ(quad[3].u, 1.0f);
    EXPECT_EQ(quad[0].rhw, 2.0f);
    // The quad is built again because the offset was applied in place. The flag now asks for
    // coordinates in texels, and the offset moves those too: u goes from 0 to -0.5, and v from 480
    // to 479.5.
    BuildScaledQuad(corners, RECT{0, 0, 640, 480}, SIZE{640, 480}, true, quad);
    OffsetQuadHalfPixel(quad, 1, 1);
    EXPECT_EQ(quad[0].u, -0.5f);
    EXPECT_EQ(quad[3].v, 479.5f);
}

TEST_F(PresenterTest, FactoryChoosesByClassIdentifier)
{
    HWND window = video_testing::CreateVideoWindow(64, 48);
    // {D5F2A3A1-...}: the DirectDraw presenter's, not served here.
    const CLSID other = {0x1e4b3a70, 0x59b6, 0x4d24, {0x8a, 0x1e, 0x2f, 0x11, 0x5b, 0x64, 0x0c, 0x21}};
    // 0x1234 stands for a handle that is no window. The unknown class is tried with a good window,
    // so its E_FAIL can come from the identifier alone.
    const struct {
        const CLSID* clsid;
        HWND window;
        HRESULT result;
    } cases[] = {
        {&CLSID_VMR9RenderlessPresenter, window, S_OK},
        {&CLSID_VMR9RenderlessPresenter, reinterpret_cast<HWND>(0x1234), E_INVALIDARG},
        {&other, window, E_FAIL},
        {&CLSID_OutsideRendererPresenter, window, S_OK},
        {&CLSID_OutsideRendererPresenter, reinterpret_cast<HWND>(0x1234), E_INVALIDARG},
    };
    for (const auto& c : cases) {
        // The pointer starts as a non-null dummy, so a factory that fails without clearing it is
        // caught by the check below.
        ISubtitlePresenter* p = reinterpret_cast<ISubtitlePresenter*>(1);
        EXPECT_EQ(CreateD3D9AllocatorPresenter(*c.clsid, c.window, &p), c.result);
        EXPECT_EQ(p != nullptr, SUCCEEDED(c.result));
        if (p)
            p->Release();
    }
    EXPECT_EQ(CreateD3D9AllocatorPresenter(CLSID_VMR9RenderlessPresenter, window, nullptr), E_POINTER);
    DestroyWindow(window);
}

TEST_F(PresenterTest, ShaderListsAndResizersOnWinesCompiler)
{
    VideoSource::Config config;
    config.frames = 3;
    const RECT video = {0, 0, 128, 96};  // scaled, so the resizers are asked
    video_testing::VideoRig rig(config, video);
    ASSERT_TRUE(rig.Ok());
    VMR9RenderlessPresenter* p = rig.Presenter();
    // Playing to the end leaves a current frame in the presenter, which the Paint calls below draw
    // again and again.
    ASSERT_TRUE(rig.PlayAll());
    // A profile without a source is an error, whereas null for both is a valid request for no
    // shader.
    EXPECT_EQ(p->SetUserPixelShader(nullptr, "ps_2_0"), E_INVALIDARG);
    EXPECT_EQ(p->SetUserPixelShader(nullptr, nullptr), S_OK);

    // Whether the resizer shaders compile here, found out on our own with
    // Wine's compiler, not asked of the presenter.
    PixelShaderCompiler resizerCompiler(p->Device());
    D3DCAPS9 caps = {};
    p->Device()->GetDeviceCaps(&caps);
    const char* profile = caps.PixelShaderVersion < D3DPS_VERSION(3, 0) ? "ps_2_0" : "ps_3_0";
    // True only if all four entry points compile, since one missing shader is enough to make the
    // presenter fall back. Below pixel shader 2.0 nothing is tried. The shaders are released at
    // once because just the result counts.
    auto resizersCompile = [&](int r) {
        if (caps.PixelShaderVersion < D3DPS_VERSION(2, 0))
            return false;
        const std::string source = ResizerSourceFor(ResizerConstant(r), LoadShaderSource(kResizerShaderId));
        for (const char* entry : {"main_bilinear", "main_bicubic1pass", "main_bicubic2pass_pass1",
                                  "main_bicubic2pass_pass2"}) {
            IDirect3DPixelShader9* shader = nullptr;
            const HRESULT hr = resizerCompiler.CompileShader(source.c_str(), entry, profile, 0, &shader);
            if (shader)
                shader->Release();
            if (FAILED(hr))
                return false;
        }
        return true;
    };
    // Each resizer setting: the shader scaler when its shaders compile, the
    // linear quad otherwise; the frame is drawn either way.
    for (int r = 0; r <= 5; ++r) {
        // The setting is changed between paints without recreating the device, so Paint has to
        // pick it up by itself.
        TestSettings().resizer = r;
        ASSERT_EQ(p->Paint(true), S_OK) << r;
        const bool compiled = r >= 2 && resizersCompile(r);
        if (compiled) {
            EXPECT_TRUE(p->HasResizer(0) && p->HasResizer(1)) << r;
        }
        // Settings 0 and 1 expect the fixed-function scaler, 2 the bilinear shader and 3 to 5 the
        // bicubic one. Setting 4, for example, expects 3 if its shaders compile and 1 if not.
        const int expected = r < 2 || !compiled ? 1 : (r == 2 ? 2 : 3);
        EXPECT_EQ(p->LastScaler(), expected) << r;
        if (r >= 3 && compiled) {
            EXPECT_NE(p->IntermediateTexture(), nullptr);
        }
        int stride = 0;
        const std::vector<DWORD> pixels = rig.ReadBackBuffer(&stride);
        ASSERT_FALSE(pixels.empty());
        // The video covers 128 x 96, so (32, 24) and (96, 72) are the centres of its first and
        // last quadrants, far enough from the borders that no filter mixes in a neighbour. The
        // stride counts pixels, and the mask drops the unused top byte.
        EXPECT_EQ(pixels[size_t(24) * stride + 32] & 0xFFFFFF, VideoSource::kQuadrants[0]) << r;
        EXPECT_EQ(pixels[size_t(72) * stride + 96] & 0xFFFFFF, VideoSource::kQuadrants[3]) << r;
        RecordProperty("resizer" + std::to_string(r), compiled ? "compiled" : "fallback");
    }
    // Which sources Wine's compiler takes, for the record.
    PixelShaderCompiler compiler(p->Device());
    IDirect3DPixelShader9* shader = nullptr;
    const HRESULT levels =
        compiler.CompileShader(LoadShaderSource(kOutputLevelShaderId).c_str(), "main", "ps_2_0", 0, &shader);
    if (shader)
        shader->Release();
    // This shader samples no texture and uses no constants, so it has to compile even where the
    // larger sources do not.
    const HRESULT flat = compiler.CompileShader("float4 main(float2 t : TEXCOORD0) : COLOR { return float4(t, 0, 1); }",
                                                "main", "ps_2_0", 0, &shader);
    EXPECT_EQ(flat, S_OK);
    if (shader)
        shader->Release();
    std::printf("resizers %s, output-level shader %s\n", p->HasResizer(0) ? "compile" : "do not compile",
                SUCCEEDED(levels) ? "compiles" : "does not compile");

    // A colour shader without texture sampling runs through the chain.
    const char* red = "float4 main(float2 t : TEXCOORD0) : COLOR { return float4(1, 0, 0, 1); }";
    // The fixed-function scaler keeps the resizer shaders out of the picture, so the colour read
    // back depends on the colour shader alone.
    TestSettings().resizer = 1;
    ASSERT_EQ(p->SetColorPixelShader(red, "ps_2_0"), S_OK);
    // There is no Paint before this read: setting the shader must itself bring the red picture to
    // the back buffer.
    int stride = 0;
    std::vector<DWORD> pixels = rig.ReadBackBuffer(&stride);
    EXPECT_EQ(pixels[size_t(72) * stride + 96] & 0xFFFFFF, 0x00FF0000u);
    ASSERT_EQ(p->SetColorPixelShader(nullptr, nullptr), S_OK);
    ASSERT_EQ(p->Paint(true), S_OK);
    pixels = rig.ReadBackBuffer(&stride);
    EXPECT_EQ(pixels[size_t(72) * stride + 96] & 0xFFFFFF, VideoSource::kQuadrants[3]);
}

TEST_F(PresenterTest, WrapperKeepsTheMixerBitmapAndPassesTheRendererThrough)
{
    VMR9AlphaBitmap store = {};
    // The wrapper writes into this store, which therefore has to outlive it. The reference taken
    // here is the one given back on the last line.
    auto* wrapper = new VMR9RendererWrapper(nullptr, nullptr, &store);
    wrapper->NonDelegatingAddRef();
    ASSERT_TRUE(wrapper->HasInner());
    IVMRMixerBitmap9* bitmap = nullptr;
    ASSERT_EQ(wrapper->NonDelegatingQueryInterface(IID_IVMRMixerBitmap9, reinterpret_cast<void**>(&bitmap)), S_OK);
    EXPECT_EQ(bitmap, static_cast<IVMRMixerBitmap9*>(wrapper));  // ours, not the mixer's
    VMR9AlphaBitmap given = {};
    given.dwFlags = VMR9AlphaBitmap_SrcColorKey;
    given.fAlpha = 0.5f;
    EXPECT_EQ(bitmap->SetAlphaBitmap(nullptr), E_POINTER);
    ASSERT_EQ(bitmap->SetAlphaBitmap(&given), S_OK);
    // The stored flags are the caller's plus the top bit.
    EXPECT_EQ(store.dwFlags, DWORD(VMR9AlphaBitmap_SrcColorKey) | 0x80000000u);
    VMR9AlphaBitmap back = {};
    ASSERT_EQ(bitmap->GetAlphaBitmapParameters(&back), S_OK);
    EXPECT_EQ(back.fAlpha, 0.5f);
    bitmap->Release();

    IBaseFilter* filter = nullptr;
    EXPECT_EQ(wrapper->NonDelegatingQueryInterface(IID_IBaseFilter, reinterpret_cast<void**>(&filter)), S_OK);
    if (filter)
        filter->Release();
    // Cleared first, so that a true value afterwards can come only from Announce.
    SerializeReceive = false;
    IDecoderLink* link = nullptr;
    if (SUCCEEDED(wrapper->NonDelegatingQueryInterface(IID_IDecoderLink, reinterpret_cast<void**>(&link)))) {
        link->Announce();
        link->Release();
        EXPECT_TRUE(SerializeReceive);
    }
    // Set outside the branch, so later tests find the flag on whether or not the link was offered.
    SerializeReceive = true;
    wrapper->NonDelegatingRelease();
}

TEST_F(PresenterTest, HooksRestoreTheTablesAndAnswerNullArguments)
{
    EXPECT_FALSE(HookRendererInputPin(nullptr, nullptr));
    IBaseFilter* vmr = nullptr;
    ASSERT_EQ(CoCreateInstance(CLSID_VideoMixingRenderer9, nullptr, CLSCTX_INPROC_SERVER, IID_IBaseFilter,
                               reinterpret_cast<void**>(&vmr)),
              S_OK);
    IEnumPins* pins = nullptr;
    vmr->EnumPins(&pins);
    IPin* pin = nullptr;
    pins->Next(1, &pin, nullptr);
    pins->Release();
    IMemInputPin* mem = nullptr;
    pin->QueryInterface(IID_IMemInputPin, reinterpret_cast<void**>(&mem));
    // A COM object starts with the pointer to its method table, and objects of one class share
    // that table. Slot 17 of IPin is NewSegment and slot 6 of IMemInputPin is Receive, counting
    // the three IUnknown methods.
    void** pinTable = *reinterpret_cast<void***>(pin);
    void** memTable = *reinterpret_cast<void***>(mem);
    void* newSegment = pinTable[17];
    void* receive = memTable[6];
    ASSERT_TRUE(HookRendererInputPin(pin, mem));
    EXPECT_EQ(FrameDuration, kDefaultFrameDuration);
    EXPECT_NE(pinTable[17], newSegment);
    EXPECT_NE(memTable[6], receive);
    // Hooking again first restores, so the saved entries stay the system's.
    ASSERT_TRUE(HookRendererInputPin(pin, mem));
    // Unhooking comes before the releases, while the pins still keep the tables readable for the
    // two checks.
    UnhookRendererInputPin();
    EXPECT_EQ(pinTable[17], newSegment);
    EXPECT_EQ(memTable[6], receive);
    mem->Release();
    pin->Release();
    vmr->Release();
}

}  // namespace
