// The bookmark commands: add with a picture of the frame, edit, delete,
// previous, next and chosen bookmarks of the open media, and a bookmark of
// any file counted over all of them.
#include "player/commands/command_handler.h"

#include <cwchar>
#include <memory>
#include <vector>

#include "framework/text/ui_text.h"
#include "player/commands/command_bindings.h"
#include "player/commands/command_options.h"
#include "player/library/bookmarks.h"
#include "player/library/dlg_add_bookmark.h"
#include "player/library/dlg_edit_bookmark.h"
#include "player/library/frame_capture.h"
#include "player/library/media_history.h"
#include "player/playback/player_handler.h"
#include "player/settings/page_index.h"
#include "player/settings/pages/page_play.h"

namespace OvMMPlayer {

using Option::PagePlay;

namespace {

// A bound question replaces the message box completely and its answer is final. In the message
// box, No is the default button, so pressing Enter by reflex deletes nothing. The owner may be
// null, in which case the box has no owner window.
bool ConfirmDelete(HWND owner)
{
    const CString message = GetUiText(L"//bookmark/del_confrim");
    if (const auto& confirm = GetCommandBindings().confirmBookmarkDelete)
        return confirm(message.GetString());
    const CString title = GetUiText(L"//contextmenu/general/bookmark");
    return MessageBoxW(owner, message, title, MB_YESNO | MB_DEFBUTTON2 | MB_ICONQUESTION) == IDYES;
}

// Gives the store of all bookmark files, or null when there is no media history. Callers must
// check the result.
BookmarkMan* MarksOf(PlayerHandler* owner)
{
    MediaHistoryManager* library = owner->GetMediaHistory();
    return library ? library->GetBookmarkMan() : nullptr;
}

}  // namespace

void CommandHandler::RegisterBookmarkHandlers()
{
    RegisterHandler(0x4801, [this] { ToggleOption(PageOf(Option::kPlayPage), PagePlay::kBookMarkAddSilent); });
    RegisterHandler(0x4802, [this] { AddBookmark(); });
    RegisterHandler(0x4803, [this] { EditBookmarks(); });
    RegisterHandler(0x4804, [this] { DeleteBookmarks(); });
    RegisterHandler(0x4805, [this] { DeleteAllBookmarks(); });
    RegisterHandler(0x4806, [this] { SeekBookmark(false); });
    RegisterHandler(0x4807, [this] { SeekBookmark(true); });
    RegisterHandler(0x4808, [this] { ToggleOption(PageOf(Option::kPlayPage), PagePlay::kShowBookmarkThumbnail); });
}

// The action is a language path, not the text itself. The time is split into hours, minutes and
// seconds: 3725 seconds gives 01:02:05.
void CommandHandler::ShowBookmarkText(const wchar_t* action, int seconds)
{
    CString line;
    line.Format(L"%s %s - %02d:%02d:%02d", GetUiText(L"//contextmenu/general/bookmark").GetString(),
                GetUiText(action).GetString(), seconds / 3600, seconds % 3600 / 60, seconds % 60);
    // The finished line is passed as an argument and not as the format, so a percent sign in a
    // translated text is shown as it is.
    m_owner->ShowOSD(L"%s", line.GetString());
}

// Finds or creates the bookmark file of the open media, pauses playback, captures the frame, asks
// for a name, and stores the mark only if the dialog ends with OK. The early returns all come
// before the pause, so none of them can leave playback stopped.
void CommandHandler::AddBookmark()
{
    HandlerView* view = GetView();
    MediaHistoryManager* library = m_owner->GetMediaHistory();
    if (!m_owner->HasPlayer() || !view || !library)
        return;
    BookmarkFile* marks = library->GetCurrentBookmarks();
    // Bookmarks belong to a media hash: media without one gets none.
    if (!marks && library->GetBookmarkMan() && !view->GetMediaHash().empty())
        marks = library->GetBookmarkMan()->Add(view->GetMediaHash());
    if (!marks)
        return;
    view->ShowMouseCursor(true);
    CDlgAddBookmark dialog(nullptr);
    // The position is taken before the pause and cut to whole seconds, so 12.9 becomes 12. The
    // same number goes to the dialog, the stored mark and the feedback line.
    const int seconds = static_cast<int>(m_owner->GetPosition());
    dialog.SetPosition(seconds);
    CString name;
    // The suggested name carries the number of marks already there, so the first is numbered 0.
    name.Format(L"%s %d", GetUiText(L"//common/bookmark").GetString(), marks->GetCount());
    dialog.SetName(name);
    // Remembers whether playback was running, so that media the user had paused stays paused
    // afterwards.
    const bool resume = !view->IsPaused();
    if (resume)
        m_owner->Pause();
    long size = 0;
    BYTE* taken = nullptr;
    view->CaptureCurrentFrame(&taken, &size);
    // The captured buffer belongs to this function from here on. The array form is needed so that
    // it is released with delete[].
    std::unique_ptr<BYTE[]> frame(taken);
    std::vector<unsigned char> thumbnail;
    // Without a frame the dialog shows no picture and the mark is stored with an empty thumbnail
    // of size 0.
    if (frame) {
        dialog.SetThumbnail(frame.get(), size);
        thumbnail = EncodeBookmarkThumbnail(frame.get(), size);
    }
    if (RunModal(dialog) == IDOK) {
        marks->Add(seconds, dialog.GetName().GetString(), thumbnail.data(), static_cast<int>(thumbnail.size()));
        ShowBookmarkText(L"//contextmenu/general/bookmark/add", seconds);
    }
    // The dialog was given a pointer to this buffer, so it is freed only once the dialog has
    // closed, and before playback goes on.
    frame.reset();
    if (resume)
        m_owner->Play();
}

void CommandHandler::EditBookmarks()
{
    // Runs through DoModal directly, so a bound modalRunner has no effect on this dialog.
    CDlgEditBookmark dialog(m_owner, nullptr);
    dialog.DoModal();
}

// Deletes the marks of the open media only. The question stands last in the condition, so the user
// is asked only when there is something to delete.
void CommandHandler::DeleteBookmarks()
{
    MediaHistoryManager* library = m_owner->GetMediaHistory();
    BookmarkFile* marks = library && m_owner->HasPlayer() ? library->GetCurrentBookmarks() : nullptr;
    HandlerView* view = GetView();
    if (!marks || marks->GetCount() == 0 || !ConfirmDelete(view ? view->GetMainWindow() : nullptr))
        return;
    marks->DeleteAll();
    // The emptied file is then taken out of the store. This comes last because marks should not be
    // used once it has been removed.
    library->GetBookmarkMan()->Remove(marks);
}

void CommandHandler::DeleteAllBookmarks()
{
    BookmarkMan* files = MarksOf(m_owner);
    HandlerView* view = GetView();
    if (files && files->GetCount() > 0 && ConfirmDelete(view ? view->GetMainWindow() : nullptr))
        files->RemoveAll();
}

// A negative result means that there is no mark to go to in that direction; then no line appears.
// The seek itself is done by the bookmark file, and this method only reports it.
void CommandHandler::SeekBookmark(bool next)
{
    MediaHistoryManager* library = m_owner->GetMediaHistory();
    BookmarkFile* marks = library && m_owner->HasPlayer() ? library->GetCurrentBookmarks() : nullptr;
    if (!marks)
        return;
    const int seconds = next ? marks->SeekNext() : marks->SeekPrevious();
    if (seconds >= 0)
        ShowBookmarkText(next ? L"//contextmenu/general/bookmark/next" : L"//contextmenu/general/bookmark/prior",
                         seconds);
}

// Both a missing bookmark file and a failed seek give a negative number, so one test covers them.
void CommandHandler::MoveToBookmark(int index)
{
    MediaHistoryManager* library = m_owner->GetMediaHistory();
    BookmarkFile* marks = library && m_owner->HasPlayer() ? library->GetCurrentBookmarks() : nullptr;
    const int seconds = marks ? marks->SeekTo(index) : -1;
    if (seconds >= 0)
        ShowBookmarkText(L"//contextmenu/general/bookmark/move", seconds);
}

// The index counts through the marks of all files in store order and must not be negative. With
// files of 3, 0 and 2 marks, index 4 becomes 1 after the first file, stays 1 after the empty one,
// and picks the second mark of the third. A null entry counts as 0 marks and is passed over. An
// index past the last mark does nothing.
void CommandHandler::OpenBookmark(int index)
{
    BookmarkMan* files = MarksOf(m_owner);
    if (!files)
        return;
    for (int i = 0; i < files->GetCount(); ++i) {
        BookmarkFile* marks = files->GetAt(i);
        const int count = marks ? marks->GetCount() : 0;
        // A file's marks are numbered 0 to count - 1; index count is the next file's first.
        if (index >= count) {
            index -= count;
            continue;
        }
        Mark mark;
        // The bookmark file knows only the media's hash, so the path is looked up from it. If no
        // path is known, nothing is opened.
        const std::wstring path = files->GetManager()->GetPathName(marks->GetHash());
        if (path.empty() || !marks->GetAt(index, mark))
            return;
        // The seek waits for the file to run: the open may finish on the loading thread.
        m_owner->GoToBookmark(path, static_cast<float>(mark.position), index);
        ShowBookmarkText(L"//contextmenu/general/bookmark/move", static_cast<int>(mark.position));
        return;
    }
}

}  // namespace OvMMPlayer
