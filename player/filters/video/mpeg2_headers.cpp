/*
 * Walks the start codes of one MPEG-1 or MPEG-2 picture and turns the headers behind them into
 * plain structs. ParseMpeg2Picture cuts the buffer into units, from one start code to the next,
 * and hands a unit's payload to the matching helper through a bit reader limited to that unit.
 * Sequence headers and extensions write to the caller's Mpeg2Sequence, which lasts from picture to
 * picture, while Mpeg2Picture starts fresh on each call. Order matters: slices and the picture
 * coding extension count only after a picture header, and a slice also needs a valid sequence.
 * Mpeg2SampleAspect works later from the stored sequence alone.
 */
#include "player/filters/video/mpeg2_headers.h"

#include <numeric>

#include <cstring>

#include "player/filters/video/bitstream_reader.h"

const uint8_t kZigzagScan[64] = {0,  1,  8,  16, 9,  2,  3,  10, 17, 24, 32, 25, 18, 11, 4,  5,  12, 19, 26, 33, 40, 48,
                                 41, 34, 27, 20, 13, 6,  7,  14, 21, 28, 35, 42, 49, 56, 57, 50, 43, 36, 29, 22, 15, 23,
                                 30, 37, 44, 51, 58, 59, 52, 45, 38, 31, 39, 46, 53, 60, 61, 54, 47, 55, 62, 63};

