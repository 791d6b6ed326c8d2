// Building the main context menu with its built submenus, and a bookmark
// menu of 246 marks with JPEG thumbnails, beside the same language lookups,
// AppendMenuW calls and GDI+ picture renders made directly in the same run:
// each within 1.5x of its reference (best of several runs).
// usage: menu_build_bench
#include "bench/bench_util.h"

#include <objidl.h>
#include <shlwapi.h>
#include <msxml2.h>

#include <gdiplus.h>

#include <vector>

#include "framework/dshow/media_queries.h"
#include "framework/files/files.h"
#include "framework/language/language_document.h"
#include "framework/system/current_objects.h"
#include "framework/threading/singleton.h"
#include "platform/atl/atlbase.h"
#include "platform/mfcwin/gdi.h"
#include "player/app/play_view.h"
#include "player/library/bookmarks.h"
#include "player/library/media_history.h"
#include "player/playback/player.h"
#include "player/playback/player_handler.h"
#include "player/playback/testing/null_handler_view.h"
#include "player/settings/director.h"
#include "player/settings/test_support.h"
#include "player/settings/values.h"
#include "player/ui/menus/menu_generator.h"
#include "player/ui/menus/testing/jpeg_bytes.h"

using namespace OvMMPlayer;

namespace {

// Sets up COM, GDI+, the language texts, an option tree on a test frame, and a handler on an
// unshown view whose media library holds one bookmarked file. Each run then times four blocks in
// turn: generator and direct calls for menu 256, then generator and direct calls for the bookmark
// menu 289. The direct side walks the same descriptor lists and renders the same JPEG, so the
// ratio shows what the generator adds. After measuring, main returns 0 only if both ratios are
// within kGoal.
constexpr int kRuns = 7;
constexpr int kMarks = 246;
constexpr double kGoal = 1.5;

class OpenPlayer : public Player::Player {};

// Owns the player and the window it hands to the handler, so it has to outlive that handler. The
// window is created without WS_VISIBLE and never shown.
class BenchView : public NullHandlerView {
public:
    BenchView() : window(CreateWindowExW(0, L"STATIC", L"view", WS_POPUP, 0, 0, 100, 100, nullptr, nullptr, nullptr, nullptr)) {}
    ~BenchView() override { DestroyWindow(window); }
    Player::Player* GetPlayer() const override { return const_cast<OpenPlayer*>(&player); }
    HWND GetViewWindow() const override { return window; }
    HWND window;
    OpenPlayer player;
};

// MSXML loads from a path here, so the resource is first written to a temporary file, which is
// deleted after the load whether or not the parse succeeded. COM must already be initialised on
// the calling thread.
bool LoadBuiltInLanguage()
{
    wchar_t folder[MAX_PATH];
    GetTempPathW(MAX_PATH, folder);
    const std::wstring path = std::wstring(folder) + L"vaz_menu_bench_language.xml";
    CComPtr<IXMLDOMDocument> document;
    CLSID clsid;
    if (!ExtractResourceToFile(196, L"LANGUAGE", path.c_str()) ||
        FAILED(CLSIDFromProgID(L"Msxml2.DOMDocument.3.0", &clsid)) ||
        FAILED(CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IXMLDOMDocument,
                                reinterpret_cast<void**>(&document))))
        return false;
    // With asynchronous loading, load could return before the document is parsed, and the file is
    // deleted right after it.
    document->put_async(VARIANT_FALSE);
    VARIANT_BOOL loaded = VARIANT_FALSE;
    document->load(CComVariant(path.c_str()), &loaded);
    DeleteFileW(path.c_str());
    if (loaded != VARIANT_TRUE)
        return false;
    Singleton<LanguageText>::Instance()->SetDocument(document);
    return true;
}

// The reference of one list: a lookup and an append per record, a popup per
// submenu, the built submenus' own lists once each.
void AppendDirectly(HMENU menu, const MenuItemDesc* items, MenuDescriptor& lists, bool intoBuilt)
{
    LanguageText* texts = Singleton<LanguageText>::Instance();
    // A null list counts as empty; any other list must finish with an End item, as no length is
    // passed.
    for (int i = 0; items && items[i].kind != MenuItemKind::End; ++i) {
        const MenuItemDesc& item = items[i];
        const std::wstring caption = item.key ? texts->GetText(item.key) : std::wstring();
        if (item.kind == MenuItemKind::Submenu || item.kind == MenuItemKind::BuiltSubmenu) {
            HMENU popup = CreatePopupMenu();
            // The nested call passes false, so filling stops one level down: a built submenu
            // inside a built submenu becomes an empty popup.
            if (intoBuilt && item.kind == MenuItemKind::BuiltSubmenu)
                AppendDirectly(popup, lists.GetItems(item.id), lists, false);
            // Attaching the popup makes it part of the parent menu, so DestroyMenu on the top menu
            // frees the whole tree.
            AppendMenuW(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(popup), caption.c_str());
        } else {
            AppendMenuW(menu, item.kind == MenuItemKind::Separator ? MF_SEPARATOR : 0, item.id, caption.c_str());
        }
    }
}

