/*
 * Turns widget ids of the control box into player commands, menus and option changes. The
 * constructor fills a table that gives each id an option value, a reset of one or an action.
 * OnWidget looks the id up and carries the user's change into the option page, while ShowValue
 * brings the stored value back to the widget. Pages and values are fetched from the Director at
 * each use, so none are held here. The two menu fillers are shared by all handlers and are read at
 * the moment of the click.
 */
#include "player/ui/control_box/control_box_handler.h"

#include <atomic>
#include <cwchar>

#include "player/commands/menu_item_ids.h"
#include "player/playback/handler_view.h"
#include "player/settings/director.h"
#include "player/settings/option_types.h"
#include "player/settings/page.h"
#include "player/settings/page_index.h"
#include "player/settings/pages/page_audio.h"
#include "player/settings/pages/page_subtitle.h"
#include "player/settings/pages/page_video.h"
#include "player/settings/values.h"
#include "player/ui/menus/menu_generator.h"
#include "player/ui/skin/skin_section_window.h"
#include "player/ui/widgets/xbutton.h"
#include "player/ui/widgets/xprogress.h"

using KW::Window::UI::XCheckButton;
using KW::Window::UI::XProgress;
using KW::Window::UI::XWindow;

namespace OvMMPlayer {

namespace {

// Null until a filler is set, and until then the button does nothing. Being atomic, the pointer
// can be replaced from another thread while a click reads it.
std::atomic<ControlBoxMenuFiller> g_presetFiller{nullptr};
std::atomic<ControlBoxMenuFiller> g_charsetFiller{nullptr};

// The same number that client_subtitle_size_up runs; here it only selects the message shown after
// a reset.
constexpr int kFontSizeCommand = 0x1E13;

// The command number is a template argument, so each table row gets a plain function of the Action
// shape with no stored data. The view is used unchecked: OnWidget runs an action only when it has
// one.
template <int Command>
void RunCommand(ControlBoxHandler&, HandlerView* view, const wchar_t*, XWindow*)
{
    view->ExecuteCommand(Command);
}

// One button stands for two commands, which RunCommand with its single number cannot express.
void ClearRepeat(ControlBoxHandler&, HandlerView* view, const wchar_t*, XWindow*)
{
    view->ExecuteCommand(0x180B);
    view->ExecuteCommand(0x180C);
}

void Capture(ControlBoxHandler&, HandlerView* view, const wchar_t*, XWindow*)
{
    view->ShowCaptureDialog();
}

template <int Menu>
void GeneratedMenu(ControlBoxHandler& handler, HandlerView* view, const wchar_t*, XWindow* widget)
{
    if (!widget || !handler.GetDirector())
        return;
    // The menu belongs to the generator, which must live until the popup has closed. PopMenuBelow
    // returns only then, so a local object is enough.
    MenuGenerator generator(handler.GetDirector());
    if (generator.Build(Menu))
        ControlBoxHandler::PopMenuBelow(view, widget, generator.GetMenu().GetSafeHmenu());
}

// Unlike GeneratedMenu, this makes the menu itself and so has to destroy it. The filler only adds
// items and must not keep the handle, which is invalid after the return.
void FilledMenu(HandlerView* view, XWindow* widget, ControlBoxMenuFiller filler)
{
    if (!widget || !filler)
        return;
    HMENU menu = ::CreatePopupMenu();
    if (!menu)
        return;
    filler(menu);
    // An empty menu is not shown, and neither is one whose count fails and comes back as -1. Both
    // still reach the DestroyMenu below.
    if (::GetMenuItemCount(menu) > 0)
        ControlBoxHandler::PopMenuBelow(view, widget, menu);
    ::DestroyMenu(menu);
}

void PresetFunctions(ControlBoxHandler&, HandlerView* view, const wchar_t*, XWindow* widget)
{
    // Loaded on each click, so a filler set after the panel was made takes effect at once.
    FilledMenu(view, widget, g_presetFiller.load());
}

void Charsets(ControlBoxHandler&, HandlerView* view, const wchar_t*, XWindow* widget)
{
    FilledMenu(view, widget, g_charsetFiller.load());
}

// The steps match the reset branch of OnWidget, but this needs an action of its own because of the
// message at the end. That message is shown even when ResetValue returns false and nothing is
// committed.
void ResetFontSize(ControlBoxHandler& handler, HandlerView*, const wchar_t*, XWindow*)
{
    Option::Page* page = handler.GetDirector() ? handler.GetDirector()->GetPage(Option::kSubtitlePage) : nullptr;
    if (!page)
        return;
    if (page->ResetValue(Option::PageSubtitle::kFontSize)) {
        page->Commit(Option::PageSubtitle::kFontSize);
        page->Apply(Option::PageSubtitle::kFontSize);
    }
    page->ShowCommandMessage(kFontSizeCommand);
}

// The kind has to fit both sides: kTypePercent pairs a slider with a ValuePercent, kTypeBool a
// check button with a ValueBool. On a mismatch the casts in OnWidget and ShowValue give null and
// nothing happens.
ControlBoxEntry Value(int page, int value, int kind)
{
    ControlBoxEntry e;
    e.page = page;
    e.value = value;
    e.kind = kind;
    return e;
}

// Names the same page and value as the slider it resets. With kTypeNone it is never read or
// written as a value; the flag alone decides.
ControlBoxEntry Reset(int page, int value)
{
    ControlBoxEntry e = Value(page, value, Option::kTypeNone);
    e.reset = true;
    return e;
}

// Page and value keep their defaults and are not looked at, since OnWidget tests the action first.
ControlBoxEntry Act(ControlBoxEntry::Action action)
{
    ControlBoxEntry e;
    e.action = action;
    return e;
}

}  // namespace

// Passing null turns the preset button off again.
void SetEqualizerPresetMenuFiller(ControlBoxMenuFiller filler)
{
    g_presetFiller.store(filler);
}

void SetSubtitleCharsetMenuFiller(ControlBoxMenuFiller filler)
{
    g_charsetFiller.store(filler);
}

ControlBoxHandler::ControlBoxHandler(Option::Director* director) : m_director(director)
{
    using Option::kTypeBool;
    using Option::kTypePercent;
    const int v = Option::kVideoPage;
    using Video = Option::PageVideo;
    using Audio = Option::PageAudio;
    // The keys have to equal the ids in the skins letter for letter, so spellings such as
    // client_video_constrast and client_video_colorton must stay. An id that is not listed is
    // ignored by OnWidget.
    m_entries = {
        {L"client_video_brightness", Value(v, Video::kLuminosity, kTypePercent)},
        {L"client_video_constrast", Value(v, Video::kContrast, kTypePercent)},
        {L"client_video_saturation", Value(v, Video::kChroma, kTypePercent)},
        {L"client_video_colorton", Value(v, Video::kColorTone, kTypePercent)},
        {L"client_video_brightness_reset", Reset(v, Video::kLuminosity)},
        {L"client_video_constrast_reset", Reset(v, Video::kContrast)},
        {L"client_video_saturation_reset", Reset(v, Video::kChroma)},
        {L"client_video_colorton_reset", Reset(v, Video::kColorTone)},
        {L"client_video_effect_blur", Value(v, Video::kSmooth, kTypeBool)},
        {L"client_video_effect_sharpen", Value(v, Video::kSharpen, kTypeBool)},
        {L"client_video_effect_deblock", Value(v, Video::kDeblock, kTypeBool)},
        {L"client_video_effect_denoise", Value(v, Video::kDenoise, kTypeBool)},
        {L"client_video_effect_noise", Value(v, Video::kNoise, kTypeBool)},
        {L"client_video_effect_deinterlace", Value(v, Video::kDeinterace, kTypeBool)},
        {L"client_video_effect_level", Value(v, Video::kAdjustLevel, kTypeBool)},
        {L"client_video_capture", Act(Capture)},
        {L"client_video_aspectratio", Act(GeneratedMenu<MenuId::kScreenRatios>)},
        {L"client_audio_eq_preset", Act(GeneratedMenu<MenuId::kEqualizer>)},
        {L"client_audio_eq_on", Value(Option::kAudioPage, Audio::kUseEqualizer, kTypeBool)},
        {L"client_audio_eq_reset", Act(RunCommand<0x1C11>)},
        {L"client_audio_eq_func", Act(PresetFunctions)},
        {L"client_subtitle_size_up", Act(RunCommand<0x1E13>)},
        {L"client_subtitle_size_down", Act(RunCommand<0x1E14>)},
        {L"client_subtitle_size_reset", Act(ResetFontSize)},
        {L"client_subtitle_pos_up", Act(RunCommand<0x1E0D>)},
        {L"client_subtitle_pos_down", Act(RunCommand<0x1E0E>)},
        {L"client_subtitle_pos_left", Act(RunCommand<0x1E0F>)},
        {L"client_subtitle_pos_right", Act(RunCommand<0x1E10>)},
        {L"client_subtitle_pos_reset", Act(RunCommand<0x1E0C>)},
        {L"client_subtitle_fast", Act(RunCommand<0x1E16>)},
        {L"client_subtitle_slow", Act(RunCommand<0x1E17>)},
        {L"client_subtitle_timing_reset", Act(RunCommand<0x1E15>)},
        {L"client_subtitle_charset", Act(Charsets)},
        {L"client_playback_backward2", Act(RunCommand<0x1818>)},
        {L"client_playback_backward", Act(RunCommand<0x1816>)},
        {L"client_playback_forward", Act(RunCommand<0x1817>)},
        {L"client_playback_forward2", Act(RunCommand<0x1819>)},
        {L"client_playback_speed_default", Act(RunCommand<0x1801>)},
        {L"client_playback_speed_slow", Act(RunCommand<0x1803>)},
        {L"client_playback_speed_fast", Act(RunCommand<0x1802>)},
        {L"client_playback_repeat_start_set", Act(RunCommand<0x1809>)},
        {L"client_playback_repeat_stop_set", Act(RunCommand<0x180A>)},
        {L"client_playback_repeat_reset", Act(ClearRepeat)},
    };
    // Ten sliders whose digit is the offset from kEQ0: client_audio_eq3 gets kEQ0 + 3. This needs
    // the ten equalizer values to be numbered without a gap.
    for (int band = 0; band < 10; ++band)
        m_entries[L"client_audio_eq" + std::to_wstring(band)] =
            Value(Option::kAudioPage, Option::PageAudio::kEQ0 + band, kTypePercent);
}

ControlBoxHandler::~ControlBoxHandler() = default;

// Null for an unknown id; a null id is looked up as empty text. The pointer leads into the table
// itself, so it is good only as long as the handler lives.
const ControlBoxEntry* ControlBoxHandler::Find(const wchar_t* id) const
{
    auto it = m_entries.find(id ? id : L"");
    return it == m_entries.end() ? nullptr : &it->second;
}

void ControlBoxHandler::OnWidget(HandlerView* view, const wchar_t* id, XWindow* widget)
{
    const ControlBoxEntry* entry = Find(id);
    if (!entry)
        return;
    // An action entry ends here even without a view. Falling through would treat its default page
    // and value as an option.
    if (entry->action) {
        if (view)
            entry->action(*this, view, id, widget);
        return;
    }
    Option::Page* page = m_director ? m_director->GetPage(entry->page) : nullptr;
    if (!page)
        return;
    // Has to come before the value handling, as a reset's kind matches neither branch there. The
    // new value is not shown here; the dialog refreshes its widgets after a reset entry.
    if (entry->reset) {
        if (page->ResetValue(entry->value)) {
            page->Commit(entry->value);
            page->Apply(entry->value);
        }
        return;
    }
    Option::Value* value = page->GetValue(entry->value);
    bool changed = false;
    if (entry->kind == Option::kTypeBool) {
        auto* button = dynamic_cast<XCheckButton*>(widget);
        auto* flag = dynamic_cast<Option::ValueBool*>(value);
        // True only if the widget and the value have the expected classes and Set returns true. A
        // missing value gives a null flag and ends the chain.
        changed = button && flag && flag->Set(button->GetCheck());
    } else if (entry->kind == Option::kTypePercent) {
        auto* slider = dynamic_cast<XProgress*>(widget);
        auto* percent = dynamic_cast<Option::ValuePercent*>(value);
        changed = slider && percent && percent->Set(slider->GetPos());
    }
    // When Set returns false, nothing is committed or applied. The value cannot be null inside,
    // because changed needs a successful cast of it.
    if (changed) {
        page->CommitValue(value);
        page->ApplyValue(value);
    }
}

// The reverse of OnWidget: it only reads the option and sets the widget, without a commit or an
// apply. Actions and resets have no state to show. Without a page the value is null, both casts
// fail and the widget stays as it is.
void ControlBoxHandler::ShowValue(const ControlBoxEntry& entry, XWindow* widget) const
{
    if (entry.action || entry.reset || !widget || !m_director)
        return;
    Option::Page* page = m_director->GetPage(entry.page);
    Option::Value* value = page ? page->GetValue(entry.value) : nullptr;
    if (entry.kind == Option::kTypePercent) {
        auto* slider = dynamic_cast<XProgress*>(widget);
        if (auto* percent = dynamic_cast<Option::ValuePercent*>(value); slider && percent)
            slider->SetPos(percent->Get());
    } else if (entry.kind == Option::kTypeBool) {
        auto* button = dynamic_cast<XCheckButton*>(widget);
        if (auto* flag = dynamic_cast<Option::ValueBool*>(value); button && flag)
            button->SetCheck(flag->Get());
    }
}

// Only the equalizer's check box has an effect on other controls. The view and the widget are not
// used, so LoadSkin can pass null for the widget when it sets the first state.
void ControlBoxHandler::OnCheckState(HandlerView*, CSkinWnd* section, const wchar_t* id, XWindow*, bool on)
{
    if (!section || !id || _wcsicmp(id, L"client_audio_eq_on") != 0)
        return;
    // A control that the skin leaves out is skipped.
    auto enable = [&](const std::wstring& name) {
        if (XWindow* widget = section->FindWidget(name.c_str()))
            widget->SetEnabled(on);
    };
    for (int band = 0; band < 10; ++band)
        enable(L"client_audio_eq" + std::to_wstring(band));
    // With the ten bands these make thirteen controls. The check box itself is not among them, or
    // the equalizer could not be switched on again once it was off.
    for (const wchar_t* name : {L"client_audio_eq_preset", L"client_audio_eq_reset", L"client_audio_eq_func"})
        enable(name);
}

// Blocks until the menu is closed, which is why callers may destroy it right after. The owner is
// the view's window, not the panel, so the chosen command is sent there. Without a view window
// nothing is shown.
void ControlBoxHandler::PopMenuBelow(HandlerView* view, XWindow* widget, HMENU menu)
{
    HWND owner = view ? view->GetViewWindow() : nullptr;
    if (!owner || !menu || !widget)
        return;
    const RECT* rect = widget->GetRect();
    // The lower left corner in the host's client coordinates, while TrackPopupMenu expects screen
    // ones. A widget with left 10 and bottom 40, in a host whose client area starts at 200, 300,
    // opens its menu at 210, 340.
    POINT at = {rect->left, rect->bottom};
    if (HWND host = widget->GetHostHandle())
        ::ClientToScreen(host, &at);
    ::TrackPopupMenu(menu, TPM_RIGHTBUTTON, at.x, at.y, 0, owner, nullptr);
}

}  // namespace OvMMPlayer
