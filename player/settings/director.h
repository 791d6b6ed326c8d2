#pragma once
// Owner of the option tree: 21 pages with fixed indexes under one root, the
// registry they share, the options window that gives them their controls and
// the player handler that receives applied values.
#include <vector>

#include "framework/system/registry.h"
#include "player/settings/notifier.h"
#include "player/settings/page_root.h"

class CDlgSettingFrame;
class CPlayView;
class LanguageText;

namespace OvMMPlayer {
class CommandHandler;
class PlayerHandler;
}  // namespace OvMMPlayer

namespace OvMMPlayer::Option {

class DataStream;
class Value;

inline constexpr int kPageCount = 21;

class Director : public Notifier {
public:
    explicit Director(CDlgSettingFrame* window);
    Director(const Director&) = delete;
    Director& operator=(const Director&) = delete;
    ~Director() override;

    void Notify() override { ApplyTexts(); }

    bool BuildPages();
    Page* CreateTopPage(int index);
    Page* CreateSubPage(int parentIndex, int index);
    void AddPage(Page* page) { m_pages.push_back(page); }
    void DeletePages();
    void Clear() { DeletePages(); }

    Page* GetPage(int index) const;
    Page* GetPageAt(int position) const;
    int GetPageCount() const { return static_cast<int>(m_pages.size()); }
    PageRoot* GetRoot() { return &m_root; }
    Value* GetValue(int pageIndex, int valueIndex) const;
    Value* GetValueAttachment(int pageIndex, int valueIndex) const;
    int GetSelectedPageIndex() const;

    CRegistry* GetRegistry() { return &m_registry; }
    CDlgSettingFrame* GetWindow() const { return m_window; }
    void SetPlayerHandler(PlayerHandler* handler) { m_playerHandler = handler; }
    PlayerHandler* GetPlayerHandler() const { return m_playerHandler; }
    CPlayView* GetPlayView() const;
    CommandHandler* GetCommandHandler() const;
    LanguageText* GetLanguageText() const;

    void ApplyTexts();
    void RefreshControls();
    void LoadRegistry();
    void SaveRegistry();
    void LoadStream(DataStream* stream);
    void SaveStream(DataStream* stream);
    void ApplyByFlag(unsigned mask);

private:
    template <class F>
    void ForEachPage(F f);

    CDlgSettingFrame* m_window;
    std::vector<Page*> m_pages;
    PageRoot m_root;
    CRegistry m_registry;
    PlayerHandler* m_playerHandler = nullptr;
};

// Dialog template of a page; -1 for pages without their own dialog and any
// other index.
int GetPageDialogId(int pageIndex);

// A value of the current play view's Director; null when there is none.
Value* GetOptionValue(int pageIndex, int valueIndex);

}  // namespace OvMMPlayer::Option
