// The overlay bitmap against recording mixers (the VMR-7 and EVR mixer
// bitmaps Wine does not give) and against Wine's own VMR-9.
#include "player/video/overlay_bitmap.h"

#include "player/video/vmr9_renderer_wrapper.h"

#include <gtest/gtest.h>
#include <uuids.h>

#include <string>
#include <vector>

namespace {

// Answers the mixer-bitmap interfaces it is told to and records every call.
class RecordingMixer : public IVMRMixerBitmap, public IVMRMixerBitmap9, public IMFVideoMixerBitmap {
public:
    // The three flags decide which mixer interfaces QueryInterface admits to, so one class can
    // stand for a renderer of each family, for one that answers two, or for one that answers none.
    RecordingMixer(bool vmr7, bool vmr9, bool evr) : m_vmr7(vmr7), m_vmr9(vmr9), m_evr(evr) {}

    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override
    {
        *ppv = nullptr;
        // Each of the three bases brings its own IUnknown, so the cast must name one of them.
        // Using the same base every time also keeps the COM rule that an object has a single
        // IUnknown address.
        if (riid == IID_IUnknown)
            *ppv = static_cast<IVMRMixerBitmap*>(this);
        else if (riid == IID_IVMRMixerBitmap && m_vmr7)
            *ppv = static_cast<IVMRMixerBitmap*>(this);
        else if (riid == IID_IVMRMixerBitmap9 && m_vmr9)
            *ppv = static_cast<IVMRMixerBitmap9*>(this);
        else if (riid == __uuidof(IMFVideoMixerBitmap) && m_evr)
            *ppv = static_cast<IMFVideoMixerBitmap*>(this);
        if (!*ppv)
            return E_NOINTERFACE;
        // Only a successful query counts a reference; a refused interface leaves refs as it was.
        AddRef();
        return S_OK;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return ULONG(++refs); }
    // Never deletes: the mixers are locals of the tests, and refs exists only to be compared at
    // the end.
    STDMETHODIMP_(ULONG) Release() override { return ULONG(--refs); }

    // Copies the record, because the pointer belongs to the caller and the tests look at the
    // contents after the call. The call and the record are kept even when result is a failure. The
    // parameter type alone tells the three SetAlphaBitmap overloads apart.
    STDMETHODIMP SetAlphaBitmap(const VMRALPHABITMAP* b) override
    {
        calls.push_back("vmr7.Set");
        vmr7 = *b;
        return result;
    }
    STDMETHODIMP UpdateAlphaBitmapParameters(PVMRALPHABITMAP) override { return E_NOTIMPL; }
    STDMETHODIMP GetAlphaBitmapParameters(PVMRALPHABITMAP) override { return E_NOTIMPL; }
    STDMETHODIMP SetAlphaBitmap(const VMR9AlphaBitmap* b) override
    {
        calls.push_back("vmr9.Set");
        vmr9 = *b;
        return result;
    }
    STDMETHODIMP UpdateAlphaBitmapParameters(const VMR9AlphaBitmap*) override { return E_NOTIMPL; }
    STDMETHODIMP GetAlphaBitmapParameters(VMR9AlphaBitmap*) override { return E_NOTIMPL; }
    STDMETHODIMP SetAlphaBitmap(const MFVideoAlphaBitmap* b) override
    {
        calls.push_back("evr.Set");
        evr = *b;
        return result;
    }
    // Only the EVR interface has a separate clear call. The VMR interfaces are cleared by another
    // SetAlphaBitmap with the disable bit, so their clears show up as "Set" in calls.
    STDMETHODIMP ClearAlphaBitmap() override
    {
        calls.push_back("evr.Clear");
        return S_OK;
    }
    STDMETHODIMP UpdateAlphaBitmapParameters(const MFVideoAlphaBitmapParams*) override { return E_NOTIMPL; }
    STDMETHODIMP GetAlphaBitmapParameters(MFVideoAlphaBitmapParams*) override { return E_NOTIMPL; }

