// State changes of the filter base class over its pins.
#include <gtest/gtest.h>

#include "platform/dshow/amfilter.h"

namespace {

const CLSID kTestFilter = {0x5d1f7a40, 0x22b1, 0x4c6e, {0x9a, 0x10, 0x3e, 0x41, 0x7b, 0x02, 0xc4, 0x11}};

// A pin that counts its state changes; connected to a stand-in peer so the
// filter treats it as part of the stream.
class CountingPin : public CBasePin {
public:
    CountingPin(CBaseFilter* filter, CCritSec* lock, HRESULT* hr, LPCWSTR name, HRESULT activeResult)
        : CBasePin(NAME("Counting pin"), filter, lock, hr, name, PINDIR_INPUT), m_activeResult(activeResult)
    {
    }
    // Without a reference: the pins of one filter count on the filter.
    void PretendConnected(IPin* peer) { m_Connected = peer; }
    HRESULT CheckMediaType(const CMediaType*) override { return S_OK; }
    STDMETHODIMP BeginFlush() override { return S_OK; }
    STDMETHODIMP EndFlush() override { return S_OK; }
    HRESULT Active() override
    {
        ++active;
        return m_activeResult;
    }
    HRESULT Inactive() override
    {
        ++inactive;
        return CBasePin::Inactive();
    }

    int active = 0;
    int inactive = 0;

private:
    HRESULT m_activeResult;
};

class TwoPinFilter : public CBaseFilter {
public:
    explicit TwoPinFilter(HRESULT secondActive)
        : CBaseFilter(NAME("Two pins"), nullptr, &m_lock, kTestFilter),
          first(this, &m_lock, &m_hr, L"first", S_OK),
          unconnected(this, &m_lock, &m_hr, L"unconnected", E_FAIL),
          second(this, &m_lock, &m_hr, L"second", secondActive)
    {
        first.PretendConnected(&peer);
        second.PretendConnected(&peer);
    }
    ~TwoPinFilter()
    {
        first.PretendConnected(nullptr);
        second.PretendConnected(nullptr);
    }
    int GetPinCount() override { return 3; }
    CBasePin* GetPin(int n) override
    {
        CBasePin* pins[] = {&first, &unconnected, &second};
        return n >= 0 && n < 3 ? pins[n] : nullptr;
    }
    FILTER_STATE State() const { return m_State; }

    CCritSec m_lock;
    HRESULT m_hr = S_OK;
    CountingPin peer{this, &m_lock, &m_hr, L"peer", S_OK};
    CountingPin first;
    CountingPin unconnected;
    CountingPin second;
};

TEST(BaseFilter, APauseThatFailsLeavesNoPinActive)
{
    struct Case {
        HRESULT secondActive;
        FILTER_STATE state;
        int firstInactive;
    } cases[] = {
        {E_OUTOFMEMORY, State_Stopped, 1},  // the pin before the failure is made inactive again
        {S_OK, State_Paused, 0},
    };
    for (const Case& c : cases) {
        auto* filter = new TwoPinFilter(c.secondActive);
        filter->NonDelegatingAddRef();
        const HRESULT expected = FAILED(c.secondActive) ? c.secondActive : S_OK;
        EXPECT_EQ(filter->Pause(), expected);
        EXPECT_EQ(filter->State(), c.state);
        EXPECT_EQ(filter->first.active, 1);
        EXPECT_EQ(filter->first.inactive, c.firstInactive);
        EXPECT_EQ(filter->second.inactive, 0);  // it never became active
        EXPECT_EQ(filter->unconnected.active + filter->unconnected.inactive, 0);
        // A failed Run (through Pause) likewise stays stopped.
        if (FAILED(c.secondActive)) {
            EXPECT_EQ(filter->Run(0), c.secondActive);
            EXPECT_EQ(filter->State(), State_Stopped);
            EXPECT_EQ(filter->first.active, filter->first.inactive);
        }
        EXPECT_EQ(filter->Stop(), S_OK);
        filter->NonDelegatingRelease();
    }
}

}  // namespace
