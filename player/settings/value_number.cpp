// Integer, colour and percent values.
#include <windows.h>
#include <commctrl.h>

#include "framework/system/registry.h"
#include "platform/mfcwin/wnd.h"
#include "player/settings/data_stream.h"
#include "player/ui/controls/color_button.h"
#include "player/ui/skin/skin_section_registry.h"
#include "player/ui/widgets/xbutton.h"
#include "player/ui/widgets/xprogress.h"
#include "player/ui/widgets/xstatic.h"
#include "player/settings/page.h"
#include "player/settings/page_handler.h"
#include "player/settings/value_mirror.h"
#include "player/settings/value_scalar.h"
#include "player/settings/values.h"

namespace OvMMPlayer::Option {

namespace {

// Shared setter body: the dirty flag is raised only on a real change and never cleared here. The
// result tells the stream loaders whether the owner has to be informed.
template <class T>
bool Store(T& field, T value, bool& dirty)
{
    if (field == value)
        return false;
    field = value;
    dirty = true;
    return true;
}

int SendInt(CWnd* control, UINT msg, WPARAM wParam = 0, LPARAM lParam = 0)
{
    return static_cast<int>(control->SendMessage(msg, wParam, lParam));
}

}  // namespace

// ---- ValueInt

ValueInt::ValueInt(int controlId, const wchar_t* key, int value) : Value(controlId, key, kTypeInt), m_value(value) {}

bool ValueInt::Set(int value)
{
    return Store(m_value, value, m_dirty);
}

// Null text or text without a leading number stores 0 and does not count as a failure; the result
// says only whether the value changed.
bool ValueInt::FromString(const wchar_t* text)
{
    return Set(LeadingInteger(text));
}

// LoadScalar assigns the field without going through Set, so a value just read from the registry
// is not marked dirty.
void ValueInt::LoadRegistry(CRegistry* registry)
{
    LoadScalar(registry, m_value);
}
void ValueInt::SaveRegistry(CRegistry* registry)
{
    SaveScalar(registry, m_value);
}
// The lambda sends the value read through Set, whose result decides whether LoadScalar commits it
// to the owner.
bool ValueInt::LoadStream(DataStream* stream)
{
    return LoadScalar(stream, m_value, [this](int v) { return Set(v); });
}
bool ValueInt::SaveStream(DataStream* stream)
{
    return SaveScalar(stream, m_value);
}

void ValueInt::ToControl(CWnd* control, const ControlTableRow* row)
{
    if (!control || !row)
        return;
    switch (row->kind) {
    case kCtrlCombo: control->SendMessage(CB_SETCURSEL, static_cast<WPARAM>(m_value)); break;
    case kCtrlEdit: {
        CString text;
        text.Format(L"%d", m_value);
        control->SetWindowText(text);
        break;
    }
    case kCtrlSlider: control->SendMessage(TBM_SETPOS, TRUE, m_value); break;
    case kCtrlSpin: {
        // Must be read before the new position is set, or the delta below would come out as 0.
        // Going from 5 to 8 gives an iDelta of 3.
        const int previous = SendInt(control, UDM_GETPOS32);
        control->SendMessage(UDM_SETPOS32, 0, m_value);
        // The dialog follows spin changes through UDN_DELTAPOS, also for this one.
        NMUPDOWN notice = {};
        notice.hdr.hwndFrom = control->GetSafeHwnd();
        notice.hdr.idFrom = static_cast<UINT_PTR>(::GetDlgCtrlID(control->GetSafeHwnd()));
        notice.hdr.code = UDN_DELTAPOS;
        notice.iPos = m_value;
        notice.iDelta = m_value - previous;
        // Sent and not posted, because notice lives on this stack frame and has to stay valid
        // until the parent has handled it.
        if (HWND parent = ::GetParent(control->GetSafeHwnd()))
            ::SendMessageW(parent, WM_NOTIFY, notice.hdr.idFrom, reinterpret_cast<LPARAM>(&notice));
        break;
    }
    default: break;
    }
}

void ValueInt::FromControl(CWnd* control, const ControlTableRow* row)
{
    if (!control || !row)
        return;
    switch (row->kind) {
    // With nothing selected, CB_GETCURSEL returns CB_ERR (-1), and that is the number stored.
    case kCtrlCombo: Set(SendInt(control, CB_GETCURSEL)); break;
    case kCtrlEdit: {
        CString text;
        control->GetWindowText(text);
        // An emptied edit field reads as 0.
        Set(LeadingInteger(text));
        break;
    }
    case kCtrlSpin:
        // Shown with the 32-bit position, so read it back the same way; the
        // 16-bit query carries an error flag in its high word.
        Set(SendInt(control, UDM_GETPOS32));
        break;
    default: break;
    }
}

// Shows the text of the selected combo entry in the skin. The text comes from the dialog's combo
// box, so the page's handler and that control must exist.
void ValueInt::ToSkinWidget(const ControlTableRow* row)
{
    auto* widget = dynamic_cast<KW::Window::UI::XStatic*>(FindMirrorWidget(this, row, false));
    // The widget is tested first: FindMirrorWidget returns null for a null row, so a found widget
    // means row can be read.
    if (!widget || row->kind != kCtrlCombo || !m_owner || !m_owner->GetHandler())
        return;
    CWnd* combo = m_owner->GetHandler()->GetControl(m_controlId);
    if (!combo)
        return;
    // A stale index shows the first entry; the stored value is not marked.
    if (m_value >= SendInt(combo, CB_GETCOUNT))
        m_value = 0;
    // CB_GETLBTEXTLEN returns CB_ERR (-1) for an index without an entry, as with an empty combo or
    // a value of -1. The text then stays empty and the widget is blanked.
    const int length = SendInt(combo, CB_GETLBTEXTLEN, static_cast<WPARAM>(m_value));
    CString text;
    if (length > 0) {
        // CB_GETLBTEXT does not limit what it copies, so the buffer needs the full length plus one
        // place for the terminator.
        combo->SendMessage(CB_GETLBTEXT, static_cast<WPARAM>(m_value),
                           reinterpret_cast<LPARAM>(text.GetBuffer(length + 1)));
        // The combo wrote behind the string's back; this makes the string take its length from the
        // terminator.
        text.ReleaseBuffer();
    }
    widget->SetText(text);
}

// A row of another type is refused, since its defaultValue would not be meant as an integer.
bool ValueInt::SetDefault(const ValueTableRow* row)
{
    if (!row || row->type != kTypeInt)
        return false;
    return Set(static_cast<int>(row->defaultValue));
}

// ---- ValueColor

ValueColor::ValueColor(int controlId, const wchar_t* key, COLORREF value)
    : Value(controlId, key, kTypeColor), m_value(value)
{}

bool ValueColor::Set(COLORREF value)
{
    return Store(m_value, value, m_dirty);
}

void ValueColor::LoadRegistry(CRegistry* registry)
{
    LoadScalar(registry, m_value);
}
void ValueColor::SaveRegistry(CRegistry* registry)
{
    SaveScalar(registry, m_value);
}
// The COLORREF field selects the colour overload of scalar::Read, so the entry is read with
// ReadColor and not ReadInt.
bool ValueColor::LoadStream(DataStream* stream)
{
    return LoadScalar(stream, m_value, [this](COLORREF v) { return Set(v); });
}
bool ValueColor::SaveStream(DataStream* stream)
{
    return SaveScalar(stream, m_value);
}

void ValueColor::ToControl(CWnd* control, const ControlTableRow* row)
{
    if (!control || !row || row->kind != kCtrlColor)
        return;
    // The row's kind does not prove the window's class, so the cast decides whether there is a
    // swatch to paint.
    if (auto* swatch = dynamic_cast<CColorButton*>(control)) {
        swatch->SetColor(m_value);
        swatch->Invalidate(TRUE);
    }
}

bool ValueColor::SetDefault(const ValueTableRow* row)
{
    return row ? Set(static_cast<COLORREF>(row->defaultValue)) : false;
}

// ---- ValuePercent

ValuePercent::ValuePercent(int controlId, const wchar_t* key, int value)
    : Value(controlId, key, kTypePercent), m_value(value)
{}

// Clamps before comparing, so an out-of-range number that clamps to the current value is no change
// and leaves the dirty flag alone.
bool ValuePercent::Set(int value)
{
    return Store(m_value, Clamp(value), m_dirty);
}

void ValuePercent::LoadRegistry(CRegistry* registry)
{
    // The registry load bypasses Set and with it the clamp, so the clamp is repeated here. The
    // stream load needs no such step because it goes through Set.
    if (LoadScalar(registry, m_value))
        m_value = Clamp(m_value);
}
void ValuePercent::SaveRegistry(CRegistry* registry)
{
    SaveScalar(registry, m_value);
}
bool ValuePercent::LoadStream(DataStream* stream)
{
    return LoadScalar(stream, m_value, [this](int v) { return Set(v); });
}
bool ValuePercent::SaveStream(DataStream* stream)
{
    return SaveScalar(stream, m_value);
}

void ValuePercent::ToControl(CWnd* control, const ControlTableRow* row)
{
    if (!control || !row)
        return;
    if (row->kind == kCtrlSlider) {
        // The range is put right before the position, because a trackbar forces TBM_SETPOS into
        // its current range. These calls skip the redraw; TBM_SETPOS below asks for it.
        if (SendInt(control, TBM_GETRANGEMIN) != 0)
            control->SendMessage(TBM_SETRANGEMIN, FALSE, 0);
        if (SendInt(control, TBM_GETRANGEMAX) != 100)
            control->SendMessage(TBM_SETRANGEMAX, FALSE, 100);
        // A vertical trackbar has its minimum at the top, so 30 percent is set as position 70 to
        // make larger values sit higher.
        const bool vertical = (control->GetStyle() & TBS_VERT) != 0;
        control->SendMessage(TBM_SETPOS, TRUE, vertical ? 100 - m_value : m_value);
    } else if (row->kind == kCtrlSpin) {
        // UDM_SETPOS takes a 16-bit position in the low word, which is wide enough for a
        // percentage.
        control->SendMessage(UDM_SETPOS, 0, MAKELPARAM(static_cast<WORD>(m_value & 0xFFFF), 0));
    }
}

void ValuePercent::FromControl(CWnd* control, const ControlTableRow* row)
{
    if (!control || !row || row->kind != kCtrlSlider)
        return;
    // ToControl sets the range to 0..100, which makes the span 100 and the position the percentage
    // itself. A zero span would divide by zero below, so the value is then kept.
    const int span = SendInt(control, TBM_GETRANGEMAX) - SendInt(control, TBM_GETRANGEMIN);
    if (span == 0)
        return;
    // Multiplying first keeps the fraction: position 50 on a range of 0 to 200 gives 5000 / 200 =
    // 25, where 50 / 200 would give 0. On a vertical slider that 25 is then stored as 75.
    const int value = SendInt(control, TBM_GETPOS) * 100 / span;
    // A vertical slider shows the value upside down (top = 100); read it back the same way.
    Set((control->GetStyle() & TBS_VERT) ? 100 - value : value);
}

void ValuePercent::ToSkinWidget(const ControlTableRow* row)
{
    if (auto* widget = dynamic_cast<KW::Window::UI::XProgress*>(FindMirrorWidget(this, row, false)))
        widget->SetPos(m_value);
}

bool ValuePercent::SetDefault(const ValueTableRow* row)
{
    if (!row || row->type != kTypePercent)
        return false;
    return Set(static_cast<int>(row->defaultValue));
}

}  // namespace OvMMPlayer::Option