    bool m_vmr7, m_vmr9, m_evr;
    // Starts at 1 for the test's own hold, so a value of 1 at the end means the overlay gave back
    // what it took.
    LONG refs = 1;
    // What the SetAlphaBitmap calls return; ClearAlphaBitmap answers S_OK regardless.
    HRESULT result = S_OK;
    std::vector<std::string> calls;
    VMRALPHABITMAP vmr7 = {};
    VMR9AlphaBitmap vmr9 = {};
    MFVideoAlphaBitmap evr = {};
};

// Supplies COM, an owner window that is never shown, and a bitmap with its placement. The bitmap
// is 200 by 50 and the destination has the same size, so source and destination differ only in
// position and units.
class OverlayBitmapTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        CoInitializeEx(nullptr, COINIT_MULTITHREADED);
        m_window = CreateWindowW(L"STATIC", L"owner", WS_POPUP, 0, 0, 640, 480, nullptr, nullptr, nullptr, nullptr);
        HDC screen = GetDC(nullptr);
        // Made compatible with the screen DC, since a fresh memory DC would give a monochrome
        // bitmap.
        m_bitmap = CreateCompatibleBitmap(screen, 200, 50);
        ReleaseDC(nullptr, screen);
    }
    void TearDown() override
    {
        // The test owns the bitmap. The overlays are locals of the test bodies and so are gone by
        // now, which matters because GDI does not delete a bitmap that is still selected into a
        // DC.
        DeleteObject(m_bitmap);
        DestroyWindow(m_window);
        CoUninitialize();
    }
    HWND m_window = nullptr;
    HBITMAP m_bitmap = nullptr;
    const RECT m_dest = {20, 400, 220, 450};
    const RECT m_reference = {0, 0, 640, 480};
    const COLORREF m_key = RGB(255, 0, 255);
};

// Expects the source in bitmap pixels and the destination as fractions of the reference rectangle:
// 20/640 = 0.03125, 400/480, 220/640 = 0.34375 and 450/480 = 0.9375. The edges come as four floats
// because each mixer family declares its own normalized rectangle type.
void ExpectGeometry(const RECT& src, float l, float t, float r, float b)
{
    EXPECT_EQ(src.left, 0);
    EXPECT_EQ(src.top, 0);
    EXPECT_EQ(src.right, 200);
    EXPECT_EQ(src.bottom, 50);
    EXPECT_FLOAT_EQ(l, 0.03125f);
    EXPECT_FLOAT_EQ(t, 400.0f / 480.0f);
    EXPECT_FLOAT_EQ(r, 0.34375f);
    EXPECT_FLOAT_EQ(b, 0.9375f);
}

