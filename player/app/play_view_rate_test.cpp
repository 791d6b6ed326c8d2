// The playback rate over a seek, through the view on a real graph: the seek
// may come back at the normal rate, so once the sound restarts after it the
// view sets the rate again. Wine's filter graph keeps no rate, so what the
// player asks is heard at the renderers: a filter of ours among them.
#include "player/app/play_view.h"

#include <gtest/gtest.h>

#include <mutex>
#include <vector>

#include "framework/threading/singleton.h"
#include "platform/dshow/streams.h"
#include "player/app/testing/app_test_support.h"
#include "player/app/testing/view_frame.h"
#include "player/graph/filter_director.h"
#include "player/playback/player.h"

using AppTest::Clip;
using AppTest::GraphState;
using AppTest::PumpUntil;

namespace {

// {5B7C2E1A-93D4-4F0B-A6E2-3C8D1F4B7A90}
const CLSID kRateListener = {0x5b7c2e1a, 0x93d4, 0x4f0b, {0xa6, 0xe2, 0x3c, 0x8d, 0x1f, 0x4b, 0x7a, 0x90}};

// A filter with no output pins that answers only the rate of IMediaSeeking,
// as a renderer that hears every rate the graph is given.
class RateListener : public CBaseFilter, public IMediaSeeking {
public:
    RateListener() : CBaseFilter(L"rate listener", nullptr, &m_filterLock, kRateListener) {}
    DECLARE_IUNKNOWN
    STDMETHODIMP NonDelegatingQueryInterface(REFIID riid, void** ppv) override
    {
        if (riid == IID_IMediaSeeking)
            return GetInterface(static_cast<IMediaSeeking*>(this), ppv);
        return CBaseFilter::NonDelegatingQueryInterface(riid, ppv);
    }
    int GetPinCount() override { return 0; }
    CBasePin* GetPin(int) override { return nullptr; }

    std::vector<double> Rates()
    {
        std::lock_guard<std::mutex> guard(m_ratesLock);
        return m_rates;
    }
    void Clear()
    {
        std::lock_guard<std::mutex> guard(m_ratesLock);
        m_rates.clear();
    }

    STDMETHODIMP SetRate(double rate) override
    {
        std::lock_guard<std::mutex> guard(m_ratesLock);
        m_rates.push_back(rate);
        m_rate = rate;
        return S_OK;
    }
    STDMETHODIMP GetRate(double* rate) override
    {
        if (!rate)
            return E_POINTER;
        std::lock_guard<std::mutex> guard(m_ratesLock);
        *rate = m_rate;
        return S_OK;
    }
    // Positions are the source's business.
    STDMETHODIMP GetCapabilities(DWORD*) override { return E_NOTIMPL; }
    STDMETHODIMP CheckCapabilities(DWORD*) override { return E_NOTIMPL; }
    STDMETHODIMP IsFormatSupported(const GUID*) override { return E_NOTIMPL; }
    STDMETHODIMP QueryPreferredFormat(GUID*) override { return E_NOTIMPL; }
    STDMETHODIMP GetTimeFormat(GUID*) override { return E_NOTIMPL; }
    STDMETHODIMP IsUsingTimeFormat(const GUID*) override { return E_NOTIMPL; }
    STDMETHODIMP SetTimeFormat(const GUID*) override { return E_NOTIMPL; }
    STDMETHODIMP GetDuration(LONGLONG*) override { return E_NOTIMPL; }
    STDMETHODIMP GetStopPosition(LONGLONG*) override { return E_NOTIMPL; }
    STDMETHODIMP GetCurrentPosition(LONGLONG*) override { return E_NOTIMPL; }
    STDMETHODIMP ConvertTimeFormat(LONGLONG*, const GUID*, LONGLONG, const GUID*) override { return E_NOTIMPL; }
    STDMETHODIMP SetPositions(LONGLONG*, DWORD, LONGLONG*, DWORD) override { return E_NOTIMPL; }
    STDMETHODIMP GetPositions(LONGLONG*, LONGLONG*) override { return E_NOTIMPL; }
    STDMETHODIMP GetAvailable(LONGLONG*, LONGLONG*) override { return E_NOTIMPL; }
    STDMETHODIMP GetPreroll(LONGLONG*) override { return E_NOTIMPL; }

private:
    CCritSec m_filterLock;
    std::mutex m_ratesLock;
    std::vector<double> m_rates;
    double m_rate = 1.0;
};

bool Heard(RateListener* listener, double rate)
{
    for (double r : listener->Rates())
        if (r == rate)
            return true;
    return false;
}

class PlaybackRate : public AppTest::ViewFrameTest {};

}  // namespace

TEST_F(PlaybackRate, ASeekAtOneAndAHalfTimesSetsTheRateAgain)
{
    ASSERT_TRUE(view->LoadLanguageDocument(L"korean.xml"));
    ASSERT_TRUE(view->OpenFile(Clip(L"app_clip.avi").c_str(), false));
    ASSERT_TRUE(PumpUntil([&] { return GraphState() == State_Running && !view->IsLoading(); }, 10000));
    auto* listener = new RateListener;
    listener->AddRef();
    CComPtr<IGraphBuilder2> graph = Singleton<OvMMPlayer::Util::FilterDirector>::Instance()->GetGraph();
    ASSERT_EQ(graph->AddFilter(listener, L"rate listener"), S_OK);

    ASSERT_TRUE(view->GetPlayerHandler()->SetPlaySpeed(1.5));
    ASSERT_EQ(view->GetPlayer()->GetRate(), 1.5);
    EXPECT_TRUE(Heard(listener, 1.5)) << "the rate does not reach the renderers";
    listener->Clear();

    ASSERT_TRUE(view->SeekTo(1.0));
    EXPECT_TRUE(PumpUntil([&] { return Heard(listener, 1.5); }, 5000)) << "no rate after the seek";
    EXPECT_EQ(view->GetPlayer()->GetRate(), 1.5);

    view->Stop();
    listener->Release();
}
