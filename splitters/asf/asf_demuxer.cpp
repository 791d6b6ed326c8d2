/*
 * Lets libavformat read an ASF file through a Win32 handle while another program may still be
 * writing it. Open builds the layers upwards, from handle to I/O context to format context, and
 * Close takes them down in the opposite order. Packet reads and index passes keep a margin from
 * the written end until StoppedGrowing has seen the growth cease. Both move the one file position
 * of this object, so reading and indexing side by side takes two objects.
 */
#include "splitters/asf/asf_demuxer.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace {
constexpr int kIoBufferSize = 32768;
// A frame larger than this many packets would meet the written end mid-read.
constexpr int64_t kMarginPackets = 8;

std::string Utf8(const wchar_t* text)
{
    const int n = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    // The count includes the closing zero, which is cut off below; a failed conversion yields an
    // empty string.
    std::string out(size_t(n > 0 ? n : 1), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, -1, out.data(), n, nullptr, nullptr);
    out.resize(out.size() - 1);
    return out;
}
}  // namespace

AsfDemuxer::~AsfDemuxer()
{
    Close();
}

int AsfDemuxer::Read(void* opaque, uint8_t* buf, int size)
{
    DWORD got = 0;
    if (!ReadFile(static_cast<AsfDemuxer*>(opaque)->m_file, buf, DWORD(size), &got, nullptr))
        return GetLastError() == ERROR_BROKEN_PIPE ? AVERROR_EOF : AVERROR(EIO);
    return got ? int(got) : AVERROR_EOF;
}

int64_t AsfDemuxer::Seek(void* opaque, int64_t offset, int whence)
{
    HANDLE file = static_cast<AsfDemuxer*>(opaque)->m_file;
    LARGE_INTEGER li;
    // libavformat asks for the size this way; nothing moves, and a growing file reports its
    // present length.
    if (whence & AVSEEK_SIZE)
        return GetFileSizeEx(file, &li) ? li.QuadPart : -1;
    LARGE_INTEGER to, out;
    to.QuadPart = offset;
    const DWORD from = (whence & 3) == SEEK_CUR ? FILE_CURRENT : (whence & 3) == SEEK_END ? FILE_END : FILE_BEGIN;
    return SetFilePointerEx(file, to, &out, from) ? out.QuadPart : -1;
}

bool AsfDemuxer::Open(const wchar_t* path)
{
    Close();
    m_file = CreateFileW(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                         OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (m_file == INVALID_HANDLE_VALUE)
        return false;
    // Allocated with av_malloc because libavformat may replace this buffer; Close frees whichever
    // one m_io holds by then.
    auto* buffer = static_cast<uint8_t*>(av_malloc(kIoBufferSize));
    m_io = buffer ? avio_alloc_context(buffer, kIoBufferSize, 0, this, Read, nullptr, Seek) : nullptr;
    if (!m_io) {
        av_free(buffer);
        Close();
        return false;
    }
    m_context = avformat_alloc_context();
    if (!m_context) {
        Close();
        return false;
    }
    m_context->pb = m_io;
    // Tells avformat_close_input to leave m_io alone, which Close frees itself.
    m_context->flags |= AVFMT_FLAG_CUSTOM_IO;
    const std::string name = Utf8(path);
    if (avformat_open_input(&m_context, name.c_str(), nullptr, nullptr) < 0) {
        m_context = nullptr;  // freed by the failed open
        Close();
        return false;
    }
    if (avformat_find_stream_info(m_context, nullptr) < 0 || strcmp(m_context->iformat->name, "asf") != 0) {
        Close();
        return false;
    }
    // IndexPass hands this on as a bare array, so it needs one entry per stream.
    m_prevKey.assign(m_context->nb_streams, 0);
    return true;
}

void AsfDemuxer::Close()
{
    if (m_context) {
        avpriv_asf_reset_packet_state(m_context);
        avformat_close_input(&m_context);
    }
    if (m_io) {
        av_freep(&m_io->buffer);
        avio_context_free(&m_io);
    }
    if (m_file != INVALID_HANDLE_VALUE)
        CloseHandle(m_file);
    m_file = INVALID_HANDLE_VALUE;
    m_indexResume = 0;
    m_prevKey.clear();
    m_finished = false;
    m_growth.Reset();
}

int64_t AsfDemuxer::Margin() const
{
    // With 3200-byte packets the margin is 25600 bytes; the floor of 1 keeps it above zero when no
    // packet size is known.
    return m_finished ? 0 : kMarginPackets * std::max(m_context->packet_size, 1u);
}

bool AsfDemuxer::StoppedGrowing()
{
    // Once set, m_finished holds until Close, so the margin does not come back.
    if (!m_finished && m_file != INVALID_HANDLE_VALUE && m_growth.Finished(m_file))
        m_finished = true;
    return m_finished;
}

int AsfDemuxer::ReadPacket(AVPacket* pkt)
{
    return avpriv_asf_read_packet_growing(m_context, pkt, Margin());
}

int64_t AsfDemuxer::Tell() const
{
    return avio_tell(m_context->pb);
}

bool AsfDemuxer::SeekBytes(int64_t pos)
{
    const bool ok = avio_seek(m_context->pb, pos, SEEK_SET) >= 0;
    avpriv_asf_reset_packet_state(m_context);
    return ok;
}

int AsfDemuxer::IndexPass(int timeLimitMs)
{
    return avpriv_asf_index_pass(m_context, &m_indexResume, m_prevKey.data(), timeLimitMs, Margin());
}
