/*
 * Turns the boxes of an "stbl" into lists of runs and answers sample and time lookups from them.
 * Build reads the sizes first, because the sample count decides whether missing chunk tables are
 * an error, and checks counts against the payload as it goes. IndexChunkRuns and IndexTimeRuns
 * then store where each run starts, which is what the binary searches in GetSample and
 * GetSampleIndexForTimeStamp rely on. RegroupSound edits the runs and indexes them again. Build
 * appends to the run lists without clearing them, so call it once per object.
 */
#include "platform/mp4/ap4_sample_table.h"

#include <algorithm>

namespace {
// A view into the atom's payload; p is borrowed and valid only as long as the atom is.
struct FullBox {
    const AP4_UI08* p = nullptr;
    AP4_LargeSize size = 0;
    AP4_UI32 count = 0;
};

// The payload of a full box whose entry count is at byte `countAt`, with that
// count checked against the bytes left for `entryBytes` each.
bool ReadTable(const AP4_Atom* atom, size_t countAt, AP4_LargeSize entryBytes, FullBox& box)
{
    // A null atom is simply false, so callers can pass the result of GetChild() straight in.
    if (!atom || !atom->HasPayload() || atom->GetPayloadSize() < countAt + 4)
        return false;
    box.p = atom->GetPayload();
    box.size = atom->GetPayloadSize();
    box.count = AP4_BytesToUInt32BE(box.p + countAt);
    // Dividing the room, not multiplying the count, keeps the test free of overflow, and it runs
    // before callers size their vectors. With a 28-byte payload, the count at byte 4 and 8-byte
    // entries, 20 bytes are left, room for 2, so a count of 3 is refused. An entryBytes of 0 skips
    // the test.
    return entryBytes == 0 || AP4_LargeSize(box.count) <= (box.size - countAt - 4) / entryBytes;
}
}  // namespace

