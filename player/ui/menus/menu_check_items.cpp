// Items of kind 5: caption and check or grey state chosen by the range of
// the identifier.
#include "player/ui/menus/menu_generator.h"

#include <memory>

#include "framework/dshow/chapter_bag.h"
#include "framework/dshow/dvd_menu.h"
#include "framework/dshow/running_filters.h"
#include "framework/threading/singleton.h"
#include "framework/ui/time_text.h"
#include "platform/mfcwin/gdi.h"
#include "player/library/bookmarks.h"
#include "player/library/media_history.h"
#include "player/playback/handler_view.h"
#include "player/playback/player_handler.h"
#include "player/settings/director.h"
#include "player/settings/pages/page_audio.h"
#include "player/commands/menu_item_ids.h"
#include "player/ui/skin/skin_manager.h"

namespace OvMMPlayer {

namespace {

// Option pages, the first argument of the IsOn, Number and Value look-ups below; the second picks
// the value on the page.
constexpr int kGeneral = 0, kPlay = 4, kSubtitle = 12, kVideo = 14;

bool AppendPlain(CMenu& menu, UINT flags, UINT id, const std::wstring& caption)
{
    return AppendMenuW(menu.GetSafeHmenu(), flags, id, caption.c_str()) != FALSE;
}

std::wstring MarkCaption(const Mark& mark)
{
    return FormatBookmarkTime(mark.position) + L" [" + mark.name + L"]";
}

// Empty when the drive cannot be read, for example with no disc in it. The root needs its trailing
// backslash for GetVolumeInformationW.
std::wstring VolumeLabel(const std::wstring& root)
{
    wchar_t label[1024] = {};
    if (!GetVolumeInformationW((root + L"\\").c_str(), label, 1024, nullptr, nullptr, nullptr, nullptr, 0))
        return {};
    return label;
}

// The distance from kDriveBase is the letter's character code: 68 gives D:, and the caption is
// CD-ROM [LABEL (D:)] or, without a label, CD-ROM (D:).
std::wstring DriveCaption(int id)
{
    const std::wstring root = {static_cast<wchar_t>(id - ItemId::kDriveBase), L':'};
    const std::wstring label = VolumeLabel(root);
    return label.empty() ? L"CD-ROM (" + root + L")" : L"CD-ROM [" + label + L" (" + root + L")]";
}

// Puts three dots for the folders between the first and last backslash: C:\Films\New\a.avi becomes
// C:\...\a.avi. A path that starts with a backslash, or has fewer than two, comes back whole.
std::wstring ShortenedPath(std::wstring path)
{
    const size_t first = path.find(L'\\');
    const size_t last = path.rfind(L'\\');
    if (first == std::wstring::npos || first == 0 || last == 0 || first == last)
        return path;
    const std::wstring middle = path.substr(first + 1, last - first - 1);
    // An empty middle, from two backslashes side by side, would match at each position and the
    // loop below would not end.
    if (middle.empty())
        return path;
    // The search goes on after the three dots; a middle that is itself a dot would otherwise be
    // found in them again and again.
    for (size_t at = path.find(middle); at != std::wstring::npos; at = path.find(middle, at + 3))
        path.replace(at, middle.size(), L"...");
    return path;
}

// caption is written only when the chapter was read, so the caller's value survives a failure.
bool ChapterAt(HandlerView* view, int index, std::wstring& caption)
{
    CComPtr<IDSMChapterBag> chapters;
    // Attach takes over the reference GetChapterBag returns without adding another, so the bag is
    // released once, on return.
    if (view)
        chapters.Attach(view->GetChapterBag());
    if (!chapters || index < 0 || static_cast<DWORD>(index) >= chapters->GetChapterCount())
        return false;
    REFERENCE_TIME start = 0;
    BSTR name = nullptr;
    const HRESULT hr = chapters->GetChapter(static_cast<DWORD>(index), &start, &name);
    // Chapter times count 100-nanosecond units: 905000000 is 90.5 seconds, and the whole-number
    // division leaves 90. name may still be null here.
    if (SUCCEEDED(hr))
        caption = FormatBookmarkTime(static_cast<double>(start / 10000000)) + L" [" + (name ? name : L"") + L"]";
    SysFreeString(name);
    return SUCCEEDED(hr);
}

}  // namespace

// The marks of a file are read on the first request and kept in m_marks for the later ones. The
// returned pointer belongs to that store; null means no file or an index outside its marks.
const Mark* MenuGenerator::MarkOf(BookmarkFile* file, int index)
{
    if (!file || index < 0)
        return nullptr;
    auto found = m_marks.find(file);
    if (found == m_marks.end()) {
        found = m_marks.emplace(file, std::vector<std::unique_ptr<Mark>>()).first;
        file->GetAll(found->second);
    }
    return index < static_cast<int>(found->second.size()) ? found->second[index].get() : nullptr;
}

// Treats the marks of the files as one run, file after file. With files of 3 and 5 marks, index 4
// skips the first and becomes index 1 of the second. A null file counts as empty.
const Mark* MenuGenerator::MarkOverFiles(int index)
{
    MediaHistoryManager* library = Sources().History();
    BookmarkMan* files = library ? library->GetBookmarkMan() : nullptr;
    for (int i = 0; files && i < files->GetCount(); ++i) {
        BookmarkFile* file = files->GetAt(i);
        const int count = file ? file->GetCount() : 0;
        if (index < count)
            return MarkOf(file, index);
        index -= count;
    }
    return nullptr;
}

// The first matching range wins. True does not mean that an item was added: the handlers for
// skins, bookmarks, history, filters and DVD chapters return it too for a slot with nothing behind
// it.
bool MenuGenerator::AppendCheckItem(CMenu& menu, const MenuItemDesc& item)
{
    const int id = item.id;
    // A DVD chapter's identifier carries its title's menu number in the high word, so the low word
    // is compared here; the tests below use the whole number.
    if (id > 0xFFFF && InRange(id & 0xFFFF, ItemId::kFirstDvdChapter, ItemId::kLastDvdChapter))
        return AppendDvdChapterItem(menu, item);
    if (InRange(id, ItemId::kFirstDrive, ItemId::kLastDrive))
        return AppendDriveItem(menu, item);
    if (id == 0x1001)
        return AppendOpenModeItem(menu, item);
    if (InRange(id, ItemId::kFirstSkin, ItemId::kLastSkin))
        return AppendSkinItem(menu, item);
    if (InRange(id, ItemId::kFirstCurrentMark, ItemId::kLastCurrentMark))
        return AppendCurrentBookmarkItem(menu, item);
    if (InRange(id, ItemId::kFirstAllMark, ItemId::kLastAllMark))
        return AppendAllBookmarkItem(menu, item);
    if (InRange(id, ItemId::kFirstHistory, ItemId::kLastHistory))
        return AppendHistoryItem(menu, item);
    if (InRange(id, ItemId::kFirstOutputPreset, ItemId::kLastOutputPreset))
        return AppendOutputPresetItem(menu, item);
    if (InRange(id, ItemId::kFirstFilter, ItemId::kLastFilter))
        return AppendFilterSettingItem(menu, item);
    if (InRange(id, ItemId::kFirstFileMark, ItemId::kLastFileMark))
        return AppendFileBookmarkItem(menu, item);
    if (InRange(id, ItemId::kFirstChapter, ItemId::kLastChapter))
        return AppendChapterItem(menu, item);
    if (InRange(id, ItemId::kFirstDvd, ItemId::kLastDvd))
        return AppendDvdItem(menu, item);
    return AppendGenericCheckItem(menu, item);
}

bool MenuGenerator::AppendDriveItem(CMenu& menu, const MenuItemDesc& item)
{
    return AppendPlain(menu, 0, item.id, DriveCaption(item.id));
}

bool MenuGenerator::AppendOpenModeItem(CMenu& menu, const MenuItemDesc& item)
{
    // The caption of the current open mode's item in menu 258.
    std::wstring caption;
    const int mode = Sources().Number(kGeneral, 17, -1);
    const MenuItemDesc* modes = MenuDescriptor::GetStaticItems(MenuId::kOpenMode);
    // Mode 2 looks for item 0x1403. The default of -1 skips the search and leaves the caption
    // empty; the item found lends its text, while the added item keeps its own identifier.
    for (int i = 0; mode >= 0 && modes && modes[i].kind != MenuItemKind::End; ++i)
        if (modes[i].id == 0x1401 + mode)
            caption = KeyText(modes[i]);
    if (m_showShortcuts)
        AppendShortcut(caption, item.id);
    return AppendPlain(menu, 0, item.id, caption);
}

bool MenuGenerator::AppendSkinItem(CMenu& menu, const MenuItemDesc& item)
{
    HandlerView* view = Sources().View();
    SkinManager* skins = view ? view->GetSkinManager() : nullptr;
    const std::wstring name = skins ? skins->GetSkinName(item.id - ItemId::kFirstSkin) : std::wstring();
    if (name.empty())
        return true;
    // A non-empty name means skins is not null, so it can be used here.
    return AppendPlain(menu, skins->IsCurrentSkin(name.c_str()) ? MF_CHECKED : 0, item.id, name);
}

// Adds the mark as a picture when it has a thumbnail and the option is on. If the drawing or the
// appending fails, the bitmap is freed and the mark is added as text.
bool MenuGenerator::AppendMarkItem(CMenu& menu, UINT id, const Mark& mark)
{
    if (mark.thumbnail && mark.thumbnail->length() > 0 && Sources().IsOn(kPlay, 15)) {
        auto bitmap = std::make_unique<CBitmap>();
        const std::wstring text = FormatBookmarkTime(mark.position) + L"\r\n[" + mark.name + L"]";
        if (RenderThumbnailBitmap(*bitmap, mark.thumbnail->bytes(), mark.thumbnail->length(), text.c_str()) &&
            AppendMenuW(menu.GetSafeHmenu(), MF_BITMAP, id,
                        reinterpret_cast<LPCWSTR>(static_cast<HBITMAP>(bitmap->GetSafeHandle())))) {
            // A menu neither copies nor frees an MF_BITMAP bitmap, so it has to outlive the menu's
            // use; ownership passes on only once the item exists.
            KeepThumbnail(bitmap.release());
            return true;
        }
    }
    return AppendPlain(menu, 0, id, MarkCaption(mark));
}

bool MenuGenerator::AppendCurrentBookmarkItem(CMenu& menu, const MenuItemDesc& item)
{
    MediaHistoryManager* library = Sources().History();
    BookmarkFile* marks = library ? library->GetCurrentBookmarks() : nullptr;
    // Without a player no mark is looked up and the slot is left out.
    const Mark* mark = Sources().HasPlayer() ? MarkOf(marks, item.id - ItemId::kFirstCurrentMark) : nullptr;
    return !mark || AppendMarkItem(menu, item.id, *mark);
}

bool MenuGenerator::AppendAllBookmarkItem(CMenu& menu, const MenuItemDesc& item)
{
    const Mark* mark = MarkOverFiles(item.id - ItemId::kFirstAllMark);
    return !mark || AppendMarkItem(menu, item.id, *mark);
}

bool MenuGenerator::AppendFileBookmarkItem(CMenu& menu, const MenuItemDesc& item)
{
    MediaHistoryManager* library = Sources().History();
    BookmarkMan* files = library ? library->GetBookmarkMan() : nullptr;
    BookmarkFile* file = files ? files->GetAt(item.match - MenuId::kFirstBookmarkFile) : nullptr;
    const Mark* mark = MarkOf(file, item.id - ItemId::kFirstFileMark);
    // Files share one range of item identifiers, so the file's menu number goes in the high word:
    // match 0x12 and id 0x3456 give 0x123456.
    const UINT id = (static_cast<UINT>(item.match) << 16) | (static_cast<UINT>(item.id) & 0xFFFF);
    return !mark || AppendMarkItem(menu, id, *mark);
}

bool MenuGenerator::AppendHistoryItem(CMenu& menu, const MenuItemDesc& item)
{
    const std::wstring caption = GetCheckItemCaption(item);
    return caption.empty() || AppendPlain(menu, 0, item.id, caption);
}

bool MenuGenerator::AppendOutputPresetItem(CMenu& menu, const MenuItemDesc& item)
{
    return AppendCommandItem(menu, 0, item.id, GetCheckItemCaption(item));
}

bool MenuGenerator::AppendFilterSettingItem(CMenu& menu, const MenuItemDesc& item)
{
    RunningFilterInfo* filters = Singleton<RunningFilterInfo>::Instance();
    const int index = item.id - ItemId::kFirstFilter;
    // The range of identifiers is fixed while the number of filters varies; slots past the last
    // filter are left out.
    if (index >= filters->GetCount())
        return true;
    std::wstring caption = filters->GetName(index).GetString();
    if (m_showShortcuts)
        AppendShortcut(caption, item.id);
    // A filter without property pages stays in the menu, greyed.
    return AppendPlain(menu, filters->HasPropertyPages(index) ? 0 : MF_GRAYED, item.id, caption);
}

bool MenuGenerator::AppendChapterItem(CMenu& menu, const MenuItemDesc& item)
{
    std::wstring caption;
    ChapterAt(Sources().View(), item.id - ItemId::kFirstChapter, caption);
    if (m_showShortcuts)
        AppendShortcut(caption, item.id);
    AppendPlain(menu, 0, item.id, caption);
    return true;
}

bool MenuGenerator::AppendDvdItem(CMenu& menu, const MenuItemDesc& item)
{
    const int id = item.id;
    std::wstring caption = GetCheckItemCaption(item);
    if (m_showShortcuts)
        AppendShortcut(caption, id);
    // The insertion's result is returned for 0x3005 to 0x3012 alone; the other DVD items report
    // true whatever came of them.
    if (id == 0x3002 || id == 0x3003) {
        InsertAtDvdPosition(menu, 0, id, caption.c_str());
        return true;
    }
    if (InRange(id, 0x3005, 0x3012))
        return InsertAtDvdPosition(menu, 0, id, caption.c_str());
    const DvdSubpictureList& pictures = DvdMenu()->GetSubpictureStreams();
    if (id == ItemId::kShowDvdSubpictures) {
        // Checked means that subpictures are shown, hence the reversed test.
        AppendPlain(menu, pictures.IsDisabled() ? 0 : MF_CHECKED, id, caption);
        return true;
    }
    if (InRange(id, ItemId::kFirstDvdSubpicture, ItemId::kLastDvdSubpicture)) {
        // The offset in the range is the stream number, so the check stands at the current stream.
        const bool current = static_cast<ULONG>(id - ItemId::kFirstDvdSubpicture) == pictures.GetCurrent();
        AppendPlain(menu, current ? MF_CHECKED : 0, id, caption);
        return true;
    }
    if (InRange(id, ItemId::kFirstDvdAudio, ItemId::kLastDvdAudio)) {
        const bool current =
            static_cast<ULONG>(id - ItemId::kFirstDvdAudio) == DvdMenu()->GetAudioStreams().GetCurrent();
        AppendPlain(menu, current ? MF_CHECKED : 0, id, caption);
        return true;
    }
    return true;
}

bool MenuGenerator::AppendDvdChapterItem(CMenu& menu, const MenuItemDesc& item)
{
    std::wstring caption = GetCheckItemCaption(item);
    // Empty when the title or the chapter does not exist; the slot is then left out.
    if (caption.empty())
        return true;
    if (m_showShortcuts)
        AppendShortcut(caption, item.id);
    AppendPlain(menu, 0, static_cast<UINT>(item.id), caption);
    return true;
}

// The returned text is prefix, caption and shortcut in that order, the state going to flags. A
// caller that wants the words alone passes null for flags and false for withShortcut. An
// identifier with no branch here gets its key text with no state.
std::wstring MenuGenerator::GenericCheckCaption(const MenuItemDesc& item, UINT* flags, bool withShortcut)
{
    const MenuSources s = Sources();
    const int id = item.id;
    std::wstring prefix;
    UINT state = 0;
    // The two helpers only add bits, so an item can be checked and greyed at once.
    const auto check = [&state](bool on) { state |= on ? MF_CHECKED : 0; };
    const auto grey = [&state](bool off) { state |= off ? MF_GRAYED : 0; };
    if (id == 0x1616) {
        check(s.IsOn(kVideo, 68));
    } else if (id == 0x180F) {
        PlayerHandler* handler = s.Handler();
        grey(!handler || !handler->IsSubtitleShown());
    } else if (InRange(id, 0x1816, 0x181D)) {
        // The duration is put in front only when the option is stored as a number.
        if (s.RowType(item.page, item.value) == Option::kTypeInt) {
            CString duration;
            FormatDuration(s.Number(item.page, item.value, 0), duration);
            prefix = std::wstring(duration.GetString()) + L" ";
        }
    } else if (id == 0x1A15) {
        check(s.IsOn(kVideo, 7));
        // Greyed when the value is absent as well as when it is below 2.
        grey(!s.Value(kVideo, 8) || s.Number(kVideo, 8, 0) < 2);
    } else if (id == 0x1A16 || id == 0x1A17) {
        grey(!s.HasPlayer() || s.IsAudioOnly());
    } else if (id == 0x1E0A || id == 0x1E0B) {
        // Both run: with option 0 of the subtitle page at 0 the item is greyed but still shows its
        // check.
        grey(s.Number(kSubtitle, 0, 0) == 0);
        check(s.RowType(item.page, item.value) == Option::kTypeBool && s.IsOn(item.page, item.value));
    } else if (id == 0x2001 || id == 0x2002) {
        // Value 1 checks 0x2001 and value 2 checks 0x2002; the default of -1 matches neither.
        check(s.Number(kGeneral, 0, -1) == id - 0x2000);
    } else if (id == 0x2007) {
        check(s.IsOn(kGeneral, 25));
    } else if (id == 0x2008) {
        check(s.IsOn(kGeneral, 27));
    } else if (id == 0x2009) {
        check(s.IsOn(kGeneral, 30));
    } else if (id == 0x2601) {
        HandlerView* view = s.View();
        // Without a view the overlay counts as not running, which gives the start text.
        prefix = MenuText(view && view->IsOverlayRunning() ? L"//contextmenu/general/ravelo/stop"
                                                           : L"//contextmenu/general/ravelo/start");
    }
    std::wstring caption = KeyText(item);
    if (withShortcut && m_showShortcuts)
        AppendShortcut(caption, id);
    if (flags)
        *flags = state;
    return prefix + caption;
}

bool MenuGenerator::AppendGenericCheckItem(CMenu& menu, const MenuItemDesc& item)
{
    UINT flags = 0;
    const std::wstring caption = GenericCheckCaption(item, &flags, true);
    return AppendPlain(menu, flags, item.id, caption);
}

// Gives an item's words without adding it, by the same ranges as AppendCheckItem; a new range has
// to go into both. Shortcuts are left to the callers, and a bookmark, history or chapter slot with
// nothing behind it gives an empty text.
std::wstring MenuGenerator::GetCheckItemCaption(const MenuItemDesc& item)
{
    const int id = item.id;
    if (id > 0xFFFF && InRange(id & 0xFFFF, ItemId::kFirstDvdChapter, ItemId::kLastDvdChapter)) {
        // The high word picks the title and the low word the chapter, both counted from the start
        // of their ranges.
        const DvdTitle* title = DvdMenu()->GetTitles().GetAt((id >> 16) - MenuId::kFirstDvdTitle);
        const int chapter = (id & 0xFFFF) - ItemId::kFirstDvdChapter;
        if (!title || chapter >= static_cast<int>(title->chapters.size()))
            return {};
        return title->chapters[chapter].GetString();
    }
    if (InRange(id, ItemId::kFirstDrive, ItemId::kLastDrive))
        return DriveCaption(id);
    // The item's own text, where AppendOpenModeItem shows the text of the current mode.
    if (id == 0x1001)
        return KeyText(item);
    if (InRange(id, ItemId::kFirstSkin, ItemId::kLastSkin)) {
        HandlerView* view = Sources().View();
        SkinManager* skins = view ? view->GetSkinManager() : nullptr;
        return skins ? skins->GetSkinName(id - ItemId::kFirstSkin) : std::wstring();
    }
    if (InRange(id, ItemId::kFirstCurrentMark, ItemId::kLastCurrentMark)) {
        MediaHistoryManager* library = Sources().History();
        BookmarkFile* marks = library ? library->GetCurrentBookmarks() : nullptr;
        const Mark* mark = Sources().HasPlayer() ? MarkOf(marks, id - ItemId::kFirstCurrentMark) : nullptr;
        return mark ? MarkCaption(*mark) : std::wstring();
    }
    if (InRange(id, ItemId::kFirstAllMark, ItemId::kLastAllMark)) {
        const Mark* mark = MarkOverFiles(id - ItemId::kFirstAllMark);
        return mark ? MarkCaption(*mark) : std::wstring();
    }
    if (InRange(id, ItemId::kFirstHistory, ItemId::kLastHistory)) {
        MediaHistoryManager* library = Sources().History();
        History* history = library ? library->GetHistory() : nullptr;
        const std::wstring path = history ? history->GetRecentPath(id - ItemId::kFirstHistory) : std::wstring();
        return path.empty() ? path : ShortenedPath(path);
    }
    if (InRange(id, ItemId::kFirstOutputPreset, ItemId::kLastOutputPreset)) {
        Option::PageAudio* audio = Sources().AudioPage();
        // Presets are looked up by the command identifier itself, not by an offset.
        return audio ? std::wstring(audio->GetOutputPresets()->GetNameByCommand(id).GetString()) : std::wstring();
    }
    if (InRange(id, ItemId::kFirstFilter, ItemId::kLastFilter)) {
        RunningFilterInfo* filters = Singleton<RunningFilterInfo>::Instance();
        return id - ItemId::kFirstFilter < filters->GetCount()
                   ? std::wstring(filters->GetName(id - ItemId::kFirstFilter))
                   : std::wstring();
    }
    if (InRange(id, ItemId::kFirstFileMark, ItemId::kLastFileMark)) {
        MediaHistoryManager* library = Sources().History();
        BookmarkMan* files = library ? library->GetBookmarkMan() : nullptr;
        BookmarkFile* file = files ? files->GetAt(item.match - MenuId::kFirstBookmarkFile) : nullptr;
        const Mark* mark = MarkOf(file, id - ItemId::kFirstFileMark);
        return mark ? MarkCaption(*mark) : std::wstring();
    }
    if (InRange(id, ItemId::kFirstChapter, ItemId::kLastChapter)) {
        std::wstring caption;
        ChapterAt(Sources().View(), id - ItemId::kFirstChapter, caption);
        return caption;
    }
    if (InRange(id, ItemId::kFirstDvd, ItemId::kLastDvd)) {
        // For a stream the item's key text follows the stream's name.
        if (InRange(id, ItemId::kFirstDvdSubpicture, ItemId::kLastDvdSubpicture))
            return std::wstring(DvdMenu()->GetSubpictureStreams().GetName(id - ItemId::kFirstDvdSubpicture)) +
                   KeyText(item);
        if (InRange(id, ItemId::kFirstDvdAudio, ItemId::kLastDvdAudio))
            return std::wstring(DvdMenu()->GetAudioStreams().GetName(id - ItemId::kFirstDvdAudio)) + KeyText(item);
        if (id == ItemId::kShowDvdSubpictures)
            return MenuText(L"//contextmenu/dvd/subtitle/show");
        return KeyText(item);
    }
    return GenericCheckCaption(item, nullptr, false);
}

}  // namespace OvMMPlayer
