// The subtitle web worker against a local server: the request addresses, the
// answers and who frees their texts, downloads saved beside the media and
// every refusal leaving no file, aborts by a newer request and by Stop.
#include <winsock2.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <utility>

#include "framework/testutil/local_http_server.h"
#include "framework/testutil/temp_folder_test.h"
#include "framework/util/md5.h"
#include "player/subtitles/web/message_text.h"
#include "player/subtitles/web/testing/web_rig.h"
#include "player/subtitles/web/work_thread.h"

using namespace OvMMPlayer::SubtitleWeb;
using namespace SubtitleWebTest;

namespace {

// Binary mode keeps "\r\n" as it is, so the text compares byte for byte with what the server sent.
// A file that cannot be opened reads as an empty string, so a missing download fails the
// comparison instead of throwing.
std::string Read(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The expected hash is computed here from the bytes, apart from the worker, in the form the
// requests carry: upper-case hex. The loop relies on the digest text ending in a zero character.
std::wstring UpperMd5(const std::string& bytes)
{
    MD5Context context;
    MD5Init(&context);
    MD5Update(&context, bytes.data(), bytes.size());
    MD5Final(&context);
    MD5HexDigest(&context);
    std::wstring hex;
    for (const char* c = context.hex; *c; ++c)
        hex += static_cast<wchar_t>(towupper(static_cast<unsigned char>(*c)));
    return hex;
}

// Each test has a server, a window that collects the worker's messages and a media file of its
// own. A request goes to the worker, from there to the server, and the result comes back as an
// entry in notify.answers, which fills while the test waits or pumps.
class WorkThreadTest : public TempFolderTest {
protected:
    WorkThreadTest() : TempFolderTest(L"work_thread") {}
    void SetUp() override
    {
        TempFolderTest::SetUp();
        // The host is set outside the fixture's own state, so TearDown has to clear it again, or a
        // later test would start with the address of a server that is gone.
        SetWebHost(server.Base());
        worker = CWorkThread::Start(notify.hwnd());
        ASSERT_NE(worker, nullptr);
        media = (dir_ / L"movie.avi").wstring();
        // The temporary stream closes at the end of the statement, so the file is complete before
        // a request names it. Its five bytes are the "5" that the upload test looks for.
        std::ofstream(std::filesystem::path(media), std::ios::binary) << "media";
    }
    void TearDown() override
    {
        // The pointer is null when SetUp failed or when a test has already stopped the worker.
        // Stopping comes first, while the window, the server and the folder that the worker uses
        // still exist.
        if (worker)
            worker->Stop();
        SetWebHost(L"");
        TempFolderTest::TearDown();
    }
    std::wstring Write(const wchar_t* name, const std::string& bytes)
    {
        const std::filesystem::path path = dir_ / name;
        std::ofstream(path, std::ios::binary) << bytes;
        return path.wstring();
    }
    // The request line is the text before the first line break of the newest request. With no
    // request yet it is empty, so a comparison fails rather than reading from an empty list.
    std::string LastRequestLine()
    {
        const auto requests = server.Requests();
        return requests.empty() ? std::string() : requests.back().substr(0, requests.back().find("\r\n"));
    }
    // Each character of the path is widened singly, which is right for ASCII paths only.
    std::wstring Link(const std::string& path)
    {
        return L"xelods://" + server.HostPort() + std::wstring(path.begin(), path.end());
    }

    LocalHttpServer server;
    NotifyWindow notify;
    // Started in SetUp and ended by Stop; the fixture never deletes it and does not use it after
    // Stop.
    CWorkThread* worker = nullptr;
    std::wstring media;
};

TEST_F(WorkThreadTest, CheckAsksByBothHashesAndPostsTheAnswer)
{
    const std::string subtitle = "<SAMI>hello</SAMI>";
    const std::wstring subPath = Write(L"movie.smi", subtitle);
    // The blanks around the element and the upper-case "OK" are part of the test: the answer must
    // be understood in spite of them.
    server.Set("/app/subtitle/have_subtitle.html", {200, "", "  <result code=\"OK\" url=\"http://x/y\"/>\r\n"});
    worker->RequestSubtitleCheck(L"ABCD", media, subPath, L"\uD55C\uAE00");
    ASSERT_TRUE(notify.WaitFor(kMsgSubtitleCheckAnswer, 8000));
    const std::wstring subHash = UpperMd5(subtitle);
    EXPECT_EQ("GET /app/subtitle/have_subtitle.html?x_hash=ABCD&x_sub_hash=" +
                  std::string(subHash.begin(), subHash.end()) + " HTTP/1.1",
              LastRequestLine());
    EXPECT_EQ(1, notify.answers.back().flag);
    // Six fields joined by five line breaks: media hash, media path, subtitle path, subtitle hash,
    // the caller's last text and the address from the answer. Empty fields keep their breaks, so
    // the check without a subtitle ends in four of them.
    EXPECT_EQ(L"ABCD\n" + media + L"\n" + subPath + L"\n" + subHash + L"\n\uD55C\uAE00\nhttp://x/y",
              notify.answers.back().first);

    // "none" without a subtitle file: an empty subtitle hash, answer 0.
    notify.answers.clear();
    server.Set("/app/subtitle/have_subtitle.html", {200, "", "<result code=\"none\"/>"});
    worker->RequestSubtitleCheck(L"ABCD", media, L"", L"");
    ASSERT_TRUE(notify.WaitFor(kMsgSubtitleCheckAnswer, 8000));
    EXPECT_EQ("GET /app/subtitle/have_subtitle.html?x_hash=ABCD&x_sub_hash= HTTP/1.1", LastRequestLine());
    EXPECT_EQ(0, notify.answers.back().flag);
    EXPECT_EQ(L"ABCD\n" + media + L"\n\n\n\n", notify.answers.back().first);

    // Any other code answers nothing.
    notify.answers.clear();
    server.Set("/app/subtitle/have_subtitle.html", {200, "", "<result code=\"subtitle_up\"/>"});
    worker->RequestSubtitleCheck(L"ABCD", media, L"", L"");
    // The count runs from the start of the test: two checks above and this one make three. Only
    // once the request has arrived does the pause that follows say anything about a missing
    // answer.
    ASSERT_TRUE(server.WaitForRequests(3, 8000));
    notify.Pump(500);
    EXPECT_TRUE(notify.answers.empty());
}

TEST_F(WorkThreadTest, ChecksThatAreDroppedSendNothing)
{
    server.Set("/app/subtitle/have_subtitle.html", {200, "", "<result code=\"none\"/>"});
    // A subtitle of 1 MiB is too large; one byte less is checked.
    const std::wstring large = Write(L"large.smi", std::string(1 << 20, 'a'));
    // 1 << 20 is 1048576, so this file has 1048575 bytes, the largest size that is still checked.
    const std::wstring fits = Write(L"fits.smi", std::string((1 << 20) - 1, 'a'));
    worker->RequestSubtitleCheck(L"H", media, large, L"");
    worker->RequestSubtitleCheck(L"H", media, (dir_ / L"missing.smi").wstring(), L"");
    // Three fields are no check.
    ::PostThreadMessageW(worker->m_nThreadID, kMsgSubtitleCheck,
                         static_cast<WPARAM>(NewMessageText(L"H\nmedia\nsub")), 0);
    ::PostThreadMessageW(worker->m_nThreadID, kMsgSubtitleCheck, static_cast<WPARAM>(NewMessageText(L"")), 0);
    // This valid check goes in behind the ones to be dropped. Its answer marks the point where
    // those have had their turn, so a single request in the server's list shows that they sent
    // nothing.
    worker->RequestSubtitleCheck(L"LAST", media, fits, L"");
    ASSERT_TRUE(notify.WaitFor(kMsgSubtitleCheckAnswer, 8000));
    ASSERT_EQ(1u, server.Requests().size());
    const std::wstring hash = UpperMd5(std::string((1 << 20) - 1, 'a'));
    EXPECT_NE(std::string::npos,
              LastRequestLine().find("x_hash=LAST&x_sub_hash=" + std::string(hash.begin(), hash.end())));
    // Without a host nothing leaves the machine.
    SetWebHost(L"");
    worker->RequestSubtitleCheck(L"H", media, L"", L"");
    notify.Pump(500);
    EXPECT_EQ(1u, server.Requests().size());
}

TEST_F(WorkThreadTest, DownloadLandsBesideTheMediaUnderItsName)
{
    // The server's name gives only the extension. The file is stored as movie.smi after the media,
    // not as abc.smi.
    server.Set("/get", {200, "Content-Disposition: attachment; filename=\"abc.smi\"\r\n", "<SAMI>sub</SAMI>"});
    worker->RequestSubtitleDownload(L"HASH", media, Link("/get?id=7"));
    ASSERT_TRUE(notify.WaitFor(kMsgSubtitleSaved, 8000));
    EXPECT_EQ("GET /get?id=7 HTTP/1.1", LastRequestLine());
    const Answer saved = notify.answers.back();
    EXPECT_EQ(L"HASH", saved.first);
    EXPECT_EQ((dir_ / L"movie.smi").wstring(), saved.second);
    EXPECT_EQ("<SAMI>sub</SAMI>", Read(dir_ / L"movie.smi"));
    // Progress came before, ending at 100, without texts.
    ASSERT_GE(notify.answers.size(), 2u);
    EXPECT_EQ(kMsgSubtitleProgress, notify.answers[notify.answers.size() - 2].message);
    EXPECT_EQ(100u, notify.answers[notify.answers.size() - 2].percent);
    for (const Answer& answer : notify.answers)
        if (answer.message == kMsgSubtitleProgress)
            EXPECT_TRUE(answer.first.empty());
}

TEST_F(WorkThreadTest, RefusedOrFailedDownloadsLeaveNoFileAndSayWhy)
{
    const std::string named = "Content-Disposition: attachment; filename=\"abc.smi\"\r\n";
    // The header promises 5000 bytes but the body has nine, so the transfer ends short after a
    // valid name and status. With sendLength left on, the header's own length would not be the one
    // that counts.
    LocalHttpServer::Answer broken{200, named + "Content-Length: 5000\r\n", "<SAMI>cut"};
    broken.sendLength = false;
    server.Set("/plain", {200, "", "<SAMI>"});
    server.Set("/program", {200, "Content-Disposition: attachment; filename=\"abc.exe\"\r\n", "MZ"});
    server.Set("/device", {200, "Content-Disposition: attachment; filename=\"CON.smi\"\r\n", "x"});
    // The name is acceptable here, so the status alone has to cause the refusal.
    server.Set("/missing", {404, named, "gone"});
    server.Set("/broken", broken);
    // This answer would be saved if it were asked for. The cases that use it with reachesServer
    // false therefore show that the link itself was refused before a request went out.
    server.Set("/good", {200, named, "<SAMI>"});
    struct Case {
        std::wstring link;
        bool reachesServer;
    };
    // The right address with the neighbouring port: the port has to match the host as well.
    const std::wstring other = L"xelods://127.0.0.1:" + std::to_wstring(server.port() + 1) + L"/good";
    const Case cases[] = {
        {Link("/plain"), true},   {Link("/program"), true},          {Link("/device"), true},
        {Link("/missing"), true}, {Link("/broken"), true},           {other, false},
        {L"xelods://localhost:" + std::to_wstring(server.port()) + L"/good", false},
        {L"http://" + server.HostPort() + L"/good", false},
        {L"xelods://" + server.HostPort() + L"@evil/good", false},
    };
    for (const Case& c : cases) {
        notify.answers.clear();
        const size_t before = server.Requests().size();
        worker->RequestSubtitleDownload(L"H", media, c.link);
        ASSERT_TRUE(notify.WaitFor(kMsgSubtitleProgress, 8000)) << c.link;
        // The first progress message may be a plain percentage. A failure is told by percent 0
        // together with a text, so this pumps for up to 50 times 20 ms, one second, until such a
        // message is the last.
        for (int i = 0; i < 50 && !(notify.answers.back().percent == 0 && !notify.answers.back().first.empty()); ++i)
            notify.Pump(20);
        const Answer& last = notify.answers.back();
        EXPECT_EQ(0u, last.percent) << c.link;
        EXPECT_FALSE(last.first.empty()) << c.link;
        EXPECT_EQ(c.reachesServer, server.Requests().size() > before) << c.link;
        // Whatever lies beside movie.avi counts, so a partly written file under a temporary name
        // fails the case too.
        std::vector<std::wstring> left;
        for (const auto& entry : std::filesystem::directory_iterator(dir_))
            if (entry.path().filename() != L"movie.avi")
                left.push_back(entry.path().filename().wstring());
        EXPECT_TRUE(left.empty()) << c.link << L" left " << (left.empty() ? L"" : left[0]);
    }

    // The user's own subtitle is never replaced.
    std::ofstream(dir_ / L"movie.smi", std::ios::binary) << "mine";
    notify.answers.clear();
    // The same answer would be stored as movie.smi, the name that is now taken.
    worker->RequestSubtitleDownload(L"H", media, Link("/good"));
    ASSERT_TRUE(notify.WaitFor(kMsgSubtitleProgress, 8000));
    notify.Pump(300);
    EXPECT_FALSE(notify.WaitFor(kMsgSubtitleSaved, 0));
    EXPECT_EQ("mine", Read(dir_ / L"movie.smi"));
}

TEST_F(WorkThreadTest, ANewerDownloadAbortsTheRunningOne)
{
    LocalHttpServer::Answer slow{200, "Content-Disposition: attachment; filename=\"a.srt\"\r\n", "1\r\n"};
    slow.stallMs = 1500;
    server.Set("/slow", slow);
    server.Set("/fast", {200, "Content-Disposition: attachment; filename=\"b.smi\"\r\n", "<SAMI>"});
    const std::wstring other = Write(L"other.avi", "x");
    worker->RequestSubtitleDownload(L"FIRST", media, Link("/slow"));
    // Waits up to three seconds for the first transfer to be under way. Without this the second
    // request could arrive before there is anything to abort.
    for (int i = 0; i < 300 && !worker->m_session.IsBusy(); ++i)
        ::Sleep(10);
    ASSERT_TRUE(worker->m_session.IsBusy());
    worker->RequestSubtitleDownload(L"SECOND", other, Link("/fast"));
    ASSERT_TRUE(notify.WaitFor(kMsgSubtitleSaved, 10000));
    // The first reported its failure before the second was saved; only the second's file exists.
    size_t failure = notify.answers.size(), saved = 0;
    for (size_t i = 0; i < notify.answers.size(); ++i) {
        if (notify.answers[i].message == kMsgSubtitleProgress && !notify.answers[i].first.empty() && failure == notify.answers.size())
            failure = i;
        if (notify.answers[i].message == kMsgSubtitleSaved)
            saved = i;
    }
    EXPECT_LT(failure, saved);
    EXPECT_EQ(L"SECOND", notify.answers[saved].first);
    EXPECT_FALSE(std::filesystem::exists(dir_ / L"movie.srt"));
    EXPECT_EQ("<SAMI>", Read(dir_ / L"other.smi"));
}

// Wine ends a blocked call only when the answer comes (or at its time-out),
// so the host answers within Stop's five seconds.
TEST_F(WorkThreadTest, StopAbortsTheCheckInFlightAndAnswersNothing)
{
    LocalHttpServer::Answer slow{200, "", "<result code=\"ok\"/>"};
    slow.stallMs = 1500;
    server.Set("/app/subtitle/have_subtitle.html", slow);
    worker->RequestSubtitleCheck(L"H", media, L"", L"");
    for (int i = 0; i < 300 && !worker->m_session.IsBusy(); ++i)
        ::Sleep(10);
    ASSERT_TRUE(worker->m_session.IsBusy());
    const DWORD start = ::GetTickCount();
    // The member becomes null before Stop runs, so TearDown does not stop the same worker a second
    // time.
    std::exchange(worker, nullptr)->Stop();
    // Stop's five seconds plus half a second of slack. The unsigned difference stays right even if
    // the tick count wraps in between.
    EXPECT_LT(::GetTickCount() - start, 5500u);
    notify.Pump(300);
    EXPECT_TRUE(notify.answers.empty());
    // The request did go out, so the silence above is due to Stop. The sleep after it outlasts the
    // stalled answer, 1500 + 300 ms, before the server is torn down.
    ASSERT_TRUE(server.WaitForRequests(1, 5000));
    ::Sleep(slow.stallMs + 300);
}

TEST_F(WorkThreadTest, UploadPostsTheFormWithoutTheLogin)
{
    server.Set("/app/subtitle/upload_subtitle.html", {200, "", "<result code=\"ok\"/>"});
    const std::wstring subPath = Write(L"movie.smi", "<SAMI>up</SAMI>");
    worker->RequestSubtitleUpload(L"MH", media, subPath, L"SH", L"\uC601\uC5B4");
    ASSERT_TRUE(server.WaitForRequests(1, 8000));
    const std::string request = server.Requests().back();
    EXPECT_EQ(0u, request.find("POST /app/subtitle/upload_subtitle.html "));
    // Each search starts where the last field was found, so the fields must come in this order.
    // The quotes keep x_hash from matching inside x_sub_hash.
    size_t at = 0;
    for (const char* field : {"x_data1", "x_data2", "x_media_file_name", "x_subtitle_name", "x_media_name", "x_source",
                              "x_language", "x_message", "x_hash", "x_sub_hash", "x_size"}) {
        const size_t found = request.find(std::string("name=\"") + field + "\"", at);
        ASSERT_NE(std::string::npos, found) << field;
        at = found;
    }
    // The blank line before a value and the break after it tie it to a whole form part. A bare
    // "movie" would also be found in "movie.avi".
    for (const char* value : {"movie.avi", "movie.smi", "\r\n\r\nmovie\r\n", "\r\n\r\nMH\r\n", "\r\n\r\nSH\r\n",
                              "\r\n\r\n5\r\n", "<SAMI>up</SAMI>"})
        EXPECT_NE(std::string::npos, request.find(value)) << value;
    notify.Pump(300);
    EXPECT_TRUE(notify.answers.empty());
}

}  // namespace
