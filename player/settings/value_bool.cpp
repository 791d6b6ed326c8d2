/*
 * Holds a yes/no setting and moves it between registry, settings stream, dialog controls and skin
 * buttons. Text, controls, streams and default rows change it through Set, which marks it dirty
 * and returns whether it differed. A registry load writes the field directly and leaves the dirty
 * flag alone.
 */
#include <cwchar>

#include "framework/system/registry.h"
#include "platform/mfcwin/wnd.h"
#include "player/settings/data_stream.h"
#include "player/ui/skin/skin_section_registry.h"
#include "player/ui/widgets/xbutton.h"
#include "player/ui/widgets/xprogress.h"
#include "player/ui/widgets/xstatic.h"
#include "player/settings/value_mirror.h"
#include "player/settings/value_scalar.h"
#include "player/settings/values.h"

namespace OvMMPlayer::Option {

ValueBool::ValueBool(int controlId, const wchar_t* key, bool value) : Value(controlId, key, kTypeBool), m_value(value)
{}

bool ValueBool::Set(bool value)
{
    if (value == m_value)
        return false;
    m_value = value;
    m_dirty = true;
    return true;
}

void ValueBool::Toggle()
{
    m_value = !m_value;
    m_dirty = true;
}

// Compares prefixes and respects case: "true1" counts as true, while "True" and "1" change
// nothing. A false result means unknown text or an unchanged value.
bool ValueBool::FromString(const wchar_t* text)
{
    if (!text)
        return false;
    if (std::wcsncmp(text, L"true", 4) == 0)
        return Set(true);
    if (std::wcsncmp(text, L"false", 5) == 0)
        return Set(false);
    return false;
}

void ValueBool::LoadRegistry(CRegistry* registry)
{
    LoadScalar(registry, m_value);
}
void ValueBool::SaveRegistry(CRegistry* registry)
{
    SaveScalar(registry, m_value);
}
bool ValueBool::LoadStream(DataStream* stream)
{
    return LoadScalar(stream, m_value, [this](bool v) { return Set(v); });
}
bool ValueBool::SaveStream(DataStream* stream)
{
    return SaveScalar(stream, m_value);
}

void ValueBool::ToControl(CWnd* control, const ControlTableRow* row)
{
    if (!control || !row)
        return;
    if (row->kind == kCtrlCheck || row->kind == kCtrlRadio)
        control->SendMessage(BM_SETCHECK, m_value ? BST_CHECKED : BST_UNCHECKED);
}

// Radio buttons are not read here; ValueGroupBase::FromControl looks for the checked member
// itself.
void ValueBool::FromControl(CWnd* control, const ControlTableRow* row)
{
    if (!control || !row || row->kind != kCtrlCheck)
        return;
    // BM_GETCHECK can also return BST_INDETERMINATE (2), which counts as true.
    Set(control->SendMessage(BM_GETCHECK) != 0);
}

// Casting a null lookup result gives null again, so a missing widget and one of another class both
// end without effect.
void ValueBool::ToSkinWidget(const ControlTableRow* row)
{
    if (auto* widget = dynamic_cast<KW::Window::UI::XCheckButton*>(FindMirrorWidget(this, row, false)))
        widget->SetCheck(m_value);
}

void ValueBool::ToControlBoxWidget(const ControlTableRow* row)
{
    if (auto* widget = dynamic_cast<KW::Window::UI::XCheckButton*>(FindMirrorWidget(this, row, true)))
        widget->SetCheck(m_value);
}

// Returns false for an unsuitable row, and also when the default equals the current value.
bool ValueBool::SetDefault(const ValueTableRow* row)
{
    if (!row || row->type != kTypeBool)
        return false;
    return Set(row->defaultValue != 0);
}

}  // namespace OvMMPlayer::Option
