#include "player/settings/director.h"

#include "framework/system/current_objects.h"

#include "player/graph/filter_codec_pool.h"
#include "player/playback/player_handler.h"
#include "player/dialogs/settings/settings_frame.h"
#include "player/settings/page_factory.h"
#include "player/settings/value.h"

namespace OvMMPlayer::Option {

namespace {

PageHandler* HandlerPart(CDlgSettingFrame* window)
{
    return window;
}

const int kDialogIds[kPageCount] = {132, 142, 250, 260, 136, 154, -1,  -1,  -1,  -1, 144,
                                    230, 137, 145, 138, 146, 139, 155, 147, 237, 140};

}  // namespace

Director::Director(CDlgSettingFrame* window) : m_window(window), m_root(this, HandlerPart(window)) {}

Director::~Director()
{
    DeletePages();
}

template <class F>
void Director::ForEachPage(F f)
{
    f(&m_root);
    for (Page* page : m_pages)
        f(page);
}

bool Director::BuildPages()
{
    for (int i = 0; i < kPageCount; ++i) {
        const int parent = GetParentPageIndex(i);
        Page* page = parent == kNoParent ? CreateTopPage(i) : CreateSubPage(parent, i);
        if (page && page->Initialize()) {
            AddPage(page);
            continue;
        }
        delete page;
        DeletePages();
        return false;
    }
    return true;
}

Page* Director::CreateTopPage(int index)
{
    if (!m_window || GetParentPageIndex(index) != kNoParent)
        return nullptr;
    Page* page = ConstructPage(index, this, m_window->GetPageHandler(index));
    m_root.AddChild(page);
    return page;
}

Page* Director::CreateSubPage(int parentIndex, int index)
{
    if (GetParentPageIndex(index) != parentIndex)
        return nullptr;
    Page* parent = GetPageAt(parentIndex);
    PageHandler* handler = parent ? parent->GetHandler() : nullptr;
    PageHandler* sub = handler ? handler->GetSubHandler(index) : nullptr;
    if (!sub)
        return nullptr;
    Page* page = ConstructPage(index, this, sub);
    parent->AddChild(page);
    return page;
}

void Director::DeletePages()
{
    // A page that failed to build may still sit in its parent's child list;
    // clearing the root first keeps no pointer to it.
    m_root.Clear();
    for (Page* page : m_pages)
        delete page;
    m_pages.clear();
}

Page* Director::GetPage(int index) const
{
    if (index < 0 || index >= kPageCount)
        return nullptr;
    return GetPageAt(index);
}

Page* Director::GetPageAt(int position) const
{
    if (position < 0 || position >= static_cast<int>(m_pages.size()))
        return nullptr;
    return m_pages[position];
}

Value* Director::GetValue(int pageIndex, int valueIndex) const
{
    Page* page = GetPage(pageIndex);
    return page ? page->GetValue(valueIndex) : nullptr;
}

Value* Director::GetValueAttachment(int pageIndex, int valueIndex) const
{
    Value* value = GetValue(pageIndex, valueIndex);
    return value ? value->GetAttachment() : nullptr;
}

int Director::GetSelectedPageIndex() const
{
    return CDlgSettingFrame::PageTypeOfTreeItem(m_window ? m_window->GetCurrentTreeItem() : -1);
}

CPlayView* Director::GetPlayView() const
{
    // The view's own registration, the one place every part finds it.
    return ::GetPlayView();
}

CommandHandler* Director::GetCommandHandler() const
{
    return m_playerHandler ? m_playerHandler->GetCommandHandler() : nullptr;
}

void Director::ApplyTexts()
{
    ForEachPage([](Page* page) { page->ApplyTexts(); });
}

void Director::RefreshControls()
{
    ForEachPage([](Page* page) { page->RefreshControls(); });
}

void Director::LoadRegistry()
{
    ForEachPage([](Page* page) { page->LoadRegistry(); });
    GetFilterCodecPool()->Load(false);
}

void Director::SaveRegistry()
{
    ForEachPage([](Page* page) { page->SaveRegistry(); });
    GetFilterCodecPool()->Save(false);
}

void Director::LoadStream(DataStream* stream)
{
    m_root.LoadStream(stream);
    GetFilterCodecPool()->Load(false);
}

void Director::SaveStream(DataStream* stream)
{
    m_root.SaveStream(stream);
    GetFilterCodecPool()->Save(false);
}

void Director::ApplyByFlag(unsigned mask)
{
    for (int i = 0; i < kPageCount; ++i) {
        Page* page = GetPage(i);
        if (!page)
            continue;
        const IndexRange range = page->GetValueRange();
        const ValueTableRow* rows = page->GetValueTable();
        if (!rows)
            continue;
        for (int j = range.first; j < range.end; ++j) {
            if ((static_cast<unsigned>(rows[j - range.first].phaseMask) & mask) == mask)
                page->Apply(j);
        }
    }
}

int GetPageDialogId(int pageIndex)
{
    return pageIndex >= 0 && pageIndex < kPageCount ? kDialogIds[pageIndex] : -1;
}

}  // namespace OvMMPlayer::Option
