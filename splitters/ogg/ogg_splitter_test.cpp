// The Ogg page reader and the Ogg source in Wine's graph manager: Vorbis from
// the native encoder, OGM and DirectShow-in-Ogg streams written by the test,
// comments, chapters, seeks, a growing file and damaged copies.
#include "splitters/ogg/ogg_splitter.h"

#include <gtest/gtest.h>

#include <dvdmedia.h>
#include <mmreg.h>
#include <uuids.h>

#include <cstdio>
#include <functional>
#include <sstream>

#include "platform/dshow/testkit/async_sources.h"
#include "splitters/base/async_file_reader.h"
#include "platform/dshow/testkit/fixtures.h"
#include "platform/dshow/testkit/graph_runner.h"
#include "platform/dshow/testkit/sink_filter.h"
#include "splitters/ogg/testing/ogg_writer.h"
#include "splitters/testing/splitter_rig.h"
#include "splitters/testing/temp_dir.h"

using namespace oggtest;
using namespace vaz::dshow::testkit;
using testing_support::SamplesAfterLastSegment;
using testing_support::TempDir;
using Ev = SinkEvent::Kind;

namespace {

constexpr REFERENCE_TIME kFrame = 400000;  // the OGM video streams' 25 frames/s

// Loads files through COggSource, which has no input pin to feed, while the tests see it as
// COggSplitter. Pin() is null when the pin at that index is not an Ogg pin.
struct Rig : testing_support::SplitterRig<COggSplitter> {
    Rig()
        : SplitterRig([]() -> COggSplitter* {
              HRESULT hr = S_OK;
              return new COggSource(nullptr, &hr);
          })
    {}
    void Connect() { SplitterRig::Connect(L"ogg"); }
    IMediaSeeking* Seeking() { return static_cast<IMediaSeeking*>(filter); }
    COggOutPin* Pin(size_t i) { return dynamic_cast<COggOutPin*>(filter->OutputPin(i)); }
};

// Polls every 10 ms. Unsigned subtraction keeps the elapsed time right when GetTickCount wraps:
// from 0xFFFFFFF0 to 0x10 it gives 32 ms. The call after the loop catches a condition that came
// true during the final sleep.
bool WaitFor(const std::function<bool()>& done, DWORD timeoutMs)
{
    for (DWORD start = GetTickCount(); GetTickCount() - start < timeoutMs; Sleep(10))
        if (done())
            return true;
    return done();
}

std::wstring PinName(CBasePin* pin)
{
    return pin->Name();
}

// Repeatable filler: each byte is 7 more than the one before, modulo 256, so Payload(3, 250) is
// 250, 1, 8.
Bytes Payload(size_t n, BYTE seed)
{
    Bytes b(n);
    for (size_t i = 0; i < n; i++)
        b[i] = BYTE(seed + i * 7);
    return b;
}

// One OGM video stream of `frames` frames, one frame per page, key frame every `gop`.
Bytes OgmVideoFile(int frames, int gop, size_t frameSize = 300, const std::vector<std::string>& comments = {})
{
    Writer w;
    OgmHeader h;
    w.Page({7, 0, 0, kOggFirstPage, {OgmIdentification(h)}});
    w.Page({7, 1, 0, 0, {VorbisComments(comments)}});
    // The two header pages take sequence numbers 0 and 1, so frame f goes on page 2 + f; a gap in
    // the numbers would make the pin drop a page. The granule is the frame number, which puts
    // frame f at f * 40 ms. With gop 25, frames 0, 25, 50 and so on carry the key-frame bit 0x08.
    for (int f = 0; f < frames; f++) {
        const BYTE head = f % gop == 0 ? 0x08 : 0x00;
        w.Page({7, uint32_t(2 + f), f, 0, {OgmData(head, 0, 0, Payload(frameSize, BYTE(f)))}});
    }
    return w.bytes;
}

// A page reader over the bytes, through the file reader the source form uses.
struct PageReader {
    explicit PageReader(const Bytes& bytes)
    {
        HRESULT hr = S_OK;
        source = new CAsyncFileReader(dir.Write(L"pages.ogg", bytes).c_str(), &hr);
        // The reader is held by hand, as no filter graph owns it: one reference is taken here and
        // one by the query below, and the destructor gives both back.
        source->NonDelegatingAddRef();
        source->NonDelegatingQueryInterface(IID_IAsyncReader, reinterpret_cast<void**>(&reader));
        file = std::make_unique<COggFile>(reader, &result);
    }
    ~PageReader()
    {
        // COggFile reads through reader, and reader belongs to source, so they are released in
        // that order. dir is declared first and so is destroyed last, after the file has been let
        // go.
        file.reset();
        reader->Release();
        source->NonDelegatingRelease();
    }
    TempDir dir;
    CAsyncFileReader* source = nullptr;
    IAsyncReader* reader = nullptr;
    HRESULT result = E_FAIL;
    std::unique_ptr<COggFile> file;
};

}  // namespace

