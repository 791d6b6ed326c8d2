// The wrapper's IVideoWindow and IBasicVideo2 over a stand-in VMR-9 that has
// only a windowless control (Wine's own VMR-9 answers both interfaces itself).
#include "platform/dshow/testkit/class_registration.h"
#include "player/video/vmr9_renderer_wrapper.h"

#include <gtest/gtest.h>

namespace {

// Aggregatable: the outer unknown takes every query but IUnknown.
class FakeVmr : public IVMRWindowlessControl9 {
public:
    // Passing this to m_inner is fine here, since InnerUnknown just stores the pointer.
    explicit FakeVmr(IUnknown* outer) : m_outer(outer), m_inner(this) {}
    virtual ~FakeVmr() = default;
    // Adds no reference; the pointer carries the one that InnerUnknown starts with.
    IUnknown* Inner() { return &m_inner; }

    // As COM aggregation asks, the interface the outside world sees sends all three IUnknown
    // methods to the outer object, here the wrapper.
    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override { return m_outer->QueryInterface(riid, ppv); }
    STDMETHODIMP_(ULONG) AddRef() override { return m_outer->AddRef(); }
    STDMETHODIMP_(ULONG) Release() override { return m_outer->Release(); }

    // The stored 720 x 576 does not have a 16:9 shape, so a facade that passed the width straight
    // through would be caught.
    STDMETHODIMP GetNativeVideoSize(LONG* w, LONG* h, LONG* ax, LONG* ay) override
    {
        *w = 720, *h = 576, *ax = 16, *ay = 9;
        return S_OK;
    }
    STDMETHODIMP GetMinIdealVideoSize(LONG*, LONG*) override { return E_NOTIMPL; }
    STDMETHODIMP GetMaxIdealVideoSize(LONG*, LONG*) override { return E_NOTIMPL; }
    STDMETHODIMP SetVideoPosition(const RECT*, const RECT*) override { return E_NOTIMPL; }
    // The corner is not at zero, so reporting right and bottom as width and height would give 650
    // and 500 instead of 640 and 480.
    STDMETHODIMP GetVideoPosition(RECT* source, RECT* destination) override
    {
        *source = RECT{0, 0, 720, 576};
        *destination = RECT{10, 20, 650, 500};
        return S_OK;
    }
    STDMETHODIMP GetAspectRatioMode(DWORD*) override { return E_NOTIMPL; }
    STDMETHODIMP SetAspectRatioMode(DWORD) override { return E_NOTIMPL; }
    STDMETHODIMP SetVideoClippingWindow(HWND) override { return E_NOTIMPL; }
    STDMETHODIMP RepaintVideo(HWND, HDC) override { return E_NOTIMPL; }
    STDMETHODIMP DisplayModeChanged() override { return E_NOTIMPL; }
    STDMETHODIMP GetCurrentImage(BYTE**) override { return E_NOTIMPL; }
    STDMETHODIMP SetBorderColor(COLORREF) override { return E_NOTIMPL; }
    STDMETHODIMP GetBorderColor(COLORREF*) override { return E_NOTIMPL; }

private:
    // The non-delegating unknown that the outer object holds. It carries the fake's real reference
    // count and knows two interface IDs; the refusal of all others, IVideoWindow and IBasicVideo
    // among them, is what brings the facades into play.
    struct InnerUnknown : IUnknown {
        explicit InnerUnknown(FakeVmr* o) : owner(o) {}
        STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override
        {
            // IUnknown must yield this object and not the outer one, otherwise the wrapper could
            // not control the lifetime of its inner.
            if (riid == IID_IUnknown)
                *ppv = this;
            else if (riid == IID_IVMRWindowlessControl9)
                *ppv = static_cast<IVMRWindowlessControl9*>(owner);
            else
                return *ppv = nullptr, E_NOINTERFACE;
            // The AddRef goes through the pointer being returned, so the count lands in the right
            // place: on ref for IUnknown, on the outer object for the windowless control.
            static_cast<IUnknown*>(*ppv)->AddRef();
            return S_OK;
        }
        STDMETHODIMP_(ULONG) AddRef() override { return ULONG(++ref); }
        STDMETHODIMP_(ULONG) Release() override
        {
            // Deleting the owner also destroys this member object, so the result is kept in a
            // local.
            const LONG r = --ref;
            if (r == 0)
                delete owner;
            return ULONG(r);
        }
        FakeVmr* owner;
        // The starting reference belongs to whoever created the object.
        LONG ref = 1;
    };
    // Not counted: the outer object holds the inner, and a reference back would keep both alive
    // for good.
    IUnknown* m_outer;
    InnerUnknown m_inner;
};

TEST(RendererFacades, AnsweredFromTheWindowlessControlWhenTheRendererLacksThem)
{
    CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    VMR9AlphaBitmap store = {};
    VMR9RendererWrapper* wrapper = nullptr;
    {
        // Routes creation of the VMR-9 class to the fake. The wrapper has to be constructed inside
        // this scope, while the registration stands.
        vaz::dshow::testkit::ScopedClassRegistration fakeVmr(CLSID_VideoMixingRenderer9,
                                                             [](IUnknown* outer, REFIID riid, void** ppv) -> HRESULT {
                                                                 // An aggregated object may be created only through
                                                                 // IUnknown, the one interface that does not delegate
                                                                 // to the outer object.
                                                                 if (!outer || riid != IID_IUnknown)
                                                                     return CLASS_E_NOAGGREGATION;
                                                                 *ppv = (new FakeVmr(outer))->Inner();
                                                                 return S_OK;
                                                             });
        ASSERT_TRUE(fakeVmr.Registered());
        wrapper = new VMR9RendererWrapper(nullptr, nullptr, &store);
        // A CUnknown object starts with a count of zero, so the test takes the first reference
        // itself.
        wrapper->NonDelegatingAddRef();
    }
    ASSERT_TRUE(wrapper->HasInner());

    IBasicVideo2* basic = nullptr;
    // Asking for IBasicVideo and storing it as IBasicVideo2 works because the wrapper returns an
    // IBasicVideo2 pointer for both IDs.
    ASSERT_EQ(wrapper->NonDelegatingQueryInterface(IID_IBasicVideo, reinterpret_cast<void**>(&basic)), S_OK);
    // The corner starts at -1, so a zero afterwards shows that the call wrote it.
    LONG w = 0, h = 0, l = -1, t = -1;
    ASSERT_EQ(basic->GetVideoSize(&w, &h), S_OK);
    EXPECT_EQ(w, 1024);  // 576 x 16 / 9
    EXPECT_EQ(h, 576);
    ASSERT_EQ(basic->GetSourcePosition(&l, &t, &w, &h), S_OK);
    EXPECT_EQ(l, 0);
    EXPECT_EQ(w, 1024);
    ASSERT_EQ(basic->GetDestinationPosition(&l, &t, &w, &h), S_OK);
    EXPECT_EQ(l, 10);
    EXPECT_EQ(t, 20);
    EXPECT_EQ(w, 640);
    EXPECT_EQ(h, 480);
    ASSERT_EQ(basic->GetPreferredAspectRatio(&w, &h), S_OK);
    EXPECT_EQ(w, 16);
    EXPECT_EQ(h, 9);
    EXPECT_EQ(basic->SetDefaultSourcePosition(), E_NOTIMPL);
    basic->Release();

    IVideoWindow* window = nullptr;
    ASSERT_EQ(wrapper->NonDelegatingQueryInterface(IID_IVideoWindow, reinterpret_cast<void**>(&window)), S_OK);
    LONG width = 0, height = 0;
    EXPECT_EQ(window->get_Width(&width), S_OK);
    EXPECT_EQ(window->get_Height(&height), S_OK);
    EXPECT_EQ(width, 640);
    EXPECT_EQ(height, 480);
    EXPECT_EQ(window->put_Visible(-1), E_NOTIMPL);
    window->Release();

    // The fake does not know IDecoderLink, so this answer has to come from the wrapper itself.
    IDecoderLink* link = nullptr;
    ASSERT_EQ(wrapper->NonDelegatingQueryInterface(IID_IDecoderLink, reinterpret_cast<void**>(&link)), S_OK);
    link->Release();
    // Balances the NonDelegatingAddRef above, after every interface pointer has been released.
    wrapper->NonDelegatingRelease();
    CoUninitialize();
}

}  // namespace
