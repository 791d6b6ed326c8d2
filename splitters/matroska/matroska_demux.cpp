// Run-time side of the Matroska splitter: preparing the cursors, seeking over
// the cues, the block loop, and the index builder for files without cues.
#include "splitters/matroska/matroska_splitter.h"

#include "splitters/matroska/matroska_types.h"

using namespace MatroskaReader;

namespace {
// Reference times count 100 ns units, so this is half a second: how far a block of another track
// may lie past the seek target before the scan of a cluster ends.
constexpr REFERENCE_TIME kSeekSlack = 5000000;
constexpr REFERENCE_TIME kQueueAheadLimit = 10000000;
constexpr DWORD kFirstIndexSliceMs = 1000;
constexpr DWORD kIndexSliceMs = 200;
constexpr DWORD kIndexPeriodMs = 250;
constexpr DWORD kIndexStallMs = 1000;

// Returns 0 both for a timecode of 0 and for an element that has none or is not a Cluster; pass
// found to tell these apart. The file position is moved.
uint64_t ClusterTimecode(ElementCursor& cluster, CMatroskaFile& f, bool* found = nullptr)
{
    CUInt t;
    if (cluster.Id() == Id::Cluster)
        if (std::unique_ptr<ElementCursor> tc = cluster.OpenChild(Id::Timecode, true)) {
            tc->SeekToData();
            t.ReadValue(f, tc->Size());
        }
    if (found)
        *found = t.IsSet();
    return t.Value();
}
}  // namespace

// ---- preparation and the index builder

bool CMatroskaSplitterFilter::PrepareDemux()
{
    // Stopped before the lock is taken: the worker may be waiting for it.
    StopIndexBuilder();
    CAutoLock lock(&m_indexLock);
    if (!m_file)
        return false;
    m_file->Seek(0);
    // Innermost first: a cursor keeps a plain pointer to its parent, so it must not be used after
    // the parent is gone.
    m_block.reset();
    m_cluster.reset();
    m_segment.reset();
    m_root = std::make_unique<ElementCursor>(m_file.get(), nullptr);
    m_segment = m_root->OpenChild(Id::Segment, true);
    if (!m_segment)
        return false;
    m_cluster = m_segment->OpenChild(Id::Cluster, true);
    if (!m_cluster)
        return false;

    m_indexing = m_file->m_noCues;
    m_broken = m_file->m_noCues;
    if (m_file->m_noCues) {
        m_file->SetStreaming();
        m_openProgress = 0;
        if (!m_indexSegment) {
            // The duration grows with the index; set to 0 once, so a restart does not index again.
            m_file->m_segment.info.duration = 0.0;
            // The index walks the file with its own chain of cursors, so playback can move or drop
            // its cursors without losing the place the index has reached.
            m_indexRoot = std::make_unique<ElementCursor>(m_file.get(), nullptr);
            m_indexSegment = m_indexRoot->OpenChild(Id::Segment, true);
            if (!m_indexSegment)
                return false;
            m_indexCluster = m_indexSegment->OpenChild(Id::Cluster, true);
            if (!m_indexCluster)
                return false;
            m_indexPos = 0;
            // The first slice runs on the calling thread, before the worker exists, so some cues
            // and a duration are normally there when playback begins.
            IndexClusters(kFirstIndexSliceMs);
        }
        m_indexWorker.Create();
        m_abort = false;
    }
    // The cluster was opened only to make sure there is one. RepositionDemux opens the one to play
    // from, and RunDemux returns at once while m_cluster is null.
    m_block.reset();
    m_cluster.reset();
    return true;
}

