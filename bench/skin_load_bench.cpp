// Loading and laying out skins: the default skin beside the program and a
// large skin written here (48 sections of 10 widgets), as a folder and as an
// archive, beside parsing the same document and loading the same BMP files
// directly in the same run (goal: at most twice that); then the WM_SIZE
// layout of 240 and 480 widgets, which should grow linearly. The skin dresses
// a view inside a frameless main window, as in the program, so that window is
// shaped too. The reference does what any loader must: it reads each file
// or entry once (from the same archive for the archive's case), as the loader
// does, and makes a bitmap of the loader's kind for every picture named. The
// previous skin is taken down before the clock starts.
// usage: skin_load_bench
#include "bench/bench_util.h"

#include <objbase.h>

#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "framework/system/folders.h"
#include "platform/atl/atlbase.h"
#include "platform/msxml/msxml2ptr.h"
#include "platform/mfcwin/wnd.h"
#include "platform/unzip/unzipper.h"
#include "platform/unzip/zip_fixture.h"
#include "player/ui/script/script_manager.h"
#include "player/ui/skin/skin_loader.h"
#include "player/ui/skin/skin_section_registry.h"

namespace {

constexpr int kRuns = 7;

std::wstring TempFolder()
{
    wchar_t dir[MAX_PATH];
    GetTempPathW(MAX_PATH, dir);
    std::wstring folder = std::wstring(dir) + L"vaz_skin_bench_" + std::to_wstring(GetCurrentProcessId());
    CreateDirectoryW(folder.c_str(), nullptr);
    return folder;
}

std::string Bmp(int width, int height, BYTE shade)
{
    const int stride = (width * 3 + 3) & ~3;
    std::string bytes(54 + size_t(stride) * height, char(shade));
    auto put = [&](size_t at, DWORD v, int n) {
        for (int i = 0; i < n; ++i)
            bytes[at + i] = char((v >> (8 * i)) & 0xFF);
    };
    put(0, 'B' | ('M' << 8), 2);
    put(2, DWORD(bytes.size()), 4);
    put(6, 0, 4);
    put(10, 54, 4);
    put(14, 40, 4);
    put(18, DWORD(width), 4);
    put(22, DWORD(height), 4);
    put(26, 1 | (24 << 16), 4);
    for (int i = 30; i < 54; ++i)
        bytes[i] = 0;
    return bytes;
}

// sections x widgets: a back and buttons, sliders, digits and statics;
// without pictures, the windows and widgets alone.
std::vector<std::pair<std::string, std::string>> LargeSkin(int sections, int widgets, bool pictures = true)
{
    std::string xml = "<skin name=\"main\">";
    for (int s = 0; s < sections; ++s) {
        xml += bench::Format("<section name=\"s%d\" x=\"%d\" y=\"%d\" w=\"#/8\" h=\"40\"%s>", s, (s % 8) * 100,
                             (s / 8) * 40, pictures ? " back=\"back.bmp\"" : "");
        for (int w = 0; w < widgets; ++w) {
            const char* kinds[] = {"<button id=\"b%d\" x=\"%d\" y=\"2\" img=\"btn.bmp\" cmd=\"phi_play_play\"/>",
                                   "<static id=\"s%d\" x=\"%d\" y=\"2\" img=\"btn.bmp\"/>",
                                   "<digit id=\"d%d\" x=\"%d\" y=\"2\" img=\"digits.bmp\"/>",
                                   "<slider id=\"p%d\" x=\"%d\" y=\"20\" w=\"60\" h=\"8\" back=\"track.bmp\" "
                                   "thumb=\"thumb.bmp\"/>"};
            std::string widget = bench::Format(kinds[w % 4], w, (w * 9) % 90);
            for (const char* attribute : {" img=", " back=", " thumb="})
                for (size_t at; !pictures && (at = widget.find(attribute)) != std::string::npos;)
                    widget.erase(at, widget.find('"', widget.find('"', at) + 1) + 1 - at);
            xml += widget;
        }
        xml += "</section>";
    }
    xml += "</skin>";
    return {{"skin.xml", xml},         {"back.bmp", Bmp(100, 40, 60)},  {"btn.bmp", Bmp(64, 16, 120)},
            {"digits.bmp", Bmp(88, 12, 200)}, {"track.bmp", Bmp(100, 8, 90)}, {"thumb.bmp", Bmp(20, 8, 250)}};
}

void WriteFiles(const std::wstring& folder, const std::vector<std::pair<std::string, std::string>>& files)
{
    CreateDirectoryW(folder.c_str(), nullptr);
    for (const auto& [name, bytes] : files) {
        HANDLE f = CreateFileW((folder + L"\\" + std::wstring(name.begin(), name.end())).c_str(), GENERIC_WRITE, 0,
                               nullptr, CREATE_ALWAYS, 0, nullptr);
        DWORD written = 0;
        WriteFile(f, bytes.data(), DWORD(bytes.size()), &written, nullptr);
        CloseHandle(f);
    }
}

// Every picture a skin element names: widgets' img, sliders' back, active,
// active2 and thumb, sections' back.
constexpr const wchar_t* kImageAttributes = L"//@img | //@back | //@active | //@active2 | //@thumb";

std::string Entry(CUnzipper& zip, const std::wstring& name)
{
    std::string bytes;
    if (zip.GotoFile(std::string(name.begin(), name.end()).c_str(), true))
        zip.ReadCurrent(bytes, 1 << 24);
    return bytes;
}

bool LoadFromBytes(MSXML2::IXMLDOMDocument2Ptr& document, const std::string& bytes)
{
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes.size());
    memcpy(GlobalLock(memory), bytes.data(), bytes.size());
    GlobalUnlock(memory);
    CComPtr<IStream> stream;
    CreateStreamOnHGlobal(memory, TRUE, &stream);
    return document->load(_variant_t(static_cast<IUnknown*>(stream.p), true)) == VARIANT_TRUE;
}

