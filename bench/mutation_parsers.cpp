// Winsock before anything that pulls in windows.h.
#include <winsock2.h>

#include "bench/mutation_parsers.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstring>
#include <functional>
#include <memory>
#include <random>

#include "framework/files/files.h"
#include "framework/net/xml_parser.h"
#include "framework/system/folders.h"
#include "framework/system/registry.h"
#include "framework/testutil/local_http_server.h"
#include "overlay/settings/xos_option.h"
#include "platform/unzip/unzipper.h"
#include "platform/unzip/zip_fixture.h"
#include "player/app/graph_binding.h"
#include "player/app/main_frame.h"
#include "player/app/ov_player_app.h"
#include "player/app/player_binding.h"
#include "player/library/playlist/playlist_dialog.h"
#include "player/settings/director.h"
#include "player/settings/pages/page_shortcut.h"
#include "player/settings/settings_file.h"
#include "player/subtitles/encoded_text_file.h"
#include "player/subtitles/subtitle_readers.h"
#include "player/subtitles/subtitle_store.h"
#include "player/subtitles/web/message_text.h"
#include "player/subtitles/web/work_thread.h"
#include "player/ui/script/script_manager.h"
#include "player/ui/skin/skin_picture.h"
#include "player/ui/testing/picture_bytes.h"
#include "player/web/overlay/os_server.h"
#include "player/web/update/update_thread.h"
#include "player/web/web_config.h"
#include "player/web/web_requests.h"
#include "player/web/web_result.h"