// ---- page reader

TEST(OggFile, FindsPagesPastJunkAndReadsTheirParts)
{
    ComScope com;
    Writer w;
    w.Junk(1000);
    // 300 bytes lace as 255 + 45 and 10 bytes as a single 10, which gives the three lacing values
    // and the 310-byte body checked below.
    w.Page({5, 0, 12, kOggFirstPage, {Bytes(300, 1), Bytes(10, 2)}});
    w.RawPage(5, 1, -1, 0, {}, {});  // no segments
    w.Junk(40);
    w.Page({5, 2, 99, 0, {Bytes(20, 3)}});
    // The copy is taken before the last page is written; the insert then adds that page less its
    // final 100 bytes, so its header is whole but its body is cut short.
    Bytes truncated = w.bytes;
    w.Page({5, 3, 100, 0, {Bytes(500, 4)}});
    truncated.insert(truncated.end(), w.bytes.begin() + truncated.size(), w.bytes.end() - 100);

    for (int pass = 0; pass < 2; pass++) {
        SCOPED_TRACE(pass);
        PageReader r(pass == 0 ? w.bytes : truncated);
        ASSERT_EQ(r.result, S_OK);
        COggFile* file = r.file.get();
        EXPECT_EQ(file->GetPos(), 1000);
        OggPage page;
        ASSERT_TRUE(file->ReadPage(page));
        EXPECT_EQ(page.header.serial, 5u);
        EXPECT_EQ(page.header.granule, 12);
        EXPECT_TRUE(page.First());
        EXPECT_EQ(page.lacing, (std::vector<BYTE>{255, 45, 10}));
        EXPECT_EQ(page.body.size(), 310u);
        ASSERT_TRUE(file->ReadPage(page));  // empty page
        EXPECT_TRUE(page.lacing.empty());
        EXPECT_TRUE(page.body.empty());
        ASSERT_TRUE(file->ReadPage(page, false));  // past the junk, body skipped
        EXPECT_EQ(page.header.sequence, 2u);
        EXPECT_TRUE(page.body.empty());
        EXPECT_EQ(file->ReadPage(page) != FALSE, pass == 0);  // the truncated last page fails
    }
}

TEST(OggFile, NoPageInTheFirst64KiBFailsToOpen)
{
    ComScope com;
    // The two sizes lie on either side of the 65,536-byte limit: after 65,000 bytes of junk the
    // page still starts inside it, after 70,000 it does not.
    for (size_t junk : {size_t(65000), size_t(70000)}) {
        Writer w;
        w.Junk(junk);
        w.Page({1, 0, 0, kOggFirstPage, {Bytes(10, 1)}});
        PageReader r(w.bytes);
        EXPECT_EQ(r.result, junk < 65536 ? S_OK : E_FAIL) << junk;
    }
}

// ---- Vorbis from the native encoder

