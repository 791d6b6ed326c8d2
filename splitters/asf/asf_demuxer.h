// libavformat's ASF demuxer over a file of our own I/O, with the additions
// for files still being written (carried as a patch of the dependency build).
#pragma once

#include <windows.h>

#include <cstdint>
#include <vector>

#include "splitters/base/growth_watch.h"

extern "C" {
#include <libavformat/avformat.h>

int avpriv_asf_read_packet_growing(AVFormatContext* s, AVPacket* pkt, int64_t margin);
void avpriv_asf_reset_packet_state(AVFormatContext* s);
int avpriv_asf_index_pass(AVFormatContext* s, int64_t* resume, int64_t* prevKey, int timeLimitMs, int64_t margin);
}

class AsfDemuxer {
public:
    static constexpr int kReadMore = -2;  // the written data ends inside what the next read needs

    AsfDemuxer() = default;
    ~AsfDemuxer();
    AsfDemuxer(const AsfDemuxer&) = delete;
    AsfDemuxer& operator=(const AsfDemuxer&) = delete;

    // Opens the file (shared for read, write and delete) and finds its streams.
    bool Open(const wchar_t* path);
    void Close();
    AVFormatContext* Context() const { return m_context; }

    // One packet through the demuxer's own reader; kReadMore leaves the
    // position and the packet state as they were.
    int ReadPacket(AVPacket* pkt);
    int64_t Tell() const;
    bool SeekBytes(int64_t pos);  // also resets the packet state
    // 1 when the whole data is indexed, 0 when more may come, < 0 on error.
    int IndexPass(int timeLimitMs);
    // At kReadMore: true once the file has stopped growing. From then on reads go to the
    // end of what is there (a cut file) instead of waiting for more.
    bool StoppedGrowing();
    // Reading went on: a later wait at the end is timed afresh.
    void Grew() { m_growth.Reset(); }

private:
    static int Read(void* opaque, uint8_t* buf, int size);
    static int64_t Seek(void* opaque, int64_t offset, int whence);
    int64_t Margin() const;

    HANDLE m_file = INVALID_HANDLE_VALUE;
    AVIOContext* m_io = nullptr;
    AVFormatContext* m_context = nullptr;
    int64_t m_indexResume = 0;
    std::vector<int64_t> m_prevKey;
    GrowthWatch m_growth;
    bool m_finished = false;
};
