// The upload dialog over a real Subtitle page: refusals before any request,
// the form sent only to an https service host with the login scrambled, the
// reply's page opened only on the service host, and the remembered language.
#include <winsock2.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "framework/system/current_objects.h"
#include "framework/testutil/local_http_server.h"
#include "framework/testutil/local_https_server.h"
#include "framework/testutil/temp_folder_test.h"
#include "player/dialogs/settings/settings_frame.h"
#include "player/playback/testing/null_handler_view.h"
#include "player/settings/director.h"
#include "player/settings/test_support.h"
#include "player/settings/values.h"
#include "player/subtitles/web/subtitle_upload_dialog.h"
#include "player/subtitles/web/subtitle_web_res.h"
#include "player/subtitles/web/testing/web_rig.h"
#include "player/web/yar_crypto.h"

using OvMMPlayer::Option::ValueBool;
using OvMMPlayer::Option::ValueString;
using SubtitleWebTest::SetWebHost;

namespace {

constexpr int kErrorBox = static_cast<int>(0x80000000);

class UploadDialogTest : public TempFolderTest {
protected:
    UploadDialogTest() : TempFolderTest(L"upload_dialog") {}
    void SetUp() override
    {
        TempFolderTest::SetUp();
        OptionTest::ClearOptionKeys();
        director.SetPlayerHandler(&handler);
        ASSERT_TRUE(director.BuildPages());
        SetPlayView(reinterpret_cast<CPlayView*>(&director), &director);
        const std::filesystem::path subtitle = dir_ / L"Film Sub.smi";
        std::ofstream(subtitle, std::ios::binary) << "<SAMI>line</SAMI>";
        dialog.m_mediaPath = (dir_ / L"film.avi").c_str();
        dialog.m_subtitlePath = subtitle.c_str();
        dialog.m_mediaHash = L"MEDIAHASH";
        dialog.m_subtitleHash = L"SUBHASH";
        dialog.m_mediaSize = L"123456789012";
        dialog.m_memberId = L"member";
        dialog.m_memberPassword = L"p4ss word";
        dialog.showResult = [this](int code, const wchar_t* text) {
            shown.push_back({code, text ? text : L""});
            return code == kErrorBox ? 1 : answer;
        };
        dialog.pausePlayback = [this] { ++pauses; };
        dialog.openPage = [this](const wchar_t* page) {
            opened.push_back(page);
            return true;
        };
    }
    void TearDown() override
    {
        if (dialog.GetSafeHwnd())
            dialog.DestroyWindow();
        SetPlayView(nullptr);
        SetWebHost(L"");
        TempFolderTest::TearDown();
    }
    void Open()
    {
        ASSERT_TRUE(dialog.Create(IDD_SUBTITLE_UPLOAD, nullptr));
        dialog.ShowWindow(SW_SHOW);
    }
    void Upload() { dialog.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_UPLOAD_BUTTON, BN_CLICKED), 0); }
    std::wstring Text(int id)
    {
        CString text;
        dialog.GetDlgItemText(id, text);
        return text.GetString();
    }
    ValueString* LastLanguage() { return dynamic_cast<ValueString*>(director.GetValue(12, 35)); }
    ValueBool* Quiet() { return dynamic_cast<ValueBool*>(director.GetValue(12, 36)); }

    struct Shown {
        int code;
        std::wstring text;
    };
    OvMMPlayer::NullHandlerView view;
    OptionTest::RecordingHandler handler{&view};
    CDlgSettingFrame frame;
    OvMMPlayer::Option::Director director{&frame};
    CSubtitleUploadDialog dialog;
    std::vector<Shown> shown;
    std::vector<std::wstring> opened;
    int answer = 2;
    int pauses = 0;
};