namespace mutation {

namespace {

Bytes Of(const std::string& text)
{
    return Bytes(text.begin(), text.end());
}

std::string Text(const Bytes& bytes)
{
    return std::string(bytes.begin(), bytes.end());
}

std::string ReadAll(const std::wstring& path)
{
    std::string bytes;
    HANDLE file = ::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return bytes;
    char piece[65536];
    DWORD got = 0;
    while (::ReadFile(file, piece, sizeof piece, &got, nullptr) && got)
        bytes.append(piece, got);
    ::CloseHandle(file);
    return bytes;
}

bool WriteAll(const std::wstring& path, const std::string& bytes)
{
    HANDLE file = ::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    DWORD written = 0;
    const bool ok = ::WriteFile(file, bytes.data(), DWORD(bytes.size()), &written, nullptr) && written == bytes.size();
    ::CloseHandle(file);
    return ok;
}

std::wstring FolderOf(const std::wstring& path)
{
    return path.substr(0, path.find_last_of(L'\\'));
}

std::string Narrow(const std::wstring& w)
{
    return std::string(w.begin(), w.end());
}

// ---- the worker's program parts

struct Worker {
    CMainFrame* frame = nullptr;
    CPlayView* view = nullptr;
    std::wstring fallbackSkin;
    HWND notify = nullptr;  // where the subtitle worker's answers go
};
Worker g_worker;

// A 24-bit BMP of solid colour.
std::string SolidBmp(int width, int height, COLORREF colour)
{
    const int stride = (width * 3 + 3) & ~3;
    BITMAPFILEHEADER file{};
    BITMAPINFOHEADER info{};
    file.bfType = 0x4D42;
    file.bfOffBits = sizeof file + sizeof info;
    file.bfSize = DWORD(file.bfOffBits + stride * height);
    info.biSize = sizeof info;
    info.biWidth = width;
    info.biHeight = height;
    info.biPlanes = 1;
    info.biBitCount = 24;
    std::string bytes(reinterpret_cast<const char*>(&file), sizeof file);
    bytes.append(reinterpret_cast<const char*>(&info), sizeof info);
    std::string row(stride, '\0');
    for (int x = 0; x < width; ++x) {
        row[x * 3] = char(GetBValue(colour));
        row[x * 3 + 1] = char(GetGValue(colour));
        row[x * 3 + 2] = char(GetRValue(colour));
    }
    for (int y = 0; y < height; ++y)
        bytes += row;
    return bytes;
}

// An 8-bit BMP with a palette and a gradient.
std::string PaletteBmp()
{
    const int width = 20, height = 12, stride = 20;
    BITMAPFILEHEADER file{};
    BITMAPINFOHEADER info{};
    file.bfType = 0x4D42;
    file.bfOffBits = sizeof file + sizeof info + 256 * 4;
    file.bfSize = DWORD(file.bfOffBits + stride * height);
    info.biSize = sizeof info;
    info.biWidth = width;
    info.biHeight = height;
    info.biPlanes = 1;
    info.biBitCount = 8;
    std::string bytes(reinterpret_cast<const char*>(&file), sizeof file);
    bytes.append(reinterpret_cast<const char*>(&info), sizeof info);
    for (int i = 0; i < 256; ++i)
        bytes += std::string{char(i), char(255 - i), char(i / 2), 0};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            bytes += char(x * 12 + y);
    return bytes;
}

const std::vector<std::pair<std::string, std::string>>& SkinPictures()
{
    static const std::vector<std::pair<std::string, std::string>> pictures = {
        {"top.bmp", SolidBmp(40, 20, RGB(40, 40, 40))},
        {"btn.bmp", SolidBmp(64, 16, RGB(0, 0, 200))},
        {"digits.bmp", SolidBmp(88, 12, RGB(200, 200, 200))},
        {"track.bmp", SolidBmp(40, 8, RGB(90, 90, 90))},
        {"logo.bmp", SolidBmp(40, 20, RGB(255, 0, 255))},
    };
    return pictures;
}

const char kSkinDocument[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<skin name="main">
  <window width="420" height="300" frame="false"/>
  <section name="top" x="0" y="0" w="#" h="20" back="top.bmp">
    <static id="center_text" x="(#-100)/2" y="0" w="100" h="20" notify="true" text_color="FFFFFF"/>
    <button id="close" x="#-20" y="2" img="btn.bmp" cmd="mhi_exit" name="X"/>
    <digit id="clock" x="40" y="2" img="digits.bmp"/>
  </section>
  <section name="player_view" x="0" y="20" w="#" h="#-60"/>
  <section name="control" x="0" y="#-40" w="#" h="40" back="top.bmp">
    <slider id="seek" x="0" y="0" w="#" h="8" back="track.bmp" thumb="btn.bmp"/>
    <slider id="volume" x="#*3/4" y="10" w="#/4-5" h="8" back="track.bmp" thumb="btn.bmp"/>
    <vslider id="band" x="60" y="10" w="6" h="20" back="track.bmp"/>
    <check id="mute" x="70" y="10" img="btn.bmp"/>
    <digit id="time_status" x="100" y="10" img="digits.bmp" text_color_3d_0="000000" text_color_3d_1="FFFFFF"/>
  </section>
  <script>function InitScript() { }</script>
</skin>
)";

const char kPlayListSkin[] = R"(<skin><section name="pl_top" x="0" y="0" w="#" h="20" back="top.bmp">
  <button id="btn_close" x="#-20" y="2" img="btn.bmp"/></section>
  <section name="play_list" x="2" y="20" w="#-4" h="#-22" text="112233" back="000000" select="FFFFFF"
    active="FF0000" active_text="00FF00"/></skin>
)";

// The skin is laid out and drawn as a user sees it.
bool LayOut(bool loaded)
{
    if (!g_worker.frame)
        return false;
    g_worker.frame->SetWindowPos(nullptr, 0, 0, 600, 420, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    g_worker.frame->SetWindowPos(nullptr, 0, 0, 640, 480, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    g_worker.view->GetVideoArea();
    if (CWnd* list = g_worker.view->GetPlayListWindow())
        list->SendMessage(WM_SIZE, 0, MAKELPARAM(300, 200));
    g_worker.frame->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    MSG msg;
    while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        ::TranslateMessage(&msg);
        ::DispatchMessageW(&msg);
    }
    return loaded;
}

bool ReadSkinFolder(const std::wstring& path)
{
    const std::wstring folder = FolderOf(path);
    ::CreateDirectoryW((folder + L"\\pl").c_str(), nullptr);
    for (const auto& [name, bytes] : SkinPictures()) {
        const std::wstring wide(name.begin(), name.end());
        if (::GetFileAttributesW((folder + L"\\" + wide).c_str()) == INVALID_FILE_ATTRIBUTES)
            WriteAll(folder + L"\\" + wide, bytes);
    }
    // The playlist's document is the damaged one's twin under "pl".
    WriteAll(folder + L"\\pl\\skin.xml", ReadAll(path));
    WriteAll(folder + L"\\pl\\top.bmp", SkinPictures()[0].second);
    WriteAll(folder + L"\\pl\\btn.bmp", SkinPictures()[1].second);
    return LayOut(g_worker.view->LoadSkinFolder(folder.c_str(), g_worker.fallbackSkin.c_str()));
}

// The damaged document inside an archive with the skin's pictures.
bool ReadSkinDocumentInArchive(const std::wstring& path)
{
    const std::string document = ReadAll(path);
    std::vector<std::pair<std::string, std::string>> entries = SkinPictures();
    entries.push_back({"skin.xml", document});
    entries.push_back({"pl/skin.xml", document});
    entries.push_back({"pl/top.bmp", SkinPictures()[0].second});
    const std::wstring zip = path + L".zip";
    ::DeleteFileW(zip.c_str());
    if (!WriteZipFixture(Narrow(zip), entries))
        return false;
    return LayOut(g_worker.view->LoadSkinArchive(zip.c_str(), g_worker.fallbackSkin.c_str()));
}

bool ReadSkinArchive(const std::wstring& path)
{
    return LayOut(g_worker.view->LoadSkinArchive(path.c_str(), g_worker.fallbackSkin.c_str()));
}

Bytes CleanSkinArchive()
{
    wchar_t folder[MAX_PATH] = {};
    ::GetTempPathW(MAX_PATH, folder);
    const std::wstring zip = std::wstring(folder) + L"vaz_mutation_skin_" + std::to_wstring(::GetCurrentProcessId()) +
                             L".zip";
    std::vector<std::pair<std::string, std::string>> entries = SkinPictures();
    entries.push_back({"skin.xml", kSkinDocument});
    entries.push_back({"pl/skin.xml", kPlayListSkin});
    entries.push_back({"pl/top.bmp", SkinPictures()[0].second});
    entries.push_back({"pl/btn.bmp", SkinPictures()[1].second});
    ::DeleteFileW(zip.c_str());
    WriteZipFixture(Narrow(zip), entries);
    const std::string bytes = ReadAll(zip);
    ::DeleteFileW(zip.c_str());
    return Of(bytes);
}

// ---- pictures

bool ReadPictureFile(const std::wstring& path)
{
    HBITMAP bitmap = nullptr;
    const bool read = LoadSkinBitmap(bitmap, path.c_str(), kNoBackground, nullptr);
    if (bitmap)
        ::DeleteObject(bitmap);
    return read;
}

// Other formats come from archives only: the copy is the one entry of one.
bool ReadPictureEntry(const std::wstring& path)
{
    const std::wstring zip = path + L".zip";
    ::DeleteFileW(zip.c_str());
    if (!WriteZipFixture(Narrow(zip), {{"picture", ReadAll(path)}}))
        return false;
    CUnzipper archive;
    if (!archive.OpenZip(Narrow(zip).c_str()))
        return false;
    HBITMAP bitmap = nullptr;
    const bool read = LoadSkinBitmap(bitmap, L"picture", RGB(255, 0, 255), &archive);
    if (bitmap)
        ::DeleteObject(bitmap);
    archive.CloseZip();
    return read;
}

COLORREF Gradient(int x, int y)
{
    return RGB(x * 8, y * 16, (x + y) * 4);
}

Bytes CleanPng() { return Of(UiTest::EncodedPicture(24, 12, Gradient, L"image/png")); }
Bytes CleanJpeg() { return Of(UiTest::EncodedPicture(24, 12, Gradient, L"image/jpeg")); }
// Wine's picture loader does not read the GIF its GDI+ writes: one made by hand.
Bytes CleanGif()
{
    return Of(UiTest::PlainGif(24, 12, [](int x, int y) { return (x / 3 + y) % 2; }, 1));
}
Bytes CleanBmp() { return Of(PaletteBmp()); }

// ---- subtitles

template <SubtitleReader reader>
bool ReadSubtitle(const std::wstring& path)
{
    EncodedTextFile file;
    if (!file.OpenRead(path.c_str()))
        return false;
    SubtitleStore store;
    bool read = false;
    try {
        read = reader(file, store, DEFAULT_CHARSET);
        // What was read is used: every entry's text and times.
        size_t characters = 0;
        for (int i = 0; i < store.GetCount(); ++i)
            characters += store.GetAt(i).text.GetLength();
        read = read && characters != size_t(-1);
    } catch (...) {
        read = false;  // the class library's error for a bad index: a refusal, not a crash
    }
    return read;
}

Bytes CleanSrt()
{
    return Of("1\r\n00:00:01,000 --> 00:00:02,500\r\n<i>Hello</i> <b>there</b>\r\nsecond line\r\n\r\n"
              "2\r\n00:00:03,000 --> 00:00:04,000\r\n<font color=\"#FF0000\">Red</font>\r\n\r\n"
              "3\r\n00:01:05,250 --> 00:01:07,000\r\n<u>Last</u>\r\n\r\n");
}
Bytes CleanSubViewer()
{
    return Of("[INFORMATION]\r\n[TITLE]Clip\r\n[END INFORMATION]\r\n[SUBTITLE]\r\n"
              "[STYLE]it\r\n00:00:01.50,00:00:03.00\r\nA[br]B\r\n\r\n"
              "[FONT]Tahoma[SIZE]18[COLF]&HFFFFFF\r\n00:00:04.00,00:00:05.00\r\nC\r\n\r\n");
}
Bytes CleanMicroDvd()
{
    return Of("{DEFAULT}{f:Tahoma}{s:24}{c:$00FF00}{y:bi}\n{10}{50}Hello\n{50}{100}{y:i}A|B\n"
              "{120}{200}{C:$0000FF}{s:20}a|b{o:10,20}\n{200}{}Last\n");
}
Bytes CleanVPlayer() { return Of("0:00:05:Hi there\n0:00:09:a|b\n0:01:00:Third|line\n"); }
Bytes CleanMpl2() { return Of("[10][25]/Yes|No\n[30][40] plain \n[45][60]{y:i}Third\n"); }
Bytes CleanSami()
{
    return Of("<SAMI>\n<HEAD><TITLE>Clip</TITLE>\n<STYLE TYPE=\"text/css\"><!--\nP { font-size: 20pt; }\n"
              ".KRCC { Name: Korean; lang: ko-KR; }\n.ENCC { Name: English; lang: en-US; }\n--></STYLE></HEAD>\n"
              "<BODY>\n<SYNC Start=1000><P Class=KRCC>one <b>bold</b><br>two\n"
              "<SYNC Start=1000><P Class=ENCC><font color=\"#FF0000\">red</font>\n"
              "<SYNC Start=2500><P Class=KRCC>&nbsp;\n<SYNC Start=4000 End=5000><P Class=ENCC>last\n</BODY></SAMI>\n");
}
Bytes CleanSsa()
{
    return Of("[Script Info]\r\nScriptType: v4.00+\r\nPlayResX: 640\r\nPlayResY: 480\r\nWrapStyle: 0\r\n\r\n"
              "[V4+ Styles]\r\nFormat: Name, Fontname, Fontsize, PrimaryColour, SecondaryColour, OutlineColour, "
              "BackColour, Bold, Italic, Underline, StrikeOut, ScaleX, ScaleY, Spacing, Angle, BorderStyle, Outline, "
              "Shadow, Alignment, MarginL, MarginR, MarginV, Encoding\r\n"
              "Style: Default,Arial,20,&H00FFFFFF,&H000000FF,&H00000000,&H00000000,0,0,0,0,100,100,0,0,1,2,2,2,10,10,"
              "10,1\r\n\r\n[Events]\r\nFormat: Layer, Start, End, Style, Name, MarginL, MarginR, MarginV, Effect, "
              "Text\r\nDialogue: 0,0:00:01.00,0:00:02.50,Default,,0,0,0,,{\\i1}Hello{\\i0}\\Nthere\r\n"
              "Dialogue: 0,0:00:03.00,0:00:04.00,Default,,0,0,0,,{\\pos(100,200)}{\\c&H0000FF&}Red\r\n");
}
Bytes CleanUsf()
{
    return Of(R"(<?xml version="1.0" encoding="UTF-8"?>
<USFSubtitles version="1.0">
  <metadata><title>T</title><language code="eng">English</language></metadata>
  <styles><style name="DEFAULT"><fontstyle face="Tahoma" size="24" color="#FF0000" alpha="50" weight="bold"/>
    <position alignment="BottomCenter" vertical-margin="10%" horizontal-margin="16"/></style></styles>
  <subtitles>
    <subtitle start="0:00:01.5" stop="00:00:03.000"><text>a<b>x</b><br/>&amp;<k t="150">drop</k></text></subtitle>
    <subtitle start="00:00:04.000" duration="500"><text alignment="TopCenter" rotate-z="30">s</text></subtitle>
    <subtitle start="00:00:07.000" stop="00:00:08.000"><karaoke><font color="#00FF00" size="20">k</font></karaoke></subtitle>
  </subtitles>
</USFSubtitles>
)");
}

// ---- playlists, settings, language, keys

bool ReadPlaylist(const std::wstring& path)
{
    OvMMPlayer::CPlayListDialog* list = g_worker.view->GetPlayListWindow();
    if (!list)
        return false;
    list->Clear();
    const bool read = list->LoadPlaylistFile(path);
    for (int row = 0; row < list->GetRowCount(); ++row)
        list->GetItemPath(row);
    list->Clear();
    return read;
}

Bytes CleanAsx()
{
    return Of("<ASX version=\"3.0\">\r\n<TITLE>List</TITLE>\r\n<ENTRY><TITLE>One &amp; two</TITLE>"
              "<REF HREF=\"C:\\media\\one.avi\"/></ENTRY>\r\n<Entry><Ref href=\"http://127.0.0.1/two.mp3\"/>"
              "<PARAM NAME=\"x\" VALUE=\"y\"/></Entry>\r\n<ENTRY><REF HREF=\"..\\three.mkv\"/></ENTRY>\r\n</ASX>\r\n");
}
Bytes CleanPls()
{
    return Of("[playlist]\r\nNumberOfEntries=3\r\nFile1=C:\\media\\one.avi\r\nTitle1=One\r\nLength1=120\r\n"
              "File2=http://127.0.0.1/stream\r\nTitle2=Two\r\nLength2=-1\r\nFile3=three.mp3\r\nVersion=2\r\n");
}

bool ReadSettings(const std::wstring& path)
{
    return OvMMPlayer::Option::ImportSettingsFile(*g_worker.view->GetDirector(), path.c_str());
}

Bytes CleanSettings()
{
    wchar_t folder[MAX_PATH] = {};
    ::GetTempPathW(MAX_PATH, folder);
    const std::wstring path =
        std::wstring(folder) + L"vaz_mutation_export_" + std::to_wstring(::GetCurrentProcessId()) + L".xfg";
    if (!g_worker.view || !OvMMPlayer::Option::ExportSettingsFile(*g_worker.view->GetDirector(), path.c_str()))
        return {};
    const std::string bytes = ReadAll(path);
    ::DeleteFileW(path.c_str());
    return Of(bytes);
}

bool ReadLanguage(const std::wstring& path)
{
    const std::wstring name = L"vaz_mutation_" + std::to_wstring(::GetCurrentProcessId()) + L".xml";
    WriteAll(GetProgramFilePath((L"lang\\" + name).c_str()), ReadAll(path));
    return g_worker.view->LoadLanguageDocument(name.c_str());
}

Bytes CleanLanguage()
{
    return Of(ReadAll(GetProgramFilePath(L"lang\\korean.xml")));
}

OvMMPlayer::Option::PageShortcut* ShortcutPage()
{
    OvMMPlayer::Option::Director* director = g_worker.view ? g_worker.view->GetDirector() : nullptr;
    for (int i = 0; director && i < director->GetPageCount(); ++i)
        if (auto* page = dynamic_cast<OvMMPlayer::Option::PageShortcut*>(director->GetPage(i)))
            return page;
    return nullptr;
}

// The user's bindings are read into the running key maps, each copy over none.
bool ReadKeyMap(const std::wstring& path)
{
    OvMMPlayer::Option::PageShortcut* page = ShortcutPage();
    if (!page)
        return false;
    while (!page->GetKeyBindings().empty())
        page->RemoveKeyBinding(0);
    OvMMPlayer::Option::PageShortcut::SetKeyMapPath(path.c_str());
    page->LoadKeyMap();
    OvMMPlayer::Option::PageShortcut::SetKeyMapPath(nullptr);
    return !page->GetKeyBindings().empty();
}

// Ctrl+K, F2 (over a default key) and End for a DVD command.
Bytes CleanKeyMap()
{
    return Of("[SHORTCUT0]\r\nCODE=134217803\r\nCOMMAND=4098\r\n[SHORTCUT1]\r\nCODE=113\r\nCOMMAND=4101\r\n"
              "[SHORTCUT2]\r\nCODE=35\r\nCOMMAND=12291\r\n");
}

// ---- the overlay's option file, read key by key as the overlay loads it

bool ReadOverlayOptions(const std::wstring& path)
{
    XOSOptFile file(path);
    bool flags = false;
    for (const wchar_t* key : {L"ShowCursorAlways", L"PassEventToHost", L"RememberWindowPos", L"RememberLastFolder",
                               L"KeepFrame", L"ShowSubtitle"})
        flags = file.ReadBool(key, flags) || flags;
    size_t characters = 0;
    for (const wchar_t* key : {L"LastFolder", L"SkinName", L"LangName"})
        characters += file.ReadString(key, L"").size();
    const int size = file.ReadSubtitleSize(XOSOption::kDefaultSubtitleSize);
    RECT position{};
    return file.ReadWindowPos(&position) && characters != size_t(-1) && size != INT_MIN;
}

// The section is the game's: here this program's own path.
Bytes CleanOverlayOptions()
{
    wchar_t folder[MAX_PATH] = {};
    ::GetTempPathW(MAX_PATH, folder);
    const std::wstring path =
        std::wstring(folder) + L"vaz_mutation_vrv_" + std::to_wstring(::GetCurrentProcessId()) + L".ini";
    ::DeleteFileW(path.c_str());
    {
        XOSOptFile file(path);
        file.WriteBool(L"ShowCursorAlways", false);
        file.WriteBool(L"PassEventToHost", true);
        file.WriteBool(L"RememberWindowPos", true);
        file.WriteWindowPos(RECT{40, 30, 680, 510});
        file.WriteBool(L"RememberLastFolder", true);
        file.WriteString(L"LastFolder", L"C:\\media\\games");
        file.WriteString(L"SkinName", L"default");
        file.WriteString(L"LangName", L"korean.xml");
        file.WriteBool(L"KeepFrame", true);
        file.WriteBool(L"ShowSubtitle", false);
        file.WriteSubtitleSize(30);
    }
    // Profile writes may be held in memory until they are flushed.
    ::WritePrivateProfileStringW(nullptr, nullptr, nullptr, path.c_str());
    const std::string bytes = ReadAll(path);
    ::DeleteFileW(path.c_str());
    return Of(bytes);
}

// ---- the overlay link: a real server on a port of its own, a real client

struct Link {
    std::unique_ptr<OvMMPlayer::Web::OSServer> server;
    HWND window = nullptr;
};
Link g_link;

bool ReadLinkStream(const std::wstring& path)
{
    if (!g_link.server) {
        g_link.window = ::CreateWindowW(L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
        g_link.server = std::make_unique<OvMMPlayer::Web::OSServer>(0);
        if (!g_link.server->StartLink(g_link.window))
            return false;
    }
    const std::string stream = "<hello token='" + g_link.server->GetToken() + "'/>" + ReadAll(path);
    SOCKET client = ::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(g_link.server->GetListeningPort());
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(client, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        ::closesocket(client);
        return false;
    }
    for (size_t sent = 0; sent < stream.size();) {
        const int n = ::send(client, stream.data() + sent, int(std::min<size_t>(stream.size() - sent, 1400)), 0);
        if (n <= 0)
            break;
        sent += size_t(n);
    }
    ::shutdown(client, SD_SEND);
    // The server ends the link once it has read it all, or refuses it sooner.
    char sink[4096];
    DWORD wait = 5000;
    ::setsockopt(client, SOL_SOCKET, SO_RCVTIMEO, reinterpret_cast<const char*>(&wait), sizeof wait);
    while (::recv(client, sink, sizeof sink, 0) > 0) {
    }
    ::closesocket(client);
    for (int i = 0; i < 500 && g_link.server->GetConnectedCount() != 0; ++i)
        ::Sleep(10);
    // Elements are taken as the view takes them.
    KW::System::Net::XMLElement element;
    bool any = false;
    while (g_link.server->TakeElement(element, nullptr))
        any = true;
    MSG msg;
    while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
        ::DispatchMessageW(&msg);
    return any;
}

Bytes CleanLinkStream()
{
    return Of("<play/><seek value='42'/><volume value=\"7\"/><open type='file' src=\"C:\\a &amp; b &#xD55C;.avi\"/>"
              "<subtitle show='1' size='26'/><menu><item id='1' text='One'/><item id='2'>Two &lt;2&gt;</item></menu>"
              "<stop/>");
}

// ---- web replies from a server on this machine

struct Web {
    std::unique_ptr<LocalHttpServer> server;
};
Web g_web;

void ServeReply(const char* path, const std::wstring& copy)
{
    if (!g_web.server) {
        g_web.server = std::make_unique<LocalHttpServer>();
        CRegistry reg;
        reg.SetRootKey(HKEY_CURRENT_USER);
        reg.SetKey(OvMMPlayer::Web::WebSettingsKey().c_str(), true);
        reg.WriteString(OvMMPlayer::Web::kWebHostValue, g_web.server->Base().c_str());
        reg.WriteString(OvMMPlayer::Web::kUpdateHostValue, g_web.server->Base().c_str());
    }
    g_web.server->Set(path, {200, "Content-Type: text/xml\r\n", ReadAll(copy)});
}

// The update thread's own check, on this thread, against the local server.
bool ReadUpdateReply(const std::wstring& path)
{
    ServeReply("/vaz_check_build.htm", path);
    bool delivered = false;
    OvMMPlayer::Web::CUpdateThread check([&](int, const std::wstring&) { delivered = true; });
    check.OnCheckBuild();
    return delivered;
}

// The login goes over https only, which the local server does not speak: its reply is
// read as the login reads it.
bool ReadLoginReply(const std::wstring& path)
{
    std::wstring reply;
    for (char c : ReadAll(path))
        reply += wchar_t(static_cast<unsigned char>(c));
    OvMMPlayer::Web::WebResult result(reply, OvMMPlayer::Web::kResultPath);
    return result.IsOk() && result.GetDescription().size() != size_t(-1);
}

bool ReadSubtitleSearchReply(const std::wstring& path)
{
    ServeReply("/app/subtitle/have_subtitle.html", path);
    // The worker's own handler, on this thread, with a subtitle file of the media beside it.
    const std::wstring subtitle = path + L".srt";
    WriteAll(subtitle, Text(CleanSrt()));
    CWorkThread worker;
    worker.m_notify = g_worker.notify;
    worker.OnSubtitleCheck(
        OvMMPlayer::SubtitleWeb::NewMessageText(L"HASH\nC:\\media\\clip.avi\n" + subtitle + L"\nEnglish"), 0);
    MSG msg;
    bool answered = false;
    while (::PeekMessageW(&msg, nullptr, OvMMPlayer::SubtitleWeb::kMsgSubtitleCheckAnswer,
                          OvMMPlayer::SubtitleWeb::kMsgSubtitleCheckAnswer, PM_REMOVE)) {
        answered = !OvMMPlayer::SubtitleWeb::TakeMessageText(msg.wParam).empty();
    }
    return answered;
}

Bytes CleanUpdateReply()
{
    return Of("<?xml version=\"1.0\"?>\r\n<xelo><result type=\"build\" code=\"ok\" description=\"a &amp; b\" "
              "build=\"1200\" setup_url=\"http://127.0.0.1/setup.exe?a=1&amp;b=2\"/></xelo>\r\n");
}
Bytes CleanLoginReply()
{
    return Of("<xelo><result type=\"login\" code=\"ok\" description=\"Welcome &lt;user&gt;\" data=\"7\"/></xelo>");
}
Bytes CleanSubtitleSearchReply()
{
    return Of("<xelo><result type=\"subtitle\" code=\"ok\" description=\"found\" "
              "url=\"http://127.0.0.1/app/subtitle/get.html?id=12&amp;k=3\"/></xelo>");
}

Bytes CleanSkinDocument() { return Of(kSkinDocument); }

}  // namespace

const std::vector<Parser>& Parsers()
{
    static const std::vector<Parser> all = {
        {"skin_folder", L"skin.xml", true, CleanSkinDocument, ReadSkinFolder},
        {"skin_archive_document", L"skin.xml", true, CleanSkinDocument, ReadSkinDocumentInArchive},
        {"skin_archive", L"skin.zip", false, CleanSkinArchive, ReadSkinArchive},
        {"picture_bmp", L"picture.bmp", false, CleanBmp, ReadPictureFile},
        {"picture_bmp_entry", L"picture.bmp", false, CleanBmp, ReadPictureEntry},
        {"picture_png", L"picture.png", false, CleanPng, ReadPictureEntry},
        {"picture_jpeg", L"picture.jpg", false, CleanJpeg, ReadPictureEntry},
        {"picture_gif", L"picture.gif", false, CleanGif, ReadPictureEntry},
        {"srt", L"sub.srt", true, CleanSrt, ReadSubtitle<ReadSubRip>},
        {"subviewer", L"sub.sub", true, CleanSubViewer, ReadSubtitle<ReadSubViewer>},
        {"microdvd", L"sub.sub", true, CleanMicroDvd, ReadSubtitle<ReadMicroDvd>},
        {"vplayer", L"sub.txt", true, CleanVPlayer, ReadSubtitle<ReadVPlayer>},
        {"mpl2", L"sub.txt", true, CleanMpl2, ReadSubtitle<ReadMpl2>},
        {"sami", L"sub.smi", true, CleanSami, ReadSubtitle<ReadSami>},
        {"ssa", L"sub.ass", true, CleanSsa, ReadSubtitle<ReadSsa>},
        {"usf", L"sub.usf", true, CleanUsf, ReadSubtitle<ReadUsfHook>},
        {"asx", L"list.asx", true, CleanAsx, ReadPlaylist},
        {"pls", L"list.pls", true, CleanPls, ReadPlaylist},
        {"xfg", L"settings.xfg", true, CleanSettings, ReadSettings},
        {"language", L"language.xml", true, CleanLanguage, ReadLanguage},
        {"custkey", L"CustKey.ini", true, CleanKeyMap, ReadKeyMap},
        {"vrvoption", L"VRVOption.ini", true, CleanOverlayOptions, ReadOverlayOptions},
        {"overlay_link", L"link.xml", true, CleanLinkStream, ReadLinkStream},
        {"web_update", L"reply.xml", true, CleanUpdateReply, ReadUpdateReply},
        {"web_login", L"reply.xml", true, CleanLoginReply, ReadLoginReply},
        {"web_subtitle_search", L"reply.xml", true, CleanSubtitleSearchReply, ReadSubtitleSearchReply},
    };
    return all;
}

const Parser* FindParser(const std::string& name)
{
    for (const Parser& p : Parsers())
        if (name == p.name)
            return &p;
    return nullptr;
}

void PrepareWorker()
{
    ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    WSADATA data;
    ::WSAStartup(MAKEWORD(2, 2), &data);
    InitProgramFolder();
    ExtractResourceToFile(kLanguageResourceId, L"LANGUAGE", GetProgramFilePath(L"lang\\korean.xml").c_str());
    // Options the copies change stay in a key of this worker.
    const std::wstring own = L"Software\\VazTests\\mutation_run_" + std::to_wstring(::GetCurrentProcessId());
    HKEY key = nullptr;
    if (::RegCreateKeyExW(HKEY_CURRENT_USER, own.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr) ==
        ERROR_SUCCESS) {
        ::RegOverridePredefKey(HKEY_CURRENT_USER, key);
        ::RegCloseKey(key);
    }
    BindGraphToPlayer();
    BindPlayerToView();
    // A damaged skin's script error is told to the user in a message box: here no one
    // would close it.
    SetScriptMessageBox([](const wchar_t*) {});
    g_worker.frame = new CMainFrame;
    if (!g_worker.frame->Create(L"", L"VazPlayer", 0x900B0000, CRect(100, 100, 740, 580), nullptr, nullptr, 0,
                                nullptr)) {
        g_worker.frame = nullptr;
        return;
    }
    g_worker.view = g_worker.frame->GetPlayView();
    g_worker.notify = ::CreateWindowW(L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
    g_worker.view->LoadLanguageDocument(L"korean.xml");
    // The fallback skin: the clean document and its pictures.
    wchar_t temp[MAX_PATH] = {};
    ::GetTempPathW(MAX_PATH, temp);
    g_worker.fallbackSkin = std::wstring(temp) + L"vaz_mutation_fallback_" + std::to_wstring(::GetCurrentProcessId());
    ::CreateDirectoryW(g_worker.fallbackSkin.c_str(), nullptr);
    ::CreateDirectoryW((g_worker.fallbackSkin + L"\\pl").c_str(), nullptr);
    WriteAll(g_worker.fallbackSkin + L"\\skin.xml", kSkinDocument);
    WriteAll(g_worker.fallbackSkin + L"\\pl\\skin.xml", kPlayListSkin);
    for (const auto& [name, bytes] : SkinPictures()) {
        const std::wstring wide(name.begin(), name.end());
        WriteAll(g_worker.fallbackSkin + L"\\" + wide, bytes);
        WriteAll(g_worker.fallbackSkin + L"\\pl\\" + wide, bytes);
    }
}

void EndWorker()
{
    g_link.server.reset();
    if (g_link.window)
        ::DestroyWindow(g_link.window);
    g_web.server.reset();
    if (g_worker.frame && ::IsWindow(g_worker.frame->m_hWnd))
        g_worker.frame->SendMessage(WM_CLOSE);
    const std::wstring own = L"Software\\VazTests\\mutation_run_" + std::to_wstring(::GetCurrentProcessId());
    ::RegOverridePredefKey(HKEY_CURRENT_USER, nullptr);
    ::RegDeleteTreeW(HKEY_CURRENT_USER, own.c_str());
}

Bytes MutateTokens(const Bytes& clean, uint64_t seed)
{
    std::mt19937_64 rng(seed * 0xD1B54A32D192ED03ull + 7);
    std::string text = Text(clean);
    if (text.empty())
        return clean;
    const size_t at = size_t(rng() % text.size());
    switch (seed % 3) {
    case 0: {
        // Nesting as deep as a parser may recurse: brackets, tags, braces.
        static const char* const opens[] = {"(", "<a>", "{", "[", "<b><i>", "((-", "<!--"};
        const std::string open = opens[rng() % 7];
        const size_t depth = size_t(1000) << (rng() % 8);
        std::string deep;
        deep.reserve(open.size() * depth);
        for (size_t i = 0; i < depth; ++i)
            deep += open;
        text.insert(at, deep);
        break;
    }
    case 1: {
        // A huge or extreme number in place of the digits there, or inserted.
        static const char* const numbers[] = {"99999999999999999999999999", "-9223372036854775808",
                                              "9223372036854775807", "4294967296", "-1", "1e308", "0x7FFFFFFF",
                                              "00000000000000000000000000001"};
        size_t from = at;
        while (from < text.size() && !isdigit(static_cast<unsigned char>(text[from])))
            ++from;
        size_t to = from;
        while (to < text.size() && isdigit(static_cast<unsigned char>(text[to])))
            ++to;
        text.replace(from < text.size() ? from : at, to - from, numbers[rng() % 8]);
        break;
    }
    default: {
        // A line far longer than any a format has.
        const size_t length = size_t(4096) << (rng() % 9);
        text.insert(at, std::string(length, char('A' + rng() % 26)));
        break;
    }
    }
    return Of(text);
}

}  // namespace mutation
