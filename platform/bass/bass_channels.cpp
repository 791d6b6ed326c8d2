/*
 * Decodes audio into interleaved PCM behind the BassChannel interface. OpenFileChannel tries each
 * file as RIFF and then as MPEG, and hands out the first channel whose Open succeeds; Open also
 * fills in the public format fields, so it has to succeed before Read or Seek is used. Positions
 * and lengths count decoded bytes, not file bytes, and reads are cut to whole frames so that left
 * and right stay aligned. Apart from the one-time mpg123 setup nothing here locks, so calls on one
 * channel must be serialised by the caller.
 */
#include "platform/bass/bass_channels.h"

#include <mpg123.h>

#include <cmath>
#include <cstring>
#include <mutex>
#include <vector>

namespace {
class FileHandle {
public:
    // A failed open does not throw; it only shows in Ok(), which both Open methods test before
    // going on.
    explicit FileHandle(const wchar_t* path)
        : m_h(CreateFileW(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr))
    {}
    ~FileHandle()
    {
        if (m_h != INVALID_HANDLE_VALUE)
            CloseHandle(m_h);
    }
    bool Ok() const { return m_h != INVALID_HANDLE_VALUE; }
    // All or nothing: a short read counts as failure, so a header cut off by the end of the file
    // is rejected.
    bool ReadAt(QWORD at, void* p, DWORD n)
    {
        LARGE_INTEGER li;
        li.QuadPart = LONGLONG(at);
        DWORD got = 0;
        return SetFilePointerEx(m_h, li, nullptr, FILE_BEGIN) && ReadFile(m_h, p, n, &got, nullptr) && got == n;
    }
    // Passes partial counts on, unlike ReadAt; 0 stands for the end of the file and for an error
    // alike.
    DWORD Read(void* p, DWORD n)
    {
        DWORD got = 0;
        return ReadFile(m_h, p, n, &got, nullptr) ? got : 0;
    }
    LONGLONG Seek(LONGLONG offset, DWORD from)
    {
        LARGE_INTEGER li, out;
        li.QuadPart = offset;
        return SetFilePointerEx(m_h, li, &out, from) ? out.QuadPart : -1;
    }
    // The 0 given on failure ends the chunk walk in WavChannel::Open at once, since 12 + 8 is
    // already past it.
    QWORD Size()
    {
        LARGE_INTEGER li;
        return GetFileSizeEx(m_h, &li) ? QWORD(li.QuadPart) : 0;
    }

private:
    HANDLE m_h;
};

// RIFF WAVE with PCM (8, 16, 24, 32 bits) or float samples; 24 and 32-bit
// integers come out as 16-bit.
class WavChannel : public BassChannel {
public:
    explicit WavChannel(const wchar_t* path) : m_file(path) {}

    // Walks the chunks until it reaches a data chunk that follows a usable fmt chunk. A data chunk
    // that comes before fmt is stepped over like an unknown one.
    bool Open()
    {
        char riff[12];
        if (!m_file.Ok() || !m_file.ReadAt(0, riff, 12) || memcmp(riff, "RIFF", 4) || memcmp(riff + 8, "WAVE", 4))
            return false;
        const QWORD size = m_file.Size();
        bool haveFormat = false;
        for (QWORD at = 12; at + 8 <= size;) {
            char id[4];
            DWORD chunk = 0;
            if (!m_file.ReadAt(at, id, 4) || !m_file.ReadAt(at + 4, &chunk, 4))
                return false;
            const QWORD body = at + 8;
            if (!memcmp(id, "fmt ", 4) && chunk >= 16) {
                // Zero-filled because the plain format chunk has just 16 bytes; the extensible
                // form needs all 40.
                BYTE fmt[40] = {};
                if (!m_file.ReadAt(body, fmt, chunk < 40 ? chunk : 40))
                    return false;
                WORD tag, channels, align, bits;
                DWORD rate;
                memcpy(&tag, fmt, 2);
                memcpy(&channels, fmt + 2, 2);
                memcpy(&rate, fmt + 4, 4);
                memcpy(&align, fmt + 12, 2);
                memcpy(&bits, fmt + 14, 2);
                // The extensible form keeps the real format tag in the first two bytes of its
                // sub-format GUID, at offset 24.
                if (tag == 0xFFFE && chunk >= 40)
                    memcpy(&tag, fmt + 24, 2);
                m_float = tag == 3;
                // Rejecting zero channels and bits here keeps the divisions below and in Read from
                // dividing by zero. For 16-bit stereo, align must be 2 * 16 / 8 = 4.
                if ((tag != 1 && tag != 3) || !channels || !rate || !bits || bits % 8 || align != channels * bits / 8 ||
                    (m_float && bits != 32))
                    return false;
                m_inBytes = bits / 8;
                chans = channels;
                freq = rate;
                origres = bits;
                haveFormat = true;
            } else if (!memcmp(id, "data", 4) && haveFormat) {
                m_dataStart = body;
                m_dataSize = chunk;
                // A header may claim more data than the file holds. The loop condition guarantees
                // body <= size, so the subtraction cannot wrap.
                if (m_dataStart + m_dataSize > size)
                    m_dataSize = size - m_dataStart;
                // Drops a trailing partial frame: 1003 bytes of 16-bit stereo become 1000.
                m_dataSize -= m_dataSize % (m_inBytes * chans);
                m_outBytes = m_float ? 4 : (m_inBytes == 1 ? 1 : 2);
                flags = m_float ? BASS_SAMPLE_FLOAT : (m_inBytes == 1 ? BASS_SAMPLE_8BITS : 0);
                ctype = m_float ? BASS_CTYPE_STREAM_WAV_FLOAT : BASS_CTYPE_STREAM_WAV_PCM;
                // Converts file bytes to decoded bytes: 600 bytes of 24-bit samples give 600 / 3 *
                // 2 = 400.
                length = m_dataSize / m_inBytes * m_outBytes;
                return true;
            }
            // RIFF pads chunks to an even size, so after a 5-byte body the next header starts 6
            // bytes on.
            at = body + chunk + (chunk & 1);
        }
        return false;
    }