TEST_F(UploadDialogTest, OpensWithTheNamesAndTheLastLanguage)
{
    LastLanguage()->FromString(CSubtitleUploadDialog::kLanguages[3]);
    Open();
    EXPECT_EQ(L"film.avi", Text(IDC_UPLOAD_MEDIA_FILE));
    EXPECT_EQ(L"Film Sub.smi", Text(IDC_UPLOAD_SUBTITLE_FILE));
    EXPECT_EQ(L"Film Sub", Text(IDC_UPLOAD_MEDIA_NAME));
    EXPECT_EQ(3, dialog.SendDlgItemMessage(IDC_UPLOAD_LANGUAGE, CB_GETCURSEL));
    EXPECT_EQ(6, dialog.SendDlgItemMessage(IDC_UPLOAD_LANGUAGE, CB_GETCOUNT));
    EXPECT_EQ(BST_CHECKED, dialog.IsDlgButtonChecked(IDC_UPLOAD_AGREE));
    // The password is nowhere on the window.
    for (HWND child = ::GetWindow(dialog.m_hWnd, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
        wchar_t text[4096] = {};
        ::GetWindowTextW(child, text, 4096);
        EXPECT_EQ(nullptr, wcsstr(text, L"p4ss"));
    }
    dialog.DestroyWindow();

    // A language not in the list leaves the first; closing stores the one selected.
    LastLanguage()->FromString(L"Klingon");
    Open();
    EXPECT_EQ(0, dialog.SendDlgItemMessage(IDC_UPLOAD_LANGUAGE, CB_GETCURSEL));
    dialog.SendDlgItemMessage(IDC_UPLOAD_LANGUAGE, CB_SETCURSEL, 2);
    dialog.DestroyWindow();
    EXPECT_EQ(std::wstring(CSubtitleUploadDialog::kLanguages[2]), std::wstring(LastLanguage()->Get()));
}

TEST_F(UploadDialogTest, RefusalsShowTheErrorBoxAndSendNothing)
{
    LocalHttpServer plain;
    SetWebHost(plain.Base());
    Open();
    // Disagreeing.
    dialog.CheckRadioButton(IDC_UPLOAD_AGREE, IDC_UPLOAD_DISAGREE, IDC_UPLOAD_DISAGREE);
    Upload();
    ASSERT_EQ(1u, shown.size());
    EXPECT_EQ(kErrorBox, shown[0].code);
    // An empty media name focuses its edit; one space is a name.
    dialog.CheckRadioButton(IDC_UPLOAD_AGREE, IDC_UPLOAD_DISAGREE, IDC_UPLOAD_AGREE);
    dialog.SetDlgItemText(IDC_UPLOAD_MEDIA_NAME, L"");
    Upload();
    ASSERT_EQ(2u, shown.size());
    EXPECT_EQ(L"Error: " + std::wstring(L"") + L" is empty..!!", shown[1].text);
    EXPECT_EQ(::GetDlgItem(dialog.m_hWnd, IDC_UPLOAD_MEDIA_NAME), ::GetFocus());
    // Declining the question sends nothing.
    dialog.SetDlgItemText(IDC_UPLOAD_MEDIA_NAME, L" ");
    answer = 4;
    Upload();
    ASSERT_EQ(3u, shown.size());
    EXPECT_EQ(0x01000008, shown[2].code);
    // A plain http host never receives the login.
    answer = 2;
    Upload();
    ASSERT_EQ(5u, shown.size());
    EXPECT_EQ(kErrorBox, shown[4].code);
    EXPECT_EQ(L"The web host must use https to send a login.", shown[4].text);
    EXPECT_TRUE(plain.Requests().empty());
    EXPECT_TRUE(dialog.IsWindowVisible());
}

TEST_F(UploadDialogTest, UploadsOverHttpsAndOpensOnlyTheServicePage)
{
    ASSERT_TRUE(LocalHttpsServer::TrustTestRoot(VAZ_TEST_CERTS_DIR "/root.der"));
    // The server's port is chosen after its answer is fixed, so only pages
    // elsewhere are offered here; the service's own pass in the address tests.
    for (const std::string page : {"https://evil.test/view?id=9", "file:///C:/x.exe"}) {
        LocalHttpsServer probe(VAZ_TEST_CERTS_DIR, VAZ_HTTPS_SERVER_SCRIPT, 200,
                               "<result code=\"OK\" data=\"" + page + "\"/>");
        ASSERT_TRUE(probe.Ready());
        SetWebHost(probe.Base());
        shown.clear();
        opened.clear();
        pauses = 0;
        Open();
        dialog.SetDlgItemText(IDC_UPLOAD_SOURCE, L"maker");
        dialog.SetDlgItemText(IDC_UPLOAD_MESSAGE, L"hello");
        Upload();
        const auto requests = probe.Requests();
        ASSERT_EQ(1u, requests.size());
        const std::string& request = requests[0];
        EXPECT_EQ(0u, request.find("POST /app/subtitle/upload_subtitle.html "));
        const std::wstring id = YarEncrypt(L"member"), pass = YarEncrypt(L"p4ss word");
        EXPECT_NE(std::string::npos, request.find("name=\"x_data1\"\r\n\r\n" + std::string(id.begin(), id.end())));
        EXPECT_NE(std::string::npos, request.find("name=\"x_data2\"\r\n\r\n" + std::string(pass.begin(), pass.end())));
        EXPECT_EQ(std::string::npos, request.find("p4ss"));
        // Every field with its value, in the form's order, the file last.
        size_t at = 0;
        for (const char* value : {"name=\"x_data1\"", "name=\"x_data2\"", "name=\"x_media_file_name\"",
                                  "name=\"x_subtitle_name\"", "name=\"x_media_name\"\r\n\r\nFilm Sub\r\n",
                                  "name=\"x_source\"\r\n\r\nmaker\r\n", "name=\"x_language\"",
                                  "name=\"x_message\"\r\n\r\nhello\r\n", "name=\"x_hash\"",
                                  "name=\"x_size\"\r\n\r\n123456789012\r\n", "name=\"x_sub_hash\"\r\n\r\nSUBHASH\r\n",
                                  "<SAMI>line</SAMI>"}) {
            const size_t found = request.find(value, at);
            ASSERT_NE(std::string::npos, found) << value;
            at = found;
        }
        ASSERT_EQ(2u, shown.size());
        EXPECT_EQ(0x01000009, shown[1].code);
        EXPECT_EQ(0, pauses);
        EXPECT_TRUE(opened.empty()) << page;
        EXPECT_FALSE(dialog.IsWindowVisible());
        dialog.DestroyWindow();
    }
}

TEST_F(UploadDialogTest, QuietResultClosesWithoutAsking)
{
    ASSERT_TRUE(LocalHttpsServer::TrustTestRoot(VAZ_TEST_CERTS_DIR "/root.der"));
    LocalHttpsServer server(VAZ_TEST_CERTS_DIR, VAZ_HTTPS_SERVER_SCRIPT, 200, "<result code=\"ok\" data=\"\"/>");
    ASSERT_TRUE(server.Ready());
    SetWebHost(server.Base());
    Open();
    dialog.CheckDlgButton(IDC_UPLOAD_DONT_REMIND, BST_CHECKED);
    dialog.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_UPLOAD_DONT_REMIND, BN_CLICKED), 0);
    EXPECT_TRUE(Quiet()->Get());
    Upload();
    ASSERT_EQ(1u, shown.size());
    EXPECT_EQ(0x01000008, shown[0].code);
    EXPECT_FALSE(dialog.IsWindowVisible());

    // A service refusal shows its description and keeps the dialog.
    dialog.DestroyWindow();
    LocalHttpsServer refusing(VAZ_TEST_CERTS_DIR, VAZ_HTTPS_SERVER_SCRIPT, 200,
                              "<result code=\"fail\" description=\"already there\"/>");
    ASSERT_TRUE(refusing.Ready());
    SetWebHost(refusing.Base());
    shown.clear();
    Open();
    Upload();
    ASSERT_EQ(2u, shown.size());
    EXPECT_EQ(L"already there", shown[1].text);
    EXPECT_TRUE(dialog.IsWindowVisible());
}

}  // namespace
