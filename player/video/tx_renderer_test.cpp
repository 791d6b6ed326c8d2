// The texture renderer: a real graph from the RGB32 test source, the block
// read back by a reader in a second process, and the copy rules on samples
// made here.
#include "player/video/tx_renderer.h"

#include <gtest/gtest.h>
#include <dvdmedia.h>
#include <d3d9.h>
#include <vmr9.h>

#include <string>
#include <vector>

#include "platform/dshow/testkit/graph_runner.h"
#include "platform/dshow/testkit/video_source.h"

using vaz::dshow::testkit::Graph;
using vaz::dshow::testkit::VideoSource;

namespace {

std::wstring HelperPath()
{
    wchar_t path[MAX_PATH];
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring s = path;
    // With no separator in the path, npos + 1 wraps to 0 and the bare file name is left.
    return s.substr(0, s.find_last_of(L"\\/") + 1) + L"tx_mmf_reader.exe";
}

// Starts the reader; the caller waits for it or ends it.
HANDLE StartReader(const std::wstring& args)
{
    // CreateProcessW may write into the command line, so it gets a mutable string. The quotes keep
    // a path with spaces in one piece.
    std::wstring line = L"\"" + HelperPath() + L"\" " + args;
    STARTUPINFOW si = {sizeof si};
    PROCESS_INFORMATION pi = {};
    if (!CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi))
        return nullptr;
    CloseHandle(pi.hThread);
    return pi.hProcess;
}

struct ReaderResult {
    // 99 is none of the reader's own exit codes, so it shows that the process never started.
    DWORD exitCode = 99;
    KW::TxRenderPacket header = {};
    std::vector<DWORD> pixels;
};

// What a second process sees of the block right now.
ReaderResult ReadInOtherProcess()
{
    ReaderResult r;
    wchar_t dir[MAX_PATH], file[MAX_PATH];
    GetTempPathW(MAX_PATH, dir);
    // With 0 as the unique number the call also creates the file. If the reader fails before
    // writing, the file is empty and the header below stays zeroed.
    GetTempFileNameW(dir, L"txr", 0, file);
    HANDLE process = StartReader(std::wstring(L"read \"") + file + L"\"");
    if (!process)
        return r;
    // Longer than the 5 seconds the reader itself waits for the mutex, so a blocked reader can
    // still report its exit code.
    WaitForSingleObject(process, 30000);
    GetExitCodeProcess(process, &r.exitCode);
    CloseHandle(process);
    if (FILE* in = _wfopen(file, L"rb")) {
        // The file is the 32-byte header followed by the rows without gaps, so the pixels are read
        // until the file ends.
        if (fread(&r.header, sizeof r.header, 1, in) == 1) {
            DWORD px;
            while (fread(&px, 4, 1, in) == 1)
                r.pixels.push_back(px);
        }
        fclose(in);
    }
    DeleteFileW(file);
    return r;
}

CMediaType VideoType(GUID subtype, GUID format, LONG width, LONG height, WORD bits = 32)
{
    CMediaType mt;
    mt.SetType(&MEDIATYPE_Video);
    mt.SetSubtype(&subtype);
    mt.SetFormatType(&format);
    // bmiHeader lies at a different offset in the two structures, so each format needs its own.
    // Any other format GUID gets a VIDEOINFOHEADER too, which is enough for CheckMediaType, as it
    // looks only at the GUIDs.
    if (format == FORMAT_VideoInfo2) {
        auto* v = reinterpret_cast<VIDEOINFOHEADER2*>(mt.AllocFormatBuffer(sizeof(VIDEOINFOHEADER2)));
        ZeroMemory(v, sizeof *v);
        v->bmiHeader = {sizeof(BITMAPINFOHEADER), width, height, 1, bits, BI_RGB};
    } else {
        auto* v = reinterpret_cast<VIDEOINFOHEADER*>(mt.AllocFormatBuffer(sizeof(VIDEOINFOHEADER)));
        ZeroMemory(v, sizeof *v);
        v->bmiHeader = {sizeof(BITMAPINFOHEADER), width, height, 1, bits, BI_RGB};
    }
    return mt;
}

