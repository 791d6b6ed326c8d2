// MPEG splitter (input pin) and "MORVA Mpeg Source" (opens the file itself):
// program, transport, PES and PVA streams and disc playlists; one pin per
// stream kind, the other streams through IAMStreamSelect.
#pragma once

#include <atomic>
#include <map>
#include <memory>

#include "splitters/base/splitter_filter.h"
#include "splitters/mpeg/clip_info.h"
#include "splitters/mpeg/mpeg_splitter_file.h"

class CMpegSplitterFilter : public CBaseSplitterFilter {
public:
    CMpegSplitterFilter(LPUNKNOWN outer, HRESULT* phr);
    ~CMpegSplitterFilter() override;

    DECLARE_IUNKNOWN
    STDMETHODIMP NonDelegatingQueryInterface(REFIID riid, void** ppv) override;
    STDMETHODIMP GetClassID(CLSID* clsid) override;

    HRESULT BuildOutputPins(IAsyncReader* reader) override;
    bool PrepareDemux() override;
    void RepositionDemux(REFERENCE_TIME start) override;
    bool RunDemux() override;
    bool StopWorker() override;
    bool CollectPartList(LPCWSTR path, std::vector<PartListEntry>& parts) override;

    CMpegSplitterFile* File() const { return m_file.get(); }
    const ClipInfoFile& ClipInfo() const { return m_clipInfo; }
    bool WatchRunning() const { return m_watchThread != nullptr; }

    // IAMStreamSelect, served by a sub-object.
    HRESULT StreamCount(DWORD* count);
    HRESULT StreamInfo(long index, AM_MEDIA_TYPE** mt, DWORD* flags, LCID* lcid, DWORD* group, WCHAR** name,
                       IUnknown** object, IUnknown** unknown);
    HRESULT StreamEnable(long index, DWORD flags);

private:
    class StreamSelect : public IAMStreamSelect {
    public:
        explicit StreamSelect(CMpegSplitterFilter* f) : m_filter(f) {}
        STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override
        {
            return m_filter->GetOwner()->QueryInterface(riid, ppv);
        }
        STDMETHODIMP_(ULONG) AddRef() override { return m_filter->GetOwner()->AddRef(); }
        STDMETHODIMP_(ULONG) Release() override { return m_filter->GetOwner()->Release(); }
        STDMETHODIMP Count(DWORD* count) override { return m_filter->StreamCount(count); }
        STDMETHODIMP Info(long index, AM_MEDIA_TYPE** mt, DWORD* flags, LCID* lcid, DWORD* group, WCHAR** name,
                          IUnknown** object, IUnknown** unknown) override
        {
            return m_filter->StreamInfo(index, mt, flags, lcid, group, name, object, unknown);
        }
        STDMETHODIMP Enable(long index, DWORD flags) override { return m_filter->StreamEnable(index, flags); }

    private:
        CMpegSplitterFilter* m_filter;
    };

    HRESULT DemuxStep(REFERENCE_TIME offset);
    // Continuation packets of tracks being gathered, straight from the read-ahead bytes, up to
    // the first packet the general step must see; true when it took any.
    bool GatherTsContinuations();
    HRESULT DeliverPes(DWORD track, const CBaseSplitterFileEx::PesHeader* h, int64_t bytes, REFERENCE_TIME offset);
    // Pieces of one PES packet (transport), or untimed PES packets after a timed one, gathered
    // into one packet (demultiplexing thread only).
    HRESULT RouteGathered(DWORD track);
    HRESULT RouteAllGathered();
    // The entry at a stream index, with its group; null when the index is beyond all lists.
    const MpegStreamEntry* LocateStream(long index, int* group, bool* unreachable);
    void UpdateDuration(int64_t length);
    static DWORD WINAPI WatchProc(LPVOID self);

    StreamSelect m_streamSelect{this};
    std::atomic<bool> m_reportReaderClass{false};
    ClipInfoFile m_clipInfo;
    CCritSec m_fileLock;
    std::unique_ptr<CMpegSplitterFile> m_file;
    REFERENCE_TIME m_startOffset = 0;
    std::map<DWORD, PacketPtr> m_gathering;
    // The size each track's last gathered packet reached: the room the next one starts with
    // (growing piece by piece would copy its bytes again and again).
    std::map<DWORD, size_t> m_gatheredBytes;
    HANDLE m_watchThread = nullptr;
    HANDLE m_watchEvent = nullptr;
};

class CMpegSourceFilter : public CMpegSplitterFilter {
public:
    CMpegSourceFilter(LPUNKNOWN outer, HRESULT* phr);
};

// Text of a stream for the selection menus ("Audio, AC3, 48.0 kHz, 6 ch, 448.0 kbit/s").
CStringW DescribeStream(const CMediaType& mt, const ClipStream* clip, DWORD streamType);
