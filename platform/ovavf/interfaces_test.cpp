// Every private interface of the video transform called through its vtable slot,
// the way a caller that knows only the slot numbers calls it.
#include <gtest/gtest.h>

#include "platform/dshow/streams.h"

#include <dvdmedia.h>

#include "platform/dshow/mtype.h"
#include "platform/ovavf/codec_map.h"
#include "platform/ovavf/ovavf_interfaces.h"
#include "platform/ovavf/testing/transform_rig.h"

extern "C" {
#include <libavcodec/avcodec.h>
}

using namespace ovavf;
using namespace ovavf::testing;

namespace {

// Reads the vtable pointer at the start of the object, takes the entry at slot and calls it with
// the object as the hidden first argument. Callers spell out the argument types because deduction
// would follow the literal: 30000000 would travel as an int where the slot expects a LONGLONG, and
// nullptr would not become an IUnknown*.
template <class R, class... A>
R CallSlot(void* itf, int slot, A... args)
{
    auto fn = reinterpret_cast<R(STDMETHODCALLTYPE*)(void*, A...)>((*static_cast<void***>(itf))[slot]);
    return fn(itf, args...);
}

// com is declared before filter, so it is set up before LoadFilter runs and torn down after the
// filter is released. Each test gets its own fixture and so starts from a newly loaded filter.
struct Slots : ::testing::Test {
    vaz::dshow::testkit::ComScope com;
    ComPtr<IBaseFilter> filter = LoadFilter(L"ovavf.dll", CLSID_VideoTransform);
    // Returns a borrowed pointer, valid while filter lives and not to be released by the test;
    // null when the filter did not load or lacks the interface.
    void* Get(REFIID iid)
    {
        void* p = nullptr;
        if (filter)
            filter->QueryInterface(iid, &p);
        if (p)
            static_cast<IUnknown*>(p)->Release();  // the filter keeps it alive
        return p;
    }
};

}  // namespace

TEST_F(Slots, TransformControl)
{
    void* c = Get(IID_ITransformControl);
    ASSERT_TRUE(c);
    EXPECT_EQ((CallSlot<HRESULT, int, int>(c, 6, 202, 40)), S_OK);
    // Slot 5 returns the stored number itself, here 40, not just on or off.
    EXPECT_EQ((CallSlot<int, int>(c, 5, 202)), 40);
    EXPECT_EQ((CallSlot<HRESULT, int, int>(c, 6, 202, 500)), E_INVALIDARG);  // outside the range
    EXPECT_EQ((CallSlot<HRESULT, int, int>(c, 6, 928, 3)), S_FALSE);         // kept, no effect here
    EXPECT_EQ((CallSlot<HRESULT, int, const wchar_t*>(c, 10, 2004, L"C:\\shots")), S_OK);
    FeatureInfo info = {};
    EXPECT_EQ((CallSlot<HRESULT, int, FeatureInfo*>(c, 63, 201, &info)), S_OK);
    EXPECT_EQ(info.minimum, 0);
    EXPECT_EQ(info.maximum, 200);
    // The same two fields read again by raw offset: six ints of 4 bytes come before minimum, so it
    // sits at 24 and maximum at 28.
    EXPECT_EQ(*reinterpret_cast<int*>(reinterpret_cast<BYTE*>(&info) + 24), 0);
    EXPECT_EQ(*reinterpret_cast<int*>(reinterpret_cast<BYTE*>(&info) + 28), 200);
    // Failure codes are negative as an HRESULT, so this accepts whichever error comes back.
    EXPECT_LT((CallSlot<HRESULT, int, FeatureInfo*>(c, 63, 440, &info)), 0);  // a feature we lack
    EXPECT_EQ((CallSlot<HRESULT, int>(c, 71, 202)), S_OK);
    EXPECT_EQ((CallSlot<int, int>(c, 5, 202)), 0);  // back to its default
    wchar_t text[256];
    EXPECT_LT((CallSlot<HRESULT, wchar_t*, int>(c, 58, text, 256)), 0);  // nothing connected yet
    // Several of these sit right beside a real operation (57 and 59 around 58, 62 and 64 around
    // 63, 70 before 71), so an entry added or dropped in the interface shows up as a wrong answer.
    for (int slot : {3, 4, 7, 8, 9, 11, 30, 57, 59, 62, 64, 70})
        EXPECT_EQ(CallSlot<HRESULT>(c, slot), E_NOTIMPL) << slot;
}

