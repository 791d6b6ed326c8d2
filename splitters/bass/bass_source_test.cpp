// The BASS source over the build's own "bass.dll": the calls it makes, the
// PCM types it offers, decoding to the end, seeking, live streams, the shared
// library instance and inputs it cannot play.
#include "splitters/bass/bass_source.h"

#include <gtest/gtest.h>
#include <mmreg.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "platform/dshow/testkit/async_sources.h"
#include "platform/dshow/testkit/fixtures.h"
#include "platform/dshow/testkit/graph_runner.h"
#include "platform/dshow/testkit/sink_filter.h"
#include "splitters/testing/splitter_rig.h"
#include "splitters/testing/temp_dir.h"

using namespace vaz::dshow::testkit;
using testing_support::TempDir;

namespace {
// FOURCCMap puts the format tag into the first field of the common media subtype GUID, which gives
// the same GUIDs that WAVEFORMATEXTENSIBLE uses as sub-formats.
const GUID kPcmSubformat = FOURCCMap(WAVE_FORMAT_PCM);
const GUID kFloatSubformat = FOURCCMap(WAVE_FORMAT_IEEE_FLOAT);

// Returns an empty string while the library is not loaded. GetModuleHandleW takes no reference, so
// reading the log does not keep the library in the process.
std::string CallLog()
{
    HMODULE bass = GetModuleHandleW(L"bass.dll");
    if (!bass)
        return {};
    auto* log =
        reinterpret_cast<BASS_Test_CallLogFn*>(reinterpret_cast<void*>(GetProcAddress(bass, "BASS_Test_CallLog")));
    // The first call, without a buffer, returns the size including the terminating zero; the
    // second fills the text, and pop_back drops that zero so that the result compares equal to
    // plain strings.
    std::string text(log(nullptr, 0), '\0');
    log(text.data(), DWORD(text.size()));
    text.pop_back();
    return text;
}

void ClearCallLog()
{
    if (HMODULE bass = GetModuleHandleW(L"bass.dll"))
        reinterpret_cast<BASS_Test_ClearCallLogFn*>(
            reinterpret_cast<void*>(GetProcAddress(bass, "BASS_Test_ClearCallLog")))();
}

// Narrows each character to one byte, so the text has to be ASCII to come out exact.
std::string Utf8(const std::wstring& text)
{
    std::string out;
    for (wchar_t c : text)
        out += char(c);
    return out;
}

// A WAV file of `frames` frames; samples count up so every byte is checkable.
std::vector<BYTE> Wav(WORD tag, WORD channels, DWORD rate, WORD bits, DWORD frames, bool extensible = false)
{
    // Bytes per frame: 2 channels of 16 bits give 4, so 22050 frames make 88200 bytes of data.
    const WORD align = WORD(channels * bits / 8);
    const DWORD data = frames * align;
    // The extensible form adds a 2-byte size and 22 bytes of extra fields to the plain 16.
    const DWORD fmtSize = extensible ? 40 : 16;
    std::vector<BYTE> out;
    auto put = [&](const void* p, size_t n) { out.insert(out.end(), (const BYTE*)p, (const BYTE*)p + n); };
    auto u32 = [&](DWORD v) { put(&v, 4); };
    auto u16 = [&](WORD v) { put(&v, 2); };
    put("RIFF", 4);
    // The RIFF size counts what follows it: "WAVE", the fmt chunk with its 8-byte header, and the
    // data chunk with its own. A plain file is 44 bytes longer than its data, an extensible one
    // 68.
    u32(4 + 8 + fmtSize + 8 + data);
    put("WAVE", 4);
    put("fmt ", 4);
    u32(fmtSize);
    // An extensible header holds 0xFFFE here, and the real tag moves into the sub-format GUID at
    // the end of the chunk.
    u16(extensible ? WORD(0xFFFE) : tag);
    u16(channels);
    u32(rate);
    u32(rate * align);
    u16(align);
    u16(bits);
    if (extensible) {
        u16(22);
        u16(bits);
        // The channel mask stays 0, which assigns no speaker positions.
        u32(0);
        GUID sub = FOURCCMap(DWORD(tag));
        put(&sub, 16);
    }
    put("data", 4);
    u32(data);
    for (DWORD i = 0; i < data; i++)
        out.push_back(BYTE(i * 7));
    return out;
}

struct BassRig : testing_support::SplitterRig<BassSource> {
    BassRig() : SplitterRig([] { return new BassSource(nullptr, nullptr); }) {}
    // The cast holds because the filter's pin is a BassSourceStream. It needs a successful Load
    // first, since there is no pin before that.
    BassSourceStream* Stream() { return static_cast<BassSourceStream*>(filter->GetPin(0)); }
    void ConnectSink()
    {
        ASSERT_EQ(graph.Add(Filter(), L"bass"), S_OK);
        sinks.push_back(RecordingSink::Create());
        ASSERT_EQ(graph.Add(sinks[0], L"sink"), S_OK);
        ASSERT_EQ(graph.ConnectDirect(Filter(), sinks[0]), S_OK);
    }
    // The type is kept in a member because the returned pointer points into its format block; the
    // next call to Format replaces it.
    const WAVEFORMATEX* Format()
    {
        type = sinks[0]->ConnectedType();
        return reinterpret_cast<const WAVEFORMATEX*>(type.Format());
    }
    // Bytes are switched on before the graph runs, so the first sample is kept too. The checks are
    // EXPECT because ASSERT cannot be used in a function that returns a value.
    std::vector<BYTE> PlayAll(DWORD timeoutMs = 20000)
    {
        sinks[0]->SetKeepBytes(true);
        EXPECT_EQ(graph.Run(), S_OK);
        EXPECT_TRUE(sinks[0]->WaitForEndOfStream(timeoutMs));
        std::vector<BYTE> pcm;
        for (const SinkEvent& e : sinks[0]->Samples())
            pcm.insert(pcm.end(), e.bytes.begin(), e.bytes.end());
        return pcm;
    }
    CMediaType type;
};
}  // namespace