AP4_Result AP4_SampleTable::Build(const AP4_Atom& stbl)
{
    FullBox b;
    if (const AP4_Atom* stsz = stbl.GetChild(AP4_ATOM_TYPE("stsz"))) {
        // Twelve bytes cover version and flags, the constant size and the count. The constant size
        // has to be read before ReadTable, since a nonzero one means that no per-sample entries
        // follow.
        if (!stsz->HasPayload() || stsz->GetPayloadSize() < 12)
            return AP4_ERROR_INVALID_FORMAT;
        m_constSize = AP4_BytesToUInt32BE(stsz->GetPayload() + 4);
        if (!ReadTable(stsz, 8, m_constSize ? 0 : 4, b))
            return AP4_ERROR_INVALID_FORMAT;
        m_count = b.count;
        if (!m_constSize) {
            m_sizes.resize(m_count);
            for (AP4_UI32 i = 0; i < m_count; i++)
                m_sizes[i] = AP4_BytesToUInt32BE(b.p + 12 + 4 * size_t(i));
        }
    } else if (const AP4_Atom* stz2 = stbl.GetChild(AP4_ATOM_TYPE("stz2"))) {
        if (!ReadTable(stz2, 8, 0, b))
            return AP4_ERROR_INVALID_FORMAT;
        AP4_UI08 field = b.p[7];
        if (field != 4 && field != 8 && field != 16)
            return AP4_ERROR_INVALID_FORMAT;
        // Bits rounded up to whole bytes: 3 samples of 4 bits give (12 + 7) / 8 = 2 bytes.
        // ReadTable has already made sure of 12 bytes, so the subtraction can't wrap.
        if ((AP4_LargeSize(b.count) * field + 7) / 8 > b.size - 12)
            return AP4_ERROR_INVALID_FORMAT;
        m_count = b.count;
        m_sizes.resize(m_count);
        const AP4_UI08* e = b.p + 12;
        // With 4-bit fields the even sample sits in the high half of its byte: 0x5A gives 5 for
        // sample 0 and 10 for sample 1.
        for (AP4_UI32 i = 0; i < m_count; i++)
            m_sizes[i] = field == 16  ? AP4_BytesToUInt16BE(e + 2 * size_t(i))
                         : field == 8 ? e[i]
                                      : AP4_UI32((e[i / 2] >> ((i & 1) ? 0 : 4)) & 15);
    } else {
        return AP4_ERROR_INVALID_FORMAT;
    }
    // Sizes 100, 113, 126 become 0, 100, 213, 339, so the bytes between two samples are one
    // subtraction. The sums are 64-bit, and the list stays empty when the size is constant.
    if (!m_sizes.empty()) {
        m_sizePrefix.resize(size_t(m_count) + 1);
        m_sizePrefix[0] = 0;
        for (AP4_UI32 i = 0; i < m_count; i++)
            m_sizePrefix[i + 1] = m_sizePrefix[i] + m_sizes[i];
    }

    if (const AP4_Atom* stco = stbl.GetChild(AP4_ATOM_TYPE("stco"))) {
        if (!ReadTable(stco, 4, 4, b))
            return AP4_ERROR_INVALID_FORMAT;
        m_chunkOffsets.resize(b.count);
        for (AP4_UI32 i = 0; i < b.count; i++)
            m_chunkOffsets[i] = AP4_BytesToUInt32BE(b.p + 8 + 4 * size_t(i));
    } else if (const AP4_Atom* co64 = stbl.GetChild(AP4_ATOM_TYPE("co64"))) {
        if (!ReadTable(co64, 4, 8, b))
            return AP4_ERROR_INVALID_FORMAT;
        m_chunkOffsets.resize(b.count);
        for (AP4_UI32 i = 0; i < b.count; i++)
            m_chunkOffsets[i] = AP4_BytesToUInt64BE(b.p + 8 + 8 * size_t(i));
    } else if (m_count) {
        // Only a track without samples may lack chunk offsets.
        return AP4_ERROR_INVALID_FORMAT;
    }

    if (ReadTable(stbl.GetChild(AP4_ATOM_TYPE("stsc")), 4, 12, b)) {
        for (AP4_UI32 i = 0; i < b.count; i++) {
            const AP4_UI08* e = b.p + 8 + 12 * size_t(i);
            AP4_UI32 first = AP4_BytesToUInt32BE(e);
            // First-chunk numbers are 1-based and must rise.
            if (first == 0 || (!m_chunkRuns.empty() && first - 1 <= m_chunkRuns.back().firstChunk))
                return AP4_ERROR_INVALID_FORMAT;
            // The last field, firstSample, is a placeholder until IndexChunkRuns fills it.
            m_chunkRuns.push_back({first - 1, AP4_BytesToUInt32BE(e + 4), AP4_BytesToUInt32BE(e + 8), 0});
        }
    } else if (m_count) {
        return AP4_ERROR_INVALID_FORMAT;
    }
    IndexChunkRuns();

    // Optional: a missing or misfitting table leaves no time runs. GetSample then reports time and
    // duration 0, and time lookup returns out of range.
    if (ReadTable(stbl.GetChild(AP4_ATOM_TYPE("stts")), 4, 8, b)) {
        for (AP4_UI32 i = 0; i < b.count; i++) {
            const AP4_UI08* e = b.p + 8 + 8 * size_t(i);
            AP4_UI32 n = AP4_BytesToUInt32BE(e);
            // Empty runs are dropped, so that count - 1 in the time lookup can't wrap and no two
            // runs start at the same sample.
            if (n)
                m_timeRuns.push_back({0, n, AP4_BytesToUInt32BE(e + 4), 0});
        }
    }
    IndexTimeRuns();

    if (ReadTable(stbl.GetChild(AP4_ATOM_TYPE("ctts")), 4, 8, b)) {
        AP4_UI64 first = 0;
        for (AP4_UI32 i = 0; i < b.count; i++) {
            const AP4_UI08* e = b.p + 8 + 8 * size_t(i);
            AP4_UI32 n = AP4_BytesToUInt32BE(e);
            if (!n)
                continue;
            // Read as signed whatever the box version, so 0xFFFFFFFF is an offset of -1.
            m_offsetRuns.push_back({first, AP4_SI32(AP4_BytesToUInt32BE(e + 4))});
            first += n;
        }
        // A closing run with offset 0 keeps later samples from inheriting the last stored offset:
        // after runs of 3 and 2 samples it starts at sample 5.
        m_offsetRuns.push_back({first, 0});
    }

    if (ReadTable(stbl.GetChild(AP4_ATOM_TYPE("stss")), 4, 4, b)) {
        m_sync.resize(b.count);
        for (AP4_UI32 i = 0; i < b.count; i++)
            m_sync[i] = AP4_BytesToUInt32BE(b.p + 8 + 4 * size_t(i));
        // IsSync searches this list by halving, which needs ascending order.
        std::sort(m_sync.begin(), m_sync.end());
    }
    return AP4_SUCCESS;
}

// A run lasts until the first chunk of the next one. With 3 samples per chunk from chunk 0 and a
// second run from chunk 5, the second starts at sample 15. Build's check that first chunks rise
// keeps the subtraction from wrapping. The last run has no stored end.
void AP4_SampleTable::IndexChunkRuns()
{
    AP4_UI64 first = 0;
    for (size_t i = 0; i < m_chunkRuns.size(); i++) {
        m_chunkRuns[i].firstSample = first;
        if (i + 1 < m_chunkRuns.size())
            first +=
                AP4_UI64(m_chunkRuns[i + 1].firstChunk - m_chunkRuns[i].firstChunk) * m_chunkRuns[i].samplesPerChunk;
    }
}

// Running totals of samples and time: 10 samples of 1024 followed by 5 of 512 put the second run
// at sample 10, time 10240.
void AP4_SampleTable::IndexTimeRuns()
{
    AP4_UI64 sample = 0, dts = 0;
    for (TimeRun& r : m_timeRuns) {
        r.firstSample = sample;
        r.firstDts = dts;
        sample += r.count;
        dts += AP4_UI64(r.count) * r.delta;
    }
}