double Best(const std::vector<double>& ms)
{
    return *std::min_element(ms.begin(), ms.end());
}

}  // namespace

int main()
{
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    Gdiplus::GdiplusStartupInput input;
    ULONG_PTR token = 0;
    // GDI+ has to be running before any thumbnail is rendered.
    Gdiplus::GdiplusStartup(&token, &input, nullptr);
    if (!LoadBuiltInLanguage())
        return bench::CannotRun("the built-in language document did not load");

    // Locals are destroyed in reverse order, so the frame outlives the director and the view
    // outlives the handler, each of which was given the other's address.
    OptionTest::TestFrame frame;
    Option::Director director(&frame);
    BenchView view;
    PlayerHandler handler(&view);
    if (!director.BuildPages())
        return bench::CannotRun("the option tree did not build");
    director.SetPlayerHandler(&handler);
    handler.OnStartup();
    MediaHistoryManager* library = handler.GetMediaHistory();
    if (!library)
        return bench::CannotRun("the media database did not open");
    // Clears earlier bookmarks, so that BENCH ends up with exactly kMarks of them.
    library->GetBookmarkMan()->RemoveAll();
    const std::vector<unsigned char> jpeg = MenuTest::MakeJpeg(96, 54);
    BookmarkFile* marks = library->GetBookmarkMan()->Add(L"BENCH");
    for (int i = 0; i < kMarks; ++i)
        marks->Add(i * 7.0, L"mark " + std::to_wstring(i), jpeg.data(), static_cast<int>(jpeg.size()));
    // Uses the hash under which the marks were added, which ties them to the current media.
    library->SetCurrentMedia(L"C:\\bench.avi", L"BENCH");
    if (auto* thumbnails = dynamic_cast<Option::ValueBool*>(director.GetValue(4, 15)))
        thumbnails->Set(true);

    std::vector<double> mainBuilt, mainDirect, marksBuilt, marksDirect;
    for (int run = 0; run < kRuns; ++run) {
        {
            bench::Stopwatch clock;
            MenuGenerator generator(&director);
            generator.Build(256);
            // The clock is read while the generator still exists, so its construction is timed and
            // its destruction is not.
            mainBuilt.push_back(clock.Ms());
        }
        {
            bench::Stopwatch clock;
            // The descriptor is made inside the timing, so preparing the lists counts on the
            // direct side too.
            MenuDescriptor lists;
            lists.SetDirector(&director);
            HMENU menu = CreatePopupMenu();
            AppendDirectly(menu, lists.GetItems(256), lists, true);
            DestroyMenu(menu);
            mainDirect.push_back(clock.Ms());
        }
        {
            bench::Stopwatch clock;
            MenuGenerator generator(&director);
            generator.Build(289);
            MenuGenerator::FreeBookmarkThumbnails();
            marksBuilt.push_back(clock.Ms());
        }
        {
            bench::Stopwatch clock;
            HMENU menu = CreatePopupMenu();
            // A menu does not own bitmaps appended with MF_BITMAP, so they must outlive it. The
            // vector is destroyed at the end of the block, after DestroyMenu and after the clock
            // is read.
            std::vector<CBitmap> bitmaps(kMarks);
            const ThumbnailBlob blob(jpeg.data(), static_cast<int>(jpeg.size()));
            for (int i = 0; i < kMarks; ++i) {
                RenderBookmarkThumbnail(&blob, bitmaps[i], L"00:00:07\r\n[mark]");
                // With MF_BITMAP the last argument carries a bitmap handle instead of text. The
                // ids run from 18441 to 18686.
                AppendMenuW(menu, MF_BITMAP, 18441 + i,
                            reinterpret_cast<LPCWSTR>(static_cast<HBITMAP>(bitmaps[i].GetSafeHandle())));
            }
            DestroyMenu(menu);
            marksDirect.push_back(clock.Ms());
        }
    }
    library->GetBookmarkMan()->RemoveAll();
    // The handler is declared after the director and destroyed before it; clearing the pointer
    // keeps the director from holding a dead one.
    director.SetPlayerHandler(nullptr);

    // Best against best: 3.0 ms built and 2.5 ms direct would give 1.20x, which passes.
    const double mainRatio = Best(mainBuilt) / Best(mainDirect);
    const double marksRatio = Best(marksBuilt) / Best(marksDirect);
    bench::Table table("Menu building (best of " + std::to_string(kRuns) + ")");
    table.Row("main menu 256, generator", bench::Spread(mainBuilt));
    table.Row("main menu 256, direct", bench::Spread(mainDirect));
    table.Row("main menu ratio", bench::Format("%.2fx", mainRatio), "<= 1.5x", bench::Verdict(mainRatio <= kGoal));
    table.Row("246 marks with thumbnails, generator", bench::Spread(marksBuilt));
    table.Row("246 marks with thumbnails, direct", bench::Spread(marksDirect));
    table.Row("bookmark menu ratio", bench::Format("%.2fx", marksRatio), "<= 1.5x", bench::Verdict(marksRatio <= kGoal));
    table.Print();
    Gdiplus::GdiplusShutdown(token);
    CoUninitialize();
    return mainRatio <= kGoal && marksRatio <= kGoal ? 0 : 1;
}
