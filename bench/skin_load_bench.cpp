// Loading and laying out skins: the default skin beside the program and a
// large skin written here (48 sections of 10 widgets), as a folder and as an
// archive, beside parsing the same document and loading the same BMP files
// directly in the same run (goal: at most twice that); then the WM_SIZE
// layout of 240 and 480 widgets, which should grow linearly.
// usage: skin_load_bench
#include "bench/bench_util.h"

#include <objbase.h>

#include <string>
#include <vector>

#include "framework/system/folders.h"
#include "platform/atl/atlbase.h"
#include "platform/msxml/msxml2ptr.h"
#include "platform/mfcwin/wnd.h"
#include "platform/unzip/unzipper.h"
#include "platform/unzip/zip_fixture.h"
#include "player/ui/script_manager.h"
#include "player/ui/skin_loader.h"
#include "player/ui/skin_sections.h"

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

// sections x widgets: a back and buttons, sliders, digits and statics.
std::vector<std::pair<std::string, std::string>> LargeSkin(int sections, int widgets)
{
    std::string xml = "<skin name=\"main\">";
    for (int s = 0; s < sections; ++s) {
        xml += bench::Format("<section name=\"s%d\" x=\"%d\" y=\"%d\" w=\"#/8\" h=\"40\" back=\"back.bmp\">",
                             s, (s % 8) * 100, (s / 8) * 40);
        for (int w = 0; w < widgets; ++w) {
            const char* kinds[] = {"<button id=\"b%d\" x=\"%d\" y=\"2\" img=\"btn.bmp\" cmd=\"phi_play_play\"/>",
                                   "<static id=\"s%d\" x=\"%d\" y=\"2\" img=\"btn.bmp\"/>",
                                   "<digit id=\"d%d\" x=\"%d\" y=\"2\" img=\"digits.bmp\"/>",
                                   "<slider id=\"p%d\" x=\"%d\" y=\"20\" w=\"60\" h=\"8\" back=\"track.bmp\" "
                                   "thumb=\"thumb.bmp\"/>"};
            xml += bench::Format(kinds[w % 4], w, (w * 9) % 90);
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

// The reference: the document parsed and walked, every image it names loaded.
double ParseAndLoad(const std::wstring& folder)
{
    bench::Stopwatch watch;
    MSXML2::IXMLDOMDocument2Ptr document;
    document.CreateInstance(__uuidof(MSXML2::DOMDocument));
    document->Putasync(VARIANT_FALSE);
    if (document->load(_variant_t((folder + L"\\skin.xml").c_str())) != VARIANT_TRUE)
        return -1;
    MSXML2::IXMLDOMNodeListPtr nodes = document->selectNodes(L"//@img | //@back | //@thumb");
    for (long i = 0, n = nodes->Getlength(); i < n; ++i) {
        const std::wstring name = static_cast<const wchar_t*>(nodes->Getitem(i)->Gettext());
        if (HANDLE image = LoadImageW(nullptr, (folder + L"\\" + name).c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE))
            DeleteObject(image);
    }
    return watch.Ms();
}

double LoadInto(CWnd* target, const std::wstring& folder, CUnzipper* archive)
{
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

}  // namespace

int main()
{
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    InitProgramFolder();
    SetScriptMessageBox([](const wchar_t*) {});
    CWnd frame;
    if (!frame.CreateEx(0, L"STATIC", L"", WS_POPUP, 0, 0, 800, 480, nullptr, nullptr))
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
            refs.push_back(ParseAndLoad(c.folder));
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
    DestroySkinSections(&frame);

    // Layout of one WM_SIZE with the widget count doubled.
    double layout[2] = {};
    for (int k = 0; k < 2; ++k) {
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
    table.Row("layout, 240 widgets", bench::Format("%.2f ms", layout[0]));
    table.Row("layout, 480 widgets", bench::Format("%.2f ms (%.2fx)", layout[1], layout[1] / layout[0]), "~2x",
              bench::Verdict(layout[1] <= 2.6 * layout[0]));
    table.Print();
    zip.CloseZip();
    frame.DestroyWindow();
    CoUninitialize();
    return 0;
}
