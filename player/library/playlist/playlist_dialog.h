#pragma once
// The playlist window: its rows are the play order. Every row of the list
// carries one PlayListEntry as its item data; an index by lower-cased path
// keeps the duplicate check of AddFile from visiting every row.
#include <windows.h>

#include <random>
#include <string>
#include <unordered_map>
#include <vector>

#include "framework/ui/magnetic_wnd.h"
#include "platform/mfcwin/dialog.h"
#include "player/library/playlist/playlist_ctrl.h"
#include "player/library/playlist/playlist_entry.h"
#include "player/playback/handler_neighbours.h"
#include "player/ui/skin/skin_list_target.h"
#include "player/ui/skin/window_frame.h"

class CUnzipper;

namespace OvMMPlayer {

class PlayerHandler;

// Messages the window takes for the model.
constexpr UINT kMsgPlaylistNotify = 0x3601;  // wParam 1 a file appeared, 2 one vanished
constexpr UINT kMsgRefreshCurrentRow = 0x7C29;
constexpr int kPlayListDialogId = 159;
constexpr int kPlayListCtrlId = 1469;
constexpr int kPlayListMinWidth = 320;
constexpr int kPlayListMinHeight = 400;
// The folder scan's budget of counted files.
constexpr int kFolderScanBudget = 3000;
// Blu-ray folders list only streams above this size.
constexpr LONGLONG kBluRayStreamMinimum = 1073741824;

class CPlayListDialog : public CDialog,
                        public PlaylistPeer,
                        public WindowFrame,
                        public SkinListTarget,
                        public MagneticWnd {
public:
    explicit CPlayListDialog(PlayerHandler& handler);
    ~CPlayListDialog() override;

    // Creates the window (hidden) as a child of parent, from its own template.
    // Without loadAutoSave (the program was started to open a file or a
    // playlist) the last playlist is not read.
    bool CreateFor(CWnd* parent, bool loadAutoSave);

    // The model.
    int AddFile(const std::wstring& path, int checkMode, const std::wstring& title, int kind, int insertRow = -1);
    int GetItemCount() const;
    PlayListEntry* FindItem(const std::wstring& path, int* row) const;
    PlayListEntry* GetEntry(int row) const;
    void RemoveAll();
    void DeleteSelected(bool toRecycleBin);
    // Rows of files of the folder that no longer hold anything go.
    bool RemoveMissingFiles(const std::wstring& folder);
    bool PlayItem(int row, bool newItem);
    bool PlayNext() override;
    bool PlayPrevious() override;
    bool SelectPlayingItem();
    void MarkPlayingRow(int row, bool playing);
    int RefreshCurrentRow();
    bool IsCurrentItemLocal() const override { return m_currentKind == PlayListEntry::kFile; }
    void SortItems();
    void SortAscending() override;
    void SortDescending();
    void Shuffle();
    void ToggleSortByFolder();
    void AddPath(const std::wstring& folder, bool recursive, LONGLONG minimumSize);
    void AddFolder(const std::wstring& folder, bool remember);
    void AddFolderInteractive() override;
    bool AddBluRayFolder(const std::wstring& folder);
    void SetNotifiedPath(const std::wstring& path) override;
    // The watcher's message on the UI thread.
    void OnWatchNotify(WPARAM what);

    // The files.
    bool SaveAsx(const std::wstring& path);
    bool LoadAsx(const std::wstring& source, bool fromAddress, bool clearFirst);
    bool LoadPls(const std::wstring& text, bool clearFirst);
    void SaveAutoSave();
    void LoadAutoSave();
    void LoadListDialog();
    void SaveListDialog();

    // What the player handler reads.
    HWND GetWindow() const override { return m_hWnd; }
    int GetCurrentRow() const override { return m_currentRow; }
    int GetRowCount() const override { return GetItemCount(); }
    bool GetContinuation() const override { return m_seriesStep; }
    void ClearContinuation() override { m_seriesStep = false; }
    bool HasStepped() const { return m_stepped; }
    bool IsSortByFolder() const { return m_sortByFolder; }

    // The player handler's opening road.
    void Clear() override { RemoveAll(); }
    void AddEntries(const std::wstring& joined) override;
    int AddFile(const std::wstring& path, const std::wstring& title) override;
    void AddPath(const std::wstring& path) override;
    int FindItem(const std::wstring& path) const override;
    std::wstring GetItemPath(int row) const override;
    bool LoadPlaylistFile(const std::wstring& path) override;
    bool LoadAsx(const std::wstring& address) override;
    void LoadPlsFromAddress(const std::wstring& text, bool clear) override;

    CPlayListCtrl& GetListCtrl() { return m_list; }
    // Enter plays, Delete removes; other keys go to the play view.
    BOOL PreTranslateMessage(MSG* msg) override;
    // Snapping onto the main window comes first.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    // The menu of command groups first..last (0 rows, 1 add, 2 delete, 3 sort,
    // 4 playlist file) with the items grayed and checked as the list stands.
    void BuildMenu(CMenu& menu, int first, int last);
    // A command of the menus (256 to 297); false for another identifier.
    bool RunMenuCommand(UINT id);
    // Lays the list out over the skin's list rectangle (all of the client
    // area before a skin gives one).
    void LayoutList();

    // The skin's "play_list" document (a file, or the folder inside an
    // archive); false, hiding the window, when it does not load.
    bool LoadSkin(const wchar_t* path, CUnzipper* archive);
    bool IsSkinLoaded() const { return m_skinLoaded; }
    void SetListLayoutExpressions(const wchar_t* x, const wchar_t* y, const wchar_t* w, const wchar_t* h) override;
    void SetListColors(COLORREF text, COLORREF back, COLORREF select, COLORREF active, COLORREF activeText) override;

    // The recycle-bin deletion; tests put their own in its place (null: the shell's).
    using RecycleFn = void (*)(HWND owner, const std::wstring& doubleZeroPaths);
    static void SetRecycleFunction(RecycleFn fn);

protected:
    BOOL OnInitDialog() override;
    void OnOK() override {}
    void OnCancel() override;

    afx_msg void OnDestroy();
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg void OnGetMinMaxInfo(MINMAXINFO* info);
    afx_msg void OnDropFiles(HDROP drop);
    afx_msg BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    afx_msg BOOL OnEraseBkgnd(CDC* dc);
    afx_msg LRESULT OnPlaylistNotify(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnRefreshRow(WPARAM wParam, LPARAM lParam);
    afx_msg void OnListDblClk(NMHDR* nm, LRESULT* result);
    afx_msg void OnListKeyDown(NMHDR* nm, LRESULT* result);
    afx_msg void OnListRClick(NMHDR* nm, LRESULT* result);
    afx_msg void OnWindowPosChanging(WINDOWPOS* pos);
    afx_msg void OnLButtonDown(UINT flags, CPoint point);
    afx_msg BOOL OnSetCursor(CWnd* window, UINT hitTest, UINT message);
    afx_msg LRESULT OnWidgetNotify(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnCheckState(WPARAM, LPARAM) { return 0; }
    afx_msg LRESULT OnSkinRegion(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    void InsertRow(int row, PlayListEntry* entry);
    void DeleteRow(int row);
    bool LoadPls(const std::wstring& text, bool clearFirst, bool networkOnly);
    bool OptionOn(int page, int value) const;
    bool IsSimilar(const std::wstring& a, const std::wstring& b) const;
    bool Scan(const std::wstring& folder, int& budget, bool recursive, LONGLONG minimumSize);
    static int CALLBACK CompareEntries(LPARAM a, LPARAM b, LPARAM self);
    unsigned NextRandom();
    int StepTarget(int direction);
    bool Step(int direction);
    void SyncSkinWidgets();
    RECT ListRect(int width, int height) const;
    // WM_SIZE with a skin: the captured skin region's transparent corners
    // carried to the new size.
    void ApplySkinRegion(int width, int height);
    void ForgetSkinRegion();

    PlayerHandler& m_handler;
    CPlayListCtrl m_list;
    std::unordered_map<std::wstring, PlayListEntry*> m_byPath;  // lower-cased path
    int m_currentRow = 0;
    int m_currentKind = PlayListEntry::kFile;
    bool m_sortByFolder = false;
    bool m_sortAscending = true;
    bool m_sortRandom = false;
    bool m_seriesStep = false;
    bool m_stepped = false;
    std::wstring m_pendingWatchPath;
    CRITICAL_SECTION m_watchLock;
    std::minstd_rand m_random;
    std::unordered_map<const PlayListEntry*, int> m_sortRows;  // the rows' places during a sort
    bool m_loadAutoSave = true;
    SIZE m_minimum = {kPlayListMinWidth, kPlayListMinHeight};
    bool m_skinLoaded = false;
    bool m_autoSave = false;
    std::wstring m_listRect[4];
    HRGN m_skinRegion = nullptr;
};

}  // namespace OvMMPlayer
