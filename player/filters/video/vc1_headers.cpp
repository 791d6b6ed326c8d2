/*
 * Reads VC-1 advanced-profile headers bit by bit, as far as the picture parameters need them. A
 * sequence header has to succeed before an entry point is accepted, a picture needs both, and a
 * second field needs the picture of its frame. Each parser fills a local copy and hands it over
 * only on success, so a damaged header leaves the caller's structure unchanged. Fields whose
 * values are not kept are still read, because the position of everything after them depends on it.
 */
#include "player/filters/video/vc1_headers.h"

#include "player/filters/video/bitstream_reader.h"

namespace {

// The quantiser of an implicitly quantised picture index.
const int kPquantImplicit[32] = {0,  1,  2,  3,  4,  5,  6,  7,  8,  6,  7,  8,  9,  10, 11, 12,
                                 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 27, 29, 31};

// Unary code with at most max ones: the number of ones read.
int Unary(BitstreamReader& r, int max)
{
    // The closing zero is consumed, but after max ones no zero is expected. With max 4, 110 gives
    // 2 from three bits and 1111 gives 4 from four.
    int n = 0;
    while (n < max && r.Bit())
        n++;
    return n;
}

int MvMode(BitstreamReader& r, int pquant, bool allowIntensity, bool& intensity)
{
    // The codes by rate: 1, 01, 001, 0000, 0001.
    static const int high[5] = {0, 1, 2, 3, -1};
    // At low rates the same codes rank the modes differently: 01 is mode 1 in the high table and
    // mode 0 here. In both tables -1 marks intensity compensation, after which the real mode
    // follows in a second code.
    static const int low[5] = {3, 0, 2, 1, -1};
    int code;
    if (r.Bit())
        code = 0;
    else if (r.Bit())
        code = 1;
    else if (r.Bit())
        code = 2;
    else
        code = allowIntensity && r.Bit() ? 4 : 3;
    const int mode = (pquant > 12 ? low : high)[code];
    intensity = mode == -1;
    return mode;
}

}  // namespace

bool ParseVc1SequenceHeader(const uint8_t* data, size_t size, Vc1Sequence& seq)
{
    BitstreamReader r(data, size);
    // Starts from the old values, so the entry-point fields survive a repeated sequence header.
    Vc1Sequence s = seq;
    s.profile = int(r.Bits(2));
    if (s.profile != 3)
        return false;
    s.level = int(r.Bits(3));
    s.colordiff = int(r.Bits(2));
    r.Bits(3);
    r.Bits(5);
    s.postprocFlag = int(r.Bits(1));
    s.maxCodedWidth = int(r.Bits(12)) * 2 + 2;
    s.maxCodedHeight = int(r.Bits(12)) * 2 + 2;
    s.pulldown = int(r.Bits(1));
    s.interlace = int(r.Bits(1));
    s.tfcntrFlag = int(r.Bits(1));
    s.finterpFlag = int(r.Bits(1));
    r.Bits(1);
    s.psf = int(r.Bits(1));
    // Only 4:2:0 chroma (colordiff 1) is accepted, and a header that ran past its data fails here.
    if (r.Overrun() || s.level > 4 || s.colordiff != 1)
        return false;
    s.valid = true;
    // The maximum size applies until an entry point codes its own.
    s.codedWidth = s.maxCodedWidth;
    s.codedHeight = s.maxCodedHeight;
    seq = s;
    return true;
}

bool ParseVc1EntryPoint(const uint8_t* data, size_t size, Vc1Sequence& seq)
{
    if (!seq.valid)
        return false;
    BitstreamReader r(data, size);
    Vc1Sequence s = seq;
    s.brokenLink = int(r.Bits(1));
    s.closedEntry = int(r.Bits(1));
    s.panscanFlag = int(r.Bits(1));
    s.refdistFlag = int(r.Bits(1));
    s.loopfilter = int(r.Bits(1));
    s.fastuvmc = int(r.Bits(1));
    s.extendedMv = int(r.Bits(1));
    s.dquant = int(r.Bits(2));
    s.vstransform = int(r.Bits(1));
    s.overlap = int(r.Bits(1));
    s.quantizer = int(r.Bits(2));
    if (r.Bit()) {  // CODED_SIZE_FLAG
        s.codedWidth = int(r.Bits(12)) * 2 + 2;
        s.codedHeight = int(r.Bits(12)) * 2 + 2;
    }
    if (s.extendedMv)
        s.extendedDmv = int(r.Bits(1));
    // A coded size may be smaller than the sequence's maximum but not larger.
    if (r.Overrun() || s.codedWidth > s.maxCodedWidth || s.codedHeight > s.maxCodedHeight)
        return false;
    s.entryValid = true;
    seq = s;
    return true;
}

