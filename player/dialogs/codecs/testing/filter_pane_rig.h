#pragma once
// What the codec and filter window's tests share: the store with only its
// built-in entries and default choices, a plain host window for panes, and a
// listener window that records the change notices it is posted.
#include <windows.h>

#include <string>
#include <vector>

#include "platform/mfcwin/afxwin.h"

class CDlgFilterPane;
class FilterConf;
class FilterCodecPool;

namespace FilterPaneTest {

// The pool as the program starts it: built-in entries, default choices, no
// system or file entries, nothing disabled, default transform options.
FilterCodecPool* ResetPool();
FilterConf* Conf(int kind);

// A visible top-level window to hold panes.
class Host {
public:
    Host();
    ~Host();
    CWnd* Get() { return &m_wnd; }

private:
    CWnd m_wnd;
};

// Registered with the store for its lifetime; keeps the masks posted to it.
class Listener {
public:
    Listener();
    ~Listener();
    std::vector<WPARAM> masks;

private:
    static LRESULT CALLBACK Proc(HWND, UINT, WPARAM, LPARAM);
    HWND m_hwnd = nullptr;
};

// The keys of the entries a combo lists, top to bottom, and of the selected one.
std::vector<std::wstring> ListedKeys(CWnd* pane, int comboId);
std::wstring SelectedKey(CWnd* pane, int comboId);
// Selects the item of the entry with that key as the user does; false when not listed.
bool ChooseKey(CWnd* pane, int comboId, const std::wstring& key);
// A control's rectangle in the pane's client coordinates.
CRect RectOf(CWnd* pane, int id);
CRect RectOf(CWnd* pane, CWnd* control);

}  // namespace FilterPaneTest
