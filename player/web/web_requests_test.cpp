// The service requests: hosts from the settings, paths, queries, schemes.
#include <winsock2.h>

#include <gtest/gtest.h>

#include <filesystem>

#include "framework/testutil/local_http_server.h"
#include "framework/testutil/temp_folder_test.h"
#include "player/web/testing/web_host_setting.h"
#include "player/web/web_config.h"
#include "player/web/web_requests.h"
#include "player/web/yar_crypto.h"

using namespace OvMMPlayer::Web;

namespace {

void SetHosts(const std::wstring& web, const std::wstring& update)
{
    WebTest::SetHostValue(kWebHostValue, web);
    WebTest::SetHostValue(kUpdateHostValue, update);
}

class WebRequestsTest : public TempFolderTest {
protected:
    WebRequestsTest() : TempFolderTest(L"web_requests") {}
    void SetUp() override
    {
        TempFolderTest::SetUp();
        SetHosts(server.Base() + L"/", server.Base());
    }
    void TearDown() override
    {
        SetHosts(L"", L"");
        TempFolderTest::TearDown();
    }
    LocalHttpServer server;
};

TEST_F(WebRequestsTest, PagesNameTheX64Binaries)
{
    const std::wstring web = server.Base();
    EXPECT_EQ(web + L"/app/subtitle/view_subtitle.html?x_hash=H1&x_bintype=x64", SubtitleViewPage(L"H1"));
    EXPECT_EQ(web + L"/app/subtitle/list_subtitle.html?bin_type=x64", SubtitleListPage());
    EXPECT_EQ(web + L"/join", JoinPage());
    EXPECT_EQ(web + L"/ravelo/help.html?mode=menu", OverlayHelpPage(L"menu"));
    EXPECT_EQ(web + L"/app/codec/codec_info.html?x_guid={G}&x_hash=H&x_data=" + YarEncrypt(L"clip.avi|1234") +
                  L"&x_ver=0042&x_bintype=x64",
              CodecInfoPage(L"{G}", L"H", L"clip.avi", 1234, 42));
    SetHosts(L"", L"");
    EXPECT_EQ(L"", JoinPage());
    std::wstring reply;
    EXPECT_FALSE(RequestSubtitleCheck(L"a", L"b", reply, nullptr));
    EXPECT_TRUE(server.Requests().empty());
}

TEST_F(WebRequestsTest, GetRequestsGoToTheirHosts)
{
    server.Set("/app/subtitle/have_subtitle.html", {200, "", "<result code=\"none\"/>"});
    server.Set("/history.txt", {200, "", "\xED\x95\x9C v2"});
    std::wstring reply;
    ASSERT_TRUE(RequestSubtitleCheck(L"H1", L"S2", reply, nullptr));
    EXPECT_EQ(L"<result code=\"none\"/>", reply);
    EXPECT_EQ(0u, server.Requests().back().find("GET /app/subtitle/have_subtitle.html?x_hash=H1&x_sub_hash=S2 "));
    std::string history;
    ASSERT_TRUE(RequestUpdateHistory(history, nullptr));
    EXPECT_EQ("\xED\x95\x9C v2", history);
    const std::wstring url = InstallerUrl(L"http://127.0.0.1/setup.exe");
    EXPECT_EQ(0u, url.find(L"http://127.0.0.1/setup.exe?"));
    EXPECT_GT(url.size(), wcslen(L"http://127.0.0.1/setup.exe?"));
}

TEST_F(WebRequestsTest, CredentialsNeverGoToAPlainHost)
{
    std::wstring reply, error;
    EXPECT_FALSE(RequestLogin(L"me", L"secret", reply, error));
    EXPECT_EQ(L"The web host must use https to send a login.", error);
    SubtitleUpload upload;
    upload.savedId = L"me";
    upload.savedPassword = L"secret";
    EXPECT_FALSE(RequestSubtitleUpload(upload, reply, error));
    EXPECT_EQ(L"The web host must use https to send a login.", error);
    EXPECT_TRUE(server.Requests().empty());
}

}  // namespace
