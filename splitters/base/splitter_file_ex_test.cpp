// The system-layer and elementary-stream header readers on hand-made byte
// runs read from real files.
#include "splitters/base/splitter_file_ex.h"

#include <dvdmedia.h>
#include <mmreg.h>
#include <uuids.h>

#include <gtest/gtest.h>

#include <memory>

#include "platform/dshow/testkit/bit_writer.h"
#include "splitters/base/async_file_reader.h"
#include "splitters/testing/temp_dir.h"

using testing_support::TempDir;

namespace {
using vaz::dshow::testkit::BitWriter;

// A reader file over the bytes, kept alive with its source.
struct Fixture {
    // Writes the bytes to a temporary file and opens the header reader on it, so the tests run
    // through real file access. The check is an EXPECT because gtest's ASSERT macros cannot be
    // used in a constructor.
    explicit Fixture(const std::vector<BYTE>& bytes)
    {
        HRESULT hr = E_FAIL;
        reader = new CAsyncFileReader(dir.Write(L"h.bin", bytes).c_str(), &hr);
        // The raw pointer is held by this one reference, which the destructor gives back.
        reader->NonDelegatingAddRef();
        file = std::make_unique<CBaseSplitterFileEx>(reader, &hr, 64, true, false);
        EXPECT_EQ(hr, S_OK);
    }
    ~Fixture()
    {
        // The file works on the reader, so it goes first. The directory is a member and is
        // destroyed after this body, when the reader has been released.
        file.reset();
        reader->NonDelegatingRelease();
    }
    CBaseSplitterFileEx* operator->() { return file.get(); }
    TempDir dir;
    CAsyncFileReader* reader = nullptr;
    std::unique_ptr<CBaseSplitterFileEx> file;
};

// A sequence header of 12 bytes, its extension of 10, and a group start code that ends them. The
// extension multiplies the coded frame rate by (n + 1) / (d + 1), so n = 1 and d = 0 double it.
std::vector<BYTE> Mpeg2Sequence(int rateCode, int n, int d)
{
    BitWriter w;
    w.Raw({0, 0, 1, 0xB3});
    w.Put(720, 12), w.Put(480, 12), w.Put(2, 4), w.Put(rateCode, 4);
    w.Put(20000, 18), w.Put(1, 1), w.Put(112, 10), w.Put(0, 1), w.Put(0, 1), w.Put(0, 1);
    w.Raw({0, 0, 1, 0xB5});
    w.Put(1, 4), w.Put(0, 1), w.Put(4, 3), w.Put(8, 4), w.Put(1, 1), w.Put(1, 2);
    w.Put(0, 2), w.Put(0, 2), w.Put(0, 12), w.Put(1, 1), w.Put(0, 8), w.Put(0, 1), w.Put(n, 2), w.Put(d, 5);
    w.Raw({0, 0, 1, 0xB8, 0, 0, 0, 0});
    return w.bytes;
}

// SPS of a 1920x1088 coded baseline picture, an AUD, a PPS and a slice start.
std::vector<BYTE> AvcUnits(int zeroRun = 0)
{
    // With zeroRun set, that many zero bits and a 1 stand before the first Golomb value of the
    // SPS, which makes the reader meet an overlong code at once.
    BitWriter w;
    w.Raw({0xE0, 0xE1, 0xE2, 0xE3});  // where a PES header would be
    w.Raw({0, 0, 0, 1, 0x67, 66, 0xC0, 40});
    if (zeroRun) {
        w.Put(0, zeroRun);  // a runaway Golomb code
        w.Put(1, 1);
    }
    // Sizes are coded in macroblocks minus one: 119 gives 120 * 16 = 1920 and 67 gives 68 * 16 =
    // 1088. No cropping is written.
    w.Ue(0), w.Ue(0), w.Ue(2), w.Ue(1), w.Put(0, 1), w.Ue(119), w.Ue(67), w.Put(1, 1), w.Put(1, 1), w.Put(0, 1);
    w.Put(0, 1), w.Put(1, 1);
    // Fills up the last byte of the SPS so that the next start code is byte aligned.
    while (w.bits % 8)
        w.Put(0, 1);
    w.Raw({0, 0, 0, 1, 0x09, 0xF0});
    w.Raw({0, 0, 0, 1, 0x68, 0xCE, 0x38, 0x80});
    w.Raw({0, 0, 0, 1, 0x65, 0x88, 0x84, 0x00});
    return w.bytes;
}
}  // namespace

