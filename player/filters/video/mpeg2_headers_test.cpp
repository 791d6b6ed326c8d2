// The MPEG-2 header parser on damaged start-code runs placed at the very end of
// readable memory: a read past the buffer faults instead of passing unseen.
#include "player/filters/video/mpeg2_headers.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

// Bytes copied to the end of a page followed by one that cannot be read.
class FencedBytes {
public:
    explicit FencedBytes(const std::vector<uint8_t>& bytes)
    {
        SYSTEM_INFO si;
        GetSystemInfo(&si);
        m_page = si.dwPageSize;
        m_base = static_cast<uint8_t*>(VirtualAlloc(nullptr, 2 * m_page, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE));
        DWORD old = 0;
        VirtualProtect(m_base + m_page, m_page, PAGE_NOACCESS, &old);
        m_data = m_base + m_page - bytes.size();
        memcpy(m_data, bytes.data(), bytes.size());
    }
    ~FencedBytes() { VirtualFree(m_base, 0, MEM_RELEASE); }
    const uint8_t* data() const { return m_data; }

private:
    size_t m_page = 0;
    uint8_t* m_base = nullptr;
    uint8_t* m_data = nullptr;
};

}  // namespace

TEST(Mpeg2Headers, StartCodeRightAfterAPictureStartCode)
{
    // "00 00 01 00" and then "00 01": the next start code overlaps the first one's code byte.
    // Its length must not wrap round to a reader over all of memory.
    const std::vector<std::vector<uint8_t>> cases = {
        {0, 0, 1, 0x00, 0, 1},
        {0, 0, 1, 0x00, 0, 1, 0x01},
        {0, 0, 1, 0xB3, 0, 1},
        {0, 0, 1, 0xB5, 0, 1},
        {0, 0, 1, 0x00, 0, 0, 1, 0x00, 0, 1},
    };
    for (const auto& bytes : cases) {
        FencedBytes fenced(bytes);
        Mpeg2Sequence seq;
        Mpeg2Picture pic;
        EXPECT_NE(ParseMpeg2Picture(fenced.data(), bytes.size(), seq, pic), Mpeg2ParseResult::Picture);
        for (const Mpeg2Slice& s : pic.slices)
            EXPECT_LE(s.offset + s.size, bytes.size());
    }
}

TEST(Mpeg2Headers, SampleAspectFromTheAspectCode)
{
    struct Case {
        bool mpeg2;
        int code, width, height;
        bool known;
        int num, den;
    } cases[] = {
        {true, 1, 720, 576, true, 1, 1},
        {true, 2, 720, 576, true, 16, 15},   // 4:3 of 720 x 576
        {true, 3, 720, 480, true, 32, 27},   // 16:9 of 720 x 480
        {true, 4, 100, 100, true, 221, 100},
        {true, 0, 720, 576, false, 0, 0},
        {true, 5, 720, 576, false, 0, 0},
        {false, 1, 352, 288, true, 1, 1},
        {false, 3, 352, 288, true, 10000, 7031},
        {false, 15, 352, 288, false, 0, 0},
    };
    for (const Case& c : cases) {
        Mpeg2Sequence seq;
        seq.mpeg2 = c.mpeg2;
        seq.aspectCode = c.code;
        seq.width = c.width;
        seq.height = c.height;
        int num = 0, den = 0;
        EXPECT_EQ(Mpeg2SampleAspect(seq, num, den), c.known) << c.code;
        if (c.known) {
            EXPECT_EQ(num, c.num) << c.code;
            EXPECT_EQ(den, c.den) << c.code;
        }
    }
}