TEST(OggSplitter, VorbisFileDeliversEveryPacketWithTagsAndDuration)
{
    const std::wstring path = FixturePath(L"ogg_vorbis.ogg");
    ASSERT_FALSE(path.empty());
    std::vector<int> sizes;
    {
        // The side file lists the encoder's packets as pts,size lines, and lines of another form
        // are passed over. The count check after the loop makes a missing or unreadable table fail
        // there, with a clear cause.
        const std::vector<BYTE> bytes = ReadWholeFile(FixturePath(L"ogg_vorbis.ogg.packets"));
        std::istringstream table(std::string(bytes.begin(), bytes.end()));
        std::string line;
        while (std::getline(table, line)) {
            int pts = 0, size = 0;
            if (sscanf(line.c_str(), "%d,%d", &pts, &size) == 2)
                sizes.push_back(size);
        }
    }
    ASSERT_GT(sizes.size(), 50u);

    Rig rig;
    ASSERT_EQ(rig.Load(path), S_OK);
    ASSERT_EQ(rig.filter->OutputPinCount(), 1u);
    auto* vorbis = dynamic_cast<CVorbisOutPin*>(rig.Pin(0));
    ASSERT_NE(vorbis, nullptr);
    EXPECT_EQ(PinName(vorbis), L"Vorbis 0");
    EXPECT_EQ(vorbis->HeaderPacketCount(), 3u);
    EXPECT_EQ(vorbis->BlockFlags().size(), 2u);  // the encoder's short and long modes

    CMediaType first, second;
    ASSERT_EQ(vorbis->GetMediaType(0, &first), S_OK);
    ASSERT_EQ(vorbis->GetMediaType(1, &second), S_OK);
    ASSERT_GE(first.cbFormat, 24u);
    // The fixed part is six 32-bit values, 24 bytes: channels, sample rate, one not checked here,
    // then the lengths of the three Vorbis headers, whose bytes follow it. The second media type
    // is the fixed part alone.
    const auto* f = reinterpret_cast<const uint32_t*>(first.pbFormat);
    EXPECT_EQ(f[0], 2u);
    EXPECT_EQ(f[1], 44100u);
    EXPECT_EQ(first.cbFormat, 24u + f[3] + f[4] + f[5]);
    EXPECT_EQ(first.pbFormat[24], 1);  // the identification header follows the block
    EXPECT_EQ(second.cbFormat, 24u);
    EXPECT_TRUE(first.IsFixedSize());
    EXPECT_EQ(first.lSampleSize, 8192u);

    BSTR title = nullptr, author = nullptr;
    ASSERT_EQ(rig.filter->FetchText(L"TITL", &title), S_OK);
    ASSERT_EQ(rig.filter->FetchText(L"AUTH", &author), S_OK);
    EXPECT_STREQ(title, L"A");
    EXPECT_STREQ(author, L"B");
    SysFreeString(title);
    SysFreeString(author);

    LONGLONG duration = 0;
    ASSERT_EQ(rig.Seeking()->GetDuration(&duration), S_OK);
    EXPECT_NEAR(double(duration), 2.0e7, 0.05e7);

    rig.Connect();
    ASSERT_EQ(rig.graph.Run(), S_OK);
    ASSERT_TRUE(rig.sinks[0]->WaitForEndOfStream(10000));
    std::vector<SinkEvent> got = SamplesAfterLastSegment(rig.sinks[0]);
    // The three header packets come first, then the audio packets the encoder wrote.
    ASSERT_EQ(got.size(), sizes.size() + 3);
    for (size_t i = 0; i < sizes.size(); i++)
        ASSERT_EQ(got[i + 3].size, sizes[i]) << i;
    // Audio packets run forward in time (the header packets carry no real time).
    for (size_t i = 4; i < got.size(); i++)
        ASSERT_GE(got[i].start, got[i - 1].start) << i;
    EXPECT_NEAR(double(got.back().start), 2.0e7, 0.05e7);
}

// ---- OGM streams written by the test

