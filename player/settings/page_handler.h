#pragma once
// The dialog side of an option page: option dialogs implement it beside their
// dialog class so that a page reaches its controls without owning windows.
class CWnd;

namespace OvMMPlayer::Option {

class Page;

class PageHandler {
public:
    PageHandler() = default;
    PageHandler(const PageHandler&) = delete;
    PageHandler& operator=(const PageHandler&) = delete;
    virtual ~PageHandler();

    virtual CWnd* GetControl(int controlId);
    virtual PageHandler* GetSubHandler(int pageIndex);
    virtual CWnd* AsWnd();
    virtual void OnTextsApplied();
    virtual void OnRefresh();
    virtual void OnPageHidden();

    void SetPage(Page* page) { m_page = page; }
    void DetachPage() { m_page = nullptr; }
    Page* GetPage() const { return m_page; }

protected:
    Page* m_page = nullptr;
};

}  // namespace OvMMPlayer::Option
