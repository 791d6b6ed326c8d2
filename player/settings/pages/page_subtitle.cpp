#include "player/settings/pages/page_subtitle.h"

#include "platform/mfcwin/wnd.h"
#include "player/settings/director.h"
#include "player/settings/language_lookup.h"
#include "player/settings/neighbours/play_view.h"
#include "player/settings/neighbours/settings_frame.h"
#include "player/settings/page_handler.h"
#include "player/settings/pages/default_font.h"
#include "player/settings/pages/page_video.h"
#include "player/settings/pages/table_rows.h"
#include "player/settings/values.h"

namespace OvMMPlayer::Option {

using namespace Rows;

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
        V(kTypeGroup, L"OutputDevice", 1, 12545, &H::ApplySubtitleOutputDevice, kPhaseOpened),
        V(kTypeBool, L"ShowSubtitle", 1, 12547, &H::ApplyShowSubtitle, g),
        V(kTypeBool, L"AutoBRTag", 0, 12548, &H::ApplyAutoBRTag, g),
        V(kTypeBool, L"ForceStyle", 1, 12552, &H::ApplyForceStyle, g),
        V(kTypeBool, L"ExtendVideo", 1, 12549, &H::ApplyExtendVideo, g),
        V(kTypeBool, L"ExtendVideoBySize", 1, 12550, &H::ApplyExtendVideoBySize, g),
        V(kTypeBool, L"RestrictVideoRect", 0, 12551, &H::ApplyRestrictVideoRect, g),
        V(kTypeBool, L"UseEmbeddedFont", 1, 12554, &H::ApplySubtitleFont, 0),
        Text(L"FontName", DefaultFaceName(), 12555, &H::ApplySubtitleFont, g),
        V(kTypeInt, L"CharSet", 1, 12557, &H::ApplyCharSet, kPhaseStartup | g),
        V(kTypeInt, L"FontSize", 26, 12586, &H::ApplyFontSize, g),
        V(kTypeBool, L"Bold", 1, 0, &H::ApplySubtitleBold, g),
        V(kTypeInt, L"LetterSpacing_v2", 0, 12587, &H::ApplyLetterSpacing_v2, g),
        V(kTypeInt, L"LineSpacing_v3", 0, 12588, &H::ApplyLineSpacing_v3, g),
        V(kTypeInt, L"ScaleX", 100, 12562, &H::ApplyScaleX, g),
        V(kTypeInt, L"ScaleY", 100, 12563, &H::ApplyScaleY, g),
        V(kTypeColor, L"ColorSubtitle", 0xFFFFFF, 12565, &H::ApplyColorSubtitle, g),
        V(kTypeColor, L"ColorOutline", 0, 12566, &H::ApplyColorOutline, g),
        V(kTypeColor, L"ColorShadow", 0, 12567, &H::ApplyColorShadow, g),
        V(kTypePercent, L"OpacitySubtitle", 0, 12595, &H::ApplyOpacitySubtitle, g),
        V(kTypePercent, L"OpacityOutline", 0, 12596, &H::ApplyOpacityOutline, g),
        V(kTypePercent, L"OpacityShadow", 50, 12597, &H::ApplyOpacityShadow, g),
        V(kTypeInt, L"WidthOutline_v2", 15, 12593, &H::ApplyWidthOutline_v2, g),
        V(kTypeInt, L"DepthShadow_v2", 10, 12594, &H::ApplyDepthShadow_v2, g),
        V(kTypeInt, L"TextAlignment", 1, 12581, &H::ApplyTextAlignment, g),
        V(kTypePercent, L"Horz", 50, 12584, &H::ApplyHorz, g),
        V(kTypePercent, L"Vert", 95, 12585, &H::ApplyVert, g),
        V(kTypeInt, L"MarginTop", 5, 12589, &H::ApplyMarginTop, g),
        V(kTypeInt, L"MarginLeft", 5, 12590, &H::ApplyMarginLeft, g),
        V(kTypeInt, L"MarginRight", 5, 12592, &H::ApplyMarginRight, g),
        V(kTypeInt, L"MarginBottom", 5, 12591, &H::ApplyMarginBottom, g),
        V(kTypeBool, L"send", 1, 12599),
        V(kTypeBool, L"recv", 1, 12602),
        V(kTypeInt, L"DxTextureType", 2, 12604),
        V(kTypeBool, L"Italic", 0, 0, &H::ApplySubtitleItalic, g),
        Text(L"LangLastUpload", L"", 0),
        V(kTypeBool, L"RemindUploadResult", 0, 0),
        V(kTypeInt, L"SyncUnit", 4, 12606),
    };
    Fill(m_rows, rows);
}