// A frame whose every pixel tells its row: row r (top row 0) holds r + 1.
std::vector<DWORD> NumberedRows(int width, int height, bool bottomUp)
{
    std::vector<DWORD> buffer(size_t(width) * height);
    for (int r = 0; r < height; ++r) {
        // For 48 rows bottom-up, row 0 is stored at index 47 with the value 1, and the buffer
        // begins with the row numbered 48.
        const int stored = bottomUp ? height - 1 - r : r;
        for (int x = 0; x < width; ++x)
            buffer[size_t(stored) * width + x] = DWORD(r + 1);
    }
    return buffer;
}

HRESULT Render(CTXRenderer* renderer, std::vector<DWORD>& buffer, LONG bytes = -1)
{
    HRESULT hr = S_OK;
    // The sample merely wraps the vector's memory, with no allocator behind it. DoRenderSample is
    // called directly, so neither a graph nor a clock takes part. A negative bytes stands for the
    // whole buffer.
    CMediaSample sample(TEXT("frame"), nullptr, &hr, reinterpret_cast<BYTE*>(buffer.data()),
                        bytes < 0 ? LONG(buffer.size() * 4) : bytes);
    return renderer->DoRenderSample(&sample);
}

class TXRendererTest : public ::testing::Test {
protected:
    void SetUp() override { CoInitializeEx(nullptr, COINIT_MULTITHREADED); }
    // Runs after the locals of the test body are destroyed, so a renderer on the stack is gone
    // before COM is closed for the thread.
    void TearDown() override { CoUninitialize(); }
};

TEST_F(TXRendererTest, AGraphPublishesTopRowFirstToASecondProcessAndEndsWithAnEmptyPicture)
{
    VideoSource::Config config;
    config.width = 640;
    config.height = 480;
    config.frames = 5;
    config.frameDuration = 100000;
    auto* renderer = new CTXRenderer();
    // The test's own reference keeps the renderer alive after the graph is gone, so that the last
    // Release below runs the destructor at a known moment.
    renderer->AddRef();
    {
        Graph graph;
        ASSERT_HRESULT_SUCCEEDED(graph.Create());
        VideoSource* source = VideoSource::Create(config);
        ASSERT_HRESULT_SUCCEEDED(graph.Add(source, L"source"));
        ASSERT_HRESULT_SUCCEEDED(graph.Add(renderer, CTXRenderer::kFilterName));
        ASSERT_HRESULT_SUCCEEDED(graph.ConnectDirect(source, renderer));
        long code = 0;
        ASSERT_HRESULT_SUCCEEDED(graph.RunToCompletion(20000, &code));

        // Read before the graph stops and while the renderer still holds the block, so the last of
        // the five frames is in it.
        const ReaderResult r = ReadInOtherProcess();
        ASSERT_EQ(r.exitCode, 0u);
        EXPECT_EQ(r.header.format, DWORD(BI_RGB));
        EXPECT_EQ(r.header.width, 640);
        EXPECT_EQ(r.header.height, 480);
        // 640 pixels of 4 bytes. The data size below is the whole block, 1024 * 768 * 4, whatever
        // the picture's size.
        EXPECT_EQ(r.header.stride, 2560);
        EXPECT_EQ(r.header.frameCounter, 5u);
        EXPECT_EQ(r.header.dataSize, 3145728u);
        EXPECT_EQ(r.header.reserved, 0u);
        ASSERT_EQ(r.pixels.size(), size_t(640 * 480));
        // Corners and both sides of the middle: a flipped or shifted picture would put other
        // pixels there. The mask drops the fourth byte, which carries no colour in RGB32.
        for (int y : {0, 100, 239, 240, 479})
            for (int x : {0, 319, 320, 639})
                EXPECT_EQ(r.pixels[size_t(y) * 640 + x] & 0xFFFFFF, VideoSource::ExpectedPixel(config, x, y))
                    << x << "," << y;
        graph.Stop();
    }
    // This process keeps the header open to see the writer's last word.
    HANDLE map = OpenFileMappingW(FILE_MAP_READ, FALSE, L"TxRender_MMF_HEADER");
    // A mapping lives as long as someone has it open. Opened before the Release, it keeps the
    // header readable after the renderer has closed its side.
    ASSERT_TRUE(map);
    auto* head = static_cast<const KW::TxRenderPacket*>(MapViewOfFile(map, FILE_MAP_READ, 0, 0, 32));
    ASSERT_TRUE(head);
    // Zero means that the graph has let go of its references and that the destructor has run, so
    // the checks below see its final write.
    EXPECT_EQ(renderer->Release(), 0u);
    EXPECT_EQ(head->width, 0);
    EXPECT_EQ(head->height, 0);
    // Five frames and one more step for the empty picture.
    EXPECT_EQ(head->frameCounter, 6u);
    UnmapViewOfFile(head);
    CloseHandle(map);
    // Without any holder the objects are gone.
    EXPECT_EQ(ReadInOtherProcess().exitCode, 2u);
}

