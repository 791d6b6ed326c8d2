#pragma once
// One menu of the player at a time as an owner-drawn, scrolling list, each
// command with its keys beside it: submenus open in place, a navigation row
// goes back or jumps between the main and the DVD menu. Tells its parent
// the chosen command and the menu shown (message kChosen).
#include <string>
#include <vector>

#include "platform/mfcwin/afxwin.h"
#include "player/dialogs/settings/popup_shortcut.h"
#include "player/ui/menus/menu_generator.h"

namespace OvMMPlayer::Option {
class Director;
}

class CDlgPopupMenu : public CDialog {
public:
    // wParam a command or 0, lParam a menu or 0.
    static constexpr UINT kChosen = 0x8C5A;
    static constexpr int kJumpDvd = -3;
    static constexpr int kJumpMain = -2;
    static constexpr int kBack = -1;
    static constexpr int kNavigationKind = 9;

    explicit CDlgPopupMenu(OvMMPlayer::Option::Director* director);
    ~CDlgPopupMenu() override;

    bool ShowMenu(int menu);
    void GoBack();
    // The selected row's identifier; -1 without a selection.
    int GetSelectedCommand() const;
    int GetCurrentMenu() const { return m_currentMenu; }
    OvMMPlayer::MenuGenerator& Generator() { return m_generator; }
    // Made hidden with the list; nothing shows it yet.
    CDlgPopupShortcut& GetShortcutEditor() { return m_shortcutEditor; }

    // The rows before the end record and where they stand in the client
    // area now (scrolled).
    int GetRowCount() const { return m_rowCount; }
    const OvMMPlayer::MenuItemDesc& GetRow(int row) const { return m_rows[row]; }
    RECT GetRowRect(int row) const;
    const std::wstring& GetShortcutText(int row) const { return m_shortcuts[row]; }
    int GetScrollPixels() const { return m_scrollLines * m_lineHeight; }
    int GetLineHeight() const { return m_lineHeight; }

protected:
    BOOL OnInitDialog() override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    bool LoadMenu(int menu);
    void Layout();
    void UpdateScrollBar();
    void ScrollTo(int position);
    int RowAt(POINT point) const;
    int ColumnAt(int row, POINT point) const;
    bool IsItem(int row) const;
    bool IsSubmenu(int row) const;
    void EnterSubmenu(int row);
    void Navigate(int id);
    void Paint(HDC dc, const RECT& area);
    void PaintRow(HDC dc, int row, RECT rect);
    void OnMouseMove(POINT point);
    void OnLeftUp(POINT point);
    void OnScroll(int code);
    void Notify(int command, int menu);

    OvMMPlayer::MenuGenerator m_generator;
    int m_currentMenu = 256;
    std::vector<OvMMPlayer::MenuItemDesc> m_rows;
    std::vector<std::wstring> m_captions;
    std::vector<std::wstring> m_shortcuts;
    std::vector<RECT> m_rects;  // unscrolled
    int m_rowCount = 0;
    int m_lineHeight = 16;
    int m_shortcutWidth = 0;
    int m_visibleRows = 0;
    int m_totalHeight = 0;
    int m_selected = -1;
    int m_hot = -1;
    int m_pressed = -1;
    int m_hotColumn = 4;
    int m_scrollLines = 0;
    int m_scrollPosition = 0;
    bool m_tracking = false;
    std::vector<int> m_backStack;
    CDlgPopupShortcut m_shortcutEditor;
};
