// An accepted update through the real main frame: the frame closes and
// deletes itself inside its own answer handler, which then touches nothing
// of it, and the installer starts. The test program carries the player's
// test signer (signed after its link) as the program carries its own, so
// the installer is checked against it the way the program checks it.
#include <winsock2.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "framework/system/registry.h"
#include "framework/testutil/find_dialog.h"
#include "framework/testutil/local_http_server.h"
#include "framework/testutil/local_https_server.h"
#include "player/app/testing/app_test_support.h"
#include "player/app/testing/view_frame.h"
#include "player/web/update/installer.h"
#include "player/web/update/update_dialogs.h"
#include "player/web/web_config.h"

using AppTest::PumpUntil;

namespace {

void SetUpdateHost(const std::wstring& host)
{
    CRegistry reg;
    reg.SetRootKey(HKEY_CURRENT_USER);
    ASSERT_TRUE(reg.SetKey(OvMMPlayer::Web::WebSettingsKey().c_str(), true));
    reg.WriteString(OvMMPlayer::Web::kUpdateHostValue, host.c_str());
}

std::string ReadAll(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class MainFrameUpdate : public AppTest::ViewFrameTest {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(LocalHttpsServer::TrustTestRoot(VAZ_TEST_CERTS_DIR "/root.der"));
        SetUpdateHost(server.Base());
        installer = OvMMPlayer::Web::InstallerPath();
        started = installer.parent_path() / L"started.txt";
        std::filesystem::remove(installer);
        std::filesystem::remove(started);
        ViewFrameTest::SetUp();
    }
    void TearDown() override
    {
        ViewFrameTest::TearDown();
        SetUpdateHost(L"");
        std::error_code ec;
        std::filesystem::remove(installer, ec);
        std::filesystem::remove(started, ec);
    }

    LocalHttpServer server;
    std::filesystem::path installer, started;
};

}  // namespace

TEST_F(MainFrameUpdate, AnAcceptedUpdateClosesTheFrameInItsHandlerAndStartsTheInstaller)
{
    server.Set("/history.txt", {200, "", "1126: build"});
    server.Set("/setup.exe",
               {200, "", ReadAll(LocalHttpsServer::WindowsPath(VAZ_SIGNED_DIR) / L"installer-a.exe")});
    std::thread user([] {
        if (HWND dialog =
                WaitForDialog(::GetCurrentProcessId(), OvMMPlayer::Web::kHistoryEditId, nullptr, 20000))
            ::PostMessageW(dialog, WM_COMMAND, IDOK, 0);
    });
    const std::wstring url = server.Base() + L"/setup.exe";
    // A second answer queued behind the first: the handler's loop would read
    // it from the frame the first one deleted.
    frame->PostUpdateCheckAnswer({1126, url.c_str()});
    frame->PostUpdateCheckAnswer({1127, url.c_str()});
    EXPECT_TRUE(PumpUntil([&] { return !::IsWindow(hwnd); }, 30000));
    user.join();
    EXPECT_TRUE(PumpUntil([&] { return std::filesystem::exists(started); }, 10000));
}