TEST(OggSplitter, OgmStreamsGetTheirTypesAndTimedPackets)
{
    Writer w;
    OgmHeader video;
    // These two bytes must end up behind the VIDEOINFOHEADER in the format block, hence its size
    // plus 2 below.
    video.extra = {0xAB, 0xCD};
    const OgmHeader audio = OgmAudio("0055", 44100, 2, 16000);
    OgmHeader text;
    text.type = "text";
    w.Page({1, 0, 0, kOggFirstPage, {OgmIdentification(video)}});
    w.Page({2, 0, 0, kOggFirstPage, {OgmIdentification(audio)}});
    w.Page({3, 0, 0, kOggFirstPage, {OgmIdentification(text)}});
    // This page has the identification type byte but no known word. It makes no pin, so the count
    // stays 3, and it must not end the header scan.
    w.Page({9, 0, 0, kOggFirstPage, {Bytes{1, 'u', 'n', 'k', 'n', 'o', 'w', 'n'}}});
    // Video: a key frame without length bytes (default length), one with a one-byte length.
    w.Page({1, 1, 0, 0, {OgmData(0x08, 0, 0, Payload(100, 1))}});
    // 0x48 is the key-frame bit 0x08 with 0x40, which announces one length byte; its value 3 makes
    // the packet last three frames, 1,200,000 units.
    w.Page({1, 2, 1, 0, {OgmData(0x48, 3, 1, Payload(50, 2))}});
    // A page sequence gap: that page is dropped.
    w.Page({1, 4, 4, 0, {OgmData(0x08, 0, 0, Payload(60, 3))}});
    w.Page({1, 5, 5, 0, {OgmData(0x00, 0, 0, Payload(70, 4))}});
    // Audio: a timed packet, then one split over two pages (two full segments, then 20 bytes).
    w.Page({2, 1, 0, 0, {OgmData(0x00, 0, 0, Payload(10, 8))}});
    // The header byte and 509 payload bytes make 510 = 2 * 255, so the page ends on a full segment
    // and the packet stays open. No packet ends here, hence granule -1.
    w.Page({2, 2, -1, 0, {OgmData(0x00, 0, 0, Payload(509, 5))}, true});
    // The first 20 bytes finish the open packet: 509 + 20 = 529 bytes without the header byte. The
    // second packet is whole.
    w.Page({2, 3, 44100, kOggContinued, {Payload(20, 6), OgmData(0x00, 0, 0, Payload(30, 7))}});
    w.Page({3, 1, 10, 0, {OgmData(0x48, 5, 1, {'h', 'i'})}});
    TempDir dir;
    const std::wstring path = dir.Write(L"ogm.ogg", w.bytes);

    Rig rig;
    ASSERT_EQ(rig.Load(path), S_OK);
    ASSERT_EQ(rig.filter->OutputPinCount(), 3u);
    EXPECT_EQ(PinName(rig.Pin(0)), L"Video 0");
    EXPECT_EQ(PinName(rig.Pin(1)), L"Audio 1");
    EXPECT_EQ(PinName(rig.Pin(2)), L"Text 2");

    CMediaType vt, at, tt;
    ASSERT_EQ(rig.Pin(0)->GetMediaType(0, &vt), S_OK);
    ASSERT_EQ(rig.Pin(1)->GetMediaType(0, &at), S_OK);
    ASSERT_EQ(rig.Pin(2)->GetMediaType(0, &tt), S_OK);
    EXPECT_EQ(vt.subtype, FOURCCMap(MAKEFOURCC('X', 'V', 'I', 'D')));
    ASSERT_EQ(vt.cbFormat, sizeof(VIDEOINFOHEADER) + 2);
    const auto* vih = reinterpret_cast<const VIDEOINFOHEADER*>(vt.pbFormat);
    EXPECT_EQ(vih->AvgTimePerFrame, kFrame);
    EXPECT_EQ(vih->bmiHeader.biWidth, 64);
    EXPECT_EQ(vih->bmiHeader.biCompression, DWORD(MAKEFOURCC('X', 'V', 'I', 'D')));
    EXPECT_EQ(vt.pbFormat[sizeof(VIDEOINFOHEADER)], 0xAB);
    EXPECT_EQ(vt.lSampleSize, 65536u);
    // The OGM header writes the format tag as four hexadecimal characters, so "0055" becomes 0x55.
    EXPECT_EQ(at.subtype, FOURCCMap(0x55));
    const auto* wfx = reinterpret_cast<const WAVEFORMATEX*>(at.pbFormat);
    EXPECT_EQ(wfx->wFormatTag, 0x55);
    EXPECT_EQ(wfx->nSamplesPerSec, 44100u);
    EXPECT_EQ(wfx->nChannels, 2);
    EXPECT_EQ(at.lSampleSize, 1u);
    EXPECT_EQ(tt.majortype, MEDIATYPE_Text);
    EXPECT_EQ(tt.formattype, FORMAT_None);

    rig.Connect();
    ASSERT_EQ(rig.graph.Run(), S_OK);
    for (RecordingSink* s : rig.sinks)
        ASSERT_TRUE(s->WaitForEndOfStream(10000));

    std::vector<SinkEvent> v = SamplesAfterLastSegment(rig.sinks[0]);
    ASSERT_EQ(v.size(), 3u);  // the page after the gap only re-synchronises
    EXPECT_EQ(v[0].size, 100);
    EXPECT_TRUE(v[0].syncPoint);
    EXPECT_EQ(v[0].stop - v[0].start, kFrame);  // default length: one unit
    EXPECT_EQ(v[1].size, 50);
    EXPECT_TRUE(v[1].syncPoint);
    EXPECT_EQ(v[1].stop - v[1].start, 3 * kFrame);  // the length byte
    EXPECT_EQ(v[2].size, 70);
    EXPECT_FALSE(v[2].syncPoint);
    EXPECT_EQ(v[2].start, 5 * kFrame);

    std::vector<SinkEvent> a = SamplesAfterLastSegment(rig.sinks[1]);
    ASSERT_EQ(a.size(), 3u);
    EXPECT_EQ(a[0].size, 10);
    EXPECT_EQ(a[1].size, 529);  // both pieces of the split packet, less its header byte
    EXPECT_EQ(a[2].size, 30);
    EXPECT_EQ(a[2].start, 10000000);  // the page's granule: one second

    std::vector<SinkEvent> t = SamplesAfterLastSegment(rig.sinks[2]);
    ASSERT_EQ(t.size(), 1u);
    EXPECT_EQ(t[0].size, 2);
}

