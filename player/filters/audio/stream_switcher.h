#pragma once
// Filter base with any number of inputs and one output: exactly one input is
// active and only its samples go on; the others are held back or refused.
// Subclasses decide the accepted types and may rewrite output type and data.
#include <windows.h>
#include <dshow.h>

#include <atomic>
#include <list>
#include <string>

#include "platform/dshow/streams.h"

// {DA395FA3-4A3E-4D85-805E-0BEFF53D4BCD}
inline constexpr IID IID_IStreamSwitcherInputPin = {
    0xDA395FA3, 0x4A3E, 0x4D85, {0x80, 0x5E, 0x0B, 0xEF, 0xF5, 0x3D, 0x4B, 0xCD}};

struct IStreamSwitcherInputPin : public IUnknown {
    virtual bool STDMETHODCALLTYPE IsActiveInput() = 0;
};

class CStreamSwitcherFilter;
class CStreamSwitcherInputPin;
class CStreamSwitcherOutputPin;

class CStreamSwitcherAllocator : public CMemAllocator {
public:
    CStreamSwitcherAllocator(CStreamSwitcherInputPin* pin, HRESULT* phr);
    // Lives inside its pin; references go to the pin's filter.
    STDMETHODIMP_(ULONG) NonDelegatingAddRef() override;
    STDMETHODIMP_(ULONG) NonDelegatingRelease() override;
    STDMETHODIMP GetBuffer(IMediaSample** ppBuffer, REFERENCE_TIME* pStartTime, REFERENCE_TIME* pEndTime,
                           DWORD dwFlags) override;

private:
    CStreamSwitcherInputPin* m_pPin;
};

class CStreamSwitcherInputPin : public CBaseInputPin, public IPinConnection, public IStreamSwitcherInputPin {
    friend class CStreamSwitcherAllocator;

public:
    CStreamSwitcherInputPin(CStreamSwitcherFilter* filter, HRESULT* phr, LPCWSTR name);
    ~CStreamSwitcherInputPin();

    DECLARE_IUNKNOWN
    STDMETHODIMP NonDelegatingQueryInterface(REFIID riid, void** ppv) override;

    // IPinConnection
    STDMETHODIMP DynamicQueryAccept(const AM_MEDIA_TYPE* pmt) override;
    STDMETHODIMP NotifyEndOfStream(HANDLE hNotifyEvent) override;
    STDMETHODIMP IsEndPin() override { return S_OK; }
    STDMETHODIMP DynamicDisconnect() override;

    // IStreamSwitcherInputPin
    bool STDMETHODCALLTYPE IsActiveInput() override;

    HRESULT CheckConnect(IPin* pPin) override;
    HRESULT CheckMediaType(const CMediaType* pmt) override;
    HRESULT CompleteConnect(IPin* pReceivePin) override;
    HRESULT Active() override;
    HRESULT Inactive() override;

    STDMETHODIMP QueryAccept(const AM_MEDIA_TYPE* pmt) override;
    STDMETHODIMP ReceiveConnection(IPin* pConnector, const AM_MEDIA_TYPE* pmt) override;
    STDMETHODIMP GetAllocator(IMemAllocator** ppAllocator) override;
    STDMETHODIMP NotifyAllocator(IMemAllocator* pAllocator, BOOL bReadOnly) override;
    STDMETHODIMP EndOfStream() override;
    STDMETHODIMP BeginFlush() override;
    STDMETHODIMP EndFlush() override;
    STDMETHODIMP NewSegment(REFERENCE_TIME tStart, REFERENCE_TIME tStop, double dRate) override;
    STDMETHODIMP Receive(IMediaSample* pSample) override;

    // A sample's type replaces the connection type while streaming: other
    // threads read it through this copy.
    HRESULT SetMediaType(const CMediaType* pmt) override;
    CMediaType MediaTypeCopy();

    // The name given by CompleteConnect (source file / upstream pin).
    const wchar_t* PinName() const { return m_pName; }
    bool CanBlock() const { return m_bCanBlock; }
    bool UsesOwnAllocator() const { return m_bUsingOwnAllocator; }
    IMemAllocator* CurrentAllocator() const { return m_pAllocator; }
    // The flag mirrors the event: Receive waits only while it is set. Wine
    // takes every wait to its server, even on a signalled event (tens of
    // microseconds a sample here).
    // The lock keeps flag and event in step when a flush and a switch race.
    void Block()
    {
        CAutoLock lock(&m_csBlock);
        m_blocked = true;
        m_evBlock.Reset();
    }
    void Unblock()
    {
        CAutoLock lock(&m_csBlock);
        m_evBlock.Set();
        m_blocked = false;
    }
    // Waits until no Receive, EndOfStream or NewSegment runs.
    void Quiesce() { CAutoLock lock(&m_csReceive); }

private:
    CCritSec m_csType;

public:

private:
    HRESULT QueryDownstreamAccept(const AM_MEDIA_TYPE* pmt);
    HRESULT PrepareOutputSample(IMediaSample* pIn, IMediaSample** ppOut);
    void Rename(const std::wstring& name);

    CStreamSwitcherFilter* m_pSwitcher;
    CStreamSwitcherAllocator m_Allocator;
    bool m_bSampleSkipped = false;
    bool m_bQualityChanged = false;
    bool m_bUsingOwnAllocator = false;
    CAMEvent m_evBlock{TRUE};
    std::atomic<bool> m_blocked{true};  // the event starts reset
    CCritSec m_csBlock;
    bool m_bCanBlock = false;
    HANDLE m_hNotifyEvent = nullptr;
    CCritSec m_csReceive;
};

