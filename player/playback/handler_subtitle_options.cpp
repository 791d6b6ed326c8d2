// The subtitle option rows and subtitle commands of the player handler: the
// output, visibility, style and placement sent to the subtitle transform,
// timing and its saving into SAMI files, and the choice of subtitle streams,
// groups and languages.
#include "player/playback/player_handler.h"

#include <functional>

#include "framework/system/current_objects.h"
#include "framework/text/ui_text.h"
#include "framework/threading/singleton.h"
#include "platform/ovavf/ovavf_interfaces.h"
#include "player/graph/filter_director.h"
#include "player/playback/graph_streams.h"
#include "player/playback/player.h"
#include "player/playback/handler_video_features.h"
#include "player/playback/player_neighbours.h"
#include "player/settings/director.h"
#include "player/settings/page.h"
#include "player/settings/page_index.h"
#include "player/settings/pages/page_play.h"
#include "player/settings/pages/page_subtitle.h"
#include "player/settings/values.h"
#include "player/subtitles/sami_timing.h"

namespace OvMMPlayer {

namespace {

constexpr int kCharsetFeature = 1502;
// Replaces the font chosen in the options when ApplySubtitleFont finds the embedded font switched
// on and the view's private font loaded.
constexpr wchar_t kEmbeddedFontName[] = L"필기체";

// Changes one field of the transform's text style; false when the style
// could not be read or taken back.
bool ChangeStyle(const std::function<bool(ovavf::SubtitleStyle&)>& change)
{
    // The transform takes the style as a whole, so it is read, changed in place and put back;
    // starting from a blank style would wipe the fields that other rows have set. When the change
    // function returns false the put is skipped and the result is false as well, so false can also
    // mean that there was nothing to change.
    CComPtr<ovavf::ISubtitleControl> control = SubtitleControl();
    ovavf::SubtitleStyle style;
    if (!control || FAILED(control->GetTextStyle(&style)) || !change(style))
        return false;
    return SUCCEEDED(control->PutTextStyle(&style));
}

// T is deduced from both the field and the value, so the two types must match exactly. An int
// passed for a double field does not compile, which is why ApplyFontSize casts its number first.
template <class T>
bool SetStyleField(T ovavf::SubtitleStyle::*field, T value)
{
    return ChangeStyle([&](ovavf::SubtitleStyle& style) {
        style.*field = value;
        return true;
    });
}

// One coordinate of the placement, the other kept; the options' placement overrides the file's.
void PutPlacementPercent(bool horizontal, int percent)
{
    CComPtr<ovavf::ISubtitleControl> control = SubtitleControl();
    BOOL override = FALSE;
    int x = 0, y = 0;
    // The put is skipped when the read fails, since the coordinate to keep would then be unknown.
    // With a placement of 50, 90, a horizontal change to 30 puts 30, 90 and a vertical one puts
    // 50, 30.
    if (control && SUCCEEDED(control->GetPlacement(&override, &x, &y)))
        control->PutPlacement(TRUE, horizontal ? percent : x, horizontal ? y : percent);
}

// Maps 0 to 100 percent onto 0 to 255 and clamps anything outside that range, so the cast to BYTE
// cannot wrap. The multiplication comes before the integer division: 50 gives 12750 / 100 = 127,
// while 50 / 100 first would give 0.
BYTE AlphaOf(int percent)
{
    return static_cast<BYTE>(percent <= 0 ? 0 : percent >= 100 ? 255 : 255 * percent / 100);
}

// Sets a boolean row of the Subtitle page, stores it and runs its callback.
void SetSubtitleSwitch(Option::Page* page, int row, bool on)
{
    auto* value = page ? dynamic_cast<Option::ValueBool*>(page->GetValue(row)) : nullptr;
    if (!value)
        return;
    // The value has to be set before Commit and Apply, because both work on what the row holds at
    // that moment. Apply runs the row's callback before this function returns, so a callback that
    // uses this helper is nested around another callback.
    value->Set(on);
    page->Commit(row);
    page->Apply(row);
}

}  // namespace

void PlayerHandler::RefreshVideo()
{
    if (Player::Player* player = CurrentPlayer())
        player->RefreshVideoPosition(0);
}

// ---- commands

void PlayerHandler::ShowSubtitleSettings()
{
    if (m_playView)
        m_playView->ShowSettingFrame(2);
}

// Equal multiplier and divisor make a ratio of 1, so a rate correction is dropped together with
// the delay.
void PlayerHandler::ResetSubtitleTiming()
{
    if (CComPtr<ovavf::ISubtitleControl> control = SubtitleControl())
        control->PutSubtitleTiming(0, 1000, 1000);
}

// Moves the delay by one step in the given direction, -1 or 1, and hands the multiplier and
// divisor back as read. The sync unit option is a zero-based index of 100 ms steps: index 0 moves
// by 100 and index 4 by 500, so a delay of 200 becomes 700 or -300. The option is read at each
// step, so a new unit counts from the next key press.
void PlayerHandler::StepSubtitleTiming(int direction)
{
    CComPtr<ovavf::ISubtitleControl> control = SubtitleControl();
    int delay = 0, multiplier = 0, divisor = 0;
    int unit = 0;
    if (!control || FAILED(control->GetSubtitleTiming(&delay, &multiplier, &divisor)) ||
        !Player::ReadValueNumber(GetOptionValue(Option::kSubtitlePage, Option::PageSubtitle::kSyncUnit), &unit))
        return;
    control->PutSubtitleTiming(delay + direction * (unit * 100 + 100), multiplier, divisor);
}

void PlayerHandler::SubtitleTimingEarlier()
{
    StepSubtitleTiming(-1);
}

void PlayerHandler::SubtitleTimingLater()
{
    StepSubtitleTiming(1);
}

// Writes the current delay into the subtitle file itself. It does nothing when the delay is 0 or
// the loaded file is not a .smi file. Only the delay goes into the file; the multiplier and
// divisor are fetched because the call returns all three together.
void PlayerHandler::SaveSubtitleTiming()
{
    CComPtr<ovavf::ISubtitleControl> control = SubtitleControl();
    int delay = 0, multiplier = 0, divisor = 0;
    if (!control || FAILED(control->GetSubtitleTiming(&delay, &multiplier, &divisor)) || delay == 0)
        return;
    wchar_t path[1024] = {};
    if (FAILED(control->GetFileName(path)))
        return;
    // The search is for the last dot, so "film.en.smi" is judged by ".smi", and the comparison
    // ignores case. A last dot that belongs to a folder name, as in "a.b\film", is no extension
    // and ends the command.
    const wchar_t* dot = wcsrchr(path, L'.');
    if (!dot || wcschr(dot, L'\\') || _wcsicmp(dot, L".smi") != 0)
        return;
    // Once the times in the file have moved, the lines loaded earlier no longer match it, so the
    // file is loaded again. A failed shift skips the load.
    if (ShiftSamiTiming(path, delay))
        LoadMatchingSubtitle(path, false);
}

// ---- streams, groups and languages

void PlayerHandler::SelectSubtitleStream(int index)
{
    CComPtr<IGraphBuilder2> graph = Player::Director()->GetGraph();
    std::wstring name;
    const StreamChoice choice = EnableGraphStream(graph, StreamKind::kSubtitle, index, &name);
    // Only a graph without a selector stops here. Any other result still reaches the view below,
    // even when no stream was enabled and no message is shown.
    if (choice == StreamChoice::kNoSelector)
        return;
    if (choice == StreamChoice::kEnabled && !name.empty())
        ShowOSD(L"%s : %s", GetUiText(L"//common/subtitle_lang").GetString(), name.c_str());
    if (m_playView) {
        m_playView->EnableSubtitleStream(index);
        m_playView->FitWindowToVideo(1, 0);
    }
}

// Picks a subtitle group by its zero-based number and makes sure the selected language lies within
// it. Languages are numbered through all groups in order, so the group's first language has to be
// found by adding up the sizes of the groups before it.
void PlayerHandler::SelectSubtitleGroup(int group)
{
    CComPtr<ovavf::ISubtitleControl> control = SubtitleControl();
    int current = 0, groups = 0;
    if (!control || FAILED(control->GetSelectedLanguage(&current)) || FAILED(control->GetGroupCount(&groups)))
        return;
    // Undoes an earlier pick, so that the count below starts with every group set to TRUE; the
    // picked group is then the one set to FALSE.
    for (int i = 0; i < groups; ++i)
        control->SetGroupState(i, TRUE);
    // Starts at -1 so that it holds the last language index passed so far. With groups of 2 and 3
    // languages and group 1 wanted, the first round leaves first at 1 and group at 0; the second
    // raises first to 2, and a current language from 2 to 4 is kept.
    int first = -1;
    bool keepsCurrent = false;
    for (int j = 0; j < groups; ++j) {
        BOOL state = FALSE;
        int count = 0;
        if (FAILED(control->GetGroupState(j, &state)) || FAILED(control->GetGroupLanguageCount(j, &count)))
            return;
        if (state && group == 0) {
            ++first;
            keepsCurrent = current >= first && current < first + count;
            control->SetGroupState(j, FALSE);
            break;
        }
        // Only groups whose state is TRUE use up the number being counted down, while the
        // languages of every group passed are added, because the language numbering includes them
        // all.
        if (state)
            --group;
        first += count;
    }
    // A language already inside the group stays selected, so picking the same group again does not
    // jump back to its first language. With no groups at all first is still -1, and nothing is
    // put.
    if (!keepsCurrent && first != -1)
        control->PutSelectedLanguage(first);
    if (Player::Player* player = CurrentPlayer())
        player->RefreshVideoPosition(1);
}

void PlayerHandler::SelectSubtitleLanguage(int language)
{
    CComPtr<ovavf::ISubtitleControl> control = SubtitleControl();
    int groups = 0;
    if (!control || FAILED(control->GetGroupCount(&groups)))
        return;
    // Releases a group picked by SelectSubtitleGroup before the language is put, as the new
    // language may lie in another group.
    for (int i = 0; i < groups; ++i)
        control->SetGroupState(i, TRUE);
    if (FAILED(control->PutSelectedLanguage(language)))
        return;
    if (Player::Player* player = CurrentPlayer()) {
        // The window is fitted before the video position is refreshed, so the refresh works with
        // the new window size.
        if (m_playView)
            m_playView->FitWindowToVideo(1, 0);
        player->RefreshVideoPosition(1);
    }
}

// ---- Subtitle page

int PlayerHandler::ApplySubtitleOutputDevice(Option::Value* value)
{
    // The phase is compared as a whole, not tested for a bit, so the output is switched only in
    // the opened phase alone or with no phase set. In other phases the callback just refreshes the
    // video position.
    if (m_phase == kPhaseOpened || m_phase == 0) {
        if (CComPtr<ovavf::ISubtitleControl> control = SubtitleControl()) {
            if (Player::ValueNumber(value) == 0) {
                control->SetSubtitleOutputMode(1);
                control->SetSubtitlePresenter(nullptr);
            } else if (CComPtr<IUnknown> presenter = Player::Director()->GetAllocatorPresenter()) {
                // The output mode is left as it is here; the other two branches set a mode and
                // clear the presenter, so one from an earlier choice does not stay attached.
                control->SetSubtitlePresenter(presenter);
            } else {
                // A renderer with a mixer lays the lines over the video as a bitmap
                // (mode 0); for the others the transform draws them into the frames (mode 1).
                const int kind = Player::Director()->GetRendererKind();
                control->SetSubtitleOutputMode(kind == 3 || kind == 5 || kind == 7 || kind == 8 ? 0 : 1);
                control->SetSubtitlePresenter(nullptr);
            }
        }
    }
    RefreshVideo();
    return 1;
}

int PlayerHandler::ApplyShowSubtitle(Option::Value* value)
{
    const bool show = Player::ValueNumber(value) != 0;
    if (CComPtr<ovavf::ISubtitleControl> control = SubtitleControl())
        control->PutHideSubtitles(!show);
    // While the graph is being made ready, the window is fitted only if the screen size option is
    // not 0; in other phases that option is not consulted. A stopped view is never resized from
    // here.
    if (m_playView && !m_playView->IsStopped() &&
        (m_phase != kPhaseGraphReady || OptionNumber(Option::kPlayPage, Option::PagePlay::kScreenSize, 0) != 0))
        m_playView->FitWindowToVideo(1, 1);
    if (m_playView && m_playView->IsOverlayRunning()) {
        CString element;
        element.Format(L"<subtitle show='%s'/>", show ? L"true" : L"false");
        SendOverlay(element);
    }
    return 1;
}

int PlayerHandler::ApplyAutoBRTag(Option::Value* value)
{
    if (CComPtr<ovavf::ISubtitleControl> control = SubtitleControl())
        control->PutAutoLineBreak(Player::ValueNumber(value) != 0);
    return 1;
}

int PlayerHandler::ApplyForceStyle(Option::Value* value)
{
    CComPtr<ovavf::ISubtitleControl> control = SubtitleControl();
    BOOL first = FALSE, forced = FALSE, third = FALSE;
    const BOOL wanted = Player::ValueNumber(value) != 0;
    // The three flags can only be put together, so the first and third go back as they were read.
    // Both sides are reduced to true or false before comparing, since a BOOL may hold any nonzero
    // value, and the put is skipped when nothing would change.
    if (control && SUCCEEDED(control->GetStyleFlags(&first, &forced, &third)) && (forced != 0) != (wanted != 0))
        control->PutStyleFlags(first, wanted, third);
    return 1;
}

int PlayerHandler::ApplyExtendVideo(Option::Value* value)
{
    const bool on = Player::ValueNumber(value) != 0;
    SetStyleField(&ovavf::SubtitleStyle::relativeTo, on ? 0 : 1);
    // Extending and restricting exclude each other. Switching the restriction off runs
    // ApplyRestrictVideoRect with 0, which switches no other row, so the callbacks do not call
    // each other endlessly.
    if (on)
        SetSubtitleSwitch(value->GetOwner(), Option::PageSubtitle::kRestrictVideoRect, false);
    RefreshVideo();
    return 1;
}

int PlayerHandler::ApplyExtendVideoBySize(Option::Value* value)
{
    if (Player::ValueNumber(value))
        SetSubtitleSwitch(value->GetOwner(), Option::PageSubtitle::kRestrictVideoRect, false);
    RefreshVideo();
    return 1;
}

int PlayerHandler::ApplyRestrictVideoRect(Option::Value* value)
{
    if (Player::ValueNumber(value)) {
        Option::Page* page = value->GetOwner();
        // Both rows are cleared before either callback runs. A callback that still found its row
        // on would switch the restriction off again through SetSubtitleSwitch.
        for (int row : {Option::PageSubtitle::kExtendVideo, Option::PageSubtitle::kExtendVideoBySize})
            if (auto* extend = dynamic_cast<Option::ValueBool*>(page->GetValue(row)))
                extend->Set(false);
        page->Commit(Option::PageSubtitle::kExtendVideo);
        page->Commit(Option::PageSubtitle::kExtendVideoBySize);
        page->Apply(Option::PageSubtitle::kExtendVideo);
        page->Apply(Option::PageSubtitle::kExtendVideoBySize);
    }
    RefreshVideo();
    return 1;
}

// Reads both font rows from the page instead of using the value passed in, so the result is the
// same whichever of them changed. The value must belong to a page, as its owner is used without a
// check.
int PlayerHandler::ApplySubtitleFont(Option::Value* value)
{
    Option::Page* page = value->GetOwner();
    auto* embedded = dynamic_cast<Option::ValueBool*>(page->GetValue(Option::PageSubtitle::kUseEmbeddedFont));
    auto* name = dynamic_cast<Option::ValueString*>(page->GetValue(Option::PageSubtitle::kFontName));
    CString font = name ? name->Get() : CString();
    if (embedded && embedded->Get() && m_playView && m_playView->IsPrivateFontLoaded())
        font = kEmbeddedFontName;
    ChangeStyle([&](ovavf::SubtitleStyle& style) {
        style.fontName = font;
        return true;
    });
    return 1;
}

// The option holds a list index, which is first turned into a charset and then given to three
// places: the view, the video transform and the text style. Each is tried on its own, so a missing
// transform does not keep the others from being updated.
int PlayerHandler::ApplyCharSet(Option::Value* value)
{
    const int charset = Option::CharsetFromIndex(Player::ValueNumber(value));
    if (m_playView)
        m_playView->SetSubtitleCharset(charset);
    CComPtr<ovavf::ITransformControl> control;
    if (CComPtr<IBaseFilter> transform = Player::Director()->GetVideoTransform())
        if (SUCCEEDED(transform->QueryInterface(ovavf::IID_ITransformControl, reinterpret_cast<void**>(&control))))
            control->SetFeature(kCharsetFeature, charset);
    SetStyleField(&ovavf::SubtitleStyle::charSet, charset);
    return 1;
}

int PlayerHandler::ApplyFontSize(Option::Value* value)
{
    // The refresh follows only when the transform took the new size.
    if (SetStyleField(&ovavf::SubtitleStyle::fontSize, static_cast<double>(Player::ValueNumber(value))))
        RefreshVideo();
    return 1;
}

int PlayerHandler::ApplySubtitleBold(Option::Value* value)
{
    const int weight = Player::ValueNumber(value) ? FW_BOLD : 0;
    ChangeStyle([&](ovavf::SubtitleStyle& style) {
        // Returning false makes ChangeStyle stop before the put, so an unchanged weight causes no
        // style update. Off is stored as weight 0, not FW_NORMAL, so a style read back with 400
        // still counts as different.
        if (style.fontWeight == weight)
            return false;
        style.fontWeight = weight;
        return true;
    });
    return 1;
}

int PlayerHandler::ApplySubtitleItalic(Option::Value* value)
{
    const BYTE italic = Player::ValueNumber(value) ? 1 : 0;
    ChangeStyle([&](ovavf::SubtitleStyle& style) {
        if (style.italic == italic)
            return false;
        style.italic = italic;
        return true;
    });
    return 1;
}

int PlayerHandler::ApplyHorz(Option::Value* value)
{
    PutPlacementPercent(true, Player::ValueNumber(value));
    return 1;
}

int PlayerHandler::ApplyVert(Option::Value* value)
{
    PutPlacementPercent(false, Player::ValueNumber(value));
    RefreshVideo();
    return 1;
}

// Rows that put one field of the style and nothing else.
#define VAZ_STYLE_CALLBACK(name, field, expression)                                                                    \
    int PlayerHandler::name(Option::Value* value)                                                                      \
    {                                                                                                                  \
        const int v = Player::ValueNumber(value);                                                                      \
        ChangeStyle([&](ovavf::SubtitleStyle& style) {                                                                 \
            style.field = expression;                                                                                  \
            return true;                                                                                               \
        });                                                                                                            \
        return 1;                                                                                                      \
    }
// In each row v is the option's number, and the expression turns it into the field's unit.
// Dividing by 10.0 keeps tenths, so 15 becomes 1.5, where an integer division would give 1. Line
// spacing goes in steps of 5, so 3 becomes 15, and the zero-based alignment choice is raised by
// one. A color and its opacity share an index: 0 for the text, 2 for the outline and 3 for the
// shadow. The functions return true from the change, so the style is put even if the value is the
// same.
VAZ_STYLE_CALLBACK(ApplyLetterSpacing_v2, fontSpacing, v / 10.0)
VAZ_STYLE_CALLBACK(ApplyLineSpacing_v3, lineSpacing, v * 5)
VAZ_STYLE_CALLBACK(ApplyScaleX, fontScaleX, static_cast<double>(v))
VAZ_STYLE_CALLBACK(ApplyScaleY, fontScaleY, static_cast<double>(v))
VAZ_STYLE_CALLBACK(ApplyColorSubtitle, colors[0], static_cast<COLORREF>(v))
VAZ_STYLE_CALLBACK(ApplyColorOutline, colors[2], static_cast<COLORREF>(v))
VAZ_STYLE_CALLBACK(ApplyColorShadow, colors[3], static_cast<COLORREF>(v))
VAZ_STYLE_CALLBACK(ApplyOpacitySubtitle, alpha[0], AlphaOf(v))
VAZ_STYLE_CALLBACK(ApplyOpacityOutline, alpha[2], AlphaOf(v))
VAZ_STYLE_CALLBACK(ApplyOpacityShadow, alpha[3], AlphaOf(v))
VAZ_STYLE_CALLBACK(ApplyWidthOutline_v2, outlineWidth, v / 10.0)
VAZ_STYLE_CALLBACK(ApplyDepthShadow_v2, shadowDepth, v / 10.0)
VAZ_STYLE_CALLBACK(ApplyTextAlignment, textAlignment, v + 1)
VAZ_STYLE_CALLBACK(ApplyMarginTop, marginRect.top, v)
VAZ_STYLE_CALLBACK(ApplyMarginLeft, marginRect.left, v)
VAZ_STYLE_CALLBACK(ApplyMarginRight, marginRect.right, v)
VAZ_STYLE_CALLBACK(ApplyMarginBottom, marginRect.bottom, v)
#undef VAZ_STYLE_CALLBACK

}  // namespace OvMMPlayer
