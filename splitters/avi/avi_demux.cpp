// Positioning after a seek and the stream-turn delivery loop.
#include <algorithm>

#include "splitters/avi/avi_splitter.h"

namespace {
// Turns a chunk whose header stays unreadable is retried before it is skipped as damaged.
constexpr int kHeaderRetries = 200;

// Takes the stream's lock itself. RepositionDemux uses it to leave such a stream's cursor at 0
// when a key frame was chosen, so its only chunk is still delivered after the seek.
bool IsSingleText(AviStream& s)
{
    CAutoLock lock(&s.lock);
    return s.strh.fccType == AviCode("txts") && s.chunks.size() == 1;
}

// ChunkAtTime can return a negative index; cast directly, -1 would become 4294967295 and put the
// cursor past every chunk. Callers hold s.lock.
uint32_t CursorAt(const AviStream& s, REFERENCE_TIME t)
{
    return uint32_t(std::max<int64_t>(s.ChunkAtTime(t), 0));
}
}  // namespace

// Puts each stream at its own chunk for t, with no regard to key frames. For t of 0 or less the
// cursors stay as they are, which RepositionDemux has already set to 0.
void CAviSplitterFilter::PositionExactly(REFERENCE_TIME t)
{
    if (t > 0)
        for (size_t i = 0; i < m_cursor.size() && i < m_file->StreamCount(); i++) {
            AviStream& s = *m_file->Stream(i);
            CAutoLock lock(&s.lock);
            m_cursor[i] = CursorAt(s, t);
        }
    m_seekMoved = false;
}

void CAviSplitterFilter::RepositionDemux(REFERENCE_TIME t)
{
    if (!m_file)
        return;
    m_seekMoved = false;
    std::fill(m_cursor.begin(), m_cursor.end(), 0);
    m_file->Seek(0);
    // The direction counts only for a key frame seek; otherwise -1 is used. Both request fields
    // are cleared in this call, so they affect one seek only.
    LONG direction = m_keyFrameSeek ? m_seekDirection.load() : -1;
    m_seekDirection = 0;
    size_t count = std::min(m_cursor.size(), m_file->StreamCount());
    if (t > 0) {
        bool chosen = false, exact = false;
        REFERENCE_TIME chosenTime = 0;
        for (size_t i = 0; i < count && !exact; i++) {
            AviStream& s = *m_file->Stream(i);
            if (!s.IsVideo() || IsSingleText(s))
                continue;
            CAutoLock lock(&s.lock);
            int64_t c = s.ChunkAtTime(t);
            if (c < 0)
                continue;
            // With no key frame to choose, the search stops and PositionExactly places all
            // streams, this one included.
            int64_t k = ChooseKeyFrame(s, t, direction);
            if (k < 0) {
                m_cursor[i] = uint32_t(c);
                exact = true;
                break;
            }
            m_cursor[i] = uint32_t(k);
            chosenTime = s.ChunkTime(uint32_t(k), s.chunks[size_t(k)].sizeBefore);
            m_start = m_current = chosenTime;
            chosen = true;
        }
        if (exact || !chosen) {
            PositionExactly(t);
        } else {
            bool keySeek = m_keyFrameSeek != 0;
            // Say t is 20000000 and the chosen key frame is at 15000000. A key frame seek starts
            // the other streams at 15000000 too and keeps that as the new start. A plain seek
            // starts them at 20000000 and sets m_start back to t, although video is still read
            // from 15000000.
            REFERENCE_TIME other = keySeek ? chosenTime : t;
            for (size_t i = 0; i < count; i++) {
                AviStream& s = *m_file->Stream(i);
                if (s.IsVideo() || IsSingleText(s))
                    continue;
                CAutoLock lock(&s.lock);
                m_cursor[i] = CursorAt(s, other);
            }
            if (keySeek)
                m_seekMoved = true;
            else
                m_start = m_current = t;
        }
    }
    m_keyFrameSeek = 0;
}

HRESULT CAviSplitterFilter::DeliverQueuedPacket(PacketPtr p, bool& dropped)
{
    return RoutePacket(std::move(p), dropped, true);
}