std::string FileBytes(const std::wstring& path)
{
    std::string bytes;
    HANDLE f = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (f == INVALID_HANDLE_VALUE)
        return bytes;
    bytes.resize(GetFileSize(f, nullptr));
    DWORD read = 0;
    ReadFile(f, bytes.data(), DWORD(bytes.size()), &read, nullptr);
    CloseHandle(f);
    return bytes;
}

// A BMP file's bytes as the loader's kind of bitmap: a 32-bit DIB section.
HBITMAP BitmapOfBytes(const std::string& bytes)
{
    if (bytes.size() < sizeof(BITMAPFILEHEADER) + sizeof(BITMAPINFOHEADER))
        return nullptr;
    const auto* file = reinterpret_cast<const BITMAPFILEHEADER*>(bytes.data());
    const auto* info = reinterpret_cast<const BITMAPINFO*>(bytes.data() + sizeof(BITMAPFILEHEADER));
    const LONG height = std::abs(info->bmiHeader.biHeight);
    BITMAPINFO screen{};
    screen.bmiHeader = {sizeof(screen.bmiHeader), info->bmiHeader.biWidth, height, 1, 32, BI_RGB};
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(nullptr, &screen, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (bitmap)
        SetDIBits(nullptr, bitmap, 0, UINT(height), bytes.data() + file->bfOffBits, info, DIB_RGB_COLORS);
    return bitmap;
}

// The reference: the document parsed and walked, every image it names loaded,
// from the folder or from the archive.
double ParseAndLoad(const std::wstring& folder, CUnzipper* archive)
{
    bench::Stopwatch watch;
    MSXML2::IXMLDOMDocument2Ptr document;
    document.CreateInstance(__uuidof(MSXML2::DOMDocument));
    document->Putasync(VARIANT_FALSE);
    const bool parsed = archive ? LoadFromBytes(document, Entry(*archive, L"skin.xml"))
                                : document->load(_variant_t((folder + L"\\skin.xml").c_str())) == VARIANT_TRUE;
    if (!parsed)
        return -1;
    std::map<std::wstring, std::string> read;
    std::vector<HBITMAP> made;
    MSXML2::IXMLDOMNodeListPtr nodes = document->selectNodes(kImageAttributes);
    for (long i = 0, n = nodes->Getlength(); i < n; ++i) {
        const std::wstring name = static_cast<const wchar_t*>(nodes->Getitem(i)->Gettext());
        auto it = read.find(name);
        if (it == read.end())
            it = read.emplace(name, archive ? Entry(*archive, name) : FileBytes(folder + L"\\" + name)).first;
        if (HBITMAP image = BitmapOfBytes(it->second))
            made.push_back(image);
    }
    const double ms = watch.Ms();
    for (HBITMAP image : made)
        DeleteObject(image);
    return ms;
}

double LoadInto(CWnd* target, const std::wstring& folder, CUnzipper* archive)
{
    DestroySkinSections(target);
    bench::Stopwatch watch;
    const std::wstring path = archive ? std::wstring() : folder + L"\\skin.xml";
    if (!LoadSkinXml(path.c_str(), L"main", target, archive))
        return -1;
    LayoutSkinSections(target);
    return watch.Ms();
}

double Best(const std::vector<double>& ms)
{
    double best = 1e30;
    for (double m : ms)
        best = std::min(best, m);
    return best;
}

// Making count child windows and moving each into place, as the sections are.
double BareWindows(CWnd* host, int count)
{
    std::vector<HWND> windows;
    bench::Stopwatch watch;
    for (int i = 0; i < count; ++i) {
        windows.push_back(CreateWindowExW(0, L"STATIC", L"", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, 0, 0, 0, 0,
                                          host->m_hWnd, nullptr, nullptr, nullptr));
        MoveWindow(windows.back(), (i % 8) * 100, (i / 8) * 40, 100, 40, TRUE);
    }
    const double ms = watch.Ms();
    for (HWND w : windows)
        DestroyWindow(w);
    return ms;
}

// Best time of moving count sibling windows as the sections are laid out
// (an eighth of the host's width each) and copying a buffer into each.
double PlainSiblingLayout(CWnd* host, int count)
{
    std::vector<HWND> windows;
    for (int i = 0; i < count; ++i)
        windows.push_back(CreateWindowExW(0, L"STATIC", L"", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, 0, 0, 1, 1,
                                          host->m_hWnd, nullptr, nullptr, nullptr));
    BITMAPINFO info{};
    info.bmiHeader = {sizeof(info.bmiHeader), 200, 40, 1, 32, BI_RGB};
    void* bits = nullptr;
    HBITMAP buffer = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HDC memory = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(memory, buffer);
    std::vector<double> ms;
    for (int run = 0; run < kRuns; ++run) {
        const int width = (700 + 10 * run) / 8;
        bench::Stopwatch watch;
        for (int i = 0; i < count; ++i) {
            MoveWindow(windows[i], (i % 8) * width, (i / 8) * 40, width, 40, TRUE);
            HDC dc = GetDC(windows[i]);
            BitBlt(dc, 0, 0, width, 40, memory, 0, 0, SRCCOPY);
            ReleaseDC(windows[i], dc);
        }
        ms.push_back(watch.Ms());
    }
    SelectObject(memory, old);
    DeleteDC(memory);
    DeleteObject(buffer);
    for (HWND w : windows)
        DestroyWindow(w);
    return Best(ms);
}

}  // namespace