// The steps build on each other: the file loaded through slot 4 supplies the language, group,
// picture and line answers, and the timing set through slot 28 shifts the line checked near the
// end.
TEST_F(Slots, SubtitleControl)
{
    void* s = Get(IID_ISubtitleControl);
    ASSERT_TRUE(s);
    wchar_t name[MAX_PATH];
    EXPECT_LT((CallSlot<HRESULT, wchar_t*>(s, 3, name)), 0);  // nothing loaded
    BSTR path = SysAllocString(Clip(L"sub.srt").c_str());
    EXPECT_EQ((CallSlot<HRESULT, BSTR>(s, 4, path)), S_OK);
    // The path is freed before slot 3 asks for it, so the filter has to hold its own copy.
    SysFreeString(path);
    EXPECT_EQ((CallSlot<HRESULT, wchar_t*>(s, 3, name)), S_OK);
    EXPECT_EQ(std::wstring(name), Clip(L"sub.srt"));
    int n = -1;
    EXPECT_EQ((CallSlot<HRESULT, int*>(s, 5, &n)), S_OK);
    EXPECT_EQ(n, 1);
    wchar_t* lang = nullptr;
    EXPECT_EQ((CallSlot<HRESULT, int, wchar_t**>(s, 6, 0, &lang)), S_OK);
    EXPECT_STREQ(lang, L"sub.srt");
    // The name is allocated for the caller, who frees it with the COM allocator.
    CoTaskMemFree(lang);
    EXPECT_EQ((CallSlot<HRESULT, int*>(s, 7, &n)), S_OK);
    EXPECT_EQ(n, 0);
    EXPECT_EQ((CallSlot<HRESULT, int>(s, 8, 0)), S_OK);
    BOOL b = TRUE;
    EXPECT_EQ((CallSlot<HRESULT, BOOL>(s, 10, TRUE)), S_OK);
    EXPECT_EQ((CallSlot<HRESULT, BOOL*>(s, 9, &b)), S_OK);
    EXPECT_TRUE(b);
    int x = 0, y = 0;
    EXPECT_EQ((CallSlot<HRESULT, BOOL, int, int>(s, 14, TRUE, 30, 70)), S_OK);
    EXPECT_EQ((CallSlot<HRESULT, BOOL*, int*, int*>(s, 13, &b, &x, &y)), S_OK);
    EXPECT_EQ(x, 30);
    EXPECT_EQ(y, 70);
    BOOL f1, f2, f3;
    EXPECT_EQ((CallSlot<HRESULT, BOOL, BOOL, BOOL>(s, 16, FALSE, TRUE, FALSE)), S_OK);
    EXPECT_EQ((CallSlot<HRESULT, BOOL*, BOOL*, BOOL*>(s, 15, &f1, &f2, &f3)), S_OK);
    // Only the middle flag was set to TRUE, so it has to come back in the middle position.
    EXPECT_TRUE(f2);
    SubtitleStyle style;
    style.fontSize = 30;
    style.colors[0] = RGB(255, 255, 0);
    style.fontName = L"Tahoma";
    EXPECT_EQ((CallSlot<HRESULT, const SubtitleStyle*>(s, 19, &style)), S_OK);
    // The constructor fills in the defaults (size 18, white, Arial), so reading 30, yellow and
    // Tahoma shows that slot 17 really wrote the record.
    SubtitleStyle back;
    EXPECT_EQ((CallSlot<HRESULT, SubtitleStyle*>(s, 17, &back)), S_OK);
    EXPECT_EQ(back.fontSize, 30);
    EXPECT_EQ(back.colors[0], RGB(255, 255, 0));
    EXPECT_STREQ(back.fontName.GetString(), L"Tahoma");
    int d, m, v;
    EXPECT_EQ((CallSlot<HRESULT, int, int, int>(s, 28, 1500, 25, 24)), S_OK);
    EXPECT_EQ((CallSlot<HRESULT, int*, int*, int*>(s, 27, &d, &m, &v)), S_OK);
    EXPECT_EQ(d, 1500);
    EXPECT_EQ(m, 25);
    EXPECT_EQ(v, 24);
    // A zero multiplier is refused and must leave the earlier 1500, 25, 24 in force, since the
    // line times below are computed from them.
    EXPECT_EQ((CallSlot<HRESULT, int, int, int>(s, 28, 0, 0, 1)), E_INVALIDARG);
    EXPECT_EQ((CallSlot<HRESULT, BOOL>(s, 43, TRUE)), S_OK);
    EXPECT_EQ((CallSlot<HRESULT, int*>(s, 44, &n)), S_OK);
    EXPECT_EQ(n, 1);
    EXPECT_EQ((CallSlot<HRESULT, int, int*>(s, 45, 0, &n)), S_OK);
    EXPECT_EQ(n, 1);
    EXPECT_EQ((CallSlot<HRESULT, int, BOOL>(s, 51, 0, FALSE)), S_OK);
    EXPECT_EQ((CallSlot<HRESULT, int, BOOL*>(s, 46, 0, &b)), S_OK);
    EXPECT_FALSE(b);
    EXPECT_EQ((CallSlot<HRESULT, int, BOOL*>(s, 47, 0, &b)), S_OK);
    EXPECT_EQ((CallSlot<HRESULT, int, int*>(s, 48, 2, &n)), S_OK);
    EXPECT_EQ(n, 0);  // no picture subtitles
    EXPECT_EQ((CallSlot<HRESULT, int, int*>(s, 49, 0, &n)), S_OK);
    EXPECT_EQ(n, 1);
    EXPECT_EQ((CallSlot<HRESULT, int, BOOL*>(s, 50, 0, &b)), S_OK);
    EXPECT_EQ((CallSlot<HRESULT, IUnknown*>(s, 52, nullptr)), S_OK);
    EXPECT_EQ((CallSlot<HRESULT, int>(s, 58, 1)), S_OK);
    EXPECT_EQ((CallSlot<HRESULT, int>(s, 58, 2)), E_INVALIDARG);
    EXPECT_EQ((CallSlot<HRESULT, int>(s, 58, 0)), S_OK);  // the picture over the video
    // The picture request against the colour key, at a time inside the (delayed) line.
    EXPECT_EQ((CallSlot<HRESULT, int, int>(s, 57, 320, 240)), S_OK);
    EXPECT_TRUE(CallSlot<BOOL>(s, 54));
    // Slot 10 hid the subtitles further up; they are shown again before a picture is requested.
    EXPECT_EQ((CallSlot<HRESULT, BOOL>(s, 10, FALSE)), S_OK);
    HBITMAP bmp = nullptr;
    RECT dst = {};
    int state = 0;
    // 30000000 is 3 s, inside the line, which runs from 1.5 s to about 6.7 s once delay and speed
    // are applied. state goes in as 0 and comes back as 1 with a new bitmap, which the caller
    // deletes.
    EXPECT_EQ(
        (CallSlot<HRESULT, LONGLONG, HBITMAP*, RECT*, COLORREF, int*>(s, 56, 30000000, &bmp, &dst, 0x100010, &state)),
        S_OK);
    EXPECT_TRUE(bmp);
    EXPECT_EQ(state, 1);
    EXPECT_GT(dst.right, dst.left);
    DeleteObject(bmp);
    // Same time and state still 1 from the first call, so the answer is S_FALSE instead of another
    // picture.
    EXPECT_EQ(
        (CallSlot<HRESULT, LONGLONG, HBITMAP*, RECT*, COLORREF, int*>(s, 56, 30000000, &bmp, &dst, 0x100010, &state)),
        S_FALSE);  // unchanged
    LONGLONG start = 0, stop = 0;
    EXPECT_EQ((CallSlot<HRESULT, double, LONGLONG>(s, 59, 25.0, 30000000)), S_OK);
    EXPECT_EQ((CallSlot<HRESULT, LONGLONG*, LONGLONG*>(s, 53, &start, &stop)), S_OK);
    EXPECT_EQ(start, 15000000);                        // 1.5 s late
    // Scaling comes before the delay: 50000000 * 25 / 24 = 52083333, plus 15000000 gives 67083333.
    // The start stays at the bare delay because the line begins at 0.
    EXPECT_EQ(stop, 50000000LL * 25 / 24 + 15000000);  // slowed by 25/24
    EXPECT_EQ((CallSlot<HRESULT, BOOL>(s, 55, TRUE)), S_OK);
    // Slot 11 is OnPrivateEvent rather than a reserved entry, but its default body gives the same
    // answer.
    for (int slot : {11, 12, 18, 20, 26, 29, 42})
        EXPECT_EQ(CallSlot<HRESULT>(s, slot), E_NOTIMPL) << slot;
}