// Which record each attachment fills, the calls its mixer sees through
// set, show, clear and detach, and the preference VMR-7, VMR-9, EVR.
TEST_F(OverlayBitmapTest, EachMixerFamilyGetsItsOwnRecord)
{
    struct Case {
        const char* name;
        bool vmr7, vmr9, evr;  // what the renderer answers
        bool attachEvr;
        // Lists only what Show and Clear cause; the call made by Detach is appended after the run.
        // An empty list also marks the row where Show must fail.
        std::vector<std::string> calls;  // set + show + clear + detach
    } cases[] = {
        {"VMR-7", true, false, false, false, {"vmr7.Set", "vmr7.Set"}},
        {"VMR-9", false, true, false, false, {"vmr9.Set", "vmr9.Set"}},
        {"VMR-7 before VMR-9", true, true, false, false, {"vmr7.Set", "vmr7.Set"}},
        {"EVR", false, false, true, true, {"evr.Set", "evr.Clear"}},
        {"no mixer", false, false, false, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingMixer mixer(c.vmr7, c.vmr9, c.evr);
        {
            // The inner scope destroys the overlay before the calls and references are compared,
            // so anything its destructor did after the Detach would be noticed too.
            OverlayBitmap overlay;
            if (c.attachEvr)
                overlay.AttachEVR(m_window, &mixer);
            else
                overlay.AttachVMR(m_window, static_cast<IVMRMixerBitmap*>(&mixer));
            overlay.SetBitmap(m_bitmap, m_dest, m_reference, m_key);
            EXPECT_TRUE(mixer.calls.empty());  // preparing calls nothing
            const HRESULT shown = overlay.Show();
            EXPECT_EQ(shown, c.calls.empty() ? E_FAIL : S_OK);
            // Tested in the order of preference: the row that answers both VMR interfaces must
            // land here and leave the VMR-9 record untouched.
            if (c.vmr7) {
                EXPECT_EQ(mixer.vmr7.dwFlags, DWORD(0x0A));
                EXPECT_EQ(mixer.vmr7.hdc, overlay.MemoryDC());
                EXPECT_FLOAT_EQ(mixer.vmr7.fAlpha, 1.0f);
                EXPECT_EQ(mixer.vmr7.clrSrcKey, m_key);
                ExpectGeometry(mixer.vmr7.rSrc, mixer.vmr7.rDest.left, mixer.vmr7.rDest.top, mixer.vmr7.rDest.right,
                               mixer.vmr7.rDest.bottom);
                EXPECT_EQ(overlay.Vmr9Record().dwFlags, 0u);
            } else if (c.vmr9) {
                // The VMR-7 word 0x0A plus 0x20, VMR9AlphaBitmap_FilterMode, without which the
                // mixer would not heed dwFilterMode. The VMR-7 record has no such field.
                EXPECT_EQ(mixer.vmr9.dwFlags, DWORD(0x2A));
                EXPECT_EQ(mixer.vmr9.hdc, overlay.MemoryDC());
                EXPECT_EQ(mixer.vmr9.dwFilterMode, DWORD(MixerPref9_BiLinearFiltering));
                EXPECT_FLOAT_EQ(mixer.vmr9.fAlpha, 1.0f);
                EXPECT_EQ(mixer.vmr9.clrSrcKey, m_key);
                ExpectGeometry(mixer.vmr9.rSrc, mixer.vmr9.rDest.left, mixer.vmr9.rDest.top, mixer.vmr9.rDest.right,
                               mixer.vmr9.rDest.bottom);
                EXPECT_EQ(overlay.Vmr7Record().dwFlags, 0u);
            } else if (c.evr) {
                const MFVideoAlphaBitmapParams& p = mixer.evr.params;
                // The bitmap member is a union of a DC and a surface; this flag tells the mixer to
                // read the DC.
                EXPECT_TRUE(mixer.evr.GetBitmapFromDC);
                EXPECT_EQ(mixer.evr.bitmap.hdc, overlay.MemoryDC());
                // The EVR numbers its flags differently from the VMRs, so this word cannot be
                // compared with theirs bit by bit.
                EXPECT_EQ(p.dwFlags, DWORD(0x3A));
                EXPECT_EQ(p.dwFilterMode, DWORD(D3DTEXF_LINEAR));
                EXPECT_FLOAT_EQ(p.fAlpha, 1.0f);
                EXPECT_EQ(p.clrSrcKey, m_key);
                ExpectGeometry(p.rcSrc, p.nrcDest.left, p.nrcDest.top, p.nrcDest.right, p.nrcDest.bottom);
            }
            overlay.Clear();
            EXPECT_EQ(overlay.MemoryDC(), nullptr);
            if (c.vmr7) {
                // The mixer's copy was overwritten by the second Set. The overlay's own record
                // instead keeps its flags and gains the bit: 0x0A becomes 0x0B here, and 0x2A
                // becomes 0x2B for VMR-9.
                EXPECT_EQ(mixer.vmr7.dwFlags, DWORD(VMRBITMAP_DISABLE));  // the call carries only the bit
                EXPECT_EQ(overlay.Vmr7Record().dwFlags, DWORD(0x0B));
            } else if (c.vmr9) {
                EXPECT_EQ(mixer.vmr9.dwFlags, DWORD(VMR9AlphaBitmap_Disable));
                EXPECT_EQ(overlay.Vmr9Record().dwFlags, DWORD(0x2B));
            }
            overlay.Detach();  // after a clear: removes the bitmap once more, then lets go
            EXPECT_FALSE(overlay.IsAttached());
        }
        std::vector<std::string> expected = c.calls;
        // back() needs a non-empty vector, and without a mixer no call is expected at all. For EVR
        // the result is Set, Clear, Clear.
        if (!expected.empty())
            expected.push_back(expected.back());  // the detach's own clear
        EXPECT_EQ(mixer.calls, expected);
        EXPECT_EQ(mixer.refs, 1);  // every reference given back
    }
}

TEST_F(OverlayBitmapTest, NullBitmapClearsAndMixerFailuresComeBackUnchanged)
{
    RecordingMixer evr(false, false, true);
    OverlayBitmap overlay;
    overlay.AttachEVR(m_window, &evr);
    overlay.SetBitmap(nullptr, m_dest, m_reference, m_key);
    // A null bitmap reaches the mixer at once, while a real one waits for Show.
    EXPECT_EQ(evr.calls, std::vector<std::string>{"evr.Clear"});

    RecordingMixer vmr9(false, true, false);
    // The mixer now refuses the record, and Show must hand back this very code rather than a
    // general failure.
    vmr9.result = E_INVALIDARG;
    overlay.AttachVMR(m_window, static_cast<IVMRMixerBitmap9*>(&vmr9));
    EXPECT_EQ(evr.refs, 1);  // the EVR attachment went
    overlay.SetBitmap(m_bitmap, m_dest, m_reference, m_key);
    EXPECT_EQ(overlay.Show(), E_INVALIDARG);

    // Without an owner window nothing is prepared.
    OverlayBitmap ownerless;
    RecordingMixer other(false, true, false);
    ownerless.AttachVMR(nullptr, static_cast<IVMRMixerBitmap9*>(&other));
    ownerless.SetBitmap(m_bitmap, m_dest, m_reference, m_key);
    // Neither a DC nor any flag may appear when the owner is null, although a mixer was offered.
    EXPECT_EQ(ownerless.MemoryDC(), nullptr);
    EXPECT_EQ(ownerless.Vmr9Record().dwFlags, 0u);

    OverlayBitmap never;
    // With nothing attached Show fails by itself, and Detach only has to return.
    EXPECT_EQ(never.Show(), E_FAIL);
    never.Detach();
}

// Wine's VMR-9 answers its mixer bitmap itself (Wine 8: E_NOTIMPL, which
// comes back unchanged); wrapped by our renderer the record is kept.
TEST_F(OverlayBitmapTest, WinesVmr9AndTheWrappedVmr9)
{
    IBaseFilter* vmr9 = nullptr;
    ASSERT_HRESULT_SUCCEEDED(CoCreateInstance(CLSID_VideoMixingRenderer9, nullptr, CLSCTX_INPROC_SERVER,
                                              IID_IBaseFilter, reinterpret_cast<void**>(&vmr9)));
    // The test's own way to the same mixer, used to repeat the overlay's call and compare the
    // answers.
    IVMRMixerBitmap9* mixer = nullptr;
    ASSERT_HRESULT_SUCCEEDED(vmr9->QueryInterface(IID_IVMRMixerBitmap9, reinterpret_cast<void**>(&mixer)));
    {
        OverlayBitmap overlay;
        overlay.AttachVMR(m_window, vmr9);
        ASSERT_TRUE(overlay.IsAttached());
        overlay.SetBitmap(m_bitmap, m_dest, m_reference, m_key);
        const HRESULT shown = overlay.Show();
        // Holds whether or not this mixer implements the call: the same record given directly must
        // get the same answer.
        EXPECT_EQ(shown, mixer->SetAlphaBitmap(&overlay.Vmr9Record()));
        if (SUCCEEDED(shown)) {
            VMR9AlphaBitmap back = {};
            ASSERT_HRESULT_SUCCEEDED(mixer->GetAlphaBitmapParameters(&back));
            EXPECT_EQ(back.clrSrcKey, m_key);
        }
        overlay.Detach();
    }
    mixer->Release();
    // Zero proves that the overlay kept no reference to the filter.
    EXPECT_EQ(vmr9->Release(), 0u);

    // The wrapper receives a pointer to this record, so what reaches it can be read here directly.
    VMR9AlphaBitmap store = {};
    auto* wrapper = new VMR9RendererWrapper(nullptr, nullptr, &store);
    // This reference keeps the wrapper alive through the block below, including the overlay's
    // destructor, which runs after outer is released. The final release must then reach zero.
    wrapper->NonDelegatingAddRef();
    ASSERT_TRUE(wrapper->HasInner());
    {
        IUnknown* outer = nullptr;
        ASSERT_EQ(wrapper->NonDelegatingQueryInterface(IID_IUnknown, reinterpret_cast<void**>(&outer)), S_OK);
        EXPECT_EQ(static_cast<void*>(outer),
                  static_cast<void*>(static_cast<INonDelegatingUnknown*>(wrapper)));  // never the inner's
        OverlayBitmap overlay;
        overlay.AttachVMR(m_window, outer);
        overlay.SetBitmap(m_bitmap, m_dest, m_reference, m_key);
        ASSERT_EQ(overlay.Show(), S_OK);
        // The overlay sends plain 0x2A, as the recording mixer showed; the top bit is added on the
        // wrapper's side, and again for the disable record below.
        EXPECT_EQ(store.dwFlags, DWORD(0x2A) | 0x80000000u);
        EXPECT_EQ(store.hdc, overlay.MemoryDC());
        EXPECT_FLOAT_EQ(store.rDest.right, 0.34375f);
        overlay.Clear();
        EXPECT_EQ(store.dwFlags, DWORD(VMR9AlphaBitmap_Disable) | 0x80000000u);
        outer->Release();
    }
    EXPECT_EQ(wrapper->NonDelegatingRelease(), 0u);
}

}  // namespace
