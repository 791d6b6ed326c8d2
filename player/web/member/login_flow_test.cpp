// The member login against a local HTTPS server, with a real General page.
#include <gtest/gtest.h>

#include <thread>

#include "framework/system/current_objects.h"
#include "framework/system/registry.h"
#include "framework/testutil/find_dialog.h"
#include "framework/testutil/local_https_server.h"
#include "player/settings/director.h"
#include "player/settings/pages/page_general.h"
#include "player/settings/pages/protected_text.h"
#include "player/settings/values.h"
#include "player/web/member/login_dialog.h"
#include "player/web/member/login_flow.h"
#include "player/web/member/saved_login.h"
#include "player/web/testing/web_host_setting.h"
#include "player/web/web_config.h"
#include "player/web/yar_crypto.h"

using namespace OvMMPlayer::Web;
using OvMMPlayer::Option::Director;
using OvMMPlayer::Option::PageGeneral;

using WebTest::SetWebHost;

namespace {

std::wstring StoredGeneral(const wchar_t* name)
{
    CRegistry reg;
    reg.SetRootKey(HKEY_CURRENT_USER);
    if (!reg.SetKey(L"Software\\MORVA\\VazPlayer\\General", false))
        return L"<none>";
    return reg.ReadString(name, L"<none>");
}

class LoginTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The General page alone, as the program's start-up makes it.
        auto* page = new PageGeneral(&director, nullptr);
        page->PrepareTables();
        ASSERT_TRUE(page->CreateValues());
        page->LoadRegistry();
        director.AddPage(page);
        SetPlayView(reinterpret_cast<CPlayView*>(&director), &director);
        ForgetLoginForThisRun();
        ForgetStoredLogin();
    }
    void TearDown() override
    {
        SetPlayView(nullptr);
        SetWebHost(L"");
    }
    PageGeneral* General() { return GetCurrentGeneralPage(); }
    static PageGeneral* GetCurrentGeneralPage() { return OvMMPlayer::Option::GetCurrentGeneralPage(); }

    Director director{nullptr};
};

TEST_F(LoginTest, EmptyFieldsOnlyMoveTheFocus)
{
    std::wstring message;
    EXPECT_EQ(LoginStep::FocusId, SubmitLogin(L"", L"pw", true, message));
    EXPECT_EQ(LoginStep::FocusPassword, SubmitLogin(L"me", L"", true, message));
    EXPECT_EQ(L"", message);
}

TEST_F(LoginTest, PlainHttpHostNeverSeesTheLogin)
{
    SetWebHost(L"http://127.0.0.1:9");
    std::wstring message;
    EXPECT_EQ(LoginStep::Refused, SubmitLogin(L"me", L"pw", true, message));
    EXPECT_EQ(L"The web host must use https to send a login.", message);
    EXPECT_EQ(L"", GetSavedLoginId());
}

class HttpsLoginTest : public LoginTest {
protected:
    void SetUp() override
    {
        LoginTest::SetUp();
        ASSERT_TRUE(LocalHttpsServer::TrustTestRoot(VAZ_TEST_CERTS_DIR "/root.der"));
    }
};

TEST_F(HttpsLoginTest, AcceptedAndRememberedLoginIsStoredProtected)
{
    LocalHttpsServer server(VAZ_TEST_CERTS_DIR, VAZ_HTTPS_SERVER_SCRIPT, 200, "<xelo><result code=\"OK\"/></xelo>");
    ASSERT_TRUE(server.Ready());
    SetWebHost(server.Base());
    std::wstring message;
    ASSERT_EQ(LoginStep::Done, SubmitLogin(L"member", L"s3cret pass", true, message)) << message;
    const auto requests = server.Requests();
    ASSERT_EQ(1u, requests.size());
    const std::string& request = requests[0];
    const std::string line = request.substr(0, request.find("\r\n"));
    EXPECT_EQ("POST /app/login/login_confirm.html HTTP/1.1", line);
    const std::wstring id = YarEncrypt(L"member"), pass = YarEncrypt(L"s3cret pass");
    EXPECT_NE(std::string::npos, request.find("name=\"id\"\r\n\r\n" + std::string(id.begin(), id.end()) + "\r\n"));
    EXPECT_NE(std::string::npos,
              request.find("name=\"pass\"\r\n\r\n" + std::string(pass.begin(), pass.end()) + "\r\n"));
    EXPECT_EQ(std::string::npos, request.find("s3cret"));

    EXPECT_EQ(L"member", YarDecrypt(StoredGeneral(L"Sxi")));
    EXPECT_EQ(std::wstring::npos, StoredGeneral(L"Sxp").find(pass));
    std::wstring plain;
    EXPECT_TRUE(OvMMPlayer::Option::UnprotectText(StoredGeneral(L"Sxp"), plain));
    EXPECT_EQ(L"member", GetSavedLoginId());
    EXPECT_EQ(L"s3cret pass", GetSavedLoginPassword());
}

