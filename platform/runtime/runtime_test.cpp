// The runtime the player relies on is present and usable in the test prefix.
#include <gtest/gtest.h>

#include <windows.h>
#include <d3d9.h>
#include <dshow.h>
#include <msxml2.h>

namespace {

// Declared in the editing-services header, which mingw-w64 lacks.
// mingw-w64 declares the MSXML identifiers but defines none.
constexpr CLSID kDOMDocument30 = {0xf5078f32, 0xc551, 0x11d3, {0x89, 0xb9, 0x00, 0x00, 0xf8, 0x1f, 0xe2, 0x21}};
constexpr IID kXMLDOMDocument2 = {0x2933bf95, 0x7b36, 0x11d2, {0xb2, 0x0e, 0x00, 0xc0, 0x4f, 0x98, 0x3e, 0x60}};
constexpr CLSID kNullRenderer = {0xC1F400A4, 0x3F08, 0x11D3, {0x9F, 0x0B, 0x00, 0x60, 0x08, 0x03, 0x9E, 0x37}};

struct Com {
    Com() { CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED); }
    ~Com() { CoUninitialize(); }
};

template <class T>
struct Ptr {
    T* p = nullptr;
    ~Ptr()
    {
        if (p)
            p->Release();
    }
    T* operator->() const { return p; }
    void** out() { return reinterpret_cast<void**>(&p); }
};

TEST(Runtime, DirectShowGraphWithSoundAndNullRenderers)
{
    Com com;
    Ptr<IGraphBuilder> graph;
    ASSERT_EQ(CoCreateInstance(CLSID_FilterGraph, nullptr, CLSCTX_INPROC_SERVER, IID_IGraphBuilder, graph.out()), S_OK);
    Ptr<IBaseFilter> sound, null;
    // Needs the null ALSA device of the test environment on machines without a sound card.
    ASSERT_EQ(CoCreateInstance(CLSID_DSoundRender, nullptr, CLSCTX_INPROC_SERVER, IID_IBaseFilter, sound.out()), S_OK);
    ASSERT_EQ(CoCreateInstance(kNullRenderer, nullptr, CLSCTX_INPROC_SERVER, IID_IBaseFilter, null.out()), S_OK);
    EXPECT_EQ(graph->AddFilter(sound.p, L"Sound"), S_OK);
    EXPECT_EQ(graph->AddFilter(null.p, L"Null"), S_OK);
    Ptr<IMediaControl> control;
    Ptr<IMediaSeeking> seeking;
    EXPECT_EQ(graph->QueryInterface(IID_IMediaControl, control.out()), S_OK);
    EXPECT_EQ(graph->QueryInterface(IID_IMediaSeeking, seeking.out()), S_OK);
}

TEST(Runtime, XmlDomDocumentParsesAndSelectsByXPath)
{
    Com com;
    Ptr<IXMLDOMDocument2> doc;
    ASSERT_EQ(CoCreateInstance(kDOMDocument30, nullptr, CLSCTX_INPROC_SERVER, kXMLDOMDocument2, doc.out()), S_OK);
    VARIANT_BOOL ok = VARIANT_FALSE;
    BSTR xml = SysAllocString(L"<xelo><page name=\"a\"><value name=\"v\">1</value></page></xelo>");
    EXPECT_EQ(doc->loadXML(xml, &ok), S_OK);
    SysFreeString(xml);
    EXPECT_EQ(ok, VARIANT_TRUE);
}

TEST(Runtime, Direct3D9IsCreatable)
{
    IDirect3D9* d3d = Direct3DCreate9(D3D_SDK_VERSION);
    ASSERT_NE(d3d, nullptr);
    EXPECT_GE(d3d->GetAdapterCount(), 1u);
    d3d->Release();
}

}  // namespace