TEST(BassSource, BindsTheLibraryAndDecodesAWavFileToTheEnd)
{
    TempDir dir;
    const std::vector<BYTE> wav = Wav(WAVE_FORMAT_PCM, 2, 44100, 16, 22050);
    const std::wstring path = dir.Write(L"tone.wav", wav);
    // The library may still be loaded from an earlier test; its old calls would break the exact
    // comparison below.
    ClearCallLog();
    BassRig rig;
    ASSERT_EQ(rig.Load(path), S_OK);
    EXPECT_EQ(rig.Load(path), VFW_E_ALREADY_CONNECTED);
    LPOLESTR name = nullptr;
    ASSERT_EQ(static_cast<IFileSourceFilter*>(rig.filter)->GetCurFile(&name, nullptr), S_OK);
    EXPECT_EQ(std::wstring(name), path);
    // GetCurFile hands out a string that the caller has to free.
    CoTaskMemFree(name);

    const std::string folder = Utf8(BassDecoder::ModuleFolder().GetString());
    // The log is compared whole, so the order counts as well: initialise, configure, load the
    // plugins, then open the file. Device 0 is the library's "no sound" device, which suits
    // decoding into a pin.
    std::string expected = "BASS_Init 0 44100 0 desktop null\n"
                           "BASS_SetConfig 16 MORVA Bass Source\n"
                           "BASS_SetConfig 12 5000\n"
                           "BASS_SetConfig 15 133\n";
    for (const char* plugin : {"bass_aac", "bass_alac", "bass_ape", "bass_flac", "bass_mpc", "bass_tta", "bass_wv"})
        expected += "BASS_PluginLoad " + folder + plugin + ".dll 0x80000000\n";
    // 0x80200000 combines the flag for a Unicode path (0x80000000) with the one for a decoding
    // channel (0x200000).
    expected += "BASS_StreamCreateFile 0 " + Utf8(path) + " 0 0 0x80200000\n";
    EXPECT_EQ(CallLog(), expected);

    rig.ConnectSink();
    const WAVEFORMATEX* wfx = rig.Format();
    EXPECT_EQ(rig.type.formattype, FORMAT_WaveFormatEx);
    EXPECT_EQ(rig.type.cbFormat, sizeof(WAVEFORMATEX));
    EXPECT_EQ(wfx->wFormatTag, WAVE_FORMAT_PCM);
    EXPECT_EQ(wfx->nBlockAlign, 4);
    EXPECT_EQ(wfx->nAvgBytesPerSec, 176400u);
    EXPECT_EQ(rig.type.lSampleSize, 4u);
    LONGLONG duration = 0;
    EXPECT_EQ(rig.Stream()->GetDuration(&duration), S_OK);
    // 22050 frames at 44100 Hz are half a second, in units of 100 ns.
    EXPECT_EQ(duration, 5000000);

    const std::vector<BYTE> pcm = rig.PlayAll();
    EXPECT_EQ(pcm, std::vector<BYTE>(wav.end() - 22050 * 4, wav.end()));
    const std::vector<SinkEvent> samples = rig.sinks[0]->Samples();
    ASSERT_GT(samples.size(), 2u);
    EXPECT_EQ(samples[0].size, 2048);
    EXPECT_EQ(samples[0].start, 0);
    // 2048 bytes at 176400 bytes per second last 116099.77 units, cut to 116099. The next sample
    // has to start at that same value, so there is no gap between them.
    EXPECT_EQ(samples[0].stop, 116099);
    EXPECT_TRUE(samples[0].discontinuity);
    EXPECT_FALSE(samples[1].discontinuity);
    EXPECT_EQ(samples[1].start, 116099);
}