// Takes one chunk per turn, going round the streams: with three, the turns run 0, 1, 2, 0. A
// stream's cursor moves on only once its chunk is delivered or skipped, so a chunk that isn't
// ready is tried again on a later turn.
bool CAviSplitterFilter::RunDemux()
{
    if (!m_file)
        return true;
    size_t count = std::min(m_cursor.size(), m_file->StreamCount());
    if (count == 0)
        return true;
    // Remembers per stream that a damaged chunk was skipped, so that the next packet sent for it
    // carries the flag.
    std::vector<BOOL> discontinuity(count, FALSE);
    std::vector<int> failures(count, 0);
    size_t turn = 0;
    while (!CommandPending()) {
        bool any = false;
        for (size_t i = 0; i < count && !any; i++) {
            AviStream& s = *m_file->Stream(i);
            CAutoLock lock(&s.lock);
            any = m_cursor[i] < s.chunks.size();
        }
        if (!any) {
            // Running out of chunks is the end only when no index rebuild is running; until then
            // more entries may appear, so the loop waits and looks again.
            if (!RebuildRunning())
                break;
            Sleep(CommandPending() ? 1 : 10);
            continue;
        }
        size_t i = turn;
        turn = (turn + 1) % count;
        AviStream& s = *m_file->Stream(i);
        PacketPtr p;
        {
            // Held while the entry is looked up and its data read, but released before delivery,
            // so a delivery that blocks doesn't keep others from the stream's index.
            CAutoLock lock(&s.lock);
            uint32_t n = m_cursor[i];
            if (n >= s.chunks.size()) {
                Sleep(1);
                continue;
            }
            const ChunkEntry e = s.chunks[n];
            bool last = n + 1 == s.chunks.size();
            int64_t dataPos = int64_t(e.filePos);
            uint64_t size = e.size;
            if (e.fHasHeader) {
                DWORD head[2] = {};
                m_file->Seek(dataPos);
                bool readable = m_file->GetPos() == dataPos && m_file->GetRemaining() >= 8 &&
                                m_file->Read(reinterpret_cast<BYTE*>(head), 8) == S_OK;
                if (!readable || head[0] == 0 || AviStreamNumber(head[0]) != int(i)) {
                    // The cursor stays put for the first 199 failures, about 1 ms apart at least,
                    // while other streams keep their turns. The 200th failure gives the chunk up.
                    if (++failures[i] < kHeaderRetries) {
                        Sleep(1);
                        continue;
                    }
                    // Never readable: skip it as damaged.
                    failures[i] = 0;
                    discontinuity[i] = TRUE;
                    m_cursor[i]++;
                    continue;
                }
                failures[i] = 0;
                // During a rebuild the newest entry has no successor to check its size against, so
                // it waits until another entry follows or the rebuild ends.
                if (RebuildRunning() && last) {
                    Sleep(2);
                    continue;
                }
                // The index gives the size as the distance to the next entry, or to the stream's
                // total for the last one: totalSize 5000 and sizeBefore 4200 give 800. A header
                // whose padded size differs marks the chunk as damaged.
                uint64_t expected = last ? s.totalSize - e.sizeBefore : s.chunks[n + 1].sizeBefore - e.sizeBefore;
                if (s.PaddedChunkSize(head[1]) != expected) {
                    discontinuity[i] = TRUE;
                    m_cursor[i]++;
                    continue;
                }
                // Only the payload is sent: the header's unpadded size, starting after its 8
                // bytes.
                size = head[1];
                dataPos += 8;
            }
            // A chunk larger than what is left of the file is damaged.
            if (int64_t(size) > m_file->GetLength() - dataPos) {
                discontinuity[i] = TRUE;
                m_cursor[i]++;
                continue;
            }
            if (size == 0) {
                discontinuity[i] = FALSE;
                Sleep(1);
                m_cursor[i]++;
                continue;
            }
            p = std::make_unique<Packet>();
            p->TrackNumber = DWORD(i);
            p->bSyncPoint = e.fKeyFrame ? TRUE : FALSE;
            p->bDiscontinuity = discontinuity[i];
            p->rtStart = s.ChunkTime(n, e.sizeBefore);
            p->rtStop = p->rtStart + 1;
            bool ok = false;
            try {
                p->SetCount(size_t(size));
                m_file->Seek(dataPos);
                ok = m_file->Read(p->GetData(), int64_t(size)) == S_OK;
            } catch (const std::bad_alloc&) {}
            if (!ok) {
                m_cursor[i]++;
                continue;
            }
        }
        bool dropped = false;
        HRESULT hr = DeliverQueuedPacket(std::move(p), dropped);
        discontinuity[i] = FALSE;
        m_cursor[i]++;
        // A failure ends the loop unless the packet was reported as dropped. The pins are reset
        // here only when no flush is in progress.
        if (FAILED(hr) && !dropped) {
            if (!m_flushing) {
                ResetActivePins(false);
                m_discontinuitySent.clear();
            }
            break;
        }
    }
    return true;
}