// Adds one cue point per cluster, continuing where the last slice stopped, until the budget is
// used up, a command is pending or the data ends. The callers in this file already hold
// m_indexLock or take it again here, which works because the lock is re-entrant; m_durationLock is
// taken inside it, and that order must be kept.
bool CMatroskaSplitterFilter::IndexClusters(DWORD budgetMs)
{
    CAutoLock lock(&m_indexLock);
    if (!m_indexing || !m_indexCluster || !m_indexSegment || !m_file)
        return true;
    // Playback reads through the same file object, so its position is put back at the end of the
    // slice.
    const int64_t saved = m_file->GetPos();
    const uint64_t master = m_file->MasterTrackNumber();
    Segment& seg = m_file->m_segment;
    if (seg.cues.empty())
        seg.cues.emplace_back();
    Cues& cues = seg.cues.front();
    const DWORD start = GetTickCount();
    // The timecode scale is in nanoseconds per tick, so this is the tick in 100 ns units: 1000000
    // gives 10000. A zero scale falls back to that same millisecond tick, which also keeps the
    // division by unit below valid.
    uint64_t unit = seg.info.timecodeScale.Value() / 100;
    if (unit == 0)
        unit = 10000;
    auto setStop = [&](int64_t rel) {
        CAutoLock dlock(&m_durationLock);
        m_stop = m_newStop = REFERENCE_TIME(rel * int64_t(unit));
    };

    bool result = false;
    // Kept to recognise a slice that neither moved the cursor nor added a cue.
    const int64_t slicePos = m_indexCluster->HeaderPos();
    const size_t sliceCues = cues.points.size();
    for (;;) {
        bool hasTimecode = false;
        const uint64_t tc = ClusterTimecode(*m_indexCluster, *m_file, &hasTimecode);
        // Either another kind of element or a cluster whose timecode is not there yet. The slice
        // ends after one step, and indexing ends when the known stop has reached the duration in
        // whole seconds, or is less than two seconds short of it with nowhere to step.
        if (!hasTimecode) {
            const bool moved = m_indexCluster->StepOn();
            REFERENCE_TIME dur, stop;
            {
                CAutoLock dlock(&m_durationLock);
                dur = m_duration / 10000000;
                stop = m_stop / 10000000;
            }
            if ((!moved && dur - stop < 2 && dur >= stop) || dur == stop)
                m_indexing = false;
            if (m_indexing)
                Sleep(5);
            break;
        }
        const int64_t rel = int64_t(tc) - m_file->m_rtOffset / int64_t(unit);
        const int64_t dur = int64_t(seg.info.duration.Value());
        // When nothing followed the last indexed cluster, the cursor stayed on it. The next slice
        // then finds its time again, equal to the duration, and only tries to step on, so no
        // second cue is added for it.
        if (rel != 0 && rel <= dur) {
            if (m_indexCluster->StepOn() && m_indexCluster->Id() == Id::Cluster) {
                seg.info.duration = double(rel);
                setStop(rel);
            }
            break;
        }
        // Once m_firstCluster is cleared, a cluster at relative time 0 is passed over without a
        // cue.
        if (rel == 0 && !m_firstCluster) {
            m_indexCluster->StepOn();
            break;
        }
        m_firstCluster = false;
        seg.info.duration = double(rel);
        setStop(rel);
        // Cue positions count from the start of the Segment data, as in a file's own Cues;
        // RepositionDemux adds dataPos back.
        m_indexPos = m_indexCluster->HeaderPos() - seg.dataPos;
        CuePoint point;
        point.time = tc;
        CueTrackPositions tp;
        tp.track = master;
        tp.clusterPosition = uint64_t(m_indexPos);
        point.positions.push_back(tp);
        cues.points.push_back(std::move(point));
        if (int64_t len = m_file->GetLength())
            m_openProgress = m_file->GetPos() * 100 / len;
        if (!m_indexCluster->StepOn() || m_indexCluster->Id() != Id::Cluster)
            break;
        if (CommandPending()) {
            result = true;
            break;
        }
        // The unsigned difference stays right when the tick count wraps around.
        if (GetTickCount() - start >= budgetMs)
            break;
    }
    // Nothing more at the end of a file that has stopped growing (a cut one): the index is
    // all there will be.
    if (m_indexing && m_indexCluster->HeaderPos() == slicePos && cues.points.size() == sliceCues &&
        m_file->StoppedGrowing())
        m_indexing = false;
    m_file->Seek(saved);
    return result;
}

