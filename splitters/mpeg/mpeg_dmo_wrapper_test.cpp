// The MPEG source's pins connecting to Wine's DMO wrapper filter: while such a
// connection is made the filter names itself the Windows Media reader (what
// wrapped decoders look for upstream), before and after its own class. The DMO
// inside the wrapper is the test's own, so it can ask the source during the
// connection.
#include "splitters/mpeg/mpeg_splitter.h"

#include <dmodshow.h>
#include <dmoreg.h>
#include <mediaerr.h>
#include <mediaobj.h>
#include <uuids.h>

#include <gtest/gtest.h>

#include "platform/dshow/testkit/class_registration.h"
#include "platform/dshow/testkit/fixtures.h"
#include "platform/dshow/testkit/graph_runner.h"
#include "framework/dshow/ovs_class_ids.h"

using namespace vaz::dshow::testkit;

namespace {
const CLSID kWmAsfReader = {0x187463A0, 0x5BB7, 0x11D3, {0xAC, 0xBE, 0x00, 0x80, 0xC7, 0x5E, 0x24, 0x6E}};
const CLSID kDmoWrapper = {0x94297043, 0xBD82, 0x4DFD, {0xB0, 0xDE, 0x81, 0x77, 0x73, 0x9C, 0x6D, 0x20}};
const CLSID kAudioDecoderCategory = {0x57F2DB8B, 0xE6BB, 0x4513, {0x9D, 0x43, 0xDC, 0xD2, 0xA6, 0x59, 0x31, 0x25}};
// The test's DMO, registered with this process only.
const CLSID kProbeDmo = {0x5C1E62A1, 0x3B0D, 0x4F4E, {0x9A, 0x27, 0x61, 0x0D, 0x4E, 0x88, 0x21, 0x17}};

// What the DMO saw of the source while the wrapper set its input type.
CMpegSplitterFilter* g_source = nullptr;
std::vector<CLSID> g_classesDuringConnect;

// A one-in, one-out DMO that takes any input type and records the source's class id.
// The wrapper aggregates it, so its own IUnknown stays apart from the interface.
class ProbeDmo final : public IMediaObject {
public:
    explicit ProbeDmo(IUnknown* outer) : m_inner(this), m_outer(outer ? outer : &m_inner) {}
    IUnknown* Inner() { return &m_inner; }

    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override { return m_outer->QueryInterface(riid, ppv); }
    STDMETHODIMP_(ULONG) AddRef() override { return m_outer->AddRef(); }
    STDMETHODIMP_(ULONG) Release() override { return m_outer->Release(); }

    STDMETHODIMP GetStreamCount(DWORD* in, DWORD* out) override
    {
        *in = *out = 1;
        return S_OK;
    }
    STDMETHODIMP GetInputStreamInfo(DWORD, DWORD* flags) override
    {
        *flags = 0;
        return S_OK;
    }
    STDMETHODIMP GetOutputStreamInfo(DWORD, DWORD* flags) override
    {
        *flags = 0;
        return S_OK;
    }
    STDMETHODIMP GetInputType(DWORD, DWORD, DMO_MEDIA_TYPE*) override { return DMO_E_NO_MORE_ITEMS; }
    STDMETHODIMP GetOutputType(DWORD, DWORD, DMO_MEDIA_TYPE*) override { return DMO_E_NO_MORE_ITEMS; }
    STDMETHODIMP SetInputType(DWORD, const DMO_MEDIA_TYPE*, DWORD) override
    {
        CLSID clsid = GUID_NULL;
        if (g_source && SUCCEEDED(g_source->GetClassID(&clsid)))
            g_classesDuringConnect.push_back(clsid);
        return S_OK;
    }
    STDMETHODIMP SetOutputType(DWORD, const DMO_MEDIA_TYPE*, DWORD) override { return S_OK; }
    STDMETHODIMP GetInputCurrentType(DWORD, DMO_MEDIA_TYPE*) override { return DMO_E_TYPE_NOT_SET; }
    STDMETHODIMP GetOutputCurrentType(DWORD, DMO_MEDIA_TYPE*) override { return DMO_E_TYPE_NOT_SET; }
    STDMETHODIMP GetInputSizeInfo(DWORD, DWORD* size, DWORD* lookahead, DWORD* align) override
    {
        *size = *lookahead = 0;
        *align = 1;
        return S_OK;
    }
    STDMETHODIMP GetOutputSizeInfo(DWORD, DWORD* size, DWORD* align) override
    {
        *size = 4096;
        *align = 1;
        return S_OK;
    }
    STDMETHODIMP GetInputMaxLatency(DWORD, REFERENCE_TIME*) override { return E_NOTIMPL; }
    STDMETHODIMP SetInputMaxLatency(DWORD, REFERENCE_TIME) override { return E_NOTIMPL; }
    STDMETHODIMP Flush() override { return S_OK; }
    STDMETHODIMP Discontinuity(DWORD) override { return S_OK; }
    STDMETHODIMP AllocateStreamingResources() override { return S_OK; }
    STDMETHODIMP FreeStreamingResources() override { return S_OK; }
    STDMETHODIMP GetInputStatus(DWORD, DWORD* flags) override
    {
        *flags = DMO_INPUT_STATUSF_ACCEPT_DATA;
        return S_OK;
    }
    STDMETHODIMP ProcessInput(DWORD, IMediaBuffer*, DWORD, REFERENCE_TIME, REFERENCE_TIME) override { return S_OK; }
    STDMETHODIMP ProcessOutput(DWORD, DWORD, DMO_OUTPUT_DATA_BUFFER*, DWORD*) override { return S_FALSE; }
    STDMETHODIMP Lock(LONG) override { return S_OK; }

private:
    struct Inner : IUnknown {
        explicit Inner(ProbeDmo* owner) : self(owner) {}
        ProbeDmo* Self() { return self; }
        STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override
        {
            if (riid == IID_IUnknown)
                *ppv = static_cast<IUnknown*>(this);
            else if (riid == __uuidof(IMediaObject))
                *ppv = static_cast<IMediaObject*>(Self());
            else
                return *ppv = nullptr, E_NOINTERFACE;
            static_cast<IUnknown*>(*ppv)->AddRef();
            return S_OK;
        }
        STDMETHODIMP_(ULONG) AddRef() override { return InterlockedIncrement(&refs); }
        STDMETHODIMP_(ULONG) Release() override
        {
            LONG n = InterlockedDecrement(&refs);
            if (n == 0)
                delete Self();
            return n;
        }
        ProbeDmo* self;
        LONG refs = 1;
    } m_inner;
    IUnknown* m_outer;
};

CLSID ClassOf(IPersist* p)
{
    CLSID clsid = GUID_NULL;
    p->GetClassID(&clsid);
    return clsid;
}

IPin* PinOf(IBaseFilter* f, PIN_DIRECTION want)
{
    IEnumPins* pins = nullptr;
    IPin* found = nullptr;
    if (FAILED(f->EnumPins(&pins)))
        return nullptr;
    for (IPin* pin = nullptr; !found && pins->Next(1, &pin, nullptr) == S_OK;) {
        PIN_DIRECTION dir = PINDIR_INPUT;
        pin->QueryDirection(&dir);
        if (dir == want)
            found = pin;
        else
            pin->Release();
    }
    pins->Release();
    return found;
}
}  // namespace