TEST_F(TXRendererTest, MediaTypes)
{
    struct Case {
        GUID major, subtype, format;
        HRESULT expected;
    } cases[] = {
        {MEDIATYPE_Video, MEDIASUBTYPE_RGB32, FORMAT_VideoInfo, S_OK},
        {MEDIATYPE_Video, MEDIASUBTYPE_RGB32, FORMAT_VideoInfo2, E_INVALIDARG},
        {MEDIATYPE_Video, MEDIASUBTYPE_YUY2, FORMAT_VideoInfo, E_FAIL},
        {MEDIATYPE_Audio, MEDIASUBTYPE_RGB32, FORMAT_VideoInfo, E_FAIL},
        {MEDIATYPE_Audio, MEDIASUBTYPE_PCM, FORMAT_WaveFormatEx, E_INVALIDARG},
    };
    CTXRenderer renderer;
    for (const Case& c : cases) {
        CMediaType mt = VideoType(c.subtype, c.format, 64, 48);
        // VideoType always sets the video major type, so the case's own is put in afterwards.
        mt.SetType(&c.major);
        EXPECT_EQ(renderer.CheckMediaType(&mt), c.expected);
    }
    // Starts as a non-null value so that the check after the refused interface proves the pointer
    // was cleared.
    void* p = reinterpret_cast<void*>(1);
    EXPECT_EQ(renderer.NonDelegatingQueryInterface(IID_ITXRenderer, nullptr), E_POINTER);
    EXPECT_EQ(renderer.NonDelegatingQueryInterface(IID_IVMRMixerBitmap9, &p), E_NOINTERFACE);
    EXPECT_EQ(p, nullptr);
    ASSERT_EQ(renderer.NonDelegatingQueryInterface(IID_ITXRenderer, &p), S_OK);
    EXPECT_EQ(p, static_cast<ITXRenderer*>(&renderer));
    static_cast<ITXRenderer*>(p)->Release();
    EXPECT_EQ(renderer.DoRenderSample(nullptr), E_INVALIDARG);
}