    // Maps the decoded position back to the file on each call. For 24-bit stereo at position 400
    // with n = 1026: n drops to 1024, inPos is 400 / 2 * 3 = 600 and inCount is 1024 / 2 * 3 =
    // 1536.
    DWORD Read(BYTE* out, DWORD n) override
    {
        const DWORD frame = m_outBytes * chans;
        n -= n % frame;
        const QWORD inPos = position / m_outBytes * m_inBytes;
        QWORD inCount = QWORD(n) / m_outBytes * m_inBytes;
        // Has to come before the clipping below, whose unsigned subtraction would wrap past the
        // end.
        if (inPos >= m_dataSize)
            return 0;
        if (inCount > m_dataSize - inPos)
            inCount = m_dataSize - inPos;
        m_scratch.resize(size_t(inCount));
        if (!m_file.ReadAt(m_dataStart + inPos, m_scratch.data(), DWORD(inCount)))
            return 0;
        const size_t samples = size_t(inCount / m_inBytes);
        if (m_inBytes == m_outBytes) {
            memcpy(out, m_scratch.data(), size_t(inCount));
        } else {
            for (size_t i = 0; i < samples; i++) {
                const BYTE* s = &m_scratch[i * m_inBytes];
                // Samples are little-endian, so these are bytes 1 and 2 of a 24-bit sample; the
                // lower bits are dropped without rounding.
                memcpy(out + i * 2, s + m_inBytes - 2, 2);  // the top 16 bits
            }
        }
        const DWORD produced = DWORD(samples * m_outBytes);
        position += produced;
        return produced;
    }

    // Seeking to exactly length is allowed, and the next Read then returns 0. Other targets round
    // down to a frame: with 4-byte frames, 1003 becomes 1000.
    bool Seek(QWORD at) override
    {
        if (at > length)
            return false;
        position = at - at % (QWORD(m_outBytes) * chans);
        return true;
    }

private:
    FileHandle m_file;
    // Both count file bytes, whereas the inherited length and position count decoded bytes.
    QWORD m_dataStart = 0, m_dataSize = 0;
    DWORD m_inBytes = 0, m_outBytes = 0;
    bool m_float = false;
    std::vector<BYTE> m_scratch;
};

// MPEG audio through mpg123, read from our own file handle (wide paths).
class Mp3Channel : public BassChannel {
public:
    explicit Mp3Channel(const wchar_t* path) : m_file(path) {}
    ~Mp3Channel() override
    {
        // Null when Open failed early. The body runs before m_file is destroyed, so the file is
        // still open while mpg123 closes.
        if (m_mh) {
            mpg123_close(m_mh);
            mpg123_delete(m_mh);
        }
    }

