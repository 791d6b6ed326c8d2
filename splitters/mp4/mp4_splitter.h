// MP4 and QuickTime splitter (input pin on an asynchronous reader) and source
// (opens the file itself): a pin per audio, video, text and subpicture track,
// samples in time order, timed text as SSA lines, chapters, tags and
// key-frame seeking.
#pragma once

#include <atomic>
#include <map>
#include <memory>

#include "splitters/base/interfaces.h"
#include "splitters/base/splitter_filter.h"
#include "framework/dshow/ovs_class_ids.h"
#include "splitters/mp4/mp4_splitter_file.h"

inline constexpr CLSID CLSID_MorvaMp4Splitter = {
    0xAC5BE871, 0x81FF, 0x4093, {0xB2, 0xE6, 0xE1, 0x4E, 0x9D, 0x90, 0x3C, 0xA3}};

// Track id of the plain-text twin of a timed-text pin.
constexpr DWORD kPlainTextTrackMask = 0x80402010;

class CMP4SplitterFilter : public CBaseSplitterFilter, public IKeyFrameSetting {
public:
    CMP4SplitterFilter(LPUNKNOWN outer, HRESULT* phr);
    ~CMP4SplitterFilter() override;

    DECLARE_IUNKNOWN
    STDMETHODIMP NonDelegatingQueryInterface(REFIID riid, void** ppv) override;

    HRESULT BuildOutputPins(IAsyncReader* reader) override;
    bool PrepareDemux() override;
    void RepositionDemux(REFERENCE_TIME start) override;
    bool RunDemux() override;
    void AdjustSeekPositions(REFERENCE_TIME requested, REFERENCE_TIME actual, DWORD_PTR caller, LONGLONG* current,
                             DWORD currentFlags, LONGLONG* stop, DWORD stopFlags) override;

    // IKeyFrameSetting
    STDMETHODIMP SetKeyFrameSeek(LONG value) override;
    STDMETHODIMP GetKeyFrameSeek(LONG* value) override;
    STDMETHODIMP ClearSeekMoved() override;
    STDMETHODIMP SetSeekDirection(LONG direction) override;

    CMP4SplitterFile* File() const { return m_file.get(); }
    SIZE FrameSize() const { return m_frameSize; }

    struct TrackPosition {
        AP4_Ordinal index = 0;
        AP4_UI64 timestamp = 0;  // composition time of that sample, media time scale
    };

private:
    void ReadTags(AP4_Movie& movie);
    bool DeliverTextSample(AP4_Track& track, const AP4_Sample& sample, const AP4_DataBuffer& data, Packet& p);
    bool PackSound(AP4_Track& track, TrackPosition& cursor, AP4_Sample& sample, AP4_DataBuffer& data, Packet& p);

    // Cursors in ascending track id order: the leading track of a key-frame seek is the first of them.
    std::map<DWORD, TrackPosition> m_cursors;
    std::unique_ptr<CMP4SplitterFile> m_file;
    std::atomic<bool> m_seekMoved{false};
    std::atomic<LONG> m_keyFrameSeek{1};
    std::atomic<LONG> m_seekDirection{0};
    SIZE m_frameSize = {640, 480};
};

class CMP4SourceFilter : public CMP4SplitterFilter {
public:
    CMP4SourceFilter(LPUNKNOWN outer, HRESULT* phr);
};
