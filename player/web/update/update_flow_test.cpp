// The frame's side of an update, end to end: the history dialog answered by
// another thread, the installer downloaded from a local host, verified and
// started.
#include <winsock2.h>

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <thread>

#include "framework/system/registry.h"
#include "framework/testutil/local_http_server.h"
#include "framework/testutil/find_dialog.h"
#include "framework/testutil/local_https_server.h"
#include "player/web/update/installer.h"
#include "player/web/update/update_dialogs.h"
#include "player/web/update/update_flow.h"
#include "player/web/web_config.h"

using namespace OvMMPlayer::Web;

namespace {

std::string ReadAll(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void SetUpdateHost(const std::wstring& host)
{
    CRegistry reg;
    reg.SetRootKey(HKEY_CURRENT_USER);
    ASSERT_TRUE(reg.SetKey(WebSettingsKey().c_str(), true));
    reg.WriteString(kUpdateHostValue, host.c_str());
}

class UpdateFlowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(LocalHttpsServer::TrustTestRoot(VAZ_TEST_CERTS_DIR "/root.der"));
        SetUpdateHost(server.Base());
        frame = ::CreateWindowW(L"STATIC", L"frame", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
        installer = InstallerPath();
        started = installer.parent_path() / L"started.txt";
        std::filesystem::remove(installer);
        std::filesystem::remove(started);
    }
    void TearDown() override
    {
        SetUpdateHost(L"");
        if (::IsWindow(frame))
            ::DestroyWindow(frame);
        std::error_code ec;
        std::filesystem::remove(installer, ec);
        std::filesystem::remove(started, ec);
    }
    // Answers the history dialog with button and returns its history text.
    std::thread Answer(int button, std::wstring& history)
    {
        return std::thread([button, &history] {
            if (HWND dialog = WaitForDialog(::GetCurrentProcessId(), kHistoryEditId, nullptr, 20000)) {
                wchar_t text[256] = {};
                ::GetDlgItemTextW(dialog, kHistoryEditId, text, 256);
                history = text;
                ::PostMessageW(dialog, WM_COMMAND, button, 0);
            }
        });
    }
    UpdateFrameHooks Hooks()
    {
        UpdateFrameHooks hooks;
        hooks.pausePlayback = [this] { calls += L"pause;"; };
        hooks.rememberPlayingMedia = [this] { calls += L"remember;"; };
        hooks.showNoNewerBuild = [this] { calls += L"none;"; };
        hooks.signerReference = (LocalHttpsServer::WindowsPath(VAZ_SIGNED_DIR) / L"player-signed.exe").wstring();
        return hooks;
    }
    void ServeInstaller(const wchar_t* fixture)
    {
        server.Set("/setup.exe", {200, "", ReadAll(LocalHttpsServer::WindowsPath(VAZ_SIGNED_DIR) / fixture)});
    }

    LocalHttpServer server;
    HWND frame = nullptr;
    std::filesystem::path installer, started;
    std::wstring calls;
};

TEST_F(UpdateFlowTest, SignedInstallerIsDownloadedAndStartedAfterTheFrameCloses)
{
    server.Set("/history.txt", {200, "", "1126: \xEC\x83\x88 build"});
    ServeInstaller(L"installer-a.exe");
    std::wstring history;
    std::thread user = Answer(IDOK, history);
    // The caller learns that its frame has gone.
    EXPECT_TRUE(OnBuildChecked(frame, 1126, server.Base() + L"/setup.exe", false, Hooks()));
    user.join();
    EXPECT_EQ(L"1126: \uC0C8 build", history);
    EXPECT_EQ(L"pause;remember;", calls);
    EXPECT_FALSE(::IsWindow(frame));  // closed before the installer started
    for (int i = 0; i < 200 && !std::filesystem::exists(started); ++i)
        ::Sleep(50);
    ASSERT_TRUE(std::filesystem::exists(started));
    const auto requests = server.Requests();
    ASSERT_GE(requests.size(), 2u);
    EXPECT_EQ(0u, requests[0].find("GET /history.txt HTTP/1.1\r\n"));
    EXPECT_EQ(0u, requests.back().find("GET /setup.exe?"));
}

TEST_F(UpdateFlowTest, InstallerOfAnotherSignerIsDeletedAndNotStarted)
{
    ServeInstaller(L"installer-b.exe");
    std::wstring history;
    std::thread user = Answer(IDOK, history);
    EXPECT_FALSE(OnBuildChecked(frame, 1126, server.Base() + L"/setup.exe", false, Hooks()));
    user.join();
    EXPECT_EQ(L"Loading failed..", history);  // no history on the host
    EXPECT_EQ(L"pause;remember;", calls);
    EXPECT_TRUE(::IsWindow(frame));
    EXPECT_FALSE(std::filesystem::exists(installer));
    ::Sleep(500);
    EXPECT_FALSE(std::filesystem::exists(started));
}

TEST_F(UpdateFlowTest, CancelOrNoNewerBuildChangesNothing)
{
    std::wstring history;
    std::thread user = Answer(IDCANCEL, history);
    OnBuildChecked(frame, 1126, L"http://127.0.0.1/x.exe", false, Hooks());
    user.join();
    EXPECT_EQ(L"", calls);
    OnBuildChecked(frame, 0, L"u", false, Hooks());
    EXPECT_EQ(L"", calls);
    OnBuildChecked(frame, 0, L"u", true, Hooks());
    EXPECT_EQ(L"none;", calls);
    OnBuildChecked(frame, 1126, L"", true, Hooks());
    EXPECT_EQ(L"none;", calls);
    EXPECT_TRUE(::IsWindow(frame));
    EXPECT_EQ(1u, server.Requests().size());  // the history only
}

// The host holds the rest of the body past the dialog's three-second wait:
// the download then ends after the dialog object has gone.
TEST_F(UpdateFlowTest, CancelWhileTheHostPausesLeavesTheWorkerOnItsOwnState)
{
    LocalHttpServer::Answer slow{200, "", std::string(256 * 1024, 'x')};
    slow.bodyStallAt = 64 * 1024;
    slow.bodyStallMs = 60000;
    slow.bodyHeld = true;
    server.Set("/setup.exe", slow);
    std::thread user([this] {
        HWND dialog = WaitForDialog(::GetCurrentProcessId(), kDownloadProgressId, nullptr, 20000);
        // Cancelled once the download has begun; the host holds the rest.
        server.WaitForRequests(1, 20000);
        if (dialog)
            ::PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
    });
    auto dialog = std::make_unique<CDownloadSetupDialog>(server.Base() + L"/setup.exe", installer.wstring());
    EXPECT_EQ(IDCANCEL, dialog->DoModal(frame));
    user.join();
    dialog.reset();
    // The rest of the body reaches the worker, which asks whether to go on.
    server.ReleaseHeldBodies();
    ASSERT_TRUE(server.WaitForAnswers(1, 15000));
    MSG msg;
    for (int i = 0; i < 100; ++i) {
        while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
            ::DispatchMessageW(&msg);
        std::error_code ec;
        if (!std::filesystem::exists(installer) || std::filesystem::remove(installer, ec))
            break;
        ::Sleep(50);
    }
    EXPECT_TRUE(::IsWindow(frame));
}

}  // namespace