AP4_Result AP4_SampleTable::GetSample(AP4_Ordinal index, AP4_Sample& s) const
{
    if (index >= m_count || m_chunkRuns.empty())
        return AP4_ERROR_OUT_OF_RANGE;
    // Finds the first run starting after the index; the one before it holds the sample.
    auto run = std::upper_bound(m_chunkRuns.begin(), m_chunkRuns.end(), AP4_UI64(index),
                                [](AP4_UI64 v, const ChunkRun& r) { return v < r.firstSample; });
    if (run == m_chunkRuns.begin())
        return AP4_ERROR_INVALID_FORMAT;
    --run;
    if (run->samplesPerChunk == 0)
        return AP4_ERROR_INVALID_FORMAT;
    AP4_UI64 inRun = index - run->firstSample;
    AP4_UI64 chunk = run->firstChunk + inRun / run->samplesPerChunk;
    // With 3 samples per chunk from chunk 0, index 7 lies in chunk 2, whose first sample is 7 - 7
    // % 3 = 6. Its offset is that of the chunk plus the size of sample 6.
    AP4_UI64 firstInChunk = index - inRun % run->samplesPerChunk;
    if (chunk >= m_chunkOffsets.size())
        return AP4_ERROR_INVALID_FORMAT;
    s.m_offset = m_chunkOffsets[size_t(chunk)];
    if (m_sizes.empty()) {
        s.m_size = m_constSize;
        s.m_offset += (index - firstInChunk) * m_constSize;
    } else {
        s.m_size = m_sizes[index];
        s.m_offset += m_sizePrefix[index] - m_sizePrefix[size_t(firstInChunk)];
    }
    // Stored numbers are 1-based. A stored 0 becomes an index that AP4_Track::GetSampleDescription
    // answers with null.
    s.m_descriptionIndex = run->descriptionIndex ? run->descriptionIndex - 1 : 0xFFFFFFFF;

    s.m_dts = 0;
    s.m_duration = 0;
    if (!m_timeRuns.empty()) {
        auto t = std::upper_bound(m_timeRuns.begin(), m_timeRuns.end(), AP4_UI64(index),
                                  [](AP4_UI64 v, const TimeRun& r) { return v < r.firstSample; });
        // Stepping back is valid because the first time run starts at sample 0. Samples beyond the
        // last run go on with its delta.
        --t;
        s.m_dts = t->firstDts + (index - t->firstSample) * t->delta;
        s.m_duration = t->delta;
    }
    s.m_ctsDelta = 0;
    if (!m_offsetRuns.empty()) {
        auto o = std::upper_bound(m_offsetRuns.begin(), m_offsetRuns.end(), AP4_UI64(index),
                                  [](AP4_UI64 v, const OffsetRun& r) { return v < r.firstSample; });
        if (o != m_offsetRuns.begin())
            s.m_ctsDelta = (--o)->offset;
    }
    s.m_sync = IsSync(index);
    return AP4_SUCCESS;
}

AP4_Result AP4_SampleTable::GetSampleIndexForTimeStamp(AP4_UI64 ts, AP4_Ordinal& index) const
{
    if (m_count == 0 || m_timeRuns.empty())
        return AP4_ERROR_OUT_OF_RANGE;
    auto t = std::upper_bound(m_timeRuns.begin(), m_timeRuns.end(), ts,
                              [](AP4_UI64 v, const TimeRun& r) { return v < r.firstDts; });
    --t;
    // A delta of 0 would divide by zero; such a run answers with its first sample.
    AP4_UI64 step = t->delta ? (ts - t->firstDts) / t->delta : 0;
    // Two limits: the step stays inside its run, and the result inside the sample count, since the
    // time table may list more samples than the size table. With 20 samples of duration 1, time
    // 125 gives sample 19.
    AP4_UI64 i = t->firstSample + std::min<AP4_UI64>(step, t->count - 1);
    index = AP4_Ordinal(std::min<AP4_UI64>(i, m_count - 1));
    return AP4_SUCCESS;
}

bool AP4_SampleTable::IsSync(AP4_Ordinal index) const
{
    return m_sync.empty() || std::binary_search(m_sync.begin(), m_sync.end(), index + 1);
}

bool AP4_SampleTable::RegroupSound(AP4_UI32 a, AP4_UI32 b)
{
    // Regrouping needs one-byte constant sizes, a single time run and counts that divide evenly by
    // a. All checks come before the first change, so false leaves the tables untouched. With a =
    // 2, b = 8 and 10 samples per chunk, 100 samples become 50 of 8 bytes, 5 per chunk, each twice
    // as long.
    if (!a || !b || !m_sizes.empty() || m_constSize != 1 || m_count % a || m_timeRuns.size() != 1)
        return false;
    for (const ChunkRun& r : m_chunkRuns)
        if (r.samplesPerChunk % a)
            return false;
    for (ChunkRun& r : m_chunkRuns)
        r.samplesPerChunk /= a;
    // Samples per chunk have changed, so the stored run starts are stale until this runs.
    IndexChunkRuns();
    m_count /= a;
    m_constSize = b;
    m_timeRuns[0].count = m_count;
    m_timeRuns[0].delta *= a;
    IndexTimeRuns();
    return true;
}
