// A tiny container format for tests of the splitter framework, with its
// writer and its splitter filter. "VZTC", track table, duration, records.
#pragma once

#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "splitters/base/splitter_file.h"
#include "splitters/base/splitter_filter.h"

namespace testcontainer {

extern const CLSID CLSID_TestContainer;
extern const GUID MEDIASUBTYPE_TestVideo;
extern const GUID MEDIASUBTYPE_TestAudio;

// kMp3: MPEG-1 layer III, 44100 Hz stereo, in the system's wave format block.
enum Kind : BYTE { kVideo = 0, kAudio = 1, kText = 2, kMp3 = 3 };
enum Flags : BYTE { kSync = 1, kAppendable = 2, kDiscontinuity = 4, kUntimed = 8 };

struct Track {
    DWORD number;
    Kind kind;
    DWORD sampleSize;
};

struct Record {
    DWORD track;
    BYTE flags;
    REFERENCE_TIME start, stop;
    std::vector<BYTE> data;
};

std::vector<BYTE> Serialize(const std::vector<Track>& tracks, REFERENCE_TIME duration,
                            const std::vector<Record>& records);
bool WriteFile(const std::wstring& path, const std::vector<BYTE>& bytes);
// Records of n packets per track, 40 ms apart, the bytes telling track and index.
std::vector<Record> Interleaved(const std::vector<Track>& tracks, int perTrack, DWORD size,
                                REFERENCE_TIME step = 400000);

class CTestContainer : public CBaseSplitterFilter {
public:
    // sourceForm: no input pin; the filter opens its file through Load.
    CTestContainer(LPUNKNOWN outer, HRESULT* phr, bool sourceForm = true);
    ~CTestContainer() override;

    HRESULT BuildOutputPins(IAsyncReader* reader) override;
    bool CollectPartList(LPCWSTR, std::vector<PartListEntry>& parts) override
    {
        parts = partList;
        return !parts.empty();
    }
    bool PrepareDemux() override { return m_prepare; }
    void RepositionDemux(REFERENCE_TIME start) override;
    bool RunDemux() override;

    std::atomic<int> repositions{0};
    std::atomic<REFERENCE_TIME> lastReposition{-1};
    std::atomic<int> packetsRouted{0};
    bool m_prepare = true;
    std::vector<PartListEntry> partList;  // when set, Load reads these parts as one stream
    using CBaseSplitterFilter::m_alternativeCommandLoop;

private:
    struct Entry {
        int64_t offset;
        REFERENCE_TIME start;
    };
    std::unique_ptr<CBaseSplitterFile> m_file;
    std::vector<Entry> m_index;
    size_t m_next = 0;
};

}  // namespace testcontainer
