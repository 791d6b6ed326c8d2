/*
 * Keeps a slider position together with its minimum, maximum and step, and stores the four as a
 * group. In the registry they fill a subkey named after the value; in the stream each has its own
 * entry node. SetPos fits the position to the bounds and marks changes dirty, so loaded bounds
 * must be in place before a loaded position is passed to it.
 */
#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <string>

#include "framework/system/registry.h"
#include "platform/mfcwin/wnd.h"
#include "player/settings/data_stream.h"
#include "player/settings/values.h"

namespace OvMMPlayer::Option {

namespace {

// This order is shared with the numbers array in SaveStream and the entries indexes in LoadStream;
// change all three together.
const wchar_t* const kEntryNames[4] = {L"min", L"max", L"step", L"pos"};

// For "min" this gives ./entry[@name="min"], so nodes are found by name and their order in the
// file does not matter.
CString EntryPath(const wchar_t* name)
{
    return CString(L"./entry[@name=\"") + name + L"\"]";
}

}  // namespace

ValueRange::ValueRange(int controlId, const wchar_t* key, int pos, int minimum, int maximum, int step)
    : Value(controlId, key, kTypeRange), m_min(minimum), m_max(maximum), m_step(step), m_pos(pos)
{}

bool ValueRange::SetPos(int pos)
{
    // The maximum wins when the bounds are crossed.
    const int p = std::min(std::max(pos, m_min), m_max);
    if (p == m_pos)
        return false;
    m_pos = p;
    m_dirty = true;
    return true;
}

void ValueRange::SetBounds(int minimum, int maximum, int step)
{
    m_min = minimum;
    m_max = maximum;
    m_step = step;
}

void ValueRange::LoadRegistry(CRegistry* registry)
{
    if (!registry)
        return;
    // The registry object is shared and stands on the page key, so the path is kept here and set
    // again at the end, whether or not the subkey was found.
    const std::wstring saved = registry->GetKeyPath();
    const std::wstring sub = saved + L"\\" + m_key.GetString();
    if (registry->KeyExists(sub.c_str()) && registry->SetKey(sub.c_str(), false)) {
        m_min = registry->ReadInt(L"min", m_min);
        m_max = registry->ReadInt(L"max", m_max);
        m_step = registry->ReadInt(L"step", m_step);
        m_pos = registry->ReadInt(L"pos", m_pos);
    }
    registry->SetKey(saved.c_str(), false);
}

void ValueRange::SaveRegistry(CRegistry* registry)
{
    if (!registry)
        return;
    const std::wstring saved = registry->GetKeyPath();
    const std::wstring sub = saved + L"\\" + m_key.GetString();
    // Leaves before the current key is moved, so there is nothing to restore on this path.
    if (!m_dirty && registry->KeyExists(sub.c_str()))
        return;
    if (registry->SetKey(sub.c_str(), true)) {
        registry->WriteInt(L"min", m_min);
        registry->WriteInt(L"max", m_max);
        registry->WriteInt(L"step", m_step);
        registry->WriteInt(L"pos", m_pos);
        m_dirty = false;
    }
    registry->SetKey(saved.c_str(), false);
}

bool ValueRange::SaveStream(DataStream* stream)
{
    if (!stream)
        return false;
    stream->SetName(m_key);
    DataStream* entries[4];
    // All nodes are created before a number is written; the first failure ends the save.
    for (DataStream*& entry : entries)
        if (!(entry = stream->AddNode(L"entry")))
            return false;
    const int numbers[4] = {m_min, m_max, m_step, m_pos};
    bool result = false;
    for (int i = 0; i < 4; ++i)
        result = entries[i]->WriteInt(kEntryNames[i], numbers[i]);
    return result;
}

bool ValueRange::LoadStream(DataStream* stream)
{
    if (!stream)
        return false;
    // All four nodes are looked up before a field changes, so an incomplete group leaves the value
    // as it was.
    DataStream* entries[4];
    for (int i = 0; i < 4; ++i)
        if (!(entries[i] = stream->FindNode(EntryPath(kEntryNames[i]))))
            return false;
    m_min = entries[0]->ReadInt(L"min", m_min);
    m_max = entries[1]->ReadInt(L"max", m_max);
    m_step = entries[2]->ReadInt(L"step", m_step);
    // Bounds of 0 and 10 have been stored by now if the file holds them, so a position of 15
    // arrives as 10. The owner hears of it only if the position changed.
    if (SetPos(entries[3]->ReadInt(L"pos", m_pos)))
        CommitToOwner();
    return true;
}

void ValueRange::ToControl(CWnd* control, const ControlTableRow* row)
{
    if (!control || !row || row->kind != kCtrlSlider)
        return;
    // Range before position, because the trackbar limits TBM_SETPOS to its current range.
    if (control->SendMessage(TBM_GETRANGEMIN) != m_min)
        control->SendMessage(TBM_SETRANGEMIN, FALSE, m_min);
    if (control->SendMessage(TBM_GETRANGEMAX) != m_max)
        control->SendMessage(TBM_SETRANGEMAX, FALSE, m_max);
    if (control->SendMessage(TBM_GETPAGESIZE) != m_step)
        control->SendMessage(TBM_SETPAGESIZE, 0, m_step);
    control->SendMessage(TBM_SETPOS, TRUE, m_pos);
}

bool ValueRange::SetDefault(const ValueTableRow* row)
{
    if (!row || row->type != kTypeRange)
        return false;
    // The default is fitted to the current bounds, so set those first.
    return SetPos(static_cast<int>(row->defaultValue));
}

}  // namespace OvMMPlayer::Option
