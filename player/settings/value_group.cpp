/*
 * Keeps one selected index over a list of member values, each tied to its own radio button. The
 * index is what gets stored; the buttons are reached through the owner page's handler, so without
 * an owner or handler neither control method does anything. An index equal to the member count
 * stands for "none checked".
 */
#include "framework/system/registry.h"
#include "platform/mfcwin/wnd.h"
#include "player/settings/data_stream.h"
#include "player/settings/page.h"
#include "player/settings/page_handler.h"
#include "player/settings/value_scalar.h"
#include "player/settings/values.h"

namespace OvMMPlayer::Option {

ValueGroupBase::ValueGroupBase(int controlId, const wchar_t* key, int selected)
    : Value(controlId, key, kTypeGroup), m_selected(selected)
{}

// The group owns its members and deletes those still in the list; one removed with TakeMember
// belongs to the caller.
ValueGroupBase::~ValueGroupBase()
{
    for (Value* member : m_members)
        delete member;
}

Value* ValueGroupBase::GetMember(int index) const
{
    return index >= 0 && index < GetCount() ? m_members[index] : nullptr;
}

Value* ValueGroupBase::TakeMember(int index)
{
    Value* member = GetMember(index);
    if (member)
        m_members.erase(m_members.begin() + index);
    return member;
}

// With three members, 0 to 2 pick a member, 3 clears the choice, and -1 or 4 is refused. Choosing
// the current index again also returns false and does not mark the group dirty.
bool ValueGroupBase::Select(int index)
{
    if (index < 0 || index > GetCount() || index == m_selected)
        return false;
    m_selected = index;
    m_dirty = true;
    return true;
}

void ValueGroupBase::LoadRegistry(CRegistry* registry)
{
    // Loaded into a local first so that a negative stored number never reaches m_selected.
    int selected = m_selected;
    if (LoadScalar(registry, selected) && selected >= 0)
        m_selected = selected;
}
void ValueGroupBase::SaveRegistry(CRegistry* registry)
{
    SaveScalar(registry, m_selected);
}

bool ValueGroupBase::LoadStream(DataStream* stream)
{
    if (!stream)
        return false;
    // Members may still be added after this, so only a negative index is
    // known to be wrong here; it leaves the selection as it was.
    const int selected = stream->ReadInt(m_key, 0);
    if (selected >= 0)
        m_selected = selected;
    return true;
}

bool ValueGroupBase::SaveStream(DataStream* stream)
{
    if (!stream)
        return false;
    stream->WriteInt(m_key, m_selected);
    return true;
}

void ValueGroupBase::ToControl(CWnd* control, const ControlTableRow* row)
{
    PageHandler* handler = m_owner ? m_owner->GetHandler() : nullptr;
    if (!control || !row || !handler)
        return;
    // Each button is set, not just the chosen one, so an earlier check mark is cleared.
    for (int i = 0; i < GetCount(); ++i)
        if (CWnd* radio = handler->GetControl(m_members[i]->GetControlId()))
            radio->SendMessage(BM_SETCHECK, i == m_selected ? BST_CHECKED : BST_UNCHECKED);
}

void ValueGroupBase::FromControl(CWnd* control, const ControlTableRow* row)
{
    PageHandler* handler = m_owner ? m_owner->GetHandler() : nullptr;
    if (!control || !row || !handler)
        return;
    // Starts at "none checked", which stays if no button reports a check; otherwise the first
    // checked one wins.
    int checked = GetCount();
    for (int i = 0; i < GetCount(); ++i) {
        CWnd* radio = handler->GetControl(m_members[i]->GetControlId());
        if (radio && radio->SendMessage(BM_GETCHECK) != 0) {
            checked = i;
            break;
        }
    }
    Select(checked);
}

bool ValueGroupBase::SetDefault(const ValueTableRow* row)
{
    return row ? Select(static_cast<int>(row->defaultValue)) : false;
}

}  // namespace OvMMPlayer::Option