namespace {

// The default intra matrix in raster order.
constexpr uint8_t kDefaultIntra[64] = {8,  16, 19, 22, 26, 27, 29, 34, 16, 16, 22, 24, 27, 29, 34, 37,
                                       19, 22, 26, 27, 29, 34, 34, 38, 22, 22, 26, 27, 29, 34, 37, 40,
                                       22, 26, 27, 29, 32, 35, 40, 48, 26, 27, 29, 32, 35, 40, 48, 58,
                                       26, 27, 29, 34, 38, 46, 56, 69, 27, 29, 35, 38, 46, 56, 69, 83};

// Matrices are kept in scan order, as a stream sends them, so the raster table is read through the
// scan: index 3 takes raster position 16, which holds 19.
void DefaultIntra(uint8_t* m)
{
    for (int i = 0; i < 64; i++)
        m[i] = kDefaultIntra[kZigzagScan[i]];
}

// Stops at the first zero with m partly written, so callers read into a local array and copy it on
// success. Running out of bits is left for the caller to check.
bool ReadMatrix(BitstreamReader& r, uint8_t* m)
{
    for (int i = 0; i < 64; i++) {
        m[i] = uint8_t(r.Bits(8));
        if (m[i] == 0)
            return false;  // a zero weight is forbidden
    }
    return true;
}

// Writes to seq only after all fields are read and checked, so a damaged header leaves the
// previous sequence in force.
bool ParseSequenceHeader(BitstreamReader& r, Mpeg2Sequence& seq)
{
    const int w = int(r.Bits(12)), h = int(r.Bits(12));
    seq.aspectCode = int(r.Bits(4));
    r.Bits(4);   // frame rate
    r.Bits(18);  // bit rate
    r.Bits(1);
    r.Bits(10);
    r.Bits(1);
    uint8_t m[2][64];
    // Without its flag a matrix goes back to the default, not to the one an earlier sequence
    // header sent.
    if (r.Bit()) {
        if (!ReadMatrix(r, m[0]))
            return false;
    } else {
        DefaultIntra(m[0]);
    }
    if (r.Bit()) {
        if (!ReadMatrix(r, m[1]))
            return false;
    } else {
        memset(m[1], 16, 64);
    }
    if (r.Overrun() || w == 0 || h == 0)
        return false;
    seq.width = w;
    seq.height = h;
    memcpy(seq.matrix[0], m[0], 64);
    memcpy(seq.matrix[1], m[1], 64);
    // Chroma starts with the luma matrices; a quant matrix extension may replace them later.
    memcpy(seq.matrix[2], m[0], 64);
    memcpy(seq.matrix[3], m[1], 64);
    // Counts as MPEG-1 until a sequence extension sets the flag again. MbHeight and the meaning of
    // the aspect code depend on it.
    seq.mpeg2 = false;
    seq.valid = true;
    return true;
}

// Returns false only for an extension that is cut short or holds a forbidden value. Other ids, and
// a picture coding extension before its picture header, are passed over with true.
bool ParseExtension(BitstreamReader& r, Mpeg2Sequence& seq, Mpeg2Picture& pic, bool& sawPicture)
{
    const int id = int(r.Bits(4));
    if (id == 1) {  // sequence extension
        r.Bits(8);
        const bool progressive = r.Bit();
        seq.chromaFormat = int(r.Bits(2));
        const int hx = int(r.Bits(2)), vx = int(r.Bits(2));
        if (r.Overrun())
            return false;
        r.Bits(12);  // bit_rate_extension
        r.Bits(1);
        r.Bits(8);  // vbv_buffer_size_extension
        const bool lowDelay = r.Bit();
        if (!r.Overrun())  // a short extension still gives the size
            seq.lowDelay = lowDelay;
        // The extension carries the bits above the header's twelve. Masking first lets a repeated
        // extension replace them: width 1920 with hx 1 gives 1920 + 4096 = 6016, however often it
        // is sent.
        seq.width = (seq.width & 0xFFF) | hx << 12;
        seq.height = (seq.height & 0xFFF) | vx << 12;
        seq.mpeg2 = true;
        seq.progressiveSequence = progressive;
    } else if (id == 3) {  // quant matrix extension
        uint8_t m[64];
        for (int k = 0; k < 4; k++) {
            if (!r.Bit())
                continue;
            // Read into a local array, so a matrix cut short does not replace the stored one;
            // those already copied in this loop stay.
            if (!ReadMatrix(r, m) || r.Overrun())
                return false;
            memcpy(seq.matrix[k], m, 64);
            if (k < 2)  // a luma matrix is also the chroma one until that is sent
                memcpy(seq.matrix[k + 2], m, 64);
        }
    } else if (id == 8 && sawPicture) {  // picture coding extension
        // These replace the codes that the picture header gave.
        pic.fcode[0][0] = int(r.Bits(4));
        pic.fcode[0][1] = int(r.Bits(4));
        pic.fcode[1][0] = int(r.Bits(4));
        pic.fcode[1][1] = int(r.Bits(4));
        pic.intraDcPrecision = int(r.Bits(2));
        pic.pictureStructure = int(r.Bits(2));
        pic.topFieldFirst = int(r.Bits(1));
        pic.framePredFrameDct = int(r.Bits(1));
        pic.concealmentMotionVectors = int(r.Bits(1));
        pic.qScaleType = int(r.Bits(1));
        pic.intraVlcFormat = int(r.Bits(1));
        pic.alternateScan = int(r.Bits(1));
        pic.repeatFirstField = int(r.Bits(1));
        pic.chroma420Type = int(r.Bits(1));
        pic.progressiveFrame = int(r.Bits(1));
        if (r.Overrun() || pic.pictureStructure == 0)
            return false;
    }
    return true;
}

// row is the start code's last byte and counts from 1, while verticalPosition counts from 0.
bool ParseSliceHeader(BitstreamReader& r, const Mpeg2Sequence& seq, Mpeg2Slice& s, int row)
{
    const uint64_t start = r.Position();
    int ext = 0;
    // Slice codes end at 0xAF, which is 175 rows of 16 lines, or 2800 lines. Taller pictures send
    // three more bits: ext 1 with row 1 gives row 128.
    if (seq.height > 2800)
        ext = int(r.Bits(3));
    s.verticalPosition = (ext << 7) + row - 1;
    s.quantiserScaleCode = int(r.Bits(5));
    if (r.PeekBits(1)) {
        r.Bits(1);  // intra_slice_flag
        r.Bits(1);
        r.Bits(7);
        // The loop also consumes the closing 0 bit. The overrun test inside it ends the loop when
        // the data is cut short.
        while (r.Bit()) {  // extra_bit_slice and its information byte
            r.Bits(8);
            if (r.Overrun())
                return false;
        }
    } else {
        r.Bits(1);  // extra_bit_slice, 0
    }
    s.headerBits = int(r.Position() - start);
    return !r.Overrun() && s.quantiserScaleCode != 0 && s.verticalPosition < seq.MbHeight();
}

}  // namespace