// More than two channels or float samples call for the extensible format; 8-bit or 16-bit PCM in
// mono or stereo keeps the plain one. A null subformat in a case stands for the plain format.
TEST(BassSource, OffersThePcmTypeOfTheChannel)
{
    TempDir dir;
    struct Case {
        const wchar_t* name;
        std::vector<BYTE> bytes;
        WORD tag, bits, channels;
        const GUID* subformat;
    } cases[] = {
        {L"six.wav", Wav(WAVE_FORMAT_PCM, 6, 48000, 16, 4800), WAVE_FORMAT_EXTENSIBLE, 16, 6, &kPcmSubformat},
        {L"float.wav", Wav(WAVE_FORMAT_IEEE_FLOAT, 2, 44100, 32, 4410, true), WAVE_FORMAT_EXTENSIBLE, 32, 2,
         &kFloatSubformat},
        {L"bytes.wav", Wav(WAVE_FORMAT_PCM, 1, 8000, 8, 800), WAVE_FORMAT_PCM, 8, 1, nullptr},
        // Module extensions go through the file call like any other file.
        {L"tune.xm", Wav(WAVE_FORMAT_PCM, 2, 22050, 16, 2205), WAVE_FORMAT_PCM, 16, 2, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Utf8(c.name));
        BassRig rig;
        ASSERT_EQ(rig.Load(dir.Write(c.name, c.bytes)), S_OK);
        rig.ConnectSink();
        const WAVEFORMATEX* wfx = rig.Format();
        EXPECT_EQ(wfx->wFormatTag, c.tag);
        EXPECT_EQ(wfx->wBitsPerSample, c.bits);
        EXPECT_EQ(wfx->nChannels, c.channels);
        EXPECT_EQ(wfx->nBlockAlign, c.bits / 8 * c.channels);
        if (c.subformat) {
            ASSERT_EQ(rig.type.cbFormat, sizeof(WAVEFORMATEXTENSIBLE));
            auto* ext = reinterpret_cast<const WAVEFORMATEXTENSIBLE*>(wfx);
            EXPECT_EQ(wfx->cbSize, 22);
            EXPECT_EQ(ext->SubFormat, *c.subformat);
            EXPECT_EQ(ext->Samples.wValidBitsPerSample, c.bits);
        } else {
            EXPECT_EQ(rig.type.cbFormat, sizeof(WAVEFORMATEX));
        }
        // The whole data chunk comes out unchanged.
        const std::vector<BYTE> pcm = rig.PlayAll();
        // The header in front of the data is 68 bytes in the extensible file (12 + 8 + 40 + 8) and
        // 44 in the plain ones (12 + 8 + 16 + 8).
        EXPECT_EQ(pcm.size(), c.bytes.size() - (c.subformat == &kFloatSubformat ? 68 : 44));
        EXPECT_TRUE(std::equal(pcm.begin(), pcm.end(), c.bytes.end() - long(pcm.size())));
    }
}