// Sizes and orientations: what the header says and which rows land where.
TEST_F(TXRendererTest, FrameSizesOrientationsAndShortSamples)
{
    struct Case {
        const char* name;
        LONG width, height;  // of the media type; negative height: top row first
        LONG sampleRows;     // rows in the sample (fewer: a short sample)
        int headerWidth, headerHeight;
        int firstRows;  // rows of the block checked for their numbers
        uint64_t counter;
    } cases[] = {
        {"bottom-up", 64, 48, 48, 64, 48, 48, 1},          {"top-down", 64, -48, 48, 64, 48, 48, 1},
        {"full block", 1024, 768, 768, 1024, 768, 768, 1}, {"too large", 1280, 720, 720, 0, 0, 0, 0},
        {"short bottom-up", 64, 48, 20, 64, 48, 20, 1},    {"short top-down", 64, -48, 20, 64, 48, 20, 1},
    };
    // Each case has its own renderer and so a new block, which is why size and counter can be
    // expected to start from zero. "too large" is refused by the size limit: the header stays at
    // 0x0, the counter at 0, and no rows are checked.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CTXRenderer renderer;
        CMediaType mt = VideoType(MEDIASUBTYPE_RGB32, FORMAT_VideoInfo, c.width, c.height);
        ASSERT_EQ(renderer.SetMediaType(&mt), S_OK);
        const auto* head = renderer.Header();
        ASSERT_TRUE(head);
        // The stride is there as soon as the type is set, while width and height wait for the
        // first accepted frame.
        EXPECT_EQ(head->stride, c.width * 4);
        EXPECT_EQ(head->width, 0);
        EXPECT_EQ(head->frameCounter, 0u);
        const int height = std::abs(c.height);
        // A positive height in the media type means bottom-up, so the rows are stored in reverse
        // for those cases.
        std::vector<DWORD> frame = NumberedRows(c.width, height, c.height > 0);
        // A short bottom-up sample holds the buffer's first rows: the picture's lowest.
        std::vector<DWORD> sample(frame.begin(), frame.begin() + size_t(c.width) * c.sampleRows);
        ASSERT_EQ(Render(&renderer, sample), S_OK);
        EXPECT_EQ(head->width, c.headerWidth);
        EXPECT_EQ(head->height, c.headerHeight);
        EXPECT_EQ(head->frameCounter, c.counter);
        // Opened by name while the renderer is alive, which gives a second view of the very block
        // it wrote.
        HANDLE map = OpenFileMappingW(FILE_MAP_READ, FALSE, L"TxRender_MMF");
        ASSERT_TRUE(map);
        auto* data = static_cast<const DWORD*>(MapViewOfFile(map, FILE_MAP_READ, 0, 0, KW::kTxRenderDataSize));
        ASSERT_TRUE(data);
        for (int row = 0; row < c.firstRows; ++row) {
            // Bottom-up rows come top row first; a short one gives the rows it
            // has, the picture's lowest, from the top of the block down.
            DWORD expected = DWORD(row + 1);
            // With 20 of 48 rows the sample holds the rows numbered 48 down to 29. The block then
            // starts with 48 - 20 + 0 + 1 = 29 and its 20th row is 48.
            if (c.height > 0 && c.sampleRows < height)
                expected = DWORD(height - c.sampleRows + row + 1);
            // The first and the last pixel of a row together show that it starts at the right
            // offset and was copied in full width.
            ASSERT_EQ(data[size_t(row) * c.width], expected) << "row " << row;
            ASSERT_EQ(data[size_t(row) * c.width + c.width - 1], expected) << "row " << row;
        }
        UnmapViewOfFile(data);
        CloseHandle(map);
    }
}

TEST_F(TXRendererTest, ASetVideoSizeLargerThanTheTypeStaysInsideSampleAndBlock)
{
    CTXRenderer renderer;
    CMediaType mt = VideoType(MEDIASUBTYPE_RGB32, FORMAT_VideoInfo, 640, 480);
    ASSERT_EQ(renderer.SetMediaType(&mt), S_OK);
    std::vector<DWORD> frame = NumberedRows(640, 480, true);
    // The picture is now larger than the 640x480 sample in both directions, so the copy has to
    // stop at the sample's ends. The header takes the new size, but the stride remains that of the
    // media type.
    ASSERT_EQ(renderer.SetVideoSize(1024, 768), S_OK);
    ASSERT_EQ(Render(&renderer, frame), S_OK);
    EXPECT_EQ(renderer.Header()->width, 1024);
    EXPECT_EQ(renderer.Header()->height, 768);
    EXPECT_EQ(renderer.Header()->stride, 2560);
    EXPECT_EQ(renderer.Header()->frameCounter, 1u);
    // Above the block's size nothing new is written.
    ASSERT_EQ(renderer.SetVideoSize(2000, 100), S_OK);
    // A width of 2000 is over the limit although the height of 100 is not, and one of them is
    // enough to refuse the size. The header stays at 1024 wide, yet the frame itself is still
    // copied and counted.
    ASSERT_EQ(Render(&renderer, frame), S_OK);
    EXPECT_EQ(renderer.Header()->width, 1024);
    EXPECT_EQ(renderer.Header()->frameCounter, 2u);
}