TEST(HeaderReaders, PesHeaders)
{
    // The expected len is what remains after the header: 16 - 5 = 11 with one MPEG-1 stamp, 16 - 2
    // - 1 = 13 with a buffer size and the closing 0x0F. In the wrong-prefix case the flags
    // announce both stamps, so the prefix has to be 3, and 0x21 carries 2. Refused cases leave out
    // the remaining fields, which are then zero and not compared.
    struct Case {
        const char* name;
        BYTE code;
        std::vector<BYTE> bytes;
        bool ok;
        WORD len;
        bool fpts, fdts;
        REFERENCE_TIME pts, dts;
    } cases[] = {
        // The PTS bytes belong to the header even when the stamp is 0.
        {"MPEG-1 with PTS 0", 0xE0, {0x00, 0x10, 0x21, 0x00, 0x01, 0x00, 0x01}, true, 11, true, false, 0, 0},
        {"MPEG-1 STD and no stamp", 0xC0, {0x00, 0x10, 0x40, 0x20, 0x0F}, true, 13, false, false, 0, 0},
        {"padding", 0xBE, {0x01, 0x00, 0xAA}, true, 256, false, false, 0, 0},
        {"MPEG-2 PTS and DTS",
         0xE0,
         {0x00, 0x40, 0x80, 0xC0, 0x0A, 0x31, 0x00, 0x05, 0xBF, 0x21, 0x11, 0x00, 0x05, 0xA3, 0x01},
         true,
         0x40 - 13,
         true,
         true,
         10000000,
         9600000},
        {"MPEG-2 wrong PTS prefix", 0xE0, {0x00, 0x40, 0x80, 0xC0, 0x0A, 0x21, 0x00, 0x05, 0xBF, 0x21}, false},
        {"system code", 0xF0, {0x00, 0x10}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fixture f(c.bytes);
        CBaseSplitterFileEx::PesHeader h;
        ASSERT_EQ(f->ReadPesHeader(h, c.code), c.ok);
        if (!c.ok)
            continue;
        EXPECT_EQ(h.len, c.len);
        EXPECT_EQ(h.fpts, c.fpts);
        EXPECT_EQ(h.fdts, c.fdts);
        EXPECT_EQ(h.pts, c.pts);
        EXPECT_EQ(h.dts, c.dts);
    }
}

TEST(HeaderReaders, TransportPackets)
{
    // 192-byte packets: the size is found and kept, the next packet is one size on.
    std::vector<BYTE> ts;
    // Each packet has a 4-byte prefix before its sync byte, and its counter is i. From offset 4,
    // 188 further on lies a zero prefix byte and 192 further on the next 0x47, so only the larger
    // size matches.
    for (int i = 0; i < 3; i++) {
        std::vector<BYTE> p(192, 0xFF);
        p[0] = p[1] = p[2] = p[3] = 0;
        p[4] = 0x47, p[5] = 0x41, p[6] = 0x00, p[7] = BYTE(0x10 | i);
        ts.insert(ts.end(), p.begin(), p.end());
    }
    {
        Fixture f(ts);
        CBaseSplitterFileEx::TsHeader h;
        ASSERT_TRUE(f->ReadTsHeader(h));
        EXPECT_EQ(f->m_tsPacketSize, 192);
        EXPECT_EQ(h.pid, 0x100);
        EXPECT_TRUE(h.payloadstart);
        EXPECT_EQ(h.bytes, 184);
        EXPECT_EQ(h.next, 4 + 192);
        // ReadTsHeader stops at the payload, so moving to the next packet is up to the caller.
        f->Seek(h.next);
        ASSERT_TRUE(f->ReadTsHeader(h));
        EXPECT_EQ(h.counter, 1);
        EXPECT_EQ(f->m_tsPacketSize, 192);
    }
    // Adaptation field with a PCR, and one whose length is 200: no payload, not 184 bytes
    // starting inside the field and running into the next packet.
    std::vector<BYTE> pcr(188 * 3, 0xFF);
    for (int i = 0; i < 3; i++)
        pcr[188 * i] = 0x47;
    // Length 7 is one flag byte and 6 clock bytes, so the payload starts at 4 + 1 + 7 = 12. In the
    // clock, 0x38 << 9 is 28672 and 0x40 << 1 is 128, together 28800.
    BYTE head[] = {0x47, 0x01, 0x00, 0x30, 7, 0x10, 0x00, 0x00, 0x38, 0x40, 0x7E, 0x00};  // base 28800, ext 0
    memcpy(pcr.data(), head, sizeof(head));
    BYTE big[] = {0x47, 0x01, 0x00, 0x30, 200};
    memcpy(pcr.data() + 188, big, sizeof(big));
    Fixture f(pcr);
    CBaseSplitterFileEx::TsHeader h;
    ASSERT_TRUE(f->ReadTsHeader(h));
    EXPECT_TRUE(h.fPCR);
    EXPECT_EQ(h.PCR, 28800LL * 300 * 10 / 27);
    EXPECT_EQ(h.bytes, 184 - 8);
    EXPECT_EQ(f->GetPos(), 12);
    f->Seek(h.next);
    ASSERT_TRUE(f->ReadTsHeader(h));
    EXPECT_EQ(h.bytes, 0);
    EXPECT_FALSE(h.payload);
    EXPECT_EQ(h.next, 2 * 188);

    // A stretch without sync is passed one packet size per failed look (a byte at a time
    // would take minutes over a recording's zeroed gigabytes), and the packet after it is found.
    std::vector<BYTE> gap(1000, 0);
    gap.insert(gap.end(), pcr.begin() + 188 * 2, pcr.end());
    Fixture g(gap);
    // Set by hand, because the size search would find no sync in the zeros and leave the position
    // where it was.
    g->m_tsPacketSize = 188;
    EXPECT_FALSE(g->ReadTsHeader(h));
    EXPECT_EQ(g->GetPos(), 188);
    int fails = 1;
    // The looks start at 0, 188, 376, 564 and 752 and fail; the sixth starts at 940 and meets the
    // sync byte at 1000. Its partner would lie past the end, which is accepted. The limit of 10
    // ends the loop if the reader stops advancing.
    while (!g->ReadTsHeader(h) && fails < 10)
        fails++;
    EXPECT_EQ(fails, 5);
    EXPECT_EQ(h.next, 1000 + 188);
}

TEST(HeaderReaders, MpegVideoSequence)
{
    Fixture f(Mpeg2Sequence(5, 1, 0));
    CBaseSplitterFileEx::SeqHeader h;
    CMediaType mt;
    ASSERT_TRUE(f->ReadVideoSequenceHeader(h, 64, &mt));
    // Rate code 5 is 30 fps, a period of 333333 in 100 ns units, which doubling the rate cuts to
    // 166666.
    EXPECT_EQ(h.frameRate, 166666u);  // 30 fps doubled by the extension
    EXPECT_EQ(h.width, 720);
    EXPECT_EQ(h.arx, 4u);
    EXPECT_EQ(h.ary, 3u);
    EXPECT_EQ(h.bitrate, 20000u * 400);
    EXPECT_EQ(mt.subtype, MEDIASUBTYPE_MPEG2_VIDEO);
    ASSERT_EQ(mt.formattype, FORMAT_MPEG2Video);
    const auto* vi = reinterpret_cast<const MPEG2VIDEOINFO*>(mt.pbFormat);
    EXPECT_EQ(vi->cbSequenceHeader, 12u + 10u);
    // The stream codes main profile as 4 and main level as 8; DirectShow numbers both 2.
    EXPECT_EQ(vi->dwProfile, 2u);
    EXPECT_EQ(vi->dwLevel, 2u);
    EXPECT_EQ(vi->hdr.AvgTimePerFrame, 166666);
    // The format block has to carry the sequence header and extension byte for byte, without the
    // group header that follows.
    EXPECT_EQ(memcmp(vi->dwSequenceHeader, Mpeg2Sequence(5, 1, 0).data(), 22), 0);
}

TEST(HeaderReaders, AvcParameterSets)
{
    std::vector<BYTE> units = AvcUnits();
    Fixture f(units);
    // Cleared by the test, since ReadAvcHeader gathers the parameter sets in it across calls.
    CBaseSplitterFileEx::AvcHeader h = {};
    CMediaType mt;
    // The first call sees only the SPS; the retained record completes on the second.
    size_t ppsAt = 0;
    // Finds the start code of the PPS, which splits the stream into the two ranges passed below.
    for (size_t i = 0; i + 4 < units.size(); i++)
        if (units[i] == 0 && units[i + 3] == 1 && units[i + 4] == 0x68)
            ppsAt = i;
    f->Seek(4);
    EXPECT_FALSE(f->ReadAvcHeader(h, int(ppsAt - 4), &mt));
    EXPECT_GT(h.spslen, 0);
    f->Seek(int64_t(ppsAt));
    ASSERT_TRUE(f->ReadAvcHeader(h, int(units.size() - ppsAt), &mt));
    EXPECT_EQ(h.width, 1920u);
    // The SPS codes 1088 lines without cropping, and the reader is expected to report 1080.
    EXPECT_EQ(h.height, 1080u);
    EXPECT_EQ(h.profile, 66);
    EXPECT_EQ(h.level, 40);
    ASSERT_EQ(mt.formattype, FORMAT_MPEG2Video);
    const auto* vi = reinterpret_cast<const MPEG2VIDEOINFO*>(mt.pbFormat);
    EXPECT_EQ(vi->hdr.bmiHeader.biCompression, MAKEFOURCC('A', 'V', 'C', '1'));
    const BYTE* seq = reinterpret_cast<const BYTE*>(vi->dwSequenceHeader);
    // Each parameter set follows a 16-bit big-endian length in place of its start code. The access
    // unit delimiter between the two sets is not part of the record, and the PPS has 4 bytes,
    // hence the total below.
    size_t spsLen = size_t(seq[0] << 8 | seq[1]);
    EXPECT_EQ(seq[2], 0x67);
    EXPECT_EQ(seq[2 + spsLen + 2], 0x68);
    EXPECT_EQ(vi->cbSequenceHeader, DWORD(2 + spsLen + 2 + 4));

    // A Golomb code whose zeros run on is refused, and the reader ends.
    Fixture bad(AvcUnits(40));
    CBaseSplitterFileEx::AvcHeader b = {};
    bad->Seek(4);
    // The leading four bytes are skipped by the Seek, so they come off the length too.
    EXPECT_FALSE(bad->ReadAvcHeader(b, int(AvcUnits(40).size()) - 4));
    EXPECT_EQ(b.width, 0u);
    // Here the SPS breaks off into zeros up to the end of the data, and no SPS position may be
    // recorded.
    Fixture zeros(std::vector<BYTE>{9, 9, 9, 9, 0, 0, 0, 1, 0x67, 66, 0, 40, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    CBaseSplitterFileEx::AvcHeader z = {};
    zeros->Seek(4);
    EXPECT_FALSE(zeros->ReadAvcHeader(z, 20));
    EXPECT_EQ(z.spspos, 0);
}

TEST(HeaderReaders, AudioHeaders)
{
    {
        Fixture f({0xFF, 0xFB, 0x90, 0x64, 0, 0, 0, 0});
        CBaseSplitterFileEx::MpaHeader h;
        CMediaType mt;
        ASSERT_TRUE(f->ReadMpegAudioHeader(h, 8, &mt));
        EXPECT_EQ(h.layer, 3);
        EXPECT_EQ(h.nSamplesPerSec, 44100);
        // 144 * 128000 / 44100 is 417.9, cut to 417 as the padding bit is clear.
        EXPECT_EQ(h.FrameSize, 417);
        EXPECT_EQ(mt.subtype, FOURCCMap(WAVE_FORMAT_MPEGLAYER3));
        ASSERT_EQ(mt.cbFormat, sizeof(MPEGLAYER3WAVEFORMAT));
        const auto* w = reinterpret_cast<const MPEGLAYER3WAVEFORMAT*>(mt.pbFormat);
        EXPECT_EQ(w->wfx.cbSize, MPEGLAYER3_WFX_EXTRA_BYTES);
        EXPECT_EQ(w->nBlockSize, 417);
        EXPECT_EQ(w->wfx.nAvgBytesPerSec, 128000u / 8);
    }
    // Bitrate indexes 0 and 15 name no usable rate. The 0x04 keeps the sample rate valid at 48
    // kHz, so the refusal can only come from the index. The cast prints the byte as a number, not
    // a character.
    for (BYTE index : {0x00, 0xF0}) {
        Fixture f({0xFF, 0xFB, BYTE(index | 0x04), 0x64, 0, 0, 0, 0});
        CBaseSplitterFileEx::MpaHeader h;
        EXPECT_FALSE(f->ReadMpegAudioHeader(h, 8)) << int(index);
    }
    {
        Fixture f({0xFF, 0xFD, 0xA4, 0x04, 0, 0, 0, 0});  // MPEG-1 layer 2, 192 kbit/s, 48 kHz
        CBaseSplitterFileEx::MpaHeader h;
        CMediaType mt;
        ASSERT_TRUE(f->ReadMpegAudioHeader(h, 8, &mt));
        const auto* w = reinterpret_cast<const MPEG1WAVEFORMAT*>(mt.pbFormat);
        EXPECT_EQ(w->wfx.wFormatTag, WAVE_FORMAT_MPEG);
        EXPECT_EQ(w->fwHeadLayer, ACM_MPEG_LAYER2);
        // 144 * 192000 / 48000 = 576 bytes in a frame.
        EXPECT_EQ(w->wfx.nBlockAlign, 576);
        EXPECT_EQ(w->wfx.cbSize, 22);
    }
    {
        // bsid 9 halves the 48 kHz rate.
        Fixture f({0x0B, 0x77, 0, 0, 0x0A, 0x48, 0x40, 0, 0, 0});
        CBaseSplitterFileEx::Ac3Header h;
        CMediaType mt;
        ASSERT_TRUE(f->ReadAc3Header(h, 10, &mt));
        const auto* w = reinterpret_cast<const WAVEFORMATEX*>(mt.pbFormat);
        // Byte 0x48 holds bsid 9 in its upper five bits, and the 0x40 after it codes two channels.
        EXPECT_EQ(w->nSamplesPerSec, 24000u);
        EXPECT_EQ(w->nChannels, 2);
        EXPECT_EQ(mt.subtype, MEDIASUBTYPE_DOLBY_AC3);
    }
    {
        // ADTS, AAC LC, 48 kHz, stereo, 200-byte frame, no CRC.
        Fixture f({0xFF, 0xF1, 0x4C, 0x80, 0x19, 0x1F, 0xFC, 0, 0, 0});
        CBaseSplitterFileEx::AacHeader h;
        CMediaType mt;
        ASSERT_TRUE(f->ReadAacHeader(h, 10, &mt));
        EXPECT_EQ(h.frame_size, 200);
        // The 200 bytes include the ADTS header, which is 7 bytes without a CRC.
        EXPECT_EQ(h.FrameSize, 193);
        const auto* w = reinterpret_cast<const WAVEFORMATEX*>(mt.pbFormat);
        ASSERT_EQ(w->cbSize, 2);
        const BYTE* config = reinterpret_cast<const BYTE*>(w + 1);
        // The two config bytes pack object type 2 in 5 bits, rate index 3 in 4 and 2 channels in
        // 4: 00010 0011 0010 000 is 0x11 0x90.
        EXPECT_EQ(config[0], 0x11);
        EXPECT_EQ(config[1], 0x90);
    }
    {
        // HDMV LPCM: stereo, 48 kHz, 16 bits; three bytes are no header.
        Fixture f({0x03, 0xC0, 0x31, 0x40});
        CBaseSplitterFileEx::HdmvLpcmHeader h;
        CMediaType mt;
        ASSERT_TRUE(f->ReadHdmvLpcmHeader(h, &mt));
        const auto* w = reinterpret_cast<const WAVEFORMATEX*>(mt.pbFormat);
        EXPECT_EQ(w->nChannels, 2);
        EXPECT_EQ(w->nBlockAlign, 4);
        // The short input is one byte less than the header, so the read must fail even though each
        // byte present is valid.
        Fixture shortOne({0x03, 0xC0, 0x31});
        EXPECT_FALSE(shortOne->ReadHdmvLpcmHeader(h));
    }
}

TEST(HeaderReaders, Vc1FrameRates)
{
    struct Case {
        int numerator, denominator;
        REFERENCE_TIME period;
    } cases[] = {{2, 1, 400000}, {3, 2, 333666}, {6, 1, 0}, {7, 2, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.numerator);
        BitWriter w;
        w.Raw({0, 0, 1, 0x0F});
        w.Put(3, 2), w.Put(2, 3), w.Put(1, 2), w.Put(0, 3), w.Put(0, 5), w.Put(0, 1);
        // Sizes are coded as half minus one, so 959 and 539 mean 1920 and 1080.
        w.Put(959, 12), w.Put(539, 12), w.Put(0, 6);
        w.Put(1, 1), w.Put(1919, 14), w.Put(1079, 14), w.Put(0, 1);
        w.Put(1, 1), w.Put(0, 1), w.Put(c.numerator, 8), w.Put(c.denominator, 4);
        while (w.bits % 8)
            w.Put(0, 1);
        w.Raw({0, 0, 1, 0x0E, 0x55, 0x55, 0, 0, 1, 0x0D, 0x11, 0x22, 0x33, 0x44});
        Fixture f(w.bytes);
        CBaseSplitterFileEx::Vc1Header h;
        CMediaType mt;
        ASSERT_TRUE(f->ReadVc1Header(h, int(w.bytes.size()), &mt));
        EXPECT_EQ(h.width, 1920u);
        EXPECT_EQ(h.AvgTimePerFrame, c.period);
        // The sequence bytes run to the frame, past the entry-point header.
        EXPECT_EQ(mt.cbFormat, sizeof(VIDEOINFOHEADER2) + 1 + w.bytes.size() - 8);
    }
}

TEST(HeaderReaders, AdaptationFieldLengthsPastThePacket)
{
    // 183 fills the packet legally; 184 and more leave no room for the field itself.
    for (int length : {183, 184, 200, 255}) {
        // Twelve bytes because ParseTsHeader may read that far. The flag byte is 0, so no clock is
        // looked for and only the length matters.
        BYTE b[12] = {0x47, 0x01, 0x00, 0x30, BYTE(length), 0x00};
        CBaseSplitterFileEx::TsHeader h;
        const int used = CBaseSplitterFileEx::ParseTsHeader(b, h);
        EXPECT_EQ(h.bytes, 0) << length;
        EXPECT_GE(used, 5) << length;
        // Header and payload together must stay within one packet: 183 gives 188 + 0, longer
        // fields give 5 + 0.
        EXPECT_LE(used + h.bytes, 188) << length;
        // At 183 the payload flag stays as the packet set it, so it is checked only above that.
        if (length > 183)
            EXPECT_FALSE(h.payload) << length;
    }
}

TEST(HeaderReaders, Ac3FrameSizeCodesPastTheTable)
{
    // 48 kHz, bsid 8: codes 0-37 are frame sizes, 38-63 are not.
    for (int code = 30; code < 64; code++) {
        // A code below 64 leaves the top two bits of its byte zero, which select 48 kHz. Starting
        // at 30 tests both sides of the limit between 37 and 38.
        Fixture f({0x0B, 0x77, 0, 0, BYTE(code), 0x40, 0x40, 0, 0, 0});
        CBaseSplitterFileEx::Ac3Header h;
        CMediaType mt;
        EXPECT_EQ(f->ReadAc3Header(h, 10, &mt), code < 38) << code;
    }
}
