// Ogg splitter and source: one pin per recognised logical stream (Vorbis, OGM
// video/audio/text, DirectShow samples), comments as properties and chapters,
// duration from the last pages, interpolated seeks, and a watcher that follows
// the duration of a file still being written.
#pragma once

#include <atomic>
#include <memory>

#include "framework/threading/sync.h"
#include "splitters/base/splitter_filter.h"
#include "framework/dshow/ovs_class_ids.h"
#include "splitters/ogg/ogg_file.h"
#include "splitters/ogg/ogg_pins.h"

inline constexpr CLSID CLSID_MorvaOggSplitter = {
    0xCA031522, 0x3FE5, 0x4924, {0x8B, 0x4E, 0x27, 0x1B, 0xDE, 0xEB, 0x51, 0xF8}};

class COggDurationWatcher;

class COggSplitter : public CBaseSplitterFilter {
public:
    COggSplitter(LPUNKNOWN outer, HRESULT* phr);
    ~COggSplitter() override;

    HRESULT BuildOutputPins(IAsyncReader* reader) override;
    bool PrepareDemux() override;
    void RepositionDemux(REFERENCE_TIME start) override;
    bool RunDemux() override;
    bool StopWorker() override;

    COggOutPin* FindOggPin(DWORD serial);
    COggFile* File() const { return m_file.get(); }

    // The watcher's update: the larger of the duration and the time of this page.
    bool UpdateDurationFromPage(const OggPageHeader& header);
    const CStringW& LoadedFileName() const { return m_fileName; }

private:
    void ReadDuration();
    void StoreTags();
    void StoreChapters();
    void SeekVideoKeyFrame(int64_t& g, REFERENCE_TIME t);

    std::unique_ptr<COggFile> m_file;
    std::unique_ptr<COggDurationWatcher> m_watcher;
    std::atomic<bool> m_watcherStop{false};  // set: the watcher leaves the filter alone
    KW::System::Threading::Sync::CriticalSection m_watcherDurationLock;
};

class COggSource : public COggSplitter {
public:
    COggSource(LPUNKNOWN outer, HRESULT* phr);
};
