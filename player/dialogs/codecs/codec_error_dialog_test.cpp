// The codec error dialog: which types it lists, lines bound to their own
// types wherever the sorting puts them, the two views and the results,
// and the search address handed to the shell, answered by the web host.
#include <winsock2.h>

#include <gtest/gtest.h>

#include "framework/dshow/graph_text.h"
#include "framework/shell/shell_helpers.h"
#include "framework/testutil/local_http_server.h"
#include "framework/ui/caption.h"
#include "player/dialogs/codecs/codec_dialogs_res.h"
#include "player/dialogs/codecs/codec_error_dialog.h"
#include "player/dialogs/settings/testing/dialog_rig.h"
#include "player/graph/filter_director.h"
#include "player/playback/player_neighbours.h"
#include "player/web/testing/web_host_setting.h"
#include "player/web/web_config.h"
#include "player/web/yar_crypto.h"

#include <dvdmedia.h>
#include <mmreg.h>
#include <uuids.h>

#include <string>
#include <vector>

using WebTest::SetWebHost;

namespace {

CMediaType Type(const GUID& major, const GUID& subtype)
{
    CMediaType mt;
    mt.majortype = major;
    mt.subtype = subtype;
    return mt;
}

GUID FourCCType(DWORD fourcc)
{
    GUID g = MEDIASUBTYPE_YV12;
    g.Data1 = fourcc;
    return g;
}

constexpr GUID kDvdSubpicture = {0xE06D802D, 0xDB46, 0x11CF, {0xB4, 0xD1, 0x00, 0x80, 0x5F, 0x6C, 0xBB, 0xEA}};

std::wstring ComboLine(HWND dialog, int index)
{
    HWND combo = GetDlgItem(dialog, IDC_CE_TYPES);
    wchar_t text[512] = {};
    SendMessageW(combo, CB_GETLBTEXT, index, reinterpret_cast<LPARAM>(text));
    return text;
}

std::vector<std::wstring> g_opened;
bool RecordOpen(const wchar_t* address)
{
    g_opened.push_back(address);
    return true;
}

class CodecErrorDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        OvMMPlayer::Player::Director()->Reset();
        ShellSeams seams;
        seams.shellOpen = RecordOpen;
        SetShellSeams(seams);
        g_opened.clear();
    }
    void TearDown() override { SetShellSeams(ShellSeams()); }
};

}  // namespace

TEST_F(CodecErrorDialogTest, NothingQualifiesShowsNothing)
{
    bool shown = false;
    DialogTest::ModalDriver driver({[&](HWND dialog) {
        shown = true;
        PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
    }});
    // A DVD sub-picture, and audio while the graph has no audio renderer.
    CCodecErrorDialog dialog(nullptr, L"",
                             {Type(MEDIATYPE_Video, kDvdSubpicture), Type(MEDIATYPE_Audio, MEDIASUBTYPE_PCM)});
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    DialogTest::Pump(150);
    EXPECT_FALSE(shown);
    EXPECT_TRUE(dialog.ListedTypes().empty());
    // The graph's road asks first and makes no window then.
    EXPECT_FALSE(
        CCodecErrorDialog::ListsAny({Type(MEDIATYPE_Video, kDvdSubpicture), Type(MEDIATYPE_Audio, MEDIASUBTYPE_PCM)}));
    EXPECT_TRUE(CCodecErrorDialog::ListsAny({Type(MEDIATYPE_Video, FourCCType(MAKEFOURCC('X', 'V', 'I', 'D')))}));
}