TEST(OggSplitter, ContinuedPageWithoutAPartialPacketDropsItsFirstPiece)
{
    Writer w;
    w.Page({1, 0, 0, kOggFirstPage, {OgmIdentification(OgmHeader{})}});
    // The page claims to continue a packet, but the pin has seen no beginning of one. The first 30
    // bytes must be thrown away, and the 40-byte packet behind them must still come through.
    w.Page({1, 1, 0, kOggContinued, {Payload(30, 1), OgmData(0x08, 0, 0, Payload(40, 2))}});
    TempDir dir;
    Rig rig;
    ASSERT_EQ(rig.Load(dir.Write(L"cont.ogg", w.bytes)), S_OK);
    rig.Connect();
    ASSERT_EQ(rig.graph.Run(), S_OK);
    ASSERT_TRUE(rig.sinks[0]->WaitForEndOfStream(10000));
    std::vector<SinkEvent> v = SamplesAfterLastSegment(rig.sinks[0]);
    ASSERT_EQ(v.size(), 1u);
    EXPECT_EQ(v[0].size, 40);
}

TEST(OggSplitter, DirectShowStreamTypeIsReadFieldByFieldAndMustFit)
{
    VIDEOINFOHEADER vih = {};
    vih.AvgTimePerFrame = 333333;
    vih.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    vih.bmiHeader.biWidth = 32;
    vih.bmiHeader.biHeight = 16;
    const Bytes format(reinterpret_cast<const BYTE*>(&vih), reinterpret_cast<const BYTE*>(&vih) + sizeof(vih));
    const GUID sub = FOURCCMap(MAKEFOURCC('D', 'X', '5', '0'));

    for (bool fits : {true, false}) {
        SCOPED_TRACE(fits);
        Writer w;
        // The last argument is the declared length of the format block. Declaring one byte more
        // than is present must keep the pin from being made, and with no other stream in the file
        // the load ends in E_FAIL.
        w.Page({4,
                0,
                0,
                kOggFirstPage,
                {DirectShowIdentification(MEDIATYPE_Video, sub, FORMAT_VideoInfo, format,
                                          uint32_t(format.size()) + (fits ? 0 : 1))}});
        w.Page({4, 1, 5, 0, {OgmData(0x08, 0, 0, Payload(10, 1)), OgmData(0x00, 0, 0, Payload(11, 2))}});
        TempDir dir;
        Rig rig;
        const HRESULT hr = rig.Load(dir.Write(L"ds.ogg", w.bytes));
        if (!fits) {
            EXPECT_EQ(hr, E_FAIL);
            continue;
        }
        ASSERT_EQ(hr, S_OK);
        ASSERT_EQ(rig.filter->OutputPinCount(), 1u);
        EXPECT_EQ(PinName(rig.Pin(0)), L"DirectShow 0");
        CMediaType mt;
        ASSERT_EQ(rig.Pin(0)->GetMediaType(0, &mt), S_OK);
        EXPECT_EQ(mt.subtype, sub);
        ASSERT_EQ(mt.cbFormat, sizeof(VIDEOINFOHEADER));
        EXPECT_EQ(reinterpret_cast<const VIDEOINFOHEADER*>(mt.pbFormat)->bmiHeader.biWidth, 32);
        EXPECT_EQ(mt.lSampleSize, 1u);
        rig.Connect();
        ASSERT_EQ(rig.graph.Run(), S_OK);
        ASSERT_TRUE(rig.sinks[0]->WaitForEndOfStream(10000));
        std::vector<SinkEvent> v = SamplesAfterLastSegment(rig.sinks[0]);
        ASSERT_EQ(v.size(), 2u);
        // Times in frames of the connected type: the page's granule 5 times 333333.
        EXPECT_EQ(v[1].start, 5 * 333333);
        EXPECT_EQ(v[1].stop - v[1].start, 333333);
    }
}

