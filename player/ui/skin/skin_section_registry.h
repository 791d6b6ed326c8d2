#pragma once
// SkinSectionRegistry: the sections of every window that wears a skin, per
// host window in creation order, and what the rest of the player does with
// them. UI thread only; a host without sections makes each operation do
// nothing.
#include <windows.h>

class CSkinWnd;
class CWnd;

namespace KW::Window::UI {
class XWindow;
}

// Null when an expression is longer than 10 characters or the window cannot
// be created; the section gets its place from LayoutSkinSections.
CSkinWnd* CreateSkinSection(const wchar_t* x, const wchar_t* y, const wchar_t* w, const wchar_t* h, CWnd* host,
                            const wchar_t* name);
void DestroySkinSections(CWnd* host);
void DestroyAllSkinSections();
// Names compare without regard to case.
CSkinWnd* FindSkinSection(CWnd* host, const wchar_t* name);
CSkinWnd* ShowSkinSection(CWnd* host, const wchar_t* name, bool show);
void ShowSkinSections(CWnd* host, bool show);
void ReparentSkinSections(CWnd* host, CWnd* parent);
void SetSkinSectionsTopMost(CWnd* host, bool on);
void LayoutSkinSections(CWnd* host);
void BroadcastToSkinSections(UINT message, WPARAM wParam, LPARAM lParam);
void SendToSkinSection(HWND section, UINT message, WPARAM wParam, LPARAM lParam);
void SetSkinSectionsStyle(CWnd* host, DWORD remove, DWORD add);
void SetSkinSectionsForwardInput(CWnd* host, bool on);
void InvalidateSkinSections(CWnd* host);
// The first widget of that id (case-sensitive) over the host's sections;
// null for an empty id.
KW::Window::UI::XWindow* FindSkinWidgetInHost(CWnd* host, const wchar_t* id);
// The same over every host's sections, in the registry's order.
KW::Window::UI::XWindow* FindSkinWidget(const wchar_t* id);
// The widget a message parameter names when it is one of the host's own, else null.
// Messages can come from any process: the value is compared, never followed.
KW::Window::UI::XWindow* OwnSkinWidget(CWnd* host, UINT_PTR parameter);
// How many sections the host has.
int CountSkinSections(CWnd* host);
