// The web client against a local HTTP server on 127.0.0.1.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "framework/testutil/local_http_server.h"
#include "framework/testutil/local_https_server.h"
#include "framework/testutil/temp_folder_test.h"
#include "player/web/server_file_name.h"
#include "player/web/web_client.h"

using namespace OvMMPlayer::Web;
using Clock = std::chrono::steady_clock;

namespace {

std::string ReadAll(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

int ElapsedMs(Clock::time_point start)
{
    return static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count());
}

class WebClientTest : public TempFolderTest {
protected:
    WebClientTest() : TempFolderTest(L"web_client") {}
    LocalHttpServer server;
};

TEST_F(WebClientTest, StatusBelow300IsSuccess)
{
    struct Case {
        int status;
        bool ok;
    } cases[] = {{200, true}, {204, true}, {299, true}, {300, false}, {404, false}, {500, false}};
    for (const Case& c : cases) {
        LocalHttpServer::Answer answer;
        answer.status = c.status;
        answer.body = c.status == 204 ? "" : "body";
        server.Set("/s", answer);
        std::wstring text, error;
        EXPECT_EQ(c.ok, WebGetText(server.Base() + L"/s", text, &error)) << c.status;
        if (!c.ok) {
            EXPECT_EQ(L"HTTP Error: " + std::to_wstring(c.status), error);
        }
    }
}

TEST_F(WebClientTest, ZeroByteEndsItsPieceOnly)
{
    std::string body(4096, 'a');
    body[10] = '\0';
    body += "tail";
    body += std::string("\0rest", 5);
    server.Set("/z", {200, "", body});
    std::string bytes;
    ASSERT_TRUE(WebGetBytes(server.Base() + L"/z", bytes));
    EXPECT_EQ(std::string(10, 'a') + "tail", bytes);
    std::wstring text;
    ASSERT_TRUE(WebGetText(server.Base() + L"/z", text));
    EXPECT_EQ(std::wstring(10, L'a') + L"tail", text);
}

TEST_F(WebClientTest, ContentTypeOrEmpty)
{
    server.Set("/f", {200, "Content-Type: application/x-shockwave-flash\r\n", "x"});
    EXPECT_EQ(L"application/x-shockwave-flash", WebGetContentType(server.Base() + L"/f"));
    std::wstring error;
    EXPECT_EQ(L"", WebGetContentType(server.Base() + L"/missing", &error));
    EXPECT_EQ(L"HTTP Error: 404", error);
}

TEST_F(WebClientTest, GetOverHttps)
{
    ASSERT_TRUE(LocalHttpsServer::TrustTestRoot(VAZ_TEST_CERTS_DIR "/root.der"));
    LocalHttpsServer https(VAZ_TEST_CERTS_DIR, VAZ_HTTPS_SERVER_SCRIPT, 200, "<result code=\"ok\" build=\"9\"/>");
    ASSERT_TRUE(https.Ready());
    std::wstring text, error;
    ASSERT_TRUE(WebGetText(https.Base() + L"/vaz_check_build.htm?x=1", text, &error, nullptr, 5000)) << error;
    EXPECT_EQ(L"<result code=\"ok\" build=\"9\"/>", text);
    ASSERT_EQ(1u, https.Requests().size());
    EXPECT_EQ(0u, https.Requests()[0].find("GET /vaz_check_build.htm?x=1 HTTP/1.1\r\n"));
}

TEST_F(WebClientTest, RequestIsAPlainUncachedGet)
{
    server.Set("/g", {200, "", "x"});
    std::wstring text;
    ASSERT_TRUE(WebGetText(server.Base() + L"/g?a=1&b=2", text));
    const std::string request = server.Requests().back();
    EXPECT_EQ(0u, request.find("GET /g?a=1&b=2 HTTP/1.1\r\n")) << request;
    EXPECT_NE(std::string::npos, request.find("\r\nUser-Agent: ")) << request;
}

// The body pauses; an abort during the pause fails the transfer, which
// otherwise succeeds. (Wine ends the blocked read only when data comes.)
TEST_F(WebClientTest, AbortFromAnotherThreadFailsTheTransfer)
{
    LocalHttpServer::Answer answer{200, "", std::string(20000, 'p')};
    answer.bodyStallAt = 100;
    answer.bodyStallMs = 1000;
    server.Set("/pause", answer);
    std::wstring text, error;
    ASSERT_TRUE(WebGetText(server.Base() + L"/pause", text, &error, nullptr, 5000)) << error;
    EXPECT_EQ(20000u, text.size());

    InternetSessionSlot slot;
    std::thread aborter([&] {
        for (int i = 0; i < 300 && !slot.IsBusy(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        slot.Abort();
        slot.Abort();  // a second abort finds nothing more to close
    });
    text.clear();
    EXPECT_FALSE(WebGetText(server.Base() + L"/pause", text, &error, &slot, 5000));
    aborter.join();
    EXPECT_EQ(0u, error.find(L"CInternetException: ")) << error;
    EXPECT_FALSE(slot.IsBusy());
    slot.Abort();  // idle: nothing to close
}

TEST_F(WebClientTest, TimeOutEndsAStalledRequest)
{
    server.Set("/slow", {200, "", "late", 4000});
    const auto start = Clock::now();
    std::wstring text, error;
    EXPECT_FALSE(WebGetText(server.Base() + L"/slow", text, &error, nullptr, 500));
    EXPECT_LT(ElapsedMs(start), 3500);
    EXPECT_EQ(0u, error.find(L"CInternetException: ")) << error;
}

// A server that never stops sending is cut off at the reply cap, for answers and for
// capped downloads alike; the partial file goes.
TEST_F(WebClientTest, AnEndlessReplyIsCutOff)
{
    LocalHttpServer::Answer endless{200, "", std::string(4096, 'e')};
    endless.endless = true;
    server.Set("/endless", endless);
    std::wstring text, error;
    EXPECT_FALSE(WebGetText(server.Base() + L"/endless", text, &error, nullptr, 10000));
    EXPECT_FALSE(error.empty());
    EXPECT_TRUE(text.empty());
    std::wstring response;
    EXPECT_FALSE(WebPostMultipart(server.HostPort(), L"/endless", {L"a=1"}, L"", &response, &error, nullptr, 10000));
    EXPECT_TRUE(response.empty());

    wchar_t folder[MAX_PATH] = {};
    ::GetTempPathW(MAX_PATH, folder);
    const std::wstring file = std::wstring(folder) + L"vaz_endless_" + std::to_wstring(::GetCurrentProcessId()) + L".srt";
    DownloadRules rules;
    rules.removePartial = true;
    rules.maxBytes = 1 << 20;
    std::wstring saved;
    EXPECT_FALSE(WebDownloadNamedFile(server.Base() + L"/endless", file, &saved, &error, nullptr, 10000, false,
                                      nullptr, rules));
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, ::GetFileAttributesW(file.c_str()));
}

TEST(ContentDisposition, ParsesTheNamedParameter)
{
    struct Case {
        const wchar_t* headers;
        const wchar_t* parameter;
        const wchar_t* expected;
    } cases[] = {
        {L"HTTP/1.1 200 OK\r\nContent-Disposition: attachment; filename=\"a b.srt\"\r\n", L"filename", L"\"a b.srt\""},
        {L"content-disposition : attachment;FILENAME = x.smi \r\n", L"filename", L"x.smi"},
        {L"Content-Disposition: attachment\r\n", L"filename", L""},
        {L"Content-Disposition: attachment; filename=a=b\r\n", L"filename", L""},
        {L"Content-Disposition: attachment; filename=C:\\x.txt\r\n", L"filename", L"C"},
        {L"Content-Disposition: inline\r\n", L"", L" inline\r"},
        {L"Content-Type: text/plain\r\n", L"filename", L""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, ParseContentDispositionFileName(c.headers, L"Content-Disposition", c.parameter))
            << c.headers;
}

// Records the progress messages of a download.
class ProgressWindow {
public:
    ProgressWindow()
    {
        WNDCLASSW wc{};
        wc.lpfnWndProc = Proc;
        wc.hInstance = ::GetModuleHandleW(nullptr);
        wc.lpszClassName = L"WebProgressProbe";
        ::RegisterClassW(&wc);
        hwnd = ::CreateWindowW(L"WebProgressProbe", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
        ::SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    }
    ~ProgressWindow() { ::DestroyWindow(hwnd); }
    HWND hwnd;
    std::vector<int> values;

private:
    static LRESULT CALLBACK Proc(HWND h, UINT m, WPARAM w, LPARAM l)
    {
        if (m == kMsgDownloadProgress) {
            reinterpret_cast<ProgressWindow*>(::GetWindowLongPtrW(h, GWLP_USERDATA))
                ->values.push_back(static_cast<int>(w));
            return 0;
        }
        return ::DefWindowProcW(h, m, w, l);
    }
};

TEST_F(WebClientTest, DownloadTakesTheServerNameInTheFolder)
{
    const std::string body(5000, 'q');
    server.Set("/d", {200, "Content-Disposition: attachment; filename=\"movie sub.srt\"\r\n", body});
    ProgressWindow progress;
    std::wstring finalPath;
    ASSERT_TRUE(WebDownloadNamedFile(server.Base() + L"/d", L"  " + dir_.wstring() + L"\\  ", &finalPath, nullptr,
                                     nullptr, -1, false, progress.hwnd));
    EXPECT_EQ((dir_ / L"movie sub.srt").wstring(), finalPath);
    EXPECT_EQ(body, ReadAll(finalPath));
    ASSERT_GE(progress.values.size(), 3u);
    EXPECT_EQ(0, progress.values.front());
    EXPECT_EQ(100, progress.values.back());
    EXPECT_TRUE(std::is_sorted(progress.values.begin(), progress.values.end()));
}

TEST_F(WebClientTest, DownloadWithoutLengthReportsOnlyStartAndEnd)
{
    LocalHttpServer::Answer answer{200, "Content-Disposition: attachment; filename=a.srt\r\n", "abc"};
    answer.sendLength = false;
    server.Set("/n", answer);
    ProgressWindow progress;
    ASSERT_TRUE(WebDownloadNamedFile(server.Base() + L"/n", dir_.wstring() + L"/", nullptr, nullptr, nullptr, -1, false,
                                     progress.hwnd));
    EXPECT_EQ((std::vector<int>{0, 100}), progress.values);
    EXPECT_EQ("abc", ReadAll(dir_ / L"a.srt"));
}

TEST_F(WebClientTest, ServerNamesStayInsideTheFolder)
{
    const std::filesystem::path inner = dir_ / L"in";
    std::filesystem::create_directory(inner);
    struct Case {
        const char* name;
        const wchar_t* kept;  // null: refused
    } cases[] = {
        {"..\\..\\evil.txt", L"evil.txt"},
        {"../up.txt", L"up.txt"},
        {"\\\\server\\share\\x.srt", L"x.srt"},
        {"..", nullptr},
        {"", nullptr},
        {"CON", nullptr},
        {"nul.txt", nullptr},
        {"com1", nullptr},
        {"bad\x01name.txt", nullptr},
        {"dots...", nullptr},
    };
    for (const Case& c : cases) {
        server.Set("/x", {200, std::string("Content-Disposition: attachment; filename=\"") + c.name + "\"\r\n", "v"});
        std::wstring finalPath;
        const bool ok = WebDownloadNamedFile(server.Base() + L"/x", inner.wstring() + L"\\", &finalPath);
        EXPECT_EQ(c.kept != nullptr, ok) << c.name;
        if (c.kept) {
            EXPECT_EQ((inner / c.kept).wstring(), finalPath);
        }
    }
    size_t outside = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir_))
        outside += entry.path() != inner;
    EXPECT_EQ(0u, outside);
}

TEST(ServerFileName, RefusesWhatCouldLeaveTheFolder)
{
    struct Case {
        const wchar_t* name;
        const wchar_t* safe;
    } cases[] = {{L"C:\\Windows\\win.ini", L"win.ini"},
                 {L"a:stream.txt", L""},
                 {L"x.srt", L"x.srt"},
                 {L"LPT9.log", L""},
                 {L"CONOUT$", L""},
                 {L"con .txt", L""},
                 {L"nul", L""},
                 {L"a|b", L""},
                 {L"tab\there", L""},
                 {L"dir/", L""},
                 {L"COM10", L"COM10"}};
    for (const Case& c : cases)
        EXPECT_EQ(c.safe, SafeServerFileName(c.name)) << c.name;
    EXPECT_EQ(L"", PathInsideFolder(L"C:\\d", L".."));
    EXPECT_EQ(L"C:\\d\\x.srt", PathInsideFolder(L"C:\\d\\", L"x.srt"));
}

TEST_F(WebClientTest, DownloadKeepsTheServerExtensionWhenAsked)
{
    server.Set("/e", {200, "Content-Disposition: attachment; filename=name.smi\r\n", "s"});
    struct Case {
        const wchar_t* destination;
        const wchar_t* result;
    } cases[] = {{L"movie", L"movie.smi"}, {L"movie.srt", L"movie.smi"}, {L"my.movie.avi", L"my.movie.smi"}};
    for (const Case& c : cases) {
        std::wstring finalPath;
        ASSERT_TRUE(WebDownloadNamedFile(server.Base() + L"/e", (dir_ / c.destination).wstring(), &finalPath, nullptr,
                                         nullptr, -1, true));
        EXPECT_EQ((dir_ / c.result).wstring(), finalPath);
    }
    // Without the flag the destination stays as given.
    std::wstring finalPath;
    ASSERT_TRUE(WebDownloadNamedFile(server.Base() + L"/e", (dir_ / L"plain.srt").wstring(), &finalPath));
    EXPECT_EQ((dir_ / L"plain.srt").wstring(), finalPath);
}

TEST_F(WebClientTest, DownloadFailures)
{
    server.Set("/nofile", {200, "Content-Disposition: attachment\r\n", "v"});
    std::wstring error;
    EXPECT_FALSE(WebDownloadNamedFile(server.Base() + L"/nofile", dir_.wstring() + L"\\", nullptr, &error));
    EXPECT_FALSE(WebDownloadNamedFile(server.Base() + L"/missing", (dir_ / L"f").wstring(), nullptr, &error));
    EXPECT_EQ(L"HTTP Error: 404", error);
    EXPECT_FALSE(WebDownloadNamedFile(server.Base() + L"/nofile", L"   ", nullptr));
    EXPECT_TRUE(std::filesystem::is_empty(dir_));
}

// The boundary a POST announced in its Content-Type header.
std::string BoundaryOf(const std::string& request)
{
    const std::string key = "multipart/form-data; boundary=";
    size_t at = request.find(key);
    if (at == std::string::npos)
        return {};
    at += key.size();
    return request.substr(at, request.find("\r\n", at) - at);
}

std::string BodyOf(const std::string& request)
{
    return request.substr(request.find("\r\n\r\n") + 4);
}

TEST_F(WebClientTest, MultipartPostIsByteExact)
{
    server.Set("/app/up.html", {200, "", "<result code=\"ok\"/>"});
    const std::filesystem::path file = dir_ / L"clip sub.srt";
    std::ofstream(file, std::ios::binary) << std::string("1\r\n\0two", 8);
    std::wstring response, error;
    ASSERT_TRUE(WebPostMultipart(server.HostPort(), L"/app/up.html",
                                 {L"x_a=1", L" x_b =va=lue", L"=skipped", L"none", L"x_c= spaced "}, file.wstring(),
                                 &response, &error))
        << error;
    EXPECT_EQ(L"<result code=\"ok\"/>", response);
    const std::string request = server.Requests().back();
    EXPECT_EQ(0u, request.find("POST /app/up.html HTTP/1.1\r\n")) << request;
    const std::string b = BoundaryOf(request);
    ASSERT_EQ(0u, b.find("736a7229-571a-46e8-95fb-79ca54a6c90a-")) << request;
    const std::string expected = "--" + b + "\r\nContent-Disposition: form-data; name=\"x_a\"\r\n\r\n1\r\n" + "--" + b +
                                 "\r\nContent-Disposition: form-data; name=\"x_b\"\r\n\r\nva=lue\r\n" + "--" + b +
                                 "\r\nContent-Disposition: form-data; name=\"x_c\"\r\n\r\n spaced \r\n" + "--" + b +
                                 "\r\nContent-Disposition: form-data; name=\"x_attach\"; filename=\"clip sub.srt\"\r\n"
                                 "Content-Type: application/octet-stream\r\n\r\n" +
                                 std::string("1\r\n\0two", 8) + "\r\n--" + b + "--\r\n";
    EXPECT_EQ(expected, BodyOf(request));
    EXPECT_NE(std::string::npos, request.find("Content-Length: " + std::to_string(expected.size()) + "\r\n"));
}

TEST_F(WebClientTest, MultipartWithoutFileEndsAfterTheLastField)
{
    server.Set("/p", {200, "", ""});
    const std::filesystem::path empty = dir_ / L"empty.bin";
    std::ofstream(empty).close();
    for (const std::wstring& path : {std::wstring(), empty.wstring(), (dir_ / L"absent").wstring()}) {
        ASSERT_TRUE(WebPostMultipart(L"http://" + server.HostPort(), L"/p", {L"k=v"}, path, nullptr));
        const std::string request = server.Requests().back();
        const std::string b = BoundaryOf(request);
        EXPECT_EQ("--" + b + "\r\nContent-Disposition: form-data; name=\"k\"\r\n\r\nv\r\n--" + b + "--\r\n",
                  BodyOf(request));
    }
}

TEST_F(WebClientTest, MultipartFailures)
{
    server.Set("/err", {500, "", ""});
    std::wstring error;
    EXPECT_FALSE(WebPostMultipart(server.HostPort(), L"/err", {L"k=v"}, L"", nullptr, &error));
    EXPECT_EQ(L"HTTP Error: 500", error);
    EXPECT_FALSE(WebPostMultipart(server.HostPort(), L"/p", {L"k=v"}, L"", nullptr, &error, nullptr, -1, true));
    EXPECT_EQ(L"The web host must use https.", error);
    const size_t seen = server.Requests().size();
    EXPECT_FALSE(WebPostMultipart(server.Base(), L"/p", {L"k=v"}, L"", nullptr, &error, nullptr, -1, true));
    EXPECT_EQ(seen, server.Requests().size());
}

}  // namespace
