/*
 * Owns the section windows of each host in a map from host pointer to a list in creation order.
 * Creation adds a section only once its window exists, and destruction takes the list out of the
 * map before any window goes down. Operations that act on sections work from a copied list or
 * copied handles, or stop after one section, because a window message may lead back into code that
 * changes the map. Lookups hand out plain pointers that the registry still owns.
 */
#include "player/ui/skin/skin_section_registry.h"

#include <map>
#include <vector>

#include "player/ui/skin/skin_play_view.h"
#include "player/ui/skin/skin_section_window.h"

namespace {

using Sections = std::vector<CSkinWnd*>;

// From a host's first section until its sections are destroyed.
std::map<CWnd*, Sections>& SkinSectionRegistry()
{
    static std::map<CWnd*, Sections> registry;
    return registry;
}

template <class Action>
void ForEachSection(CWnd* host, Action action)
{
    auto it = SkinSectionRegistry().find(host);
    if (it == SkinSectionRegistry().end())
        return;
    // A copy: an action may reach code that changes the registry.
    const Sections sections = it->second;
    for (CSkinWnd* section : sections)
        if (section)
            action(section);
}

// Widgets go first, while their window still exists. DestroyWindow then runs the section's
// OnDestroy, which finds no widgets left.
void Destroy(Sections& sections)
{
    for (CSkinWnd* section : sections) {
        if (!section)
            continue;
        section->RemoveAllWidgets();
        if (section->m_hWnd)
            section->DestroyWindow();
        delete section;
    }
}

}  // namespace

CSkinWnd* CreateSkinSection(const wchar_t* x, const wchar_t* y, const wchar_t* w, const wchar_t* h, CWnd* host,
                            const wchar_t* name)
{
    auto* section = new CSkinWnd;
    // Taken once, so a view registered later does not reach this section's input forwarding by
    // itself. LayoutSkinSections asks for the current view each time instead.
    section->SetPlayView(KW::Window::UI::GetSkinPlayView());
    // The expressions are checked first, so a refused one costs no window. PreCreateWindow
    // supplies the class for the null name, and the empty rectangle stays until layout.
    if (!section->SetExpressions(x, y, w, h) ||
        !section->Create(nullptr, name ? name : L"", WS_CHILD | WS_VISIBLE, RECT{}, host, 0)) {
        delete section;
        return nullptr;
    }
    SkinSectionRegistry()[host].push_back(section);
    return section;
}

void DestroySkinSections(CWnd* host)
{
    auto it = SkinSectionRegistry().find(host);
    if (it == SkinSectionRegistry().end())
        return;
    // Out of the map before the teardown, so a message handled meanwhile finds no entry for this
    // host and no half-destroyed section.
    Sections sections = std::move(it->second);
    SkinSectionRegistry().erase(it);
    Destroy(sections);
}

void DestroyAllSkinSections()
{
    auto registry = std::move(SkinSectionRegistry());
    // A moved-from map is valid but not promised to be empty, hence the clear.
    SkinSectionRegistry().clear();
    for (auto& [host, sections] : registry)
        Destroy(sections);
}

CSkinWnd* FindSkinSection(CWnd* host, const wchar_t* name)
{
    auto it = SkinSectionRegistry().find(host);
    if (it == SkinSectionRegistry().end() || !name)
        return nullptr;
    // A section's name is its window text, so a section whose window is gone cannot be found. Of
    // two equal names the one created first wins.
    for (CSkinWnd* section : it->second) {
        if (!section || !section->m_hWnd)
            continue;
        CString text;
        section->GetWindowText(text);
        if (text.CompareNoCase(name) == 0)
            return section;
    }
    return nullptr;
}

CSkinWnd* ShowSkinSection(CWnd* host, const wchar_t* name, bool show)
{
    CSkinWnd* section = FindSkinSection(host, name);
    if (section) {
        section->ShowWindow(show ? SW_SHOW : SW_HIDE);
        section->Invalidate(TRUE);
    }
    return section;
}

void ShowSkinSections(CWnd* host, bool show)
{
    ForEachSection(host, [show](CSkinWnd* s) { s->ShowWindow(show ? SW_SHOWNORMAL : SW_HIDE); });
}