bool Mpeg2SampleAspect(const Mpeg2Sequence& seq, int& num, int& den)
{
    int64_t n = 0, d = 0;
    if (seq.mpeg2) {
        static const int kDisplay[5][2] = {{0, 0}, {1, 1}, {4, 3}, {16, 9}, {221, 100}};
        if (seq.aspectCode < 1 || seq.aspectCode > 4 || seq.width <= 0 || seq.height <= 0)
            return false;
        if (seq.aspectCode == 1) {
            n = d = 1;
        } else {
            // The display ratio is spread over the coded size: 16:9 at 1440 x 1080 gives 17280 /
            // 12960, reduced to 4:3. The products are 64-bit until reduced.
            n = int64_t(kDisplay[seq.aspectCode][0]) * seq.height;
            d = int64_t(kDisplay[seq.aspectCode][1]) * seq.width;
        }
    } else {
        // Height of a pel over its width, in ten-thousandths.
        static const int kPel[15] = {0,    10000, 6735,  7031,  7615,  8055,  8437, 8935,
                                     9157, 9815,  10255, 10695, 10950, 11575, 12015};
        if (seq.aspectCode < 1 || seq.aspectCode > 14)
            return false;
        // The table holds height over width, so it goes into the denominator: code 2 gives 10000 /
        // 6735, reduced to 2000 / 1347.
        n = 10000;
        d = kPel[seq.aspectCode];
    }
    const int64_t g = std::gcd(n, d);
    num = int(n / g);
    den = int(d / g);
    return true;
}

size_t FindStartCode(const uint8_t* buf, size_t size, size_t from)
{
    // The bound is written as a sum because size - 3 would wrap round for buffers under three
    // bytes.
    for (size_t i = from; i + 3 <= size; i++)
        if (buf[i] == 0 && buf[i + 1] == 0 && buf[i + 2] == 1)
            return i;
    return size;
}

Mpeg2ParseResult ParseMpeg2Picture(const uint8_t* buf, size_t size, Mpeg2Sequence& seq, Mpeg2Picture& pic)
{
    // The caller's old slices and parameters are dropped even when the parse then fails; seq keeps
    // whatever headers were accepted before the failure.
    pic = Mpeg2Picture();
    bool sawPicture = false;
    size_t pos = FindStartCode(buf, size, 0);
    // A start code without its code byte ends the walk.
    while (pos + 4 <= size) {
        // The next start code begins after this one's code byte: "00 00 01 00 00 01" is one
        // picture start code and the start of the next one, not two overlapping ones.
        const size_t next = FindStartCode(buf, size, pos + 4);
        const int code = buf[pos + 3];
        BitstreamReader r(buf + pos + 4, next - pos - 4);
        if (code == 0xB3) {
            if (sawPicture)
                break;  // the next picture's headers
            if (!ParseSequenceHeader(r, seq))
                return Mpeg2ParseResult::Damaged;
        } else if (code == 0xB5) {
            if (!ParseExtension(r, seq, pic, sawPicture))
                return Mpeg2ParseResult::Damaged;
        } else if (code == 0x00) {
            // A second picture header ends this picture, and the data from there on is not read.
            if (sawPicture)
                break;
            pic.temporalReference = int(r.Bits(10));
            pic.codingType = int(r.Bits(3));
            r.Bits(16);
            if (pic.codingType == 2 || pic.codingType == 3) {
                r.Bits(1);
                // The picture header has one code per direction, used here for both components
                // until a picture coding extension gives separate ones.
                pic.fcode[0][0] = pic.fcode[0][1] = int(r.Bits(3));
            }
            if (pic.codingType == 3) {
                r.Bits(1);
                pic.fcode[1][0] = pic.fcode[1][1] = int(r.Bits(3));
            }
            if (r.Overrun() || pic.codingType < 1 || pic.codingType > 3)
                return Mpeg2ParseResult::Damaged;
            sawPicture = true;
        } else if (code >= 0x01 && code <= 0xAF && sawPicture) {
            if (!seq.valid)
                return Mpeg2ParseResult::Damaged;
            Mpeg2Slice s;
            s.offset = pos;
            s.size = next - pos;
            if (!ParseSliceHeader(r, seq, s, code))
                return Mpeg2ParseResult::Damaged;
            pic.slices.push_back(s);
        }
        pos = next;
    }
    if (!sawPicture)
        return Mpeg2ParseResult::NoPicture;
    return seq.valid ? Mpeg2ParseResult::Picture : Mpeg2ParseResult::Damaged;
}