// Seeking of the output pin: questions go to the active input's upstream pin,
// moves to every connected input's.
class CStreamSwitcherPassThru : public CPosPassThru {
public:
    CStreamSwitcherPassThru(LPUNKNOWN pUnk, HRESULT* phr, CStreamSwitcherFilter* filter);

protected:
    HRESULT ForwardSeeking(Reach reach, const std::function<HRESULT(IMediaSeeking*)>& call) override;
    HRESULT ForwardPosition(Reach reach, const std::function<HRESULT(IMediaPosition*)>& call) override;

private:
    template <class I>
    HRESULT Forward(REFIID iid, Reach reach, const std::function<HRESULT(I*)>& call);
    CStreamSwitcherFilter* m_pSwitcher;
};

class CStreamSwitcherOutputPin : public CBaseOutputPin {
public:
    CStreamSwitcherOutputPin(CStreamSwitcherFilter* filter, HRESULT* phr);
    ~CStreamSwitcherOutputPin();

    DECLARE_IUNKNOWN
    STDMETHODIMP NonDelegatingQueryInterface(REFIID riid, void** ppv) override;

    HRESULT CheckConnect(IPin* pPin) override;
    HRESULT CheckMediaType(const CMediaType* pmt) override;
    HRESULT GetMediaType(int iPosition, CMediaType* pmt) override;
    HRESULT DecideBufferSize(IMemAllocator* pAlloc, ALLOCATOR_PROPERTIES* pProps) override;
    HRESULT CompleteConnect(IPin* pReceivePin) override;
    HRESULT BreakConnect() override;
    STDMETHODIMP QueryAccept(const AM_MEDIA_TYPE* pmt) override;

    IPinConnection* DownstreamConnection() const { return m_pPinConnection; }

private:
    HRESULT QueryUpstreamAccept(const AM_MEDIA_TYPE* pmt);
    CStreamSwitcherFilter* m_pSwitcher;
    IUnknown* m_pPassThru = nullptr;
    IPinConnection* m_pPinConnection = nullptr;
};

class CStreamSwitcherFilter : public CBaseFilter, public IAMStreamSelect {
    friend class CStreamSwitcherInputPin;
    friend class CStreamSwitcherOutputPin;
    friend class CStreamSwitcherPassThru;

public:
    CStreamSwitcherFilter(LPUNKNOWN lpunk, HRESULT* phr, const CLSID& clsid);
    ~CStreamSwitcherFilter();

    DECLARE_IUNKNOWN
    STDMETHODIMP NonDelegatingQueryInterface(REFIID riid, void** ppv) override;

    int GetPinCount() override;
    CBasePin* GetPin(int n) override;
    STDMETHODIMP Stop() override;

    // IAMStreamSelect
    STDMETHODIMP Count(DWORD* pcStreams) override;
    STDMETHODIMP Info(long lIndex, AM_MEDIA_TYPE** ppmt, DWORD* pdwFlags, LCID* plcid, DWORD* pdwGroup,
                      WCHAR** ppszName, IUnknown** ppObject, IUnknown** ppUnk) override;
    STDMETHODIMP Enable(long lIndex, DWORD dwFlags) override;

    virtual HRESULT CheckInputType(const CMediaType* pmt) = 0;
    virtual HRESULT TransformSample(IMediaSample* pIn, IMediaSample* pOut);
    virtual CMediaType BuildOutputType(CMediaType mtIn, long* cbBuffer);
    virtual void OnOutputTypeChanged(const CMediaType& mtIn, const CMediaType& mtOut) {}
    virtual HRESULT ForwardEndOfStream();
    virtual HRESULT ForwardBeginFlush();
    virtual HRESULT ForwardEndFlush();
    virtual HRESULT ForwardNewSegment(REFERENCE_TIME tStart, REFERENCE_TIME tStop, double dRate);

    int CountConnectedInputs();
    // All inputs in list order (including the unconnected last one).
    int CountInputs();
    CStreamSwitcherInputPin* GetInput(int n);
    CStreamSwitcherInputPin* GetConnectedInput(int n);
    CStreamSwitcherInputPin* GetActiveInput();
    CStreamSwitcherOutputPin* GetOutputPin();
    // Call with the graph paused (see GraphPause).
    void SelectActiveInput(CStreamSwitcherInputPin* pin);

protected:
    // Pauses a running graph for its lifetime and puts it back afterwards,
    // returning to the position it had.
    class GraphPause {
    public:
        explicit GraphPause(CStreamSwitcherFilter* filter);
        ~GraphPause();

    private:
        IMediaControl* m_control = nullptr;
        IMediaSeeking* m_seeking = nullptr;
        OAFilterState m_state = State_Stopped;
        bool m_havePosition = false;
        LONGLONG m_position = 0;
    };

    CCritSec m_csState;

private:
    HRESULT AddInputAfterConnect(CStreamSwitcherInputPin* pin);

    CCritSec m_csPins;
    std::list<CStreamSwitcherInputPin*> m_inputs;
    CStreamSwitcherInputPin* m_pActive = nullptr;
    CStreamSwitcherOutputPin* m_pOutput = nullptr;
};