    bool Open()
    {
        static std::once_flag once;
        std::call_once(once, [] { mpg123_init(); });
        if (!m_file.Ok())
            return false;
        int err = 0;
        m_mh = mpg123_new(nullptr, &err);
        if (!m_mh)
            return false;
        mpg123_param(m_mh, MPG123_ADD_FLAGS, MPG123_QUIET, 0);
        // The callbacks must be in place before the handle is opened. `this` comes back as their
        // first argument, so the object must stay at the same address.
        if (mpg123_replace_reader_handle(m_mh, ReadCb, SeekCb, nullptr) != MPG123_OK ||
            mpg123_open_handle(m_mh, this) != MPG123_OK)
            return false;
        long rate = 0;
        int channels = 0, encoding = 0;
        if (mpg123_getformat(m_mh, &rate, &channels, &encoding) != MPG123_OK || rate <= 0 || channels <= 0)
            return false;
        // Only the file's own rate and channel count at 16 bits stay allowed. Read, Seek and the
        // length below all rely on 2-byte samples.
        mpg123_format_none(m_mh);
        if (mpg123_format(m_mh, rate, channels, MPG123_ENC_SIGNED_16) != MPG123_OK)
            return false;
        freq = DWORD(rate);
        chans = DWORD(channels);
        ctype = BASS_CTYPE_STREAM_MP3;
        origres = 16;
        // Scans the whole file so that the length is counted rather than estimated, at the cost of
        // a slower open.
        mpg123_scan(m_mh);
        const off_t samples = mpg123_length(m_mh);
        // mpg123 counts samples per channel: 44100 of them in stereo make 44100 * 2 * 2 = 176400
        // bytes. Without a count, length stays at -1, unknown.
        if (samples > 0)
            length = QWORD(samples) * chans * 2;
        return true;
    }

    DWORD Read(BYTE* out, DWORD n) override
    {
        n -= n % (2 * chans);
        size_t done = 0;
        while (done < n) {
            size_t got = 0;
            const int r = mpg123_read(m_mh, out + done, n - done, &got);
            done += got;
            // A format notice is not an error and may come with no data, so decoding goes on. Any
            // other result ends the loop, but the bytes gathered so far are still returned.
            if (r == MPG123_NEW_FORMAT || (r == MPG123_OK && got))
                continue;
            break;
        }
        position += done;
        return DWORD(done);
    }

    bool Seek(QWORD at) override
    {
        // Rounds down to a whole frame: byte 1003 in stereo is sample 250, so position becomes
        // 1000.
        const off_t sample = off_t(at / (2 * chans));
        if (mpg123_seek(m_mh, sample, SEEK_SET) < 0)
            return false;
        position = QWORD(sample) * 2 * chans;
        return true;
    }

private:
    static mpg123_ssize_t ReadCb(void* self, void* buffer, size_t n)
    {
        return mpg123_ssize_t(static_cast<Mp3Channel*>(self)->m_file.Read(buffer, DWORD(n)));
    }
    static off_t SeekCb(void* self, off_t offset, int whence)
    {
        const DWORD from = whence == SEEK_SET ? FILE_BEGIN : whence == SEEK_CUR ? FILE_CURRENT : FILE_END;
        return off_t(static_cast<Mp3Channel*>(self)->m_file.Seek(offset, from));
    }

    FileHandle m_file;
    mpg123_handle* m_mh = nullptr;
};

// Leaves length at -1, so BASS_ChannelGetData answers 0 once the tone is over instead of reporting
// the end.
class ToneChannel : public BassChannel {
public:
    ToneChannel()
    {
        freq = 44100;
        chans = 2;
        ctype = BASS_CTYPE_STREAM;
        origres = 16;
    }
    DWORD Read(BYTE* out, DWORD n) override
    {
        // Half a second at 4 bytes a frame: 44100 * 4 / 2 = 88200 bytes.
        const QWORD end = QWORD(freq) * 4 / 2;
        n -= n % 4;
        if (position + n > end)
            n = position < end ? DWORD(end - position) : 0;
        auto* s = reinterpret_cast<int16_t*>(out);
        for (DWORD i = 0; i < n / 4; i++) {
            // Time comes from the absolute position, so the wave runs on unbroken from one Read to
            // the next.
            const double t = double(position / 4 + i) / freq;
            s[2 * i] = s[2 * i + 1] = int16_t(8000 * sin(2 * 3.14159265358979 * 440 * t));
        }
        position += n;
        return n;
    }
    bool Seek(QWORD) override { return false; }
};
}  // namespace

std::unique_ptr<BassChannel> OpenFileChannel(const wchar_t* path)
{
    auto wav = std::make_unique<WavChannel>(path);
    if (wav->Open())
        return wav;
    // The file is opened a second time while the WAV attempt still holds its handle; the share
    // flags in FileHandle permit that.
    auto mp3 = std::make_unique<Mp3Channel>(path);
    if (mp3->Open())
        return mp3;
    return nullptr;
}

std::unique_ptr<BassChannel> OpenToneChannel()
{
    return std::make_unique<ToneChannel>();
}