// Runs a slice every 250 ms until a request arrives or the index is complete. The lock is released
// between slices, so playback and seeking get their turn.
DWORD CMatroskaSplitterFilter::IndexWorker::ThreadProc()
{
    for (;;) {
        if (WaitForSingleObject(GetRequestHandle(), kIndexPeriodMs) != WAIT_TIMEOUT)
            break;
        bool off;
        {
            CAutoLock lock(&m_filter->m_indexLock);
            // An exception ends this slice only. The thread has to live on to answer
            // StopIndexBuilder, which blocks until the reply.
            try {
                m_filter->IndexClusters(kIndexSliceMs);
            } catch (...) {}
            off = !m_filter->m_indexing;
        }
        if (off)
            break;
    }
    // If indexing ended by itself, the thread waits here for the request, so that CallWorker still
    // finds someone to reply.
    GetRequest();
    Reply(S_OK);
    return 0;
}

void CMatroskaSplitterFilter::StopIndexBuilder()
{
    if (m_indexWorker.ThreadExists()) {
        // Each slice ends within its budget, so this wait is short; it is not cut off,
        // because the worker uses the file until it replies.
        m_indexWorker.CallWorker(0);
        m_indexWorker.Close();
    }
}

bool CMatroskaSplitterFilter::StopWorker()
{
    StopIndexBuilder();
    return true;
}

// ---- seeking

void CMatroskaSplitterFilter::RepositionDemux(REFERENCE_TIME t)
{
    // Leaves m_cluster, and m_block where a key frame was found, at the place RunDemux starts
    // from. A time of 0 or less means the first cluster. The lock keeps the index from adding cues
    // while they are walked here.
    CAutoLock lock(&m_indexLock);
    m_seekMoved = false;
    m_block.reset();
    m_cluster = m_segment ? m_segment->OpenChild(Id::Cluster, true) : nullptr;
    if (t <= 0 || !m_cluster)
        return;

    const REFERENCE_TIME target = t + m_file->m_rtOffset;
    // Read and cleared in one step, so a direction serves one seek. Above 0 the cues are walked
    // forwards to the first at or after the target, otherwise backwards to the last at or before
    // it. With cues at 0, 5 and 10 s and a target of 7 s, that starts with 10 s or with 5 s.
    const LONG direction = m_seekDirection.exchange(0);
    const uint64_t master = m_file->MasterTrackNumber();
    const Segment& seg = m_file->m_segment;
    int64_t lastTried = -1;
    uint64_t foundClusterTime = 0;
    bool found = false;

    for (const Cues& cues : seg.cues) {
        const size_t n = cues.points.size();
        for (size_t k = 0; k < n && !found; k++) {
            const CuePoint& p = cues.points[direction > 0 ? k : n - 1 - k];
            const REFERENCE_TIME pt = m_file->ToReferenceTime(int64_t(p.time.Value()));
            // The last point in walking order is tried whatever its time, so a target outside the
            // cued range still gets a candidate.
            if (k + 1 < n && !(direction > 0 ? pt >= target : pt <= target))
                continue;
            for (const CueTrackPositions& tp : p.positions) {
                // Neighbouring cue points often name the same cluster; it is scanned once.
                if (tp.track.Value() != master || int64_t(tp.clusterPosition.Value()) == lastTried)
                    continue;
                lastTried = int64_t(tp.clusterPosition.Value());
                m_file->Seek(seg.dataPos + lastTried);
                if (FAILED(m_cluster->ReadHeader()) || m_cluster->Id() != Id::Cluster) {
                    // Not a cluster there: start over from the first one.
                    m_cluster = m_segment->OpenChild(Id::Cluster, true);
                    if (!m_cluster)
                        return;
                    continue;
                }
                // A cue with a block number is accepted at its cluster without a scan; m_block
                // stays null and playback starts at the cluster's first block.
                if (tp.blockNumber.Value() != 0) {
                    found = true;
                    break;
                }
                const uint64_t ct = ClusterTimecode(*m_cluster, *m_file);
                std::unique_ptr<ElementCursor> b = m_cluster->FirstBlock();
                while (b && !found) {
                    BlockGroup g;
                    m_file->ReadBlockGroup(*b, g);
                    const REFERENCE_TIME bt = m_file->ToReferenceTime(int64_t(ct) + g.block.timeCode);
                    const bool ours = g.block.track == tp.track.Value();
                    // Going backwards, a block of the cued track after the target ends the scan at
                    // once, while other tracks are allowed some lead because tracks are
                    // interleaved loosely: for a target of 10 s, one at 10.4 s is passed over and
                    // one at 10.6 s ends it.
                    if (direction > 0 ? (ours && bt <= target) || bt < target - kSeekSlack
                                      : (ours && bt > target) || bt > target + kSeekSlack)
                        break;
                    if (ours && g.IsSyncPoint()) {
                        m_block = b->Clone();
                        foundClusterTime = ct;
                        found = true;
                    } else if (!b->NextBlock()) {
                        break;
                    }
                }
                if (found)
                    break;
            }
        }
        if (found)
            break;
    }

    if (!found) {
        m_keyFrameSeek = 0;
        return;
    }
    // A key-frame seek moves the start to the time of the block found instead of keeping the
    // requested one.
    if (m_keyFrameSeek && m_block) {
        BlockGroup g;
        m_file->ReadBlockGroup(*m_block, g);
        const int64_t when = int64_t(foundClusterTime) + g.block.timeCode;
        if (when != 0)
            m_seekMoved = true;
        m_start = m_current = m_file->ToReferenceTime(when);
    }
    m_keyFrameSeek = 0;
}