TEST(BassSource, DecodesMp3AndSeeks)
{
    ClearCallLog();
    BassRig rig;
    ASSERT_EQ(rig.Load(FixturePath(L"frames.mp3")), S_OK);
    rig.ConnectSink();
    EXPECT_EQ(rig.Format()->nSamplesPerSec, 44100u);
    EXPECT_EQ(rig.Format()->nChannels, 2);
    LONGLONG duration = 0;
    rig.Stream()->GetDuration(&duration);
    // Two seconds, give or take 60 ms, because MP3 data comes in whole frames and the exact length
    // depends on the decoder.
    EXPECT_NEAR(double(duration), 20000000.0, 600000.0);
    const std::vector<BYTE> pcm = rig.PlayAll();
    EXPECT_NEAR(double(pcm.size()), 176400.0 * 2, 176400.0 * 0.06);
    // A 440 Hz tone: loud, not silence.
    const auto* s = reinterpret_cast<const int16_t*>(pcm.data() + (pcm.size() / 2 & ~size_t(3)));
    int peak = 0;
    // 2000 values are 1000 stereo frames, about 23 ms or ten periods of the tone, so a peak is
    // sure to fall inside.
    for (int i = 0; i < 2000; i++)
        peak = std::max(peak, std::abs(int(s[i])));
    EXPECT_GT(peak, 2000);

    LONGLONG current = 10000000, stop = 0;
    DWORD incremental = AM_SEEKING_IncrementalPositioning;
    EXPECT_EQ(rig.Stream()->SetPositions(&current, incremental, nullptr, 0), E_INVALIDARG);
    // Drops the samples and events of the first run, so that the next PlayAll collects what
    // follows the seek.
    rig.sinks[0]->Clear();
    ClearCallLog();
    ASSERT_EQ(rig.graph.Stop(), S_OK);
    ASSERT_EQ(rig.Stream()->SetPositions(&current, AM_SEEKING_AbsolutePositioning, nullptr, 0), S_OK);
    // One second is 176400 bytes in this format, and the library is positioned in bytes.
    EXPECT_NE(CallLog().find(" 176400 0"), std::string::npos) << CallLog();
    EXPECT_EQ(rig.Stream()->GetPositions(&current, &stop), S_OK);
    EXPECT_EQ(current, 10000000);
    const std::vector<BYTE> rest = rig.PlayAll();
    EXPECT_NEAR(double(rest.size()), double(pcm.size()) - 176400.0, 176400.0 * 0.06);
    const std::vector<SinkEvent> samples = rig.sinks[0]->Samples();
    ASSERT_FALSE(samples.empty());
    // Sample times count from the seek, not from the start of the file.
    EXPECT_EQ(samples[0].start, 0);
}