TEST_F(HttpsLoginTest, LoginNotRememberedServesThisRunOnly)
{
    LocalHttpsServer server(VAZ_TEST_CERTS_DIR, VAZ_HTTPS_SERVER_SCRIPT, 200, "<result code=\"ok\"/>");
    ASSERT_TRUE(server.Ready());
    SetWebHost(server.Base());
    std::wstring message;
    ASSERT_EQ(LoginStep::Done, SubmitLogin(L"visitor", L"pw", false, message)) << message;
    EXPECT_EQ(L"", StoredGeneral(L"Sxi"));
    EXPECT_EQ(L"", StoredGeneral(L"Sxp"));
    EXPECT_EQ(L"visitor", GetSavedLoginId());
    EXPECT_EQ(L"pw", GetSavedLoginPassword());
}

TEST_F(HttpsLoginTest, RefusedOrFailedLoginsChangeNothing)
{
    General()->SetSavedLogin(L"kept", L"kept pw", true);
    const std::wstring sxi = StoredGeneral(L"Sxi"), sxp = StoredGeneral(L"Sxp");
    struct Case {
        int status;
        const char* body;
        const wchar_t* message;
    } cases[] = {{200, "<result code=\"denied\" description=\"Wrong password\"/>", L"Wrong password"},
                 {500, "", L"HTTP Error: 500"}};
    for (const Case& c : cases) {
        LocalHttpsServer server(VAZ_TEST_CERTS_DIR, VAZ_HTTPS_SERVER_SCRIPT, c.status, c.body);
        ASSERT_TRUE(server.Ready());
        SetWebHost(server.Base());
        std::wstring message;
        EXPECT_EQ(LoginStep::Refused, SubmitLogin(L"other", L"guess", true, message));
        EXPECT_EQ(c.message, message);
        EXPECT_EQ(sxi, StoredGeneral(L"Sxi"));
        EXPECT_EQ(sxp, StoredGeneral(L"Sxp"));
        EXPECT_EQ(L"kept pw", GetSavedLoginPassword());
    }
}

TEST(SavedLogin, WithoutGeneralPageRaises)
{
    EXPECT_THROW(GetSavedLoginId(), SavedLoginUnavailable);
    EXPECT_THROW(GetSavedLoginPassword(), SavedLoginUnavailable);
}

std::wstring ControlText(HWND dialog, int id)
{
    wchar_t text[256] = {};
    ::GetDlgItemTextW(dialog, id, text, 256);
    return text;
}

TEST_F(LoginTest, DialogShowsTheRememberedLoginAndLimitsItsFields)
{
    General()->SetSavedLogin(L"kept", L"kept pw", true);
    std::wstring id, password, typed;
    bool checked = false;
    int results = 0;
    std::thread user([&] {
        HWND dialog = WaitForDialog(::GetCurrentProcessId(), kLoginRememberCheck, nullptr, 20000);
        if (!dialog)
            return;
        id = ControlText(dialog, kLoginIdEdit);
        password = ControlText(dialog, kLoginPasswordEdit);
        checked = ::IsDlgButtonChecked(dialog, kLoginRememberCheck) == BST_CHECKED;
        // Typing goes through the limit; a set text would not.
        ::SetDlgItemTextW(dialog, kLoginIdEdit, L"");
        ::SendDlgItemMessageW(dialog, kLoginIdEdit, EM_REPLACESEL, FALSE,
                              reinterpret_cast<LPARAM>(std::wstring(65, L'x').c_str()));
        typed = ControlText(dialog, kLoginIdEdit);
        // Unchecking the box forgets the stored login at once.
        ::SendDlgItemMessageW(dialog, kLoginRememberCheck, BM_CLICK, 0, 0);
        ::PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
    });
    CLoginDialog dialog;
    dialog.showResult = [&](int) { ++results; };
    EXPECT_EQ(IDCANCEL, dialog.DoModal(nullptr));
    user.join();
    EXPECT_EQ(L"kept", id);
    EXPECT_EQ(L"kept pw", password);
    EXPECT_TRUE(checked);
    EXPECT_EQ(std::wstring(64, L'x'), typed);
    EXPECT_EQ(0, results);
    EXPECT_EQ(L"", StoredGeneral(L"Sxi"));
    EXPECT_EQ(L"", StoredGeneral(L"Sxp"));
    EXPECT_EQ(L"", GetSavedLoginId());
}

}  // namespace