TEST(OggSplitter, LanguageCommentsNameThePin)
{
    // A null name means the exact text is not checked, just that the pin was renamed; a null
    // stored value means the code is checked by its length. "ger" is a code that gets a name,
    // "German" a name that gets a code, and "xyz" is neither, so it is kept as it stands under
    // NAME.
    const struct {
        const char* value;
        const wchar_t* name;
        const wchar_t* key;
        const wchar_t* stored;
    } cases[] = {
        {"ger", nullptr, L"LANG", L"ger"},
        {"German", L"German", L"LANG", nullptr},
        {"xyz", L"xyz", L"NAME", L"xyz"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        TempDir dir;
        Rig rig;
        ASSERT_EQ(rig.Load(dir.Write(L"lang.ogg", OgmVideoFile(2, 1, 10, {std::string("language=") + c.value}))), S_OK);
        COggOutPin* pin = rig.Pin(0);
        if (c.name)
            EXPECT_EQ(PinName(pin), c.name);
        else
            EXPECT_NE(PinName(pin), L"Video 0");  // the language's name
        BSTR v = nullptr;
        ASSERT_EQ(pin->FetchText(c.key, &v), S_OK);
        if (c.stored)
            EXPECT_STREQ(v, c.stored);
        else
            EXPECT_EQ(SysStringLen(v), 3u);  // the code for the name
        SysFreeString(v);
    }
}

TEST(OggSplitter, ChapterAndTagCommentsFillTheBags)
{
    TempDir dir;
    Rig rig;
    ASSERT_EQ(rig.Load(dir.Write(
                  L"chap.ogg",
                  OgmVideoFile(3, 1, 10,
                               {"CHAPTER01=00:01:02.500", "CHAPTER01NAME=Intro", "CHAPTER02=00:02:00.000",
                                "CHAPTER03=bad", "CHAPTER04=00:05:00.000", "ARTIST=x", "artist=y", "no separator"}))),
              S_OK);
    // CHAPTER03 has a time that does not parse, which ends the list, so CHAPTER04 is not reached
    // although it is well formed.
    ASSERT_EQ(rig.filter->GetChapterCount(), 2u);
    REFERENCE_TIME t = 0;
    BSTR name = nullptr;
    ASSERT_EQ(rig.filter->GetChapter(0, &t, &name), S_OK);
    EXPECT_EQ(t, 625000000);
    EXPECT_STREQ(name, L"Intro");
    SysFreeString(name);
    ASSERT_EQ(rig.filter->GetChapter(1, &t, &name), S_OK);
    EXPECT_EQ(t, 1200000000);
    EXPECT_STREQ(name, L"Chapter 2");
    SysFreeString(name);
    BSTR author = nullptr;
    ASSERT_EQ(rig.filter->FetchText(L"AUTH", &author), S_OK);
    // Keys match without regard to case, and the values of a repeated key are joined with a
    // semicolon. The comment without an equals sign must not disturb the others.
    EXPECT_STREQ(author, L"x;y");
    SysFreeString(author);
}

TEST(OggSplitter, VorbisModeTimingAndBadModes)
{
    // A setup header whose three modes have block flags 0, 1 and 0, built bit by bit
    // after bytes that end the mode search.
    Bytes setup(8, 0xFF);
    setup[0] = 5;
    std::vector<int> bits;
    // A Vorbis mode is 41 bits: the block flag, then 16 bits of window type, 16 of transform type
    // and 8 of mapping, all zero here. Three modes and the framing bit make 124 bits, which start
    // at bit 64 and so reach from byte 8 into byte 23.
    for (int flag : {0, 1, 0}) {
        bits.push_back(flag);
        for (int i = 0; i < 40; i++)
            bits.push_back(0);
    }
    bits.push_back(1);  // framing
    for (size_t i = 0; i < bits.size(); i++) {
        const size_t pos = 64 + i;
        if (setup.size() <= pos / 8)
            setup.resize(pos / 8 + 1, 0);
        // Vorbis packs bits from the low end of each byte, so the framing bit, at position 187,
        // becomes the value 8 in byte 23.
        setup[pos / 8] |= BYTE(bits[i] << (pos % 8));
    }
    // Version 0, one channel, 44,100 Hz, no bit rates.
    Bytes id = {1, 'v', 'o', 'r', 'b', 'i', 's', 0, 0, 0, 0, 1, 0x44, 0xAC, 0, 0};
    id.resize(7 + 21, 0);
    // Each half of this byte is a power of two: 8 gives 256, and 0xB (11) gives 2048.
    id.push_back(0xB8);  // short 256, long 2048
    id.push_back(1);

    Writer w;
    w.Page({1, 0, 0, kOggFirstPage, {id}});
    w.Page({1, 1, 0, 0, {VorbisComments({"TITLE=v"}), setup}});
    // The first byte is even, so this counts as a data page, and with the three headers read it
    // ends the header scan.
    w.Page({1, 2, -1, 0, {Bytes{0x00, 1}, Bytes{0x02, 2}}});
    TempDir dir;
    Rig rig;
    ASSERT_EQ(rig.Load(dir.Write(L"modes.ogg", w.bytes)), S_OK);
    auto* vorbis = dynamic_cast<CVorbisOutPin*>(rig.Pin(0));
    ASSERT_NE(vorbis, nullptr);
    ASSERT_EQ(vorbis->BlockFlags(), (std::vector<bool>{false, true, false}));

    OggPacket p;
    vorbis->ClearState(-1);
    // Bit 0 clear marks an audio packet, and the next two bits hold the mode, as three modes need:
    // 0x00 is mode 0, 0x02 is mode 1 and 0x06 is mode 3.
    ASSERT_EQ(vorbis->ParsePacket(&p, Bytes{0x00}.data(), 1), S_OK);  // short, first: no advance
    const REFERENCE_TIME t0 = p.rtStart;
    ASSERT_EQ(vorbis->ParsePacket(&p, Bytes{0x02}.data(), 1), S_OK);  // long after short
    // The step between two blocks is a quarter of each: 64 + 512 = 576 samples, about 13 ms at
    // 44,100 Hz.
    EXPECT_EQ(p.rtStart - t0, vorbis->GranuleToTime((256 + 2048) / 4));
    // Mode 3 of three cannot be timed: refused, not used as an index.
    EXPECT_EQ(vorbis->ParsePacket(&p, Bytes{0x06}.data(), 1), E_INVALIDARG);
}

TEST(OggSplitter, SeeksStartBeforeTheTargetWithAKeyFrameBeforeIt)
{
    TempDir dir;
    const int frames = 2500;  // 100 s
    Rig rig;
    ASSERT_EQ(rig.Load(dir.Write(L"long.ogg", OgmVideoFile(frames, 25, 400))), S_OK);
    LONGLONG duration = 0;
    rig.Seeking()->GetDuration(&duration);
    // The duration is the time of the last granule, frame 2,499: 999,600,000 units, one frame
    // short of 100 s.
    EXPECT_EQ(duration, (frames - 1) * kFrame);
    rig.Connect();
    ASSERT_EQ(rig.graph.Pause(), S_OK);
    OAFilterState state;
    rig.graph.WaitState(&state, 5000);
    for (REFERENCE_TIME target : {REFERENCE_TIME(37) * 10000000, REFERENCE_TIME(90) * 10000000,
                                  REFERENCE_TIME(5) * 10000000, REFERENCE_TIME(0)}) {
        SCOPED_TRACE(target);
        // Drops what the earlier position recorded. Samples sent before the seek took hold may
        // still arrive after this, so reached() waits for a new segment first.
        rig.sinks[0]->Clear();
        LONGLONG pos = target;
        ASSERT_EQ(rig.Seeking()->SetPositions(&pos, AM_SEEKING_AbsolutePositioning, nullptr, AM_SEEKING_NoPositioning),
                  S_OK);
        // Sample times are relative to the segment start, the target.
        auto reached = [&] {
            bool segment = false;
            for (const SinkEvent& e : rig.sinks[0]->Events()) {
                segment = segment || e.kind == Ev::NewSegment;
                // A sample at or after the target means that the packets sent ahead of it have
                // been recorded, so the checks below see the whole run-up.
                if (segment && e.kind == Ev::Sample && e.start >= 0)
                    return true;
            }
            return false;
        };
        ASSERT_TRUE(WaitFor(reached, 10000));
        std::vector<SinkEvent> got = SamplesAfterLastSegment(rig.sinks[0]);
        ASSERT_FALSE(got.empty());
        EXPECT_LE(got[0].start, 0);
        // A decoder needs a key frame to start from, so one must lie at or before the target; the
        // loop stops at the first sample past it.
        bool keyBefore = false;
        for (const SinkEvent& e : got) {
            if (e.start > 0)
                break;
            keyBefore = keyBefore || e.syncPoint;
        }
        EXPECT_TRUE(keyBefore);
        if (target == 0) {
            EXPECT_EQ(got[0].start, 0);
        }
    }
}

TEST(OggSplitter, GrowingFileDurationFollowsTheWriter)
{
    TempDir dir;
    // Larger than the 64 KiB tail the watcher reads, so the tail moves as the file grows.
    const Bytes start = OgmVideoFile(50, 25, 1000);
    const std::wstring path = dir.Write(L"grow.ogg", start);
    Rig rig;
    ASSERT_EQ(rig.Load(path), S_OK);
    LONGLONG before = 0;
    rig.Seeking()->GetDuration(&before);
    EXPECT_EQ(before, 49 * kFrame);
    rig.Connect();
    ASSERT_EQ(rig.graph.Run(), S_OK);

    // Append 100 more frames as the writer of a live file would.
    Writer more;
    // Serial 7 and sequence numbers from 52 on carry the first part's stream further, so the new
    // pages follow without a gap.
    for (int f = 50; f < 150; f++)
        more.Page({7, uint32_t(2 + f), f, 0, {OgmData(0x00, 0, 0, Payload(1000, BYTE(f)))}});
    // The sharing flags must admit the handles that are still open for reading, or this open would
    // fail.
    HANDLE h = CreateFileW(path.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                           0, nullptr);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    DWORD written = 0;
    WriteFile(h, more.bytes.data(), DWORD(more.bytes.size()), &written, nullptr);
    CloseHandle(h);
    EXPECT_TRUE(WaitFor(
        [&] {
            LONGLONG d = 0;
            rig.Seeking()->GetDuration(&d);
            // A page takes 27 header, 4 lacing and 1,001 packet bytes, 1,032 in all, so the
            // 65,536-byte tail holds 63 whole pages. The first of them is frame 87, later than the
            // 80 asked for.
            return d > 80 * kFrame;  // trails the end by at most the tail span
        },
        5000));
    // Stop waits for the watcher; a second stop and the release find nothing running.
    EXPECT_EQ(rig.graph.Stop(), S_OK);
}

TEST(OggSplitter, DamagedCopiesOpenOrFailCleanly)
{
    const Bytes good = OgmVideoFile(200, 10, 150);
    TempDir dir;
    // What a copy delivers in all, or -1 when it does not open.
    auto play = [&](const Bytes& copy) -> long {
        Rig rig;
        if (FAILED(rig.Load(dir.Write(L"damaged.ogg", copy))))
            return -1;
        rig.Connect();
        // EXPECT, not ASSERT: a fatal gtest check needs a function that returns void, and this
        // lambda returns a count.
        EXPECT_EQ(rig.graph.Run(), S_OK);
        long samples = 0;
        for (RecordingSink* s : rig.sinks) {
            // End of stream must arrive for a damaged copy too; a demultiplexing loop that hangs
            // fails here after 10 s.
            EXPECT_TRUE(s->WaitForEndOfStream(10000));
            samples += long(s->Samples().size());
        }
        rig.graph.Stop();
        return samples;
    };
    const long whole = play(good);
    ASSERT_GT(whole, 0);
    // Every truncation keeps the identification page: it opens, and delivers no more than a
    // longer cut.
    long previous = 0;
    for (int ninth = 1; ninth <= 8; ninth++) {
        SCOPED_TRACE(ninth);
        const long got = play(Bytes(good.begin(), good.begin() + long(good.size() * size_t(ninth) / 9)));
        ASSERT_GE(got, 0);
        EXPECT_GE(got, previous);
        EXPECT_LE(got, whole);
        previous = got;
    }
    EXPECT_GT(previous, 0);
    // Flipped bytes: the copy opens and ends, or is refused; flips mostly hit packet data.
    int opened = 0;
    for (int variant = 8; variant < 24; variant++) {
        SCOPED_TRACE(variant);
        Bytes copy = good;
        // Unsigned arithmetic wraps by definition, so a variant damages the same bytes on each run
        // and a failing one can be repeated.
        unsigned seed = unsigned(variant) * 2654435761u;
        for (int k = 0; k < 40; k++) {
            seed = seed * 1103515245u + 12345u;
            copy[seed % copy.size()] ^= BYTE(seed >> 16);
        }
        if (play(copy) >= 0)
            opened++;
    }
    // 16 variants are tried and at least 4 must open; otherwise the test could pass with each copy
    // refused and no damaged packet data played.
    EXPECT_GE(opened, 4);
}