TEST(MpegSplitter, NamesTheReaderClassWhileConnectingToTheDmoWrapper)
{
    ComScope com;
    ScopedClassRegistration probe(kProbeDmo, [](IUnknown* outer, REFIID riid, void** ppv) {
        if (outer && riid != IID_IUnknown)
            return CLASS_E_NOAGGREGATION;
        auto* dmo = new ProbeDmo(outer);
        HRESULT hr = dmo->Inner()->QueryInterface(riid, ppv);
        dmo->Inner()->Release();
        return hr;
    });
    ASSERT_TRUE(probe.Registered());
    {
        HRESULT hr = S_OK;
        auto* source = new CMpegSourceFilter(nullptr, &hr);
        source->NonDelegatingAddRef();
        IFileSourceFilter* file = nullptr;
        source->NonDelegatingQueryInterface(IID_IFileSourceFilter, reinterpret_cast<void**>(&file));
        ASSERT_NE(file, nullptr);
        ASSERT_EQ(file->Load(FixturePath(L"mpeg\\ps_mp2_only.mpg").c_str(), nullptr), S_OK);
        file->Release();

        IBaseFilter* wrapper = nullptr;
        ASSERT_EQ(CoCreateInstance(kDmoWrapper, nullptr, CLSCTX_INPROC_SERVER, IID_IBaseFilter,
                                   reinterpret_cast<void**>(&wrapper)),
                  S_OK);
        EXPECT_EQ(ClassOf(wrapper), kDmoWrapper);
        IDMOWrapperFilter* init = nullptr;
        ASSERT_EQ(wrapper->QueryInterface(__uuidof(IDMOWrapperFilter), reinterpret_cast<void**>(&init)), S_OK);
        ASSERT_EQ(init->Init(kProbeDmo, kAudioDecoderCategory), S_OK);
        init->Release();

        Graph graph;
        ASSERT_EQ(graph.Create(), S_OK);
        IBaseFilter* base = static_cast<IBaseFilter*>(source);
        ASSERT_EQ(graph.Add(base, L"source"), S_OK);
        ASSERT_EQ(graph.Add(wrapper, L"wrapper"), S_OK);
        EXPECT_EQ(ClassOf(base), CLSID_MorvaMpegSource);

        g_source = source;
        g_classesDuringConnect.clear();
        IPin* out = PinOf(base, PINDIR_OUTPUT);
        IPin* in = PinOf(wrapper, PINDIR_INPUT);
        ASSERT_NE(out, nullptr);
        ASSERT_NE(in, nullptr);
        EXPECT_EQ(out->Connect(in, nullptr), S_OK);
        g_source = nullptr;
        // The wrapper set the type at least once, each time seeing the reader's class.
        ASSERT_FALSE(g_classesDuringConnect.empty());
        for (const CLSID& c : g_classesDuringConnect)
            EXPECT_EQ(c, kWmAsfReader);
        EXPECT_EQ(ClassOf(base), CLSID_MorvaMpegSource);
        out->Release();
        in->Release();
        graph.Stop();
        wrapper->Release();
        source->NonDelegatingRelease();
    }
}
