// Sample tables of one track (stsz/stz2, stsc, stco/co64, stts, ctts, stss):
// every lookup is a binary search over the runs of a table.
#pragma once

#include <vector>

#include "platform/mp4/ap4_atom.h"

class AP4_Sample {
public:
    AP4_Position GetOffset() const { return m_offset; }
    AP4_Size GetSize() const { return m_size; }
    AP4_Ordinal GetDescriptionIndex() const { return m_descriptionIndex; }
    AP4_UI64 GetDts() const { return m_dts; }
    AP4_UI64 GetCts() const { return AP4_UI64(AP4_SI64(m_dts) + m_ctsDelta); }
    AP4_UI32 GetDuration() const { return m_duration; }
    bool IsSync() const { return m_sync; }

    AP4_Position m_offset = 0;
    AP4_Size m_size = 0;
    AP4_Ordinal m_descriptionIndex = 0;
    AP4_UI64 m_dts = 0;
    AP4_SI64 m_ctsDelta = 0;
    AP4_UI32 m_duration = 0;
    bool m_sync = true;
};

class AP4_SampleTable {
public:
    // Reads the tables of a "stbl"; fails when a count does not fit its atom.
    AP4_Result Build(const AP4_Atom& stbl);

    AP4_Cardinal GetSampleCount() const { return m_count; }
    AP4_Result GetSample(AP4_Ordinal index, AP4_Sample& sample) const;
    // The sample whose decoding span holds ts; the last sample for a time past the end.
    AP4_Result GetSampleIndexForTimeStamp(AP4_UI64 ts, AP4_Ordinal& index) const;
    // Sync sample numbers, 1-based and ascending; empty when every sample is a sync sample.
    const std::vector<AP4_UI32>& GetSyncSamples() const { return m_sync; }
    bool IsSync(AP4_Ordinal index) const;

    // Regrouping of QuickTime version-1 sound: samples of one frame each become
    // packets of a frames in b bytes. False when the tables do not allow it.
    bool RegroupSound(AP4_UI32 samplesPerPacket, AP4_UI32 bytesPerFrame);
    AP4_UI32 GetConstantSampleSize() const { return m_constSize; }

private:
    struct ChunkRun {
        AP4_UI32 firstChunk;  // 0-based
        AP4_UI32 samplesPerChunk;
        AP4_UI32 descriptionIndex;  // 1-based as stored
        AP4_UI64 firstSample;
    };
    struct TimeRun {
        AP4_UI64 firstSample;
        AP4_UI32 count;
        AP4_UI32 delta;
        AP4_UI64 firstDts;
    };
    struct OffsetRun {
        AP4_UI64 firstSample;
        AP4_SI32 offset;
    };
    void IndexChunkRuns();
    void IndexTimeRuns();

    AP4_Cardinal m_count = 0;
    AP4_UI32 m_constSize = 0;
    std::vector<AP4_UI32> m_sizes;
    std::vector<AP4_UI64> m_sizePrefix;  // bytes before each sample, for variable sizes
    std::vector<AP4_UI64> m_chunkOffsets;
    std::vector<ChunkRun> m_chunkRuns;
    std::vector<TimeRun> m_timeRuns;
    std::vector<OffsetRun> m_offsetRuns;
    std::vector<AP4_UI32> m_sync;
};
