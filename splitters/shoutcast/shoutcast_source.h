// Internet radio over HTTP/1.0 with ICY metadata: the MP3 bytes of the stream,
// time-stamped by the announced bit rate, on one pin; the stream title for
// IAMMediaContent.
#pragma once

#include <qnetwork.h>

#include <atomic>
#include <deque>
#include <memory>
#include <vector>

#include "platform/atl/atlutil.h"
#include "platform/dshow/source.h"
#include "platform/mfc/afxstr.h"

// A forward declaration is enough for the unique_ptr below because the stream's constructor and
// destructor are defined in the source file, where the type is complete.
class CShoutcastSocket;

class CShoutcastSource;

// The output pin and the queue behind it. A socket thread fills m_queue through ReceiveLoop, and
// the pin's worker thread empties it through FillBuffer. OnThreadCreate starts the socket thread
// and OnThreadDestroy joins it, so it does not outlive a run.
class CShoutcastStream : public CSourceStream {
public:
    static constexpr int kBufferSize = 5761;  // the sync span of the socket
    // The socket thread stops reading while this much is queued (paused graph).
    static constexpr REFERENCE_TIME kMaxQueued = 300000000;

    // One read from the socket, with the title current at that moment. Times are in 100 ns units
    // and count from the first byte of the run.
    struct Packet {
        std::vector<BYTE> data;
        REFERENCE_TIME start = 0, stop = 0;
        CStringW title;
    };

    CShoutcastStream(const wchar_t* url, CShoutcastSource* filter, HRESULT* phr);
    ~CShoutcastStream() override;

    HRESULT GetMediaType(int position, CMediaType* mt) override;
    HRESULT CheckMediaType(const CMediaType* mt) override;
    HRESULT DecideBufferSize(IMemAllocator* alloc, ALLOCATOR_PROPERTIES* props) override;
    HRESULT FillBuffer(IMediaSample* sample) override;
    HRESULT OnThreadCreate() override;
    HRESULT OnThreadDestroy() override;
    HRESULT Inactive() override;

    const CStringW& Url() const { return m_urlText; }
    int BufferFill();
    CStringW Title();

private:
    static DWORD WINAPI SocketThread(void* self);
    void ReceiveLoop();
    void EmptyQueue();
    REFERENCE_TIME QueuedSpan();  // under the queue lock

    // Guards m_queue, m_buffering and m_title, which the socket thread, the worker thread and
    // callers of the filter share.
    CCritSec m_queueLock;
    std::deque<Packet> m_queue;
    std::unique_ptr<CShoutcastSocket> m_socket;
    // The parsed address to connect to, while m_urlText is the text shown to callers.
    CUrl m_url;
    HANDLE m_socketThread = nullptr;
    // True from the moment the queue runs low until the refill is done.
    bool m_buffering = false;
    CStringW m_title;
    CStringW m_urlText;
    // Has two uses: OnThreadCreate sets it and waits for the socket thread to clear it; after
    // that, true asks both threads to stop.
    std::atomic<bool> m_exit{false};
    std::atomic<bool> m_connectionEnded{false};
    // Taken from the constructor's connection for the media type; the time stamps use the socket's
    // current bit rate instead.
    int m_bitRate = 0, m_sampleRate = 0, m_channels = 0;
};

// The filter around a single stream pin. Load creates the pin, and the progress and title calls
// are passed on to it, so they fail with E_UNEXPECTED until a load has succeeded.
class CShoutcastSource : public CSource,
                         public IFileSourceFilter,
                         public IAMFilterMiscFlags,
                         public IAMOpenProgress,
                         public IAMMediaContent {
public:
    CShoutcastSource(LPUNKNOWN outer, HRESULT* phr);
    ~CShoutcastSource() override;

    DECLARE_IUNKNOWN
    STDMETHODIMP NonDelegatingQueryInterface(REFIID riid, void** ppv) override;

    // IFileSourceFilter
    STDMETHODIMP Load(LPCOLESTR name, const AM_MEDIA_TYPE* mt) override;
    STDMETHODIMP GetCurFile(LPOLESTR* name, AM_MEDIA_TYPE* mt) override;
    // IAMFilterMiscFlags
    STDMETHODIMP_(ULONG) GetMiscFlags() override { return AM_FILTER_MISC_FLAGS_IS_SOURCE; }
    // IAMOpenProgress
    STDMETHODIMP QueryProgress(LONGLONG* total, LONGLONG* current) override;
    STDMETHODIMP AbortOperation() override { return E_NOTIMPL; }
    // IDispatch
    STDMETHODIMP GetTypeInfoCount(UINT*) override { return E_NOTIMPL; }
    STDMETHODIMP GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    STDMETHODIMP GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
    STDMETHODIMP Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override
    {
        return E_NOTIMPL;
    }
    // IAMMediaContent
    STDMETHODIMP get_Title(BSTR* title) override;
    STDMETHODIMP get_AuthorName(BSTR*) override { return E_NOTIMPL; }
    STDMETHODIMP get_Rating(BSTR*) override { return E_NOTIMPL; }
    STDMETHODIMP get_Description(BSTR*) override { return E_NOTIMPL; }
    STDMETHODIMP get_Copyright(BSTR*) override { return E_NOTIMPL; }
    STDMETHODIMP get_BaseURL(BSTR*) override { return E_NOTIMPL; }
    STDMETHODIMP get_LogoURL(BSTR*) override { return E_NOTIMPL; }
    STDMETHODIMP get_LogoIconURL(BSTR*) override { return E_NOTIMPL; }
    STDMETHODIMP get_WatermarkURL(BSTR*) override { return E_NOTIMPL; }
    STDMETHODIMP get_MoreInfoURL(BSTR*) override { return E_NOTIMPL; }
    STDMETHODIMP get_MoreInfoBannerImage(BSTR*) override { return E_NOTIMPL; }
    STDMETHODIMP get_MoreInfoBannerURL(BSTR*) override { return E_NOTIMPL; }
    STDMETHODIMP get_MoreInfoText(BSTR*) override { return E_NOTIMPL; }

    // Null until Load succeeds. The cast holds because Load adds no other kind of pin.
    CShoutcastStream* Stream() const { return m_iPins == 1 ? static_cast<CShoutcastStream*>(m_paStreams[0]) : nullptr; }

private:
    // Set only by a successful Load, to the redirected address if there was one.
    CStringW m_fileName;
};