namespace {

// The field-level part of a picture header, from PQINDEX on, as far as the
// picture parameters need it.
bool ParseFieldLevel(BitstreamReader& r, const Vc1Sequence& seq, Vc1Picture& p)
{
    // Index 0 is refused, which also stops a zeroed header.
    const int pqindex = int(r.Bits(5));
    if (pqindex == 0)
        return false;
    // The implicit table is not monotonic: index 8 gives 8, but index 9 gives 6. The result also
    // chooses the MVMODE table, so it has to be known before that code is read.
    p.pquant = seq.quantizer == 0 ? kPquantImplicit[pqindex] : pqindex;
    if (pqindex <= 8)
        r.Bits(1);  // HALFQP
    if (seq.quantizer == 1)
        r.Bits(1);  // PQUANTIZER
    if (seq.postprocFlag)
        r.Bits(2);
    // Motion fields are read for P pictures only; other types keep the default mode and scale.
    if (p.type != Vc1Picture::P)
        return !r.Overrun();
    // The NUMREF bit is consumed for field pictures only, since the test of fcm comes first.
    if (p.fcm == 2 && !r.Bit())
        r.Bits(1);  // NUMREF 0: REFFIELD
    if (seq.extendedMv)
        Unary(r, 3);  // MVRANGE
    if (p.fcm != 0 && seq.extendedDmv)
        Unary(r, 3);  // DMVRANGE
    // Frame-interlaced pictures have two flags in place of the MVMODE code, so they finish here.
    if (p.fcm == 1) {
        p.mvmode = r.Bit() ? 1 : 0;  // 4MVSWITCH
        p.intensityComp = r.Bit() != 0;
        if (p.intensityComp) {
            p.lumscale = int(r.Bits(6));
            p.lumshift = int(r.Bits(6));
        }
        return !r.Overrun();
    }
    p.mvmode = MvMode(r, p.pquant, true, p.intensityComp);
    if (p.intensityComp) {
        bool again = false;
        // Replaces the -1 of the first code with the real mode. Intensity is not allowed this
        // time, so the result is 0 to 3.
        p.mvmode = MvMode(r, p.pquant, false, again);
        // A field picture says which fields are compensated: both, bottom or top.
        const int fields = p.fcm != 2 ? 1 : (r.Bit() ? 3 : (r.Bit() ? 2 : 1));
        p.lumscale = int(r.Bits(6));
        p.lumshift = int(r.Bits(6));
        // With both fields compensated a second pair follows; the first one is kept.
        if (fields == 3) {
            r.Bits(6);
            r.Bits(6);
        }
    }
    return p.mvmode >= 0 && !r.Overrun();
}

// The two field types of a field-interlaced frame by FPTYPE.
const int kFirstField[8] = {Vc1Picture::I, Vc1Picture::I, Vc1Picture::P,  Vc1Picture::P,
                            Vc1Picture::B, Vc1Picture::B, Vc1Picture::BI, Vc1Picture::BI};
const int kSecondField[8] = {Vc1Picture::I, Vc1Picture::P,  Vc1Picture::I, Vc1Picture::P,
                             Vc1Picture::B, Vc1Picture::BI, Vc1Picture::B, Vc1Picture::BI};

}  // namespace

bool ParseVc1Picture(const uint8_t* data, size_t size, const Vc1Sequence& seq, Vc1Picture& pic)
{
    if (!seq.valid || !seq.entryValid)
        return false;
    BitstreamReader r(data, size);
    Vc1Picture p;
    // 0 is progressive, 10 frame-interlace and 11 field-interlace. A progressive sequence has no
    // such bits, and fcm stays 0.
    if (seq.interlace)
        p.fcm = r.Bit() ? (r.Bit() ? 2 : 1) : 0;
    int fptype = 0;
    if (p.fcm == 2) {
        fptype = int(r.Bits(3));
        p.type = kFirstField[fptype];
        p.secondType = kSecondField[fptype];
    } else {
        static const int types[5] = {Vc1Picture::P, Vc1Picture::B, Vc1Picture::I, Vc1Picture::BI, Vc1Picture::Skipped};
        p.type = types[Unary(r, 4)];
    }
    if (seq.tfcntrFlag)
        r.Bits(8);
    if (seq.pulldown) {
        // The same two bits are a repeat count for progressive content and TFF with RFF for
        // interlaced content. Without pulldown, tff keeps its default of 1.
        if (!seq.interlace || seq.psf) {
            r.Bits(2);  // RPTFRM
        } else {
            p.tff = int(r.Bits(1));
            r.Bits(1);  // RFF
        }
    }
    if (seq.panscanFlag && r.Bit())
        return false;  // pan-scan windows: not used by the decoders we drive
    // A skipped picture has no fields from here on and keeps the defaults.
    if (p.type != Vc1Picture::Skipped) {
        p.rndctrl = int(r.Bits(1));
        if (seq.interlace)
            r.Bits(1);  // UVSAMP
        if (p.fcm == 2) {
            // The order of the conditions matters, because the two bits may be consumed only if
            // REFDIST is present; 3 is the escape to a longer unary code.
            if (seq.refdistFlag && fptype < 4 && r.Bits(2) == 3)
                Unary(r, 14);  // REFDIST
            if (fptype >= 4 && r.Bits(3) == 7)
                r.Bits(4);  // BFRACTION
        } else if (p.fcm == 0) {
            if (seq.finterpFlag)
                r.Bits(1);  // INTERPFRM
            if (p.type == Vc1Picture::B && r.Bits(3) == 7)
                r.Bits(4);  // BFRACTION
        }
        if (!ParseFieldLevel(r, seq, p))
            return false;
    }
    if (r.Overrun())
        return false;
    pic = p;
    return true;
}

bool ParseVc1SecondField(const uint8_t* data, size_t size, const Vc1Sequence& seq, const Vc1Picture& frame,
                         Vc1Picture& field)
{
    if (frame.fcm != 2)
        return false;
    BitstreamReader r(data, size);
    Vc1Picture p;
    // Has to be set before the field-level parse, which reads NUMREF, DMVRANGE and the compensated
    // fields according to it. TFF and rounding are copied from the frame, as a field header does
    // not carry them.
    p.fcm = 2;
    p.tff = frame.tff;
    p.rndctrl = frame.rndctrl;
    p.type = frame.secondType;
    p.secondType = frame.secondType;
    if (!ParseFieldLevel(r, seq, p))
        return false;
    field = p;
    return true;
}