TEST_F(Slots, VideoTransformInfoAndMixer)
{
    void* v = Get(IID_IVideoTransformInfo);
    ASSERT_TRUE(v);
    int w = 0, h = 0;
    // Nothing is connected in this test, so the three size and aspect queries must fail with this
    // exact code rather than report zeros.
    EXPECT_EQ((CallSlot<HRESULT, int*, int*>(v, 5, &w, &h)), VFW_E_NOT_CONNECTED);
    EXPECT_EQ((CallSlot<HRESULT, int*, int*>(v, 12, &w, &h)), VFW_E_NOT_CONNECTED);
    EXPECT_EQ((CallSlot<HRESULT, int*, int*>(v, 75, &w, &h)), VFW_E_NOT_CONNECTED);
    // A factor of 3 has to mean 3000 ms: with a value of 1000000, 3 * 1000000 / 1000 = 3000.
    EXPECT_EQ(CallSlot<UINT>(v, 6) * 3 / 1000, 3000u);
    EXPECT_EQ(CallSlot<HRESULT>(v, 7), VFW_E_NOT_CONNECTED);
    EXPECT_EQ(CallSlot<int>(v, 14), 0);
    EXPECT_EQ((CallSlot<HRESULT, const wchar_t*, int>(v, 3, L"text", 1000)), S_OK);
    for (int slot : {8, 9, 10, 11, 13, 15, 40, 74, 76, 83})
        EXPECT_EQ(CallSlot<HRESULT>(v, slot), E_NOTIMPL) << slot;

    // The mixer is handed out through slot 84 with a reference of its own, which the Release at
    // the end gives back.
    IMixerColorControl* mixer = nullptr;
    ASSERT_EQ((CallSlot<HRESULT, IMixerColorControl**>(v, 84, &mixer)), S_OK);
    ASSERT_TRUE(mixer);
    EXPECT_TRUE((CallSlot<BOOL, int>(mixer, 3, 1)));
    // Properties run from 1 to 4, so 9 is refused.
    EXPECT_FALSE((CallSlot<BOOL, int>(mixer, 3, 9)));
    int lo = 0, hi = 0, def = -1;
    EXPECT_EQ((CallSlot<HRESULT, int, int*, int*>(mixer, 4, 2, &lo, &hi)), S_OK);  // contrast
    EXPECT_EQ(lo, 0);
    EXPECT_EQ(hi, 200);
    EXPECT_EQ((CallSlot<HRESULT, int, int*>(mixer, 5, 2, &def)), S_OK);
    EXPECT_EQ(def, 100);
    EXPECT_EQ(CallSlot<HRESULT>(mixer, 7), S_OK);
    EXPECT_EQ((CallSlot<HRESULT, int, int>(mixer, 6, 1, 20)), S_OK);
    // The mixer's brightness is the transform's feature 202, switched on with 205.
    auto c = Query<ITransformControl>(filter.Get(), IID_ITransformControl);
    // Read through the declared interface instead of a slot number, so both routes must reach the
    // same stored values.
    EXPECT_EQ(c->IsFeatureOn(202), 20);
    EXPECT_EQ(c->IsFeatureOn(205), 1);
    mixer->Release();
}