void ReparentSkinSections(CWnd* host, CWnd* parent)
{
    // SetParent with null hands the section to the desktop but leaves its WS_CHILD and WS_POPUP
    // bits alone; SetSkinSectionsStyle is there for those.
    ForEachSection(host, [parent](CSkinWnd* s) { ::SetParent(s->m_hWnd, parent ? parent->m_hWnd : nullptr); });
}

void SetSkinSectionsTopMost(CWnd* host, bool on)
{
    ForEachSection(host, [on](CSkinWnd* s) {
        ::SetWindowPos(s->m_hWnd, on ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    });
}

void LayoutSkinSections(CWnd* host)
{
    ForEachSection(host, [host](CSkinWnd* s) {
        RECT rect = s->ComputeRect(host);
        // A child without a parent answers the desktop as its parent.
        HWND parent = ::GetParent(s->m_hWnd);
        if (!parent || parent == ::GetDesktopWindow()) {
            KW::Window::UI::SkinPlayView* skinView = KW::Window::UI::GetSkinPlayView();
            CWnd* view = skinView ? skinView->GetSkinViewWnd() : nullptr;
            // The rectangle is in client coordinates; a section on the desktop needs screen ones.
            // The count of 2 maps the top left and bottom right corners.
            if (view && view->m_hWnd)
                ::MapWindowPoints(view->m_hWnd, nullptr, reinterpret_cast<POINT*>(&rect), 2);
        }
        s->MoveWindow(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, TRUE);
    });
}

void BroadcastToSkinSections(UINT message, WPARAM wParam, LPARAM lParam)
{
    // Handles are gathered before anything is sent: a handler may create or destroy sections,
    // which would upset a walk over the live map.
    std::vector<HWND> windows;
    for (auto& [host, sections] : SkinSectionRegistry())
        for (CSkinWnd* s : sections)
            if (s && s->m_hWnd)
                windows.push_back(s->m_hWnd);
    for (HWND window : windows)
        ::SendMessageW(window, message, wParam, lParam);
}

void SendToSkinSection(HWND section, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (!section)
        return;
    for (auto& [host, sections] : SkinSectionRegistry())
        for (CSkinWnd* s : sections)
            if (s && s->m_hWnd == section) {
                ::SendMessageW(section, message, wParam, lParam);
                // Leaves at once, since the handler may have changed the lists being walked.
                return;
            }
}

void SetSkinSectionsStyle(CWnd* host, DWORD remove, DWORD add)
{
    ForEachSection(host, [remove, add](CSkinWnd* s) { s->ModifyStyle(remove, add); });
}

void SetSkinSectionsForwardInput(CWnd* host, bool on)
{
    ForEachSection(host, [on](CSkinWnd* s) { s->SetForwardInput(on); });
}

void InvalidateSkinSections(CWnd* host)
{
    ForEachSection(host, [](CSkinWnd* s) { s->Invalidate(TRUE); });
}

KW::Window::UI::XWindow* FindSkinWidgetInHost(CWnd* host, const wchar_t* id)
{
    if (!id || !*id)
        return nullptr;
    auto it = SkinSectionRegistry().find(host);
    if (it == SkinSectionRegistry().end())
        return nullptr;
    // Ids are unique only within a section, so creation order decides between two sections that
    // use the same one.
    for (CSkinWnd* s : it->second)
        if (s)
            if (KW::Window::UI::XWindow* widget = s->FindWidget(id))
                return widget;
    return nullptr;
}

KW::Window::UI::XWindow* FindSkinWidget(const wchar_t* id)
{
    if (!id || !*id)
        return nullptr;
    // The map sorts hosts by pointer value, so the order between hosts is not the order they were
    // created in.
    for (const auto& entry : SkinSectionRegistry())
        if (KW::Window::UI::XWindow* widget = FindSkinWidgetInHost(entry.first, id))
            return widget;
    return nullptr;
}

KW::Window::UI::XWindow* OwnSkinWidget(CWnd* host, UINT_PTR parameter)
{
    auto it = SkinSectionRegistry().find(host);
    if (!parameter || it == SkinSectionRegistry().end())
        return nullptr;
    for (CSkinWnd* s : it->second)
        if (s)
            if (KW::Window::UI::XWindow* widget = s->OwnWidget(parameter))
                return widget;
    return nullptr;
}

int CountSkinSections(CWnd* host)
{
    auto it = SkinSectionRegistry().find(host);
    return it == SkinSectionRegistry().end() ? 0 : static_cast<int>(it->second.size());
}