TEST_F(TXRendererTest, ReconnectingZeroesTheHeaderAndTakesTheNewStride)
{
    CTXRenderer renderer;
    CMediaType first = VideoType(MEDIASUBTYPE_RGB32, FORMAT_VideoInfo, 64, 48);
    ASSERT_EQ(renderer.SetMediaType(&first), S_OK);
    std::vector<DWORD> frame = NumberedRows(64, 48, true);
    ASSERT_EQ(Render(&renderer, frame), S_OK);
    ASSERT_EQ(renderer.Header()->frameCounter, 1u);
    CMediaType second = VideoType(MEDIASUBTYPE_RGB32, FORMAT_VideoInfo, 32, 16);
    // Setting a type again closes the block and creates a new one, so the counter starts over and
    // the size is empty until a frame arrives. The stride is 32 * 4 = 128.
    ASSERT_EQ(renderer.SetMediaType(&second), S_OK);
    EXPECT_EQ(renderer.Header()->stride, 128);
    EXPECT_EQ(renderer.Header()->width, 0);
    EXPECT_EQ(renderer.Header()->frameCounter, 0u);
    std::vector<DWORD> small = NumberedRows(32, 16, true);
    ASSERT_EQ(Render(&renderer, small), S_OK);
    EXPECT_EQ(renderer.Header()->width, 32);
    EXPECT_EQ(renderer.Header()->frameCounter, 1u);
}

TEST_F(TXRendererTest, AFrozenReaderCostsFramesNotTheStreamingThreadAndADeadOneFreesTheMutex)
{
    CTXRenderer renderer;
    CMediaType mt = VideoType(MEDIASUBTYPE_RGB32, FORMAT_VideoInfo, 64, 48);
    ASSERT_EQ(renderer.SetMediaType(&mt), S_OK);
    std::vector<DWORD> frame = NumberedRows(64, 48, true);
    // "hold" comes first, so the counter goes from 0 to 1 in the first round and from 1 to 2 in
    // the second. Only the first round skips a frame.
    for (const wchar_t* mode : {L"hold", L"abandon"}) {
        SCOPED_TRACE(mode);
        // The event has to exist before the reader starts, because the reader only opens it and
        // exits with 2 if it is not there.
        HANDLE ready = CreateEventW(nullptr, TRUE, FALSE, L"TxRenderTestReaderReady");
        HANDLE reader = StartReader(std::wstring(mode) + L" TxRenderTestReaderReady");
        ASSERT_TRUE(reader);
        // The reader signals after it has taken the mutex, so from here on the mutex is either
        // held or abandoned.
        ASSERT_EQ(WaitForSingleObject(ready, 20000), WAIT_OBJECT_0);
        const uint64_t before = renderer.Header()->frameCounter;
        if (!wcscmp(mode, L"hold")) {
            const DWORD start = GetTickCount();
            ASSERT_EQ(Render(&renderer, frame), S_OK);
            // The renderer gives up after kFrameLockTimeoutMs, 100 ms; the wide margin allows for
            // a slow machine. The call still returns S_OK, and the skip shows only in the
            // unchanged counter and in SkippedFrames.
            EXPECT_LT(GetTickCount() - start, 2000u);
            EXPECT_EQ(renderer.Header()->frameCounter, before);
            EXPECT_EQ(renderer.SkippedFrames(), 1);
            TerminateProcess(reader, 1);  // dies holding the mutex
        }
        // The mutex counts as abandoned once the thread that owned it has ended, so the next frame
        // must wait for the process to be gone.
        WaitForSingleObject(reader, 20000);
        CloseHandle(reader);
        CloseHandle(ready);
        // Windows passes an abandoned mutex to the next one that waits for it, so this frame is
        // expected to get through in both modes.
        ASSERT_EQ(Render(&renderer, frame), S_OK);
        EXPECT_EQ(renderer.Header()->frameCounter, before + 1);
    }
}

}  // namespace
