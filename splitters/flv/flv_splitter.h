// FLV splitter and source: one audio and one video pin typed from the first
// tags, every audio and video tag one packet, duration from the last 256 KiB,
// and seeks by position estimate with tag resynchronisation.
#pragma once

#include <memory>

#include "splitters/base/splitter_file_ex.h"
#include "splitters/base/splitter_filter.h"
#include "framework/dshow/ovs_class_ids.h"

inline constexpr CLSID CLSID_MorvaFlvSplitter = {
    0x970E3ADC, 0xB6FF, 0x419A, {0x8F, 0xD4, 0xD7, 0xEC, 0xFD, 0x4C, 0xA9, 0x77}};

struct FlvTag {
    uint32_t previousTagSize = 0;
    BYTE type = 0;  // 8 audio, 9 video, 18 script data
    uint32_t dataSize = 0;
    uint32_t timeStamp = 0;  // milliseconds
    uint32_t streamId = 0;
};

struct FlvAudioHeader {
    BYTE soundFormat = 0, soundRate = 0, soundSize = 0, soundType = 0;
};

struct FlvVideoHeader {
    BYTE frameType = 0, codecId = 0;
};

class CFLVSplitterFilter : public CBaseSplitterFilter {
public:
    static constexpr DWORD kAudioTrack = 8;
    static constexpr DWORD kVideoTrack = 9;

    CFLVSplitterFilter(LPUNKNOWN outer, HRESULT* phr);
    ~CFLVSplitterFilter() override;

    HRESULT BuildOutputPins(IAsyncReader* reader) override;
    bool PrepareDemux() override { return true; }
    void RepositionDemux(REFERENCE_TIME start) override;
    bool RunDemux() override;

    bool LooseSizes() const { return m_looseSizes; }

private:
    bool ReadTag(FlvTag& tag);
    bool ReadAudioHeader(FlvAudioHeader& h);
    bool ReadVideoHeader(FlvVideoHeader& h);
    // Finds the next tag start at or after pos; the reader is left on it.
    bool SyncToTag(int64_t& pos);
    bool BuildAudioType(const FlvTag& tag, const FlvAudioHeader& h, int64_t next, CMediaType& mt);
    // 1: a type; 0: not this tag, look again; -1: no pin for this codec.
    int BuildVideoType(const FlvTag& tag, const FlvVideoHeader& h, int64_t next, CMediaType& mt);
    bool BuildAvcType(const FlvTag& tag, int64_t next, CMediaType& mt);
    void ReadDuration();
    void SeekNormal(REFERENCE_TIME rt, int64_t estimate);
    void SeekLoose(REFERENCE_TIME rt, int64_t estimate);

    uint32_t m_dataOffset = 0;
    bool m_looseSizes = false;
    std::unique_ptr<CBaseSplitterFileEx> m_file;
};

class CFLVSourceFilter : public CFLVSplitterFilter {
public:
    CFLVSourceFilter(LPUNKNOWN outer, HRESULT* phr);
};