int main()
{
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    InitProgramFolder();
    SetScriptMessageBox([](const wchar_t*) {});
    // The skin dresses the view; its frameless parent is the window shaped.
    CWnd main, frame;
    if (!main.CreateEx(0, L"STATIC", L"", WS_POPUP, 0, 0, 800, 480, nullptr, nullptr) ||
        !frame.CreateEx(0, L"STATIC", L"", WS_CHILD | WS_VISIBLE, 0, 0, 800, 480, main.m_hWnd, nullptr))
        return bench::CannotRun("no window");
    const std::wstring folder = TempFolder();
    const std::wstring large = folder + L"\\large";
    WriteFiles(large, LargeSkin(48, 10));
    const std::string zipPath = bench::Format("%ls\\large.zip", folder.c_str());
    if (!WriteZipFixture(zipPath, LargeSkin(48, 10)))
        return bench::CannotRun("cannot write the archive");
    CUnzipper zip;
    zip.OpenZip(zipPath.c_str());

    bench::Table table("Skin loading (best of 7)");
    struct Case {
        const char* name;
        std::wstring folder;
        CUnzipper* archive;
    } cases[] = {{"default skin, folder", GetProgramFilePath(L"skins\\default"), nullptr},
                 {"large skin, folder", large, nullptr},
                 {"large skin, archive", large, &zip}};
    for (const Case& c : cases) {
        std::vector<double> loads, refs;
        for (int i = 0; i < kRuns; ++i) {
            refs.push_back(ParseAndLoad(c.folder, c.archive));
            loads.push_back(LoadInto(&frame, c.folder, c.archive));
        }
        const double load = Best(loads), ref = Best(refs);
        if (load < 0 || ref < 0) {
            table.Row(c.name, "did not load");
            continue;
        }
        table.Row(c.name, bench::Format("%.2f ms (parse + BMPs %.2f ms, %.2fx)", load, ref, load / ref), "<= 2x",
                  bench::Verdict(load <= 2 * ref));
    }
    // The design's floor: the large skin's sections and widgets without a
    // picture, and as many bare child windows made and moved.
    const std::wstring bare = folder + L"\\bare";
    WriteFiles(bare, LargeSkin(48, 10, false));
    std::vector<double> bareLoads, windows;
    for (int i = 0; i < kRuns; ++i) {
        bareLoads.push_back(LoadInto(&frame, bare, nullptr));
        windows.push_back(BareWindows(&frame, 48));
    }
    table.Row("large skin, no pictures",
              bench::Format("%.2f ms (48 bare windows made and moved %.2f ms)", Best(bareLoads), Best(windows)));
    DestroySkinSections(&frame);

    // Layout of one WM_SIZE with the widget count doubled, beside the same
    // number of plain sibling windows moved and painted through their own
    // device contexts: the window system's share, which grows with the
    // siblings each move and each context must clip against.
    double layout[2] = {}, plain[2] = {};
    for (int k = 0; k < 2; ++k) {
        plain[k] = PlainSiblingLayout(&frame, 24 * (k + 1));
        const std::wstring f = folder + (k ? L"\\layout2" : L"\\layout1");
        WriteFiles(f, LargeSkin(24 * (k + 1), 10));
        LoadSkinXml((f + L"\\skin.xml").c_str(), L"main", &frame, nullptr);
        std::vector<double> ms;
        for (int i = 0; i < kRuns; ++i) {
            frame.MoveWindow(0, 0, 700 + 10 * i, 480, FALSE);
            bench::Stopwatch watch;
            LayoutSkinSections(&frame);
            ms.push_back(watch.Ms());
        }
        layout[k] = Best(ms);
        DestroySkinSections(&frame);
    }
    table.Row("layout, 240 widgets", bench::Format("%.2f ms (24 plain windows %.2f ms)", layout[0], plain[0]));
    table.Row("layout, 480 widgets",
              bench::Format("%.2f ms (%.2fx; 48 plain windows %.2f ms, %.2fx)", layout[1], layout[1] / layout[0],
                            plain[1], plain[1] / plain[0]),
              "~2x", bench::Verdict(layout[1] <= 2.6 * layout[0]));
    table.Print();
    zip.CloseZip();
    frame.DestroyWindow();
    main.DestroyWindow();
    CoUninitialize();
    return 0;
}
