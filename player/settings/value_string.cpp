/*
 * Holds a text setting and moves it between registry, settings stream, controls and skin label.
 * Streams, controls and default rows all change it through FromString, which compares, stores and
 * marks it dirty. A registry load assigns the text directly and so leaves it unmarked.
 */
#include <string>

#include "framework/system/registry.h"
#include "platform/mfcwin/wnd.h"
#include "player/settings/data_stream.h"
#include "player/ui/skin/skin_section_registry.h"
#include "player/ui/widgets/xbutton.h"
#include "player/ui/widgets/xprogress.h"
#include "player/ui/widgets/xstatic.h"
#include "player/settings/value_mirror.h"
#include "player/settings/values.h"

namespace OvMMPlayer::Option {

ValueString::ValueString(int controlId, const wchar_t* key, const wchar_t* defaultText)
    : Value(controlId, key, kTypeString), m_text(defaultText ? defaultText : L"")
{}

// Null is taken as empty text and clears the value, unlike ValueBool, which ignores it. The result
// says whether the text changed.
bool ValueString::FromString(const wchar_t* text)
{
    const CString next(text ? text : L"");
    if (next == m_text)
        return false;
    m_text = next;
    m_dirty = true;
    return true;
}

void ValueString::LoadRegistry(CRegistry* registry)
{
    if (!HasStoredEntry(registry))
        return;
    m_text = registry->ReadString(m_key, m_text).c_str();
}

void ValueString::SaveRegistry(CRegistry* registry)
{
    if (!NeedsSaving(registry))
        return;
    registry->WriteString(m_key, m_text);
    m_dirty = false;
}

bool ValueString::LoadStream(DataStream* stream)
{
    if (!stream)
        return false;
    // Markers are turned back before the comparison, so a text with line breaks that matches the
    // one in memory is not taken for a change.
    const CString text = UnescapeLineBreaks(stream->ReadString(m_key, m_text));
    if (FromString(text))
        CommitToOwner();
    return true;
}

bool ValueString::SaveStream(DataStream* stream)
{
    // Escaping works on a copy; m_text keeps its real line breaks.
    return stream ? stream->WriteString(m_key, EscapeLineBreaks(m_text)) : false;
}

void ValueString::ToControl(CWnd* control, const ControlTableRow* row)
{
    if (!control || !row)
        return;
    switch (row->kind) {
    case kCtrlButton:
    case kCtrlEdit: control->SetWindowText(m_text); break;
    case kCtrlListBox: {
        control->SendMessage(LB_RESETCONTENT);
        // Redrawing is off while entries are added, so the list does not repaint for each one; it
        // must be turned on again below.
        control->SetRedraw(FALSE);
        int start = 0;
        // Splits at bars and drops empty pieces. "a||b" gives "a" at 0, an empty piece at 2 and
        // "b" at 3; start then becomes 5, past the length of 4, and the loop ends.
        while (start <= m_text.GetLength()) {
            int bar = m_text.Find(L'|', start);
            if (bar < 0)
                bar = m_text.GetLength();
            const CString piece = m_text.Mid(start, bar - start);
            if (!piece.IsEmpty())
                control->SendMessage(LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(piece.GetString()));
            start = bar + 1;
        }
        control->SetRedraw(TRUE);
        break;
    }
    default: break;
    }
}

void ValueString::FromControl(CWnd* control, const ControlTableRow* row)
{
    if (!control || !row || row->kind != kCtrlButton)
        return;
    CString text;
    control->GetWindowText(text);
    FromString(text);
}

void ValueString::ToSkinWidget(const ControlTableRow* row)
{
    if (auto* widget = dynamic_cast<KW::Window::UI::XStatic*>(FindMirrorWidget(this, row, false)))
        widget->SetText(m_text);
}

bool ValueString::SetDefault(const ValueTableRow* row)
{
    // A null default is refused here because FromString would take it as empty text and erase the
    // value.
    if (!row || row->type != kTypeString || !row->DefaultText())
        return false;
    return FromString(row->DefaultText());
}

}  // namespace OvMMPlayer::Option