// ---- the block loop

bool CMatroskaSplitterFilter::SendVorbisHeaders()
{
    // The codec private data of Vorbis holds its header packets laced together. They are split and
    // sent as separate packets ahead of the audio, only to pins connected with the subtype that
    // expects them.
    for (const auto& entry : m_trackMap) {
        const TrackEntry& t = *entry.second;
        CBaseSplitterOutputPin* pin = FindOutputPin(entry.first);
        if (!pin || !pin->IsConnected() || pin->CurrentMediaType().subtype != MatroskaTypes::kVorbisSubtype ||
            t.CodecId() != "A_VORBIS" || t.codecPrivate.empty())
            continue;
        std::vector<Bytes> headers;
        MatroskaTypes::SplitXiphLaced(t.codecPrivate, headers);
        for (const Bytes& h : headers) {
            auto p = std::make_unique<Packet>();
            p->TrackNumber = entry.first;
            p->rtStart = 0;
            p->rtStop = 1;
            p->SetData(h.data(), h.size());
            bool noOutput = false;
            if (FAILED(RoutePacket(std::move(p), noOutput, true)))
                return false;
        }
    }
    return true;
}

// Plays from the place RepositionDemux left, cluster by cluster, until the segment ends, a
// delivery fails or a command comes. It drops m_cluster on leaving, so another run needs a new
// reposition.
bool CMatroskaSplitterFilter::RunDemux()
{
    {
        CAutoLock lock(&m_indexLock);
        SendVorbisHeaders();
    }
    // Held but for deliveries, and given back also when a damaged block throws.
    struct HeldLock {
        CCritSec& lock;
        bool held = true;
        explicit HeldLock(CCritSec& c) : lock(c) { lock.Lock(); }
        ~HeldLock()
        {
            // A delivery that throws does so with the lock already released; unlocking again would
            // be wrong.
            if (held)
                lock.Unlock();
        }
        void Unlock() { lock.Unlock(), held = false; }
        void Lock() { lock.Lock(), held = true; }
    } indexLock(m_indexLock);
    if (!m_cluster || !m_file)
        return true;
    const Segment& seg = m_file->m_segment;
    const ElementCursor::AbortTest abort = [this] { return CommandPending(); };
    HRESULT hr = S_OK;
    // The index time waited for, and since when: kept over the blocks, so an index that has
    // stalled is waited for once, not once per block.
    REFERENCE_TIME waitedFor = kNoTime;
    DWORD waitStart = 0;
    for (;;) {
        const uint64_t ct = ClusterTimecode(*m_cluster, *m_file);
        // Only the first cluster after a seek can come with a block already chosen.
        if (!m_block)
            m_block = m_cluster->FirstBlock();
        if (m_block) {
            do {
                BlockGroup g;
                m_file->ReadBlockGroup(*m_block, g);
                // Keeps what is queued within the indexed time, as long as the index still grows:
                // in a cut file it never reaches the duration the header promises.
                while (m_indexing && !CommandPending()) {
                    REFERENCE_TIME duration, stop;
                    {
                        CAutoLock dlock(&m_durationLock);
                        duration = m_duration;
                        stop = m_stop;
                    }
                    // Waits while more is queued than the index covers ahead of the current
                    // position. With a duration of 100 s, an indexed stop at 20 s and playback at
                    // 15 s, it waits as long as over 5 s are queued.
                    if (duration - stop <= kQueueAheadLimit || GetMaxQueuedDuration() <= stop - m_current)
                        break;
                    if (stop != waitedFor) {
                        waitedFor = stop;
                        waitStart = GetTickCount();
                    } else if (GetTickCount() - waitStart > kIndexStallMs) {
                        break;
                    }
                    Sleep(5);
                }
                const DWORD track = DWORD(g.block.track);
                auto it = m_trackMap.find(track);
                // Goes to the loop condition, so the cursor still moves on to the next block.
                if (it == m_trackMap.end())
                    continue;
                const TrackEntry& t = *it->second;
                auto p = std::make_unique<_MKVPacket>();
                p->TrackNumber = track;
                p->bSyncPoint = g.IsSyncPoint();
                // The block time is a signed offset from the cluster: 1000 and -40 make 960 ticks.
                p->rtStart = m_file->ToReferenceTime(int64_t(ct) + g.block.timeCode);
                p->rtStop = g.duration.IsSet() ? p->rtStart + m_file->ToReferenceTime(int64_t(g.duration.Value()))
                                               : p->rtStart + 1;
                // Type 17 is a subtitle track. Without a duration its packet gets equal start and
                // stop times, not the one-unit length other tracks get.
                if (t.type.Value() == 17 && !g.duration.IsSet()) {
                    g.duration = 1;
                    p->rtStop = p->rtStart;
                }
                for (Bytes& frame : g.block.frames)
                    t.DecodeContent(frame, 1);
                // Stream times start at the first cluster's time; RepositionDemux adds the same
                // offset to its target.
                p->rtStart -= m_file->m_rtOffset;
                p->rtStop -= m_file->m_rtOffset;
                p->group = std::move(g);
                // The lock is given back for every delivery, which may wait for room in a full queue
                // for as long as the graph stays paused; the index and key-frame calls must not.
                indexLock.Unlock();
                bool noOutput = false;
                hr = RoutePacket(std::move(p), noOutput, true);
                indexLock.Lock();
            } while (SUCCEEDED(hr) && !CommandPending() && m_block->NextBlock());
        }
        m_block.reset();
        const int64_t pos = m_file->GetPos();
        if (pos >= seg.dataPos + int64_t(seg.size) || FAILED(hr) || CommandPending() ||
            !m_cluster->NextSibling(true, abort))
            break;
    }
    m_cluster.reset();
    return true;
}
