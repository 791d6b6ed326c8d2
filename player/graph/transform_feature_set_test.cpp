// The feature set calls the transform with no lock of the graph's held: a
// transform that waits for a thread which takes the graph-state lock (as a
// filter calling back into its graph does, while a build holds it) goes on.
#include "player/graph/transform_feature_set.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>

#include "player/graph/graph_neighbours.h"

using KW::System::Threading::Sync::ScopedLock;

namespace {

class CallingBackTransform : public IBaseFilter, public ovavf::ITransformControl {
public:
    // IUnknown of the filter side only: the set asks it for the control.
    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override
    {
        if (riid == ovavf::IID_ITransformControl) {
            *ppv = static_cast<ovavf::ITransformControl*>(this);
            AddRef();
            return S_OK;
        }
        *ppv = nullptr;
        return E_NOINTERFACE;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return ++refs; }
    STDMETHODIMP_(ULONG) Release() override { return --refs; }
    STDMETHODIMP GetClassID(CLSID*) override { return E_NOTIMPL; }
    STDMETHODIMP Stop() override { return E_NOTIMPL; }
    STDMETHODIMP Pause() override { return E_NOTIMPL; }
    STDMETHODIMP Run(REFERENCE_TIME) override { return E_NOTIMPL; }
    STDMETHODIMP GetState(DWORD, FILTER_STATE*) override { return E_NOTIMPL; }
    STDMETHODIMP SetSyncSource(IReferenceClock*) override { return E_NOTIMPL; }
    STDMETHODIMP GetSyncSource(IReferenceClock**) override { return E_NOTIMPL; }
    STDMETHODIMP EnumPins(IEnumPins**) override { return E_NOTIMPL; }
    STDMETHODIMP FindPin(LPCWSTR, IPin**) override { return E_NOTIMPL; }
    STDMETHODIMP QueryFilterInfo(FILTER_INFO*) override { return E_NOTIMPL; }
    STDMETHODIMP JoinFilterGraph(IFilterGraph*, LPCWSTR) override { return E_NOTIMPL; }
    STDMETHODIMP QueryVendorInfo(LPWSTR*) override { return E_NOTIMPL; }

    int STDMETHODCALLTYPE IsFeatureOn(int id) override { return CallBack() && on[id & 0xFF]; }
    HRESULT STDMETHODCALLTYPE SetFeature(int id, int value) override
    {
        if (!CallBack())
            return E_FAIL;
        on[id & 0xFF] = value != 0;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE SetFeatureText(int, LPCWSTR) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetOutputFormatText(LPWSTR, int) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetFeatureInfo(int, ovavf::FeatureInfo*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE ClearFeature(int) override { return E_NOTIMPL; }

    // Another thread takes the graph-state lock; false when it could not
    // within two seconds (it then gets it once the caller lets go).
    bool CallBack()
    {
        struct Event {
            HANDLE handle = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
            ~Event() { ::CloseHandle(handle); }
        };
        auto taken = std::make_shared<Event>();
        std::thread other([taken] {
            ScopedLock guard(GraphStateLock());
            ::SetEvent(taken->handle);
        });
        const bool inTime = ::WaitForSingleObject(taken->handle, 2000) == WAIT_OBJECT_0;
        // In time the thread only lets go of the lock, so it is joined: a
        // detached one still ending after the test was seen to fault.
        if (inTime) {
            other.join();
        } else {
            other.detach();
            ++blocked;
        }
        return inTime;
    }

    std::atomic<ULONG> refs{1};
    std::atomic<int> blocked{0};
    bool on[256] = {};
};

}  // namespace

TEST(TransformFeatureSet, TheTransformIsCalledWithoutTheGraphStateLock)
{
    static CallingBackTransform transform;
    TransformFeatureSet set;
    set.SetFilter(&transform);
    ASSERT_TRUE(set.IsBound());
    const int id = ovavf::feature::kFlipOutput;
    EXPECT_TRUE(set.Enable(id));
    EXPECT_TRUE(set.IsEnabled(id));
    EXPECT_TRUE(set.Enable(id, &set));
    EXPECT_TRUE(set.Disable(id, false));
    EXPECT_TRUE(set.Disable(id, &set));
    EXPECT_FALSE(set.IsEnabled(id));
    EXPECT_TRUE(set.Disable(id, &transform));  // a holder without a use
    EXPECT_EQ(transform.blocked.load(), 0);
    set.SetFilter(nullptr);
}