TEST(BassSource, LiveStreamPlaysSilenceAfterItsData)
{
    ClearCallLog();
    BassRig rig;
    ASSERT_EQ(rig.Load(L"icyx://127.0.0.1:1/radio"), S_OK);
    // The icyx scheme is turned into http before the library sees the address.
    EXPECT_NE(CallLog().find("BASS_StreamCreateURL http://127.0.0.1:1/radio 0 0x200000"), std::string::npos)
        << CallLog();
    LONGLONG duration = 0;
    rig.Stream()->GetDuration(&duration);
    // A live stream reports a fixed 50 ms. The check on late.start below shows that playback runs
    // past it.
    EXPECT_EQ(duration, 500000);
    rig.ConnectSink();
    ASSERT_EQ(rig.graph.Run(), S_OK);
    // Half a second of tone, then silence, and never an end by time.
    rig.sinks[0]->SetKeepBytes(true);
    ASSERT_TRUE(rig.sinks[0]->WaitForSamples(200, 10000));
    EXPECT_EQ(rig.sinks[0]->CountOf(SinkEvent::Kind::EndOfStream), 0u);
    const std::vector<SinkEvent> samples = rig.sinks[0]->Samples();
    const SinkEvent& late = samples[150];
    EXPECT_TRUE(std::all_of(late.bytes.begin(), late.bytes.end(), [](BYTE b) { return b == 0; }));
    EXPECT_GT(late.start, 500000);
}

TEST(BassSource, TheLibraryInstanceOutlivesEverySourceButTheLast)
{
    TempDir dir;
    const std::wstring path = dir.Write(L"shared.wav", Wav(WAVE_FORMAT_PCM, 2, 44100, 16, 44100));
    ClearCallLog();
    // Held on the heap so that it can be destroyed while the second source is still alive.
    auto* first = new BassRig;
    ASSERT_EQ(first->Load(path), S_OK);
    BassRig second;
    ASSERT_EQ(second.Load(path), S_OK);
    delete first;
    // Freeing the library with the first source would take the channel away from the second, which
    // still has to deliver all of its 176400 bytes.
    EXPECT_EQ(CallLog().find("BASS_Free"), std::string::npos);
    second.ConnectSink();
    EXPECT_EQ(second.PlayAll().size(), 44100u * 4);
}

TEST(BassSource, RefusesWhatItCannotOpen)
{
    TempDir dir;
    TempDir empty;
    std::vector<BYTE> cut = Wav(WAVE_FORMAT_PCM, 2, 44100, 16, 100);
    // 30 bytes end inside the fmt chunk, whose fields run from offset 20 to 36.
    cut.resize(30);
    std::vector<BYTE> noise(5000);
    for (size_t i = 0; i < noise.size(); i++)
        noise[i] = BYTE(i * 37 + 11);
    std::vector<BYTE> badFormat = Wav(WAVE_FORMAT_PCM, 2, 44100, 16, 100);
    // Offset 32 is 12 bytes of RIFF header, 8 of chunk header and 12 into the format fields.
    badFormat[32] = 3;  // block align that does not fit the channels
    const std::wstring paths[] = {dir.Write(L"cut.wav", cut), dir.Write(L"noise.mp3", noise),
                                  dir.Write(L"align.wav", badFormat), dir.File(L"missing.wav"),
                                  dir.Write(L"song.flac", testing_support::Bytes(64))};
    for (const std::wstring& path : paths) {
        SCOPED_TRACE(Utf8(path));
        BassRig rig;
        EXPECT_EQ(rig.Load(path), E_FAIL);
        // A failed Load must not leave a half-built pin behind.
        EXPECT_EQ(rig.filter->GetPinCount(), 0);
    }
    // Without the library beside the module.
    BassRig rig;
    // The folder carries its trailing backslash, the same form in which ModuleFolder is joined to
    // plugin names above. CStringW copies the text, so the temporary may go.
    rig.filter->SetLibraryFolder((empty.Path() + L"\\").c_str());
    // The file itself is valid, so the absent library is what makes this Load fail.
    EXPECT_EQ(rig.Load(dir.Write(L"fine.wav", Wav(WAVE_FORMAT_PCM, 1, 8000, 16, 80))), E_FAIL);
    EXPECT_EQ(rig.filter->GetPinCount(), 0);
}