void PageSubtitle::FillControlTable()
{
    const ControlTableRow rows[] = {
        C(kCtrlGroupBox, L"output"),
        C(kCtrlRadio, L"output/device/tv"),
        C(kCtrlRadio, L"output/device/overlay"),
        C(kCtrlCheck, L"output/show_subtitle"),
        C(kCtrlCheck, L"output/auto_put_br"),
        C(kCtrlCheck, L"output/extendvideo"),
        C(kCtrlCheck, L"output/extendvideobysize"),
        C(kCtrlCheck, L"output/restrict_video_rect"),
        C(kCtrlCheck, L"output/force_basic_style"),
        C(kCtrlGroupBox, L"font"),
        C(kCtrlCheck, L"font/use_embedded_font"),
        C(kCtrlButton, L"font/face"),
        C(kCtrlText, L"font/charset"),
        C(kCtrlCombo, L"font/charset", L"client_subtitle_charset"),
        C(kCtrlText, L"font/size"),
        C(kCtrlText, L"font/letter_space"),
        C(kCtrlText, L"font/line_space"),
        C(kCtrlText, L"font/scale"),
        C(kCtrlSpin),
        C(kCtrlSpin),
        C(kCtrlGroupBox, L"color"),
        C(kCtrlColor),
        C(kCtrlColor),
        C(kCtrlColor),
        C(kCtrlText, L"color/subtitle"),
        C(kCtrlText, L"color/outline"),
        C(kCtrlText, L"color/shadow"),
        C(kCtrlText, L"color/outline_width"),
        C(kCtrlText, L"color/shadow_depth"),
        C(kCtrlGroupBox, L"pos"),
        C(kCtrlText, L"pos/margin/top"),
        C(kCtrlText, L"pos/margin/left"),
        C(kCtrlText, L"pos/margin/right"),
        C(kCtrlText, L"pos/margin/bottom"),
        C(kCtrlGroupBox, L"misc"),
        C(kCtrlButton, L"misc/folder_lang"),
        C(kCtrlText, L"pos/alignment"),
        C(kCtrlCombo, L"pos/alignment"),
        C(kCtrlText, L"pos/horz"),
        C(kCtrlText, L"pos/vert"),
        C(kCtrlSpin, L"pos/horz"),
        C(kCtrlSpin, L"pos/vert"),
        C(kCtrlSpin, L"font/size"),
        C(kCtrlSpin, L"font/letter_space"),
        C(kCtrlSpin, L"font/line_space"),
        C(kCtrlSpin, L"pos/margin/top"),
        C(kCtrlSpin, L"pos/margin/left"),
        C(kCtrlSpin, L"pos/margin/bottom"),
        C(kCtrlSpin, L"pos/margin/right"),
        C(kCtrlSpin, L"color/outline_width"),
        C(kCtrlSpin, L"color/shadow_depth"),
        C(kCtrlSlider),
        C(kCtrlSlider),
        C(kCtrlSlider),
        C(kCtrlGroupBox, L"helper"),
        C(kCtrlCheck, L"helper/send"),
        C(kCtrlText),
        C(kCtrlButton, L"helper/auth"),
        C(kCtrlCheck, L"helper/recv"),
        C(kCtrlText, L"texture_type"),
        C(kCtrlCombo),
        C(kCtrlText, L"sync_unit"),
        C(kCtrlCombo, L"sync_unit"),
    };
    Fill(m_controls, rows);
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
        Text(L"Folder", L"", 13315),
        V(kTypeBool, L"SearchFirst", 1, 13316, &PlayerHandler::ApplySearchFirst),
        V(kTypeBool, L"UseLang", 1, 13320),
        V(kTypeInt, L"SelLang", 0, 13321),
    };
    Fill(m_rows, rows);
}

void PageSubtitleFolder::FillControlTable()
{
    const ControlTableRow rows[] = {
        C(kCtrlPage, L""),
        C(kCtrlGroupBox, L"folder"),
        C(kCtrlText, L"folder/desc"),
        C(kCtrlListBox),
        C(kCtrlCheck, L"folder/search_first"),
        C(kCtrlButton, L"folder/add"),
        C(kCtrlButton, L"folder/delete"),
        C(kCtrlGroupBox, L"lang"),
        C(kCtrlCheck, L"lang/use"),
        C(kCtrlCombo),
        C(kCtrlText, L"lang/desc"),
        C(kCtrlButton, L"//common/ok"),
        C(kCtrlButton, L"//common/cancel"),
    };
    Fill(m_controls, rows);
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
