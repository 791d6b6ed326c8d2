// The update check's schedule, its exchange with a local update host, and
// the installer's signature check and start.
#include <winsock2.h>

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>

#include "framework/system/current_objects.h"
#include "framework/system/registry.h"
#include "framework/testutil/local_http_server.h"
#include "framework/testutil/local_https_server.h"
#include "framework/testutil/temp_folder_test.h"
#include "player/settings/director.h"
#include "player/settings/pages/page_general.h"
#include "player/settings/values.h"
#include "player/web/update/installer.h"
#include "player/web/update/update_schedule.h"
#include "player/web/update/update_thread.h"
#include "player/web/web_config.h"

using namespace OvMMPlayer::Web;

namespace {

TEST(UpdateSchedule, IntervalsAtTheirLimits)
{
    const long long now = 1'700'000'000;
    struct Case {
        std::optional<int> autoUpdate;
        long long ago;
        bool forced;
        bool due;
    } cases[] = {
        {2, 86399, false, false},         {2, 86400, false, true},      {3, 7 * 86400 - 1, false, false},
        {3, 7 * 86400, false, true},      {1, 0, false, true},          {std::nullopt, 599, false, false},
        {std::nullopt, 600, false, true}, {0, 1'000'000, false, false}, {0, 1'000'000, true, false},
        {4, 1'000'000, true, false},      {2, 10, true, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.due, IsCheckDue(c.autoUpdate, std::to_wstring(now - c.ago), now, c.forced))
            << c.autoUpdate.value_or(-1) << " " << c.ago;
    EXPECT_TRUE(IsCheckDue(2, L"0", now, false));  // never checked
}

void SetUpdateHost(const std::wstring& host)
{
    CRegistry reg;
    reg.SetRootKey(HKEY_CURRENT_USER);
    ASSERT_TRUE(reg.SetKey(WebSettingsKey().c_str(), true));
    reg.WriteString(kUpdateHostValue, host.c_str());
}

// The frame's side: the answers the check hands over.
struct Posted {
    bool arrived = false;
    WPARAM build = 0;
    std::wstring url;
};

class Answers {
public:
    CUpdateThread::Deliver Sink()
    {
        return [this](int build, const std::wstring& url) {
            std::lock_guard<std::mutex> guard(m_lock);
            m_items.push_back({true, static_cast<WPARAM>(build), url});
        };
    }
    Posted Take()
    {
        std::lock_guard<std::mutex> guard(m_lock);
        if (m_items.empty())
            return {};
        Posted first = m_items.front();
        m_items.pop_front();
        return first;
    }

private:
    std::mutex m_lock;
    std::deque<Posted> m_items;
};

class UpdateCheckTest : public ::testing::Test {
protected:
    void SetUp() override { SetUpdateHost(server.Base()); }
    void TearDown() override { SetUpdateHost(L""); }
    Answers answers;
    LocalHttpServer server;
};

TEST_F(UpdateCheckTest, NewerBuildIsPostedWithItsUrl)
{
    server.Set("/vaz_check_build.htm",
               {200, "", "  <result code=\"ok\" build=\"1126\" setup_url=\"http://127.0.0.1/s.exe?a=1&b=2\"/>\r\n"});
    CUpdateThread thread(answers.Sink());
    thread.OnCheckBuild();
    Posted posted = answers.Take();
    ASSERT_TRUE(posted.arrived);
    EXPECT_EQ(1126u, posted.build);
    EXPECT_EQ(L"http://127.0.0.1/s.exe?a=1&b=2", posted.url);
    EXPECT_EQ(0u, server.Requests().back().find("GET /vaz_check_build.htm HTTP/1.1\r\n"));
}

TEST_F(UpdateCheckTest, SameBuildPostsZeroAndFailuresNothing)
{
    server.Set("/vaz_check_build.htm", {200, "", "<result code=\"ok\" build=\"1125\" setup_url=\"u\"/>"});
    CUpdateThread thread(answers.Sink());
    thread.OnCheckBuild();
    Posted posted = answers.Take();
    ASSERT_TRUE(posted.arrived);
    EXPECT_EQ(0u, posted.build);

    for (const LocalHttpServer::Answer& answer :
         {LocalHttpServer::Answer{200, "", "<result code=\"busy\" build=\"2000\"/>"},
          LocalHttpServer::Answer{503, "", "<result code=\"ok\" build=\"2000\"/>"}}) {
        server.Set("/vaz_check_build.htm", answer);
        thread.OnCheckBuild();
        EXPECT_FALSE(answers.Take().arrived);
    }
}

TEST_F(UpdateCheckTest, RequestCheckFollowsTheClockWithoutOptions)
{
    long long now = 10'000;
    CUpdateThread thread(answers.Sink(), [&] { return now; });
    thread.m_bAutoDelete = FALSE;
    ASSERT_TRUE(thread.CreateThread());
    // No General page: AutoUpdate is missing, so at most every 600 s since "0".
    EXPECT_TRUE(thread.RequestCheck(false));
    now = 599;
    EXPECT_FALSE(thread.RequestCheck(false));
    EXPECT_TRUE(thread.RequestCheck(true));
    thread.Stop();
}

// Wine ends a blocked call only when the answer comes, so the host answers
// within Stop's three seconds; the aborted check posts nothing.
TEST_F(UpdateCheckTest, StopAbortsTheCheckInFlight)
{
    LocalHttpServer::Answer stalled{200, "", "<result code=\"ok\" build=\"2000\" setup_url=\"u\"/>"};
    stalled.stallMs = 1500;
    server.Set("/vaz_check_build.htm", stalled);
    auto thread = std::make_unique<CUpdateThread>(answers.Sink());
    thread->m_bAutoDelete = FALSE;
    ASSERT_TRUE(thread->CreateThread());
    ASSERT_TRUE(thread->RequestCheck(true));
    for (int i = 0; i < 300 && !thread->m_session.IsBusy(); ++i)
        ::Sleep(10);
    ASSERT_TRUE(thread->m_session.IsBusy());
    thread->Stop();
    ASSERT_EQ(WAIT_OBJECT_0, ::WaitForSingleObject(thread->m_hThread, 5000));
    EXPECT_FALSE(answers.Take().arrived);
    // The stalled answer goes out before the next request: under Wine a call
    // made while an aborted one is still blocked on the same host can fail.
    ASSERT_TRUE(server.WaitForRequests(1, 5000));
    ::Sleep(stalled.stallMs + 500);

    // The same answer without the abort is posted.
    server.Set("/vaz_check_build.htm", {200, "", "<result code=\"ok\" build=\"2000\" setup_url=\"u\"/>"});
    CUpdateThread again(answers.Sink());
    again.OnCheckBuild();
    EXPECT_EQ(2000u, answers.Take().build);
}

TEST_F(UpdateCheckTest, RequestCheckFollowsTheGeneralPage)
{
    using OvMMPlayer::Option::PageGeneral;
    OvMMPlayer::Option::Director director(nullptr);
    auto* page = new PageGeneral(&director, nullptr);
    page->PrepareTables();
    ASSERT_TRUE(page->CreateValues());
    director.AddPage(page);
    SetPlayView(reinterpret_cast<CPlayView*>(&director), &director);
    auto* autoUpdate = static_cast<OvMMPlayer::Option::ValueInt*>(page->GetValue(PageGeneral::kAutoUpdate));
    auto* last = static_cast<OvMMPlayer::Option::ValueString*>(page->GetValue(PageGeneral::kAutoUpdateLastCheckTime));
    ASSERT_TRUE(autoUpdate && last);

    long long now = 1'700'000'000;
    CUpdateThread thread(answers.Sink(), [&] { return now; });
    thread.m_bAutoDelete = FALSE;
    ASSERT_TRUE(thread.CreateThread());
    autoUpdate->Set(2);
    last->FromString(std::to_wstring(now - 86399).c_str());
    EXPECT_FALSE(thread.RequestCheck(false));
    EXPECT_EQ(std::to_wstring(now - 86399), std::wstring(last->Get().GetString()));
    now += 1;
    EXPECT_TRUE(thread.RequestCheck(false));
    EXPECT_EQ(std::to_wstring(now), std::wstring(last->Get().GetString()));
    autoUpdate->Set(0);  // never, even from the About dialog
    EXPECT_FALSE(thread.RequestCheck(true));
    thread.Stop();
    SetPlayView(nullptr);
}

class InstallerTest : public TempFolderTest {
protected:
    InstallerTest() : TempFolderTest(L"installer") {}
    void SetUp() override
    {
        TempFolderTest::SetUp();
        ASSERT_TRUE(LocalHttpsServer::TrustTestRoot(VAZ_TEST_CERTS_DIR "/root.der"));
    }
    std::filesystem::path Fixture(const wchar_t* name) { return LocalHttpsServer::WindowsPath(VAZ_SIGNED_DIR) / name; }
    // A copy to start from the temporary folder, with the program folder's name spaced.
    std::filesystem::path Copy(const wchar_t* name)
    {
        const std::filesystem::path target = dir_ / L"with space" / kInstallerFileName;
        std::filesystem::create_directories(target.parent_path());
        std::filesystem::copy_file(Fixture(name), target, std::filesystem::copy_options::overwrite_existing);
        return target;
    }
};

TEST_F(InstallerTest, OnlyTheSameSignerIsAccepted)
{
    const std::wstring player = Fixture(L"player-signed.exe").wstring();
    EXPECT_TRUE(IsSignedBySameSigner(Fixture(L"installer-a.exe").wstring(), player));
    EXPECT_FALSE(IsSignedBySameSigner(Fixture(L"installer-b.exe").wstring(), player));
    EXPECT_FALSE(IsSignedBySameSigner(Fixture(L"installer-none.exe").wstring(), player));
    // An unsigned player trusts no installer at all.
    EXPECT_FALSE(IsSignedBySameSigner(Fixture(L"installer-a.exe").wstring(), Fixture(L"installer-none.exe").wstring()));
}

TEST_F(InstallerTest, SignedInstallerStartsWithQuotedArguments)
{
    const std::filesystem::path installer = Copy(L"installer-a.exe");
    PROCESS_INFORMATION pi{};
    ASSERT_TRUE(StartVerifiedInstaller(installer.wstring(), Fixture(L"player-signed.exe").wstring(),
                                       L"C:\\Program Files\\VazPlayer\\", &pi));
    EXPECT_EQ(WAIT_OBJECT_0, ::WaitForSingleObject(pi.hProcess, 20000));
    ::CloseHandle(pi.hProcess);
    ::CloseHandle(pi.hThread);
    std::ifstream in(installer.parent_path() / L"started.txt", std::ios::binary);
    std::string raw((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::wstring line(reinterpret_cast<const wchar_t*>(raw.data()), raw.size() / sizeof(wchar_t));
    EXPECT_EQ(L"\"" + installer.wstring() + L"\" \"C:\\Program Files\\VazPlayer\"", line);
}

TEST_F(InstallerTest, RefusedInstallersAreDeletedAndNotStarted)
{
    for (const wchar_t* name : {L"installer-b.exe", L"installer-none.exe"}) {
        const std::filesystem::path installer = Copy(name);
        EXPECT_FALSE(StartVerifiedInstaller(installer.wstring(), Fixture(L"player-signed.exe").wstring(), L"C:\\P\\"));
        EXPECT_FALSE(std::filesystem::exists(installer)) << name;
        EXPECT_FALSE(std::filesystem::exists(installer.parent_path() / L"started.txt")) << name;
    }
}

TEST(InstallerCommand, FolderQuoteIsNeverEscaped)
{
    EXPECT_EQ(L"\"C:\\T\\i.exe\" \"C:\\P\"", InstallerCommandLine(L"C:\\T\\i.exe", L"C:\\P\\"));
    EXPECT_EQ(L"\"C:\\T\\i.exe\" \"C:\\P\"", InstallerCommandLine(L"C:\\T\\i.exe", L"C:\\P"));
    EXPECT_EQ(L"\"C:\\T\\i.exe\" \"C:\\\\\"", InstallerCommandLine(L"C:\\T\\i.exe", L"C:\\"));
}

}  // namespace