TEST_F(CodecErrorDialogTest, LinesStayBoundToTheirTypes)
{
    // Lines end in the subtype GUID, whose first group is the code read as a
    // number: 39414141 for the first listed, 315A5A5A for the second.
    const GUID first = FourCCType(MAKEFOURCC('A', 'A', 'A', '9'));
    const GUID second = FourCCType(MAKEFOURCC('Z', 'Z', 'Z', '1'));
    CCodecErrorDialog dialog(
        nullptr, L"", {Type(MEDIATYPE_Video, first), Type(MEDIATYPE_Stream, GUID_NULL), Type(MEDIATYPE_Video, second)});
    std::vector<std::pair<std::wstring, GUID>> shown;
    LONG shortHeight = 0, detailHeight = 0;
    DialogTest::ModalDriver driver({[&](HWND window) {
        RECT r;
        GetWindowRect(window, &r);
        shortHeight = r.bottom - r.top;
        SendMessageW(window, WM_COMMAND, IDC_CE_DETAIL, 0);
        GetWindowRect(window, &r);
        detailHeight = r.bottom - r.top;
        HWND combo = GetDlgItem(window, IDC_CE_TYPES);
        for (int i = 0; i < 2; ++i) {
            SendMessageW(combo, CB_SETCURSEL, i, 0);
            SendMessageW(window, WM_COMMAND, MAKEWPARAM(IDC_CE_TYPES, CBN_SELCHANGE), reinterpret_cast<LPARAM>(combo));
            shown.emplace_back(ComboLine(window, i), dialog.DetailsGuid());
        }
        PostMessageW(window, WM_COMMAND, IDCANCEL, 0);
    }});
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    ASSERT_EQ(dialog.ListedTypes().size(), 2u);  // the stream type is not a RealMedia source's
    EXPECT_EQ(dialog.ListedTypes()[0].subtype, first);
    ASSERT_EQ(shown.size(), 2u);
    for (const auto& [line, guid] : shown) {
        std::wstring upper = GuidToString(guid).Mid(1, 36).GetString();
        EXPECT_NE(line.find(L": " + upper), std::wstring::npos) << line;
    }
    // Sorted, the second listed type comes first.
    EXPECT_EQ(shown[0].second, second);
    EXPECT_LT(shortHeight, detailHeight);
}

TEST_F(CodecErrorDialogTest, SearchOpensTheCodecPageOfTheWebHostForTheShownType)
{
    wchar_t folder[MAX_PATH];
    GetTempPathW(MAX_PATH, folder);
    const std::wstring path = std::wstring(folder) + L"codec clip.avi";
    HANDLE f = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    DWORD written = 0;
    WriteFile(f, "0123456789", 10, &written, nullptr);
    CloseHandle(f);
    const GUID subtype = FourCCType(MAKEFOURCC('X', 'V', 'I', 'D'));
    const std::wstring data = YarEncrypt(L"codec clip.avi|10");

    LocalHttpServer server;
    server.Set("/app/codec/codec_info.html", {200, "", "codec page"});
    for (const std::wstring& host : {server.Base(), std::wstring()}) {
        SetWebHost(host);
        g_opened.clear();
        CCodecErrorDialog dialog(nullptr, path, {Type(MEDIATYPE_Video, subtype)});
        DialogTest::ModalDriver driver({[&](HWND window) { PostMessageW(window, WM_COMMAND, IDOK, 0); }});
        EXPECT_EQ(dialog.DoModal(), IDOK);
        if (host.empty()) {
            EXPECT_TRUE(g_opened.empty());  // no host, no page
            continue;
        }
        // The opened address reaches the service with the type, the file and the build.
        ASSERT_EQ(g_opened.size(), 1u);
        std::wstring page;
        EXPECT_TRUE(WebGetText(g_opened[0].c_str(), page, 5000)) << g_opened[0];
        EXPECT_EQ(page, L"codec page");
        ASSERT_EQ(server.Requests().size(), 1u);
        const std::string request = server.Requests()[0];
        const std::string target = request.substr(4, request.find(' ', 4) - 4);
        wchar_t version[16];
        swprintf(version, 16, L"%04d", GetBuildNumber());
        const std::wstring expected = L"/app/codec/codec_info.html?x_guid=" +
                                      std::wstring(GuidToString(subtype).GetString()) + L"&x_hash=&x_data=" + data +
                                      L"&x_ver=" + version + L"&x_bintype=x64";
        EXPECT_EQ(std::wstring(target.begin(), target.end()), expected);
    }
    SetWebHost(L"");
    DeleteFileW(path.c_str());
}
