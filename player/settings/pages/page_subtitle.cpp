#include "player/settings/pages/page_subtitle.h"

#include "platform/mfcwin/wnd.h"
#include "player/settings/director.h"
#include "player/settings/language_lookup.h"
#include "player/app/play_view.h"
#include "player/dialogs/settings/settings_frame.h"
#include "player/settings/page_handler.h"
#include "player/settings/pages/default_font.h"
#include "player/settings/pages/page_video.h"
#include "player/playback/player_handler.h"
#include "player/settings/pages/table_rows.h"
#include "player/settings/values.h"

namespace OvMMPlayer::Option {

namespace {

struct Charset {
    int gdi;
    const wchar_t* path;
};
const Charset kCharsets[] = {
    {0, L"//common/ansi"},      {1, L"//common/system_default"}, {2, L"//common/symbol"},
    {77, L"//common/mac"},      {128, L"//common/shiftjis"},     {129, L"//common/hangul"},
    {130, L"//common/johab"},   {134, L"//common/gb2312"},       {136, L"//common/chinesebig5"},
    {161, L"//common/greek"},   {162, L"//common/turkish"},      {163, L"//common/vietnamese"},
    {177, L"//common/hebrew"},  {178, L"//common/arabic"},       {186, L"//common/baltic"},
    {204, L"//common/russian"}, {222, L"//common/thai"},         {238, L"//common/easteurope"},
    {255, L"//common/oem"},
};

const Charset& CharsetAt(int position)
{
    return position >= 0 && position < static_cast<int>(std::size(kCharsets)) ? kCharsets[position] : kCharsets[1];
}

// The Video page's renderer choice; -1 when that page or value is missing.
int VideoOutput(const Director* director)
{
    Page* video = director ? director->GetPage(14) : nullptr;
    auto* output = video ? static_cast<ValueInt*>(video->GetValue(PageVideo::kOutput)) : nullptr;
    return output ? output->Get() : -1;
}

bool RendererDraws(int output)
{
    return output == 4 || output == 6 || output == 8 || output == 9;
}

}  // namespace

int CharsetFromIndex(int position)
{
    return CharsetAt(position).gdi;
}

const wchar_t* CharsetTextPath(int position)
{
    return CharsetAt(position).path;
}

CString CharsetDisplayName(int position)
{
    return LookupText(CharsetTextPath(position)).c_str();
}

void PageSubtitle::FillValueTable()
{
    using H = PlayerHandler;
    const unsigned g = kPhaseGraphReady;
    const ValueTableRow rows[] = {
        ValueRow(kTypeGroup, L"OutputDevice", 1, 12545, &H::ApplySubtitleOutputDevice, kPhaseOpened),
        ValueRow(kTypeBool, L"ShowSubtitle", 1, 12547, &H::ApplyShowSubtitle, g),
        ValueRow(kTypeBool, L"AutoBRTag", 0, 12548, &H::ApplyAutoBRTag, g),
        ValueRow(kTypeBool, L"ForceStyle", 1, 12552, &H::ApplyForceStyle, g),
        ValueRow(kTypeBool, L"ExtendVideo", 1, 12549, &H::ApplyExtendVideo, g),
        ValueRow(kTypeBool, L"ExtendVideoBySize", 1, 12550, &H::ApplyExtendVideoBySize, g),
        ValueRow(kTypeBool, L"RestrictVideoRect", 0, 12551, &H::ApplyRestrictVideoRect, g),
        ValueRow(kTypeBool, L"UseEmbeddedFont", 1, 12554, &H::ApplySubtitleFont, 0),
        TextRow(L"FontName", DefaultFaceName(), 12555, &H::ApplySubtitleFont, g),
        ValueRow(kTypeInt, L"CharSet", 1, 12557, &H::ApplyCharSet, kPhaseStartup | g),
        ValueRow(kTypeInt, L"FontSize", 26, 12586, &H::ApplyFontSize, g),
        ValueRow(kTypeBool, L"Bold", 1, 0, &H::ApplySubtitleBold, g),
        ValueRow(kTypeInt, L"LetterSpacing_v2", 0, 12587, &H::ApplyLetterSpacing_v2, g),
        ValueRow(kTypeInt, L"LineSpacing_v3", 0, 12588, &H::ApplyLineSpacing_v3, g),
        ValueRow(kTypeInt, L"ScaleX", 100, 12562, &H::ApplyScaleX, g),
        ValueRow(kTypeInt, L"ScaleY", 100, 12563, &H::ApplyScaleY, g),
        ValueRow(kTypeColor, L"ColorSubtitle", 0xFFFFFF, 12565, &H::ApplyColorSubtitle, g),
        ValueRow(kTypeColor, L"ColorOutline", 0, 12566, &H::ApplyColorOutline, g),
        ValueRow(kTypeColor, L"ColorShadow", 0, 12567, &H::ApplyColorShadow, g),
        ValueRow(kTypePercent, L"OpacitySubtitle", 0, 12595, &H::ApplyOpacitySubtitle, g),
        ValueRow(kTypePercent, L"OpacityOutline", 0, 12596, &H::ApplyOpacityOutline, g),
        ValueRow(kTypePercent, L"OpacityShadow", 50, 12597, &H::ApplyOpacityShadow, g),
        ValueRow(kTypeInt, L"WidthOutline_v2", 15, 12593, &H::ApplyWidthOutline_v2, g),
        ValueRow(kTypeInt, L"DepthShadow_v2", 10, 12594, &H::ApplyDepthShadow_v2, g),
        ValueRow(kTypeInt, L"TextAlignment", 1, 12581, &H::ApplyTextAlignment, g),
        ValueRow(kTypePercent, L"Horz", 50, 12584, &H::ApplyHorz, g),
        ValueRow(kTypePercent, L"Vert", 95, 12585, &H::ApplyVert, g),
        ValueRow(kTypeInt, L"MarginTop", 5, 12589, &H::ApplyMarginTop, g),
        ValueRow(kTypeInt, L"MarginLeft", 5, 12590, &H::ApplyMarginLeft, g),
        ValueRow(kTypeInt, L"MarginRight", 5, 12592, &H::ApplyMarginRight, g),
        ValueRow(kTypeInt, L"MarginBottom", 5, 12591, &H::ApplyMarginBottom, g),
        ValueRow(kTypeBool, L"send", 1, 12599),
        ValueRow(kTypeBool, L"recv", 1, 12602),
        ValueRow(kTypeInt, L"DxTextureType", 2, 12604),
        ValueRow(kTypeBool, L"Italic", 0, 0, &H::ApplySubtitleItalic, g),
        TextRow(L"LangLastUpload", L"", 0),
        ValueRow(kTypeBool, L"RemindUploadResult", 0, 0),
        ValueRow(kTypeInt, L"SyncUnit", 4, 12606),
    };
    FillRows(m_rows, rows);
}

void PageSubtitle::FillControlTable()
{
    const ControlTableRow rows[] = {
        ControlRow(kCtrlGroupBox, L"output"),
        ControlRow(kCtrlRadio, L"output/device/tv"),
        ControlRow(kCtrlRadio, L"output/device/overlay"),
        ControlRow(kCtrlCheck, L"output/show_subtitle"),
        ControlRow(kCtrlCheck, L"output/auto_put_br"),
        ControlRow(kCtrlCheck, L"output/extendvideo"),
        ControlRow(kCtrlCheck, L"output/extendvideobysize"),
        ControlRow(kCtrlCheck, L"output/restrict_video_rect"),
        ControlRow(kCtrlCheck, L"output/force_basic_style"),
        ControlRow(kCtrlGroupBox, L"font"),
        ControlRow(kCtrlCheck, L"font/use_embedded_font"),
        ControlRow(kCtrlButton, L"font/face"),
        ControlRow(kCtrlText, L"font/charset"),
        ControlRow(kCtrlCombo, L"font/charset", nullptr, L"client_subtitle_charset"),
        ControlRow(kCtrlText, L"font/size"),
        ControlRow(kCtrlText, L"font/letter_space"),
        ControlRow(kCtrlText, L"font/line_space"),
        ControlRow(kCtrlText, L"font/scale"),
        ControlRow(kCtrlSpin),
        ControlRow(kCtrlSpin),
        ControlRow(kCtrlGroupBox, L"color"),
        ControlRow(kCtrlColor),
        ControlRow(kCtrlColor),
        ControlRow(kCtrlColor),
        ControlRow(kCtrlText, L"color/subtitle"),
        ControlRow(kCtrlText, L"color/outline"),
        ControlRow(kCtrlText, L"color/shadow"),
        ControlRow(kCtrlText, L"color/outline_width"),
        ControlRow(kCtrlText, L"color/shadow_depth"),
        ControlRow(kCtrlGroupBox, L"pos"),
        ControlRow(kCtrlText, L"pos/margin/top"),
        ControlRow(kCtrlText, L"pos/margin/left"),
        ControlRow(kCtrlText, L"pos/margin/right"),
        ControlRow(kCtrlText, L"pos/margin/bottom"),
        ControlRow(kCtrlGroupBox, L"misc"),
        ControlRow(kCtrlButton, L"misc/folder_lang"),
        ControlRow(kCtrlText, L"pos/alignment"),
        ControlRow(kCtrlCombo, L"pos/alignment"),
        ControlRow(kCtrlText, L"pos/horz"),
        ControlRow(kCtrlText, L"pos/vert"),
        ControlRow(kCtrlSpin, L"pos/horz"),
        ControlRow(kCtrlSpin, L"pos/vert"),
        ControlRow(kCtrlSpin, L"font/size"),
        ControlRow(kCtrlSpin, L"font/letter_space"),
        ControlRow(kCtrlSpin, L"font/line_space"),
        ControlRow(kCtrlSpin, L"pos/margin/top"),
        ControlRow(kCtrlSpin, L"pos/margin/left"),
        ControlRow(kCtrlSpin, L"pos/margin/bottom"),
        ControlRow(kCtrlSpin, L"pos/margin/right"),
        ControlRow(kCtrlSpin, L"color/outline_width"),
        ControlRow(kCtrlSpin, L"color/shadow_depth"),
        ControlRow(kCtrlSlider),
        ControlRow(kCtrlSlider),
        ControlRow(kCtrlSlider),
        ControlRow(kCtrlGroupBox, L"helper"),
        ControlRow(kCtrlCheck, L"helper/send"),
        ControlRow(kCtrlText),
        ControlRow(kCtrlButton, L"helper/auth"),
        ControlRow(kCtrlCheck, L"helper/recv"),
        ControlRow(kCtrlText, L"texture_type"),
        ControlRow(kCtrlCombo),
        ControlRow(kCtrlText, L"sync_unit"),
        ControlRow(kCtrlCombo, L"sync_unit"),
    };
    FillRows(m_controls, rows);
}

bool PageSubtitle::CreateValues()
{
    if (!Page::CreateValues())
        return false;
    auto* device = static_cast<ValueGroup<Value>*>(GetValue(kOutputDevice));
    for (auto [id, on] : {std::pair{12545, true}, std::pair{12546, false}}) {
        auto* member = new ValueBool(id, L"OutputDevice", on);
        member->SetOwner(this);
        device->AddItem(member);
    }
    for (int id : {12549, 12550, 12603, 12604})
        device->AddDependentControl(id);
    GetValue(kUseEmbeddedFont)->AddDependentControl(12555);
    return true;
}

void PageSubtitle::RefreshValue(Value* value)
{
    Page::RefreshValue(value);
    const int index = IndexOfValue(value);
    const int output = VideoOutput(GetDirector());
    const bool overlaySelected = static_cast<ValueGroup<Value>*>(GetValue(kOutputDevice))->GetSelected() == 1;
    switch (index) {
    case kOutputDevice:
        EnableControl(12546, output >= 2 && output <= 9);
        if (value->HasDependentControls())
            value->EnableDependentControls(RendererDraws(output) && overlaySelected);
        break;
    case kDxTextureType: {
        const bool enable = overlaySelected && (output < 0 || RendererDraws(output));
        EnableControl(12603, enable);
        EnableControl(12604, enable);
        break;
    }
    case kUseEmbeddedFont: value->EnableDependentControls(!static_cast<ValueBool*>(value)->Get()); break;
    default: break;
    }
}

void PageSubtitle::SetUserAuthenticated(bool flag)
{
    m_authenticated = flag;
    if (CPlayView* view = GetDirector() ? GetDirector()->GetPlayView() : nullptr)
        view->GetSettingFrame();
    PageHandler* handler = GetHandler();
    if (!handler)
        return;
    CString path;
    if (CWnd* state = handler->GetControl(12600)) {
        path.Format(L"//common/subtitle/user_auth/%s", flag ? L"in" : L"out");
        state->SetWindowText(LookupText(path).c_str());
    }
    if (CWnd* button = handler->GetControl(12601)) {
        path.Format(L"//common/subtitle/%s", flag ? L"unauth" : L"auth");
        button->SetWindowText(LookupText(path).c_str());
    }
}

void PageSubtitleFolder::FillValueTable()
{
    const ValueTableRow rows[] = {
        TextRow(L"Folder", L"", 13315),
        ValueRow(kTypeBool, L"SearchFirst", 1, 13316, &PlayerHandler::ApplySearchFirst),
        ValueRow(kTypeBool, L"UseLang", 1, 13320),
        ValueRow(kTypeInt, L"SelLang", 0, 13321),
    };
    FillRows(m_rows, rows);
}

void PageSubtitleFolder::FillControlTable()
{
    const ControlTableRow rows[] = {
        ControlRow(kCtrlPage, L""),
        ControlRow(kCtrlGroupBox, L"folder"),
        ControlRow(kCtrlText, L"folder/desc"),
        ControlRow(kCtrlListBox),
        ControlRow(kCtrlCheck, L"folder/search_first"),
        ControlRow(kCtrlButton, L"folder/add"),
        ControlRow(kCtrlButton, L"folder/delete"),
        ControlRow(kCtrlGroupBox, L"lang"),
        ControlRow(kCtrlCheck, L"lang/use"),
        ControlRow(kCtrlCombo),
        ControlRow(kCtrlText, L"lang/desc"),
        ControlRow(kCtrlButton, L"//common/ok"),
        ControlRow(kCtrlButton, L"//common/cancel"),
    };
    FillRows(m_controls, rows);
}

bool PageSubtitleFolder::CreateValues()
{
    if (!Page::CreateValues())
        return false;
    GetValue(kUseLang)->AddDependentControl(13321);
    return true;
}

void PageSubtitleFolder::RefreshValue(Value* value)
{
    Page::RefreshValue(value);
    if (IndexOfValue(value) == kUseLang)
        value->EnableDependentControls(static_cast<ValueBool*>(value)->Get());
}

CString PageSubtitleFolder::GetLanguageName(int index) const
{
    if (index == 0)
        return LookupText(L"//common/lang/korean").c_str();
    if (index == 1)
        return LookupText(L"//common/lang/english").c_str();
    return CString();
}

}  // namespace OvMMPlayer::Option