// Codecs no test container carries here still find their decoder and set-up.
TEST(CodecMap, TypesOfEveryCodecReachADecoder)
{
    struct Case {
        DWORD fourcc;
        AVCodecID codec;
    };
    for (const Case& c :
         {Case{MAKEFOURCC('V', 'P', '6', '2'), AV_CODEC_ID_VP6}, Case{MAKEFOURCC('V', 'P', '6', 'F'), AV_CODEC_ID_VP6F},
          Case{MAKEFOURCC('W', 'V', 'C', '1'), AV_CODEC_ID_VC1}, Case{MAKEFOURCC('W', 'M', 'V', '3'), AV_CODEC_ID_WMV3},
          Case{MAKEFOURCC('t', 'h', 'e', 'o'), AV_CODEC_ID_THEORA},
          Case{MAKEFOURCC('x', 'v', 'i', 'd'), AV_CODEC_ID_MPEG4},
          Case{MAKEFOURCC('a', 'v', 'c', '1'), AV_CODEC_ID_H264},
          Case{MAKEFOURCC('H', 'E', 'V', 'C'), AV_CODEC_ID_HEVC},
          Case{MAKEFOURCC('M', 'J', 'P', 'G'), AV_CODEC_ID_MJPEG}}) {
        CMediaType mt;
        mt.SetType(&MEDIATYPE_Video);
        // FOURCCMap turns the four characters into the matching subtype GUID, so subtype and
        // biCompression name the same codec.
        const FOURCCMap sub(c.fourcc);
        mt.SetSubtype(&sub);
        mt.SetFormatType(&FORMAT_VideoInfo);
        // Four bytes more than the structure needs; biSize still covers the header alone, so the
        // surplus counts as decoder data.
        auto* vih = reinterpret_cast<VIDEOINFOHEADER*>(mt.AllocFormatBuffer(sizeof(VIDEOINFOHEADER) + 4));
        ZeroMemory(vih, sizeof(VIDEOINFOHEADER) + 4);
        vih->bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        vih->bmiHeader.biWidth = 320;
        vih->bmiHeader.biHeight = 240;
        vih->bmiHeader.biCompression = c.fourcc;
        VideoInputSetup s;
        ASSERT_TRUE(DescribeVideoInput(mt, &s)) << std::hex << c.fourcc;
        EXPECT_EQ(s.codec, c.codec) << std::hex << c.fourcc;
        EXPECT_EQ(s.extradata.size(), 4u);  // bytes after the header go to the decoder
        // Also depends on the linked libavcodec having been built with this decoder.
        EXPECT_TRUE(avcodec_find_decoder(s.codec)) << std::hex << c.fourcc;
        EXPECT_FALSE(IsMpegVideoType(mt));
    }
    // H.264 in an MPEG-2 video info block: the parameter sets become an avcC record.
    CMediaType mt;
    mt.SetType(&MEDIATYPE_Video);
    const FOURCCMap avc1(MAKEFOURCC('A', 'V', 'C', '1'));
    mt.SetSubtype(&avc1);
    mt.SetFormatType(&FORMAT_MPEG2Video);
    // Each set follows a two-byte big-endian length: 0, 4 and the four bytes from 0x67 (sequence
    // set), then 0, 2 and the two bytes from 0x68 (picture set).
    const BYTE sets[] = {0, 4, 0x67, 0x64, 0x00, 0x1F, 0, 2, 0x68, 0xEE};
    auto* mvi = reinterpret_cast<MPEG2VIDEOINFO*>(mt.AllocFormatBuffer(sizeof(MPEG2VIDEOINFO) + sizeof(sets)));
    ZeroMemory(mvi, sizeof(MPEG2VIDEOINFO));
    mvi->hdr.bmiHeader.biWidth = 1280;
    mvi->hdr.bmiHeader.biHeight = 720;
    // For AVC1 this field holds the size of the length prefix before each NAL unit, here 4 bytes.
    mvi->dwFlags = 4;
    mvi->cbSequenceHeader = sizeof(sets);
    memcpy(mvi->dwSequenceHeader, sets, sizeof(sets));
    VideoInputSetup s;
    ASSERT_TRUE(DescribeVideoInput(mt, &s));
    EXPECT_EQ(s.codec, AV_CODEC_ID_H264);
    // Version 1, then 0x64, 0x00, 0x1F copied from the sequence set after its first byte. The low
    // two bits of 0xFF hold the prefix size minus one (4 - 1 = 3), and the low five bits of 0xE1
    // count one sequence set. Each set then follows with its two-byte length, the picture set
    // after its own count of 1.
    const std::vector<uint8_t> avcc = {1,    0x64, 0x00, 0x1F, 0xFF, 0xE1, 0,    4,   0x67,
                                       0x64, 0x00, 0x1F, 1,    0,    2,    0x68, 0xEE};
    EXPECT_EQ(s.extradata, avcc);
}
