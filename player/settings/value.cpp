/*
 * Supplies the shared part of an option value: load, save and display hooks that do nothing or
 * report false until a subclass overrides them, plus the links to the owner page, dependent
 * controls and attachment. Scalar and string values ask HasStoredEntry and NeedsSaving before they
 * touch the registry, and call CommitToOwner when a stream load changed them.
 */
#include "player/settings/value.h"

#include <climits>
#include <cwchar>

#include "framework/system/registry.h"
#include "player/settings/page.h"
#include "player/settings/values.h"

namespace OvMMPlayer::Option {

Value::Value(int controlId, const wchar_t* key, int typeCode)
    : m_controlId(controlId), m_type(typeCode), m_key(key ? key : L"")
{}

Value::~Value()
{
    delete m_attachment;
}

void Value::LoadRegistry(CRegistry*) {}
void Value::SaveRegistry(CRegistry*) {}
bool Value::LoadStream(DataStream*)
{
    return false;
}
bool Value::SaveStream(DataStream*)
{
    return false;
}
void Value::ToControl(CWnd*, const ControlTableRow*) {}
void Value::FromControl(CWnd*, const ControlTableRow*) {}
void Value::ToSkinWidget(const ControlTableRow*) {}
void Value::ToControlBoxWidget(const ControlTableRow*) {}
bool Value::SetDefault(const ValueTableRow*)
{
    return false;
}
bool Value::FromString(const wchar_t*)
{
    return false;
}

// Hands back the former attachment undeleted, so the caller takes it over; the destructor deletes
// just the one held at the end.
Value* Value::SetAttachment(Value* value)
{
    Value* previous = m_attachment;
    m_attachment = value;
    return previous;
}

void Value::EnableDependentControls(bool enable)
{
    if (!m_owner)
        return;
    for (int id : m_dependentControls)
        m_owner->EnableControl(id, enable);
}

// Looks one level up, at the bool value whose index the row gives in enablingValue. Index 0 means
// no dependency, and a missing owner, row or bool value counts as enabled.
bool Value::IsEnabled() const
{
    if (!m_owner)
        return true;
    const ValueTableRow* row = m_owner->GetValueRow(m_owner->IndexOfValue(this));
    if (!row || row->enablingValue == 0)
        return true;
    const int enabling = static_cast<int>(row->enablingValue);
    const ValueTableRow* enablingRow = m_owner->GetValueRow(enabling);
    if (!enablingRow || enablingRow->type != kTypeBool)
        return true;
    auto* flag = dynamic_cast<const ValueBool*>(m_owner->GetValue(enabling));
    return flag ? flag->Get() : true;
}

void Value::CommitToOwner()
{
    if (m_owner)
        m_owner->CommitValue(this);
}

bool Value::HasStoredEntry(const CRegistry* registry) const
{
    return registry && registry->ValueExists(m_key);
}

// A clean value is still written while its entry is absent, so a default reaches the registry on
// the first save.
bool Value::NeedsSaving(const CRegistry* registry) const
{
    return registry && (m_dirty || !registry->ValueExists(m_key));
}

CString EscapeLineBreaks(const CString& text)
{
    CString out = text;
    out.Replace(L"\r", L"%%_CR_%%");
    out.Replace(L"\n", L"%%_LF_%%");
    return out;
}

CString UnescapeLineBreaks(const CString& text)
{
    CString out = text;
    out.Replace(L"%%_CR_%%", L"\r");
    out.Replace(L"%%_LF_%%", L"\n");
    return out;
}

int LeadingInteger(const wchar_t* text)
{
    if (!text)
        return 0;
    // Parsing in 64 bits lets numbers beyond int be capped instead of wrapped: "3000000000" gives
    // 2147483647, and "12px" gives 12.
    long long v = std::wcstoll(text, nullptr, 10);
    if (v > INT_MAX)
        return INT_MAX;
    if (v < INT_MIN)
        return INT_MIN;
    return static_cast<int>(v);
}

}  // namespace OvMMPlayer::Option
