// The Video page's picture options: colour adjustment, flips, the video
// transform's picture processing, colour space and conversion, the user
// pixel shaders, the renderer check and the three video commands.
#include "player/playback/player_handler.h"

#include <initializer_list>

#include "framework/dshow/filter_create.h"
#include "framework/dshow/media_queries.h"
#include "framework/shell/shell_helpers.h"
#include "framework/threading/singleton.h"
#include "player/commands/result_codes.h"
#include "player/graph/filter_director.h"
#include "player/playback/handler_video_features.h"
#include "player/playback/picture_shaders.h"
#include "player/playback/video_effect.h"
#include "player/settings/director.h"
#include "player/settings/page.h"
#include "player/settings/values.h"
#include "player/subtitles/subtitle_interfaces.h"
#include "player/video/outside_renderer_presenter.h"

namespace OvMMPlayer {

namespace {

// Video page rows read here.
constexpr int kVideo = 14;
// The settings frame counts its tabs apart from the option pages: tab 3 is opened for the rows
// kept on page 14.
constexpr int kVideoTab = 3;
constexpr int kAdjustRows[] = {3, 4, 5, 6};
constexpr int kSmoothLevel = 16;
constexpr int kSharpenLevel = 18;
constexpr int kDeblockLevel = 20;
constexpr int kDenoiseLevel = 24;
constexpr int kNoiseLevel = 26;
constexpr int kColorNoise = 27;
constexpr int kColorSpace = 29;
constexpr int kOutsideRendererItem = 9;

// Features of the video transform.
constexpr int kFlipSwitch = 1101;
constexpr int kFlipVertical = 1112;
constexpr int kFlipHorizontal = 1113;
constexpr int kFlipOutput = 301;
constexpr int kFilterSwitch = 901;
constexpr int kSmooth = 927;
constexpr int kSmoothStrength = 928;
constexpr int kDenoise = 931;
constexpr int kDenoiseStrength = 932;
constexpr int kSharpen = 401;
constexpr int kSharpenMode = 406;
constexpr int kSharpenStrength = 440;
// Gets the same level as 440, computed once on the range of 440.
constexpr int kSharpenStrength2 = 441;
constexpr int kDeblock = 106;
constexpr int kDeblockStrength = 110;
constexpr int kDeinterlace = 1401;
constexpr int kDeinterlaceRate = 1403;
constexpr int kNoise = 501;
constexpr int kNoiseMode = 505;
constexpr int kNoiseSeed = 510;
constexpr int kNoiseStrength = 503;
constexpr int kColorNoiseStrength = 504;
constexpr int kLevels = 1601;
constexpr int kLevelsAuto = 1615;
constexpr int kOutputFormat = 7000;
constexpr int kHighQualityRgb = 1355;
constexpr int kYuvMatrix = 1362;
constexpr int kInputRange = 3428;
constexpr int kOutputRange = 3512;

// No home page of the outside renderer is known; the confirmation then
// opens nothing.
constexpr wchar_t kOutsideRendererHomePage[] = L"";

// Output formats of the ColorSpace items 1..9 (item 0 leaves the format).
constexpr int kColorSpaceFlags[10] = {0, 0x1, 0x20, 0x80, 0x40, 0x10000001, 0x8000, 0x10000, 0x40000, 0x20000};
// The overlay's texture renderer takes only RGB32.
constexpr int kOverlayFormat = 0x8000;

bool On(Option::Value* value)
{
    return Player::ValueNumber(value) != 0;
}

// Fails with E_FAIL while no transform is bound. Most callers drop the result; ApplyNoise stops on
// it.
HRESULT SetFeature(int feature, int value)
{
    CComPtr<ovavf::ITransformControl> control = BoundVideoControl();
    return control ? control->SetFeature(feature, value) : E_FAIL;
}

// The percent of the value on the range of infoFeature, set as feature.
void SetLevel(int feature, Option::Value* value, int infoFeature)
{
    CComPtr<ovavf::ITransformControl> control = BoundVideoControl();
    int level = 0;
    // When FeatureLevel gives no level, nothing is sent and the transform keeps its former one. On
    // a range of -10..246, 33 percent is -10 + 33 * 256 / 100 = 74.
    if (control && FeatureLevel(control, infoFeature, Player::ValueNumber(value), &level))
        control->SetFeature(feature, level);
}

// Runs the handler of another row on the page that owns the value, which is how a switch sends its
// level. A null value or one without a page does nothing.
void ApplyRow(Option::Value* value, int row)
{
    if (Option::Page* page = value ? value->GetOwner() : nullptr)
        page->Apply(row);
}

// Follows the option: on, it takes its use of the feature (true when that
// worked); off, it gives its use back. Uses are counted per option (the value
// holds them): at graph ready every row applies, and the flips that are off
// must not take back the use of the one that is on.
bool Switch(int feature, Option::Value* value)
{
    TransformFeatureSet* features = BoundVideoFeatures();
    if (!features)
        return false;
    if (On(value))
        return features->Enable(feature, value);
    // The same value that took the use must give it back. The result is false either way, so
    // callers skip the steps meant for a feature just turned on.
    features->Disable(feature, value);
    return false;
}

void SetFlip(int feature, Option::Value* value)
{
    // Sent when the option is off too: switch 1101 may stay on for another flip, and without the 0
    // this flip would stay in the picture.
    SetFeature(feature, Player::ValueNumber(value));
    Switch(kFlipSwitch, value);
}

// A filter under the shared switch 901 (smooth, denoise).
bool SwitchFilter(int own, Option::Value* value)
{
    // The shared switch goes first, and the filter's own switch is tried only if that worked.
    if (On(value))
        return Switch(kFilterSwitch, value) && Switch(own, value);
    // Two plain calls, not joined with &&: Switch returns false when turning off, so the second
    // use would never be given back.
    Switch(kFilterSwitch, value);
    Switch(own, value);
    return false;
}

// Noise strength, and colour noise as its second part.
void SetNoiseLevel(Option::Page* page)
{
    // Both rows are read at each call, so a change of either one sends the pair again from the
    // current options.
    Option::Value* level = page ? page->GetValue(kNoiseLevel) : nullptr;
    Option::Value* colour = page ? page->GetValue(kColorNoise) : nullptr;
    CComPtr<ovavf::ITransformControl> control = BoundVideoControl();
    if (!level || !colour || !control)
        return;
    const int percent = Player::ValueNumber(level);
    int n = 0;
    if (FeatureLevel(control, kNoiseStrength, percent, &n))
        control->SetFeature(kNoiseStrength, n);
    // Cleared, not set to 0: on a range of -50..50 the number 0 is the 50 percent level.
    if (!On(colour))
        control->ClearFeature(kColorNoiseStrength);
    else if (FeatureLevel(control, kColorNoiseStrength, percent, &n))
        control->SetFeature(kColorNoiseStrength, n);
}

CComPtr<ISubtitlePresenter> CurrentPresenter()
{
    CComPtr<ISubtitlePresenter> presenter;
    // QueryInterface adds the reference that the returned pointer owns. With no allocator
    // presenter, or one without this interface, the result stays null.
    if (CComPtr<IUnknown> unknown = Singleton<FilterDirector>::Instance()->GetAllocatorPresenter())
        unknown->QueryInterface(IID_ISubtitlePresenter, reinterpret_cast<void**>(&presenter));
    return presenter;
}

// Item 0 (automatic) and the listed items to the transform's numbers.
int MapItem(int item, std::initializer_list<int> numbers)
{
    // Numbers outside the list pass through unchanged: with {3, 0, 1, 2}, item 0 gives 3, item 3
    // gives 2 and item 7 stays 7.
    return item >= 0 && item < static_cast<int>(numbers.size()) ? numbers.begin()[item] : item;
}

}  // namespace

// ---- commands

void PlayerHandler::ShowVideoSettings()
{
    if (m_playView)
        m_playView->ShowSettingFrame(kVideoTab);
}

void PlayerHandler::ShowPixelShaderDialog()
{
    if (m_playView)
        m_playView->ShowPixelShaderDialog(1);
}

void PlayerHandler::ResetVideoAdjust()
{
    Option::Director* director = GetDirector();
    Option::Page* page = director ? director->GetPage(kVideo) : nullptr;
    // Without a player the stored values stay as they are too, not just the picture.
    if (!HasPlayer() || !page)
        return;
    // ResetValue decides whether a row goes on: one already at its default is neither committed
    // nor applied again.
    for (int row : kAdjustRows)
        if (page->ResetValue(row)) {
            page->Commit(row);
            page->Apply(row);
        }
}

// ---- colour adjustment

int PlayerHandler::ApplyLuminosity(Option::Value* value)
{
    if (m_videoEffect)
        m_videoEffect->SetBrightness(value);
    // The Apply handlers return 1 on each path, so the result does not tell whether anything
    // reached the picture.
    return 1;
}

int PlayerHandler::ApplyContrast(Option::Value* value)
{
    if (m_videoEffect)
        m_videoEffect->SetContrast(value);
    return 1;
}

int PlayerHandler::ApplyChroma(Option::Value* value)
{
    // Unlike brightness and contrast, saturation and hue also wait for a player; before that the
    // change is dropped here.
    if (m_videoEffect && HasPlayer())
        m_videoEffect->SetSaturation(value);
    return 1;
}

int PlayerHandler::ApplyColorTone(Option::Value* value)
{
    if (m_videoEffect && HasPlayer())
        m_videoEffect->SetHue(value);
    return 1;
}

// ---- flips and picture processing (each needs a player)

int PlayerHandler::ApplyFlipVert(Option::Value* value)
{
    if (HasPlayer())
        SetFlip(kFlipVertical, value);
    return 1;
}

// Drives the same feature 1112 as the vertical flip, but its own option value holds a separate use
// of switch 1101.
int PlayerHandler::ApplyFlipInput(Option::Value* value)
{
    return ApplyFlipVert(value);
}

int PlayerHandler::ApplyFlipHorz(Option::Value* value)
{
    if (HasPlayer())
        SetFlip(kFlipHorizontal, value);
    return 1;
}

int PlayerHandler::ApplyFlipOutput(Option::Value* value)
{
    if (HasPlayer())
        SetFlip(kFlipOutput, value);
    return 1;
}

// At graph ready the level rows apply themselves (same phase mask).
int PlayerHandler::ApplySmooth(Option::Value* value)
{
    // The level follows only after a successful switch on, outside the graph ready phase. Turning
    // smooth on with its level at 33 sends 901=1, 927=1 and then 928=74; turning it off sends no
    // level.
    if (HasPlayer() && SwitchFilter(kSmooth, value) && m_phase != kPhaseGraphReady)
        ApplyRow(value, kSmoothLevel);
    return 1;
}

int PlayerHandler::ApplySmoothLevel(Option::Value* value)
{
    // The level is sent even while smooth is off, so the transform already has it when the switch
    // comes on.
    if (HasPlayer())
        SetLevel(kSmoothStrength, value, kSmoothStrength);
    return 1;
}

int PlayerHandler::ApplySharpen(Option::Value* value)
{
    if (!HasPlayer() || !Switch(kSharpen, value))
        return 1;
    // Sent at graph ready as well, ahead of the phase check, because the level row does not send
    // the mode.
    SetFeature(kSharpenMode, 5);
    if (m_phase != kPhaseGraphReady)
        ApplyRow(value, kSharpenLevel);
    return 1;
}

int PlayerHandler::ApplySharpenLevel(Option::Value* value)
{
    if (!HasPlayer())
        return 1;
    CComPtr<ovavf::ITransformControl> control = BoundVideoControl();
    int level = 0;
    // One level serves both strengths: on 0..200, 50 percent sends 440=100 and 441=100.
    if (control && FeatureLevel(control, kSharpenStrength, Player::ValueNumber(value), &level)) {
        control->SetFeature(kSharpenStrength, level);
        control->SetFeature(kSharpenStrength2, level);
    }
    return 1;
}

int PlayerHandler::ApplyDeblock(Option::Value* value)
{
    if (HasPlayer() && Switch(kDeblock, value) && m_phase != kPhaseGraphReady)
        ApplyRow(value, kDeblockLevel);
    return 1;
}

int PlayerHandler::ApplyDeblockLevel(Option::Value* value)
{
    if (HasPlayer())
        SetLevel(kDeblockStrength, value, kDeblockStrength);
    return 1;
}

int PlayerHandler::ApplyDeinterace(Option::Value* value)
{
    // The rate has no row of its own, so it is sent in any phase, but only when the switch turned
    // on.
    if (HasPlayer() && Switch(kDeinterlace, value))
        SetFeature(kDeinterlaceRate, 1);
    return 1;
}

// The deinterlacer has no strength.
int PlayerHandler::ApplyDeinterlaceLevel(Option::Value*)
{
    return 1;
}

int PlayerHandler::ApplyDenoise(Option::Value* value)
{
    if (HasPlayer() && SwitchFilter(kDenoise, value) && m_phase != kPhaseGraphReady)
        ApplyRow(value, kDenoiseLevel);
    return 1;
}

int PlayerHandler::ApplyDenoiseLevel(Option::Value* value)
{
    if (HasPlayer())
        SetLevel(kDenoiseStrength, value, kDenoiseStrength);
    return 1;
}

int PlayerHandler::ApplyNoise(Option::Value* value)
{
    // The chain sets the order 501, 505, 510 and then the levels, and stops at the first step that
    // fails. At graph ready it ends after 501.
    if (HasPlayer() && Switch(kNoise, value) && m_phase != kPhaseGraphReady && SUCCEEDED(SetFeature(kNoiseMode, 2)) &&
        SUCCEEDED(SetFeature(kNoiseSeed, 0)))
        SetNoiseLevel(value->GetOwner());
    return 1;
}

int PlayerHandler::ApplyNoiseLevel(Option::Value* value)
{
    if (HasPlayer())
        SetNoiseLevel(value ? value->GetOwner() : nullptr);
    return 1;
}

int PlayerHandler::ApplyColorNoise(Option::Value* value)
{
    // Goes through the noise level row, whose handler checks for a player and works out both
    // strengths from one percent.
    ApplyRow(value, kNoiseLevel);
    return 1;
}

int PlayerHandler::ApplyAdjustLevel(Option::Value* value)
{
    if (HasPlayer()) {
        // Each feature is switched by itself, so both are given back when the option goes off.
        Switch(kLevels, value);
        Switch(kLevelsAuto, value);
    }
    return 1;
}

// ---- colour space and conversion (no player needed)

int PlayerHandler::ApplyColorSpace(Option::Value* value)
{
    const int item = Player::ValueNumber(value);
    // Keeps the index inside the table as well: item 0 and numbers above 9 send nothing, even
    // while the overlay runs.
    if (item < 1 || item > 9)
        return 1;
    // A running overlay overrides the chosen item: item 9 sends 0x8000 with it and 0x20000
    // without.
    const bool overlay = m_playView && m_playView->IsOverlayRunning();
    SetFeature(kOutputFormat, overlay ? kOverlayFormat : kColorSpaceFlags[item]);
    return 1;
}

int PlayerHandler::ApplyHighQualityRGB(Option::Value* value)
{
    if (value && value->GetOwner())
        SetFeature(kHighQualityRgb, Player::ValueNumber(value));
    return 1;
}

int PlayerHandler::ApplyColorSpaceIturbt(Option::Value* value)
{
    // Sends 3 for item 0 and the item less one for items 1 to 3.
    if (value && value->GetOwner())
        SetFeature(kYuvMatrix, MapItem(Player::ValueNumber(value), {3, 0, 1, 2}));
    return 1;
}

int PlayerHandler::ApplyColorSpaceInputLevel(Option::Value* value)
{
    if (value && value->GetOwner())
        SetFeature(kInputRange, MapItem(Player::ValueNumber(value), {3, 0, 1}));
    return 1;
}

int PlayerHandler::ApplyColorSpaceOutputLevel(Option::Value* value)
{
    Option::Page* page = value ? value->GetOwner() : nullptr;
    if (!page)
        return 1;
    const int level = Player::ValueNumber(value);
    // The output level depends on the ColorSpace row too, which is why a value without a page is
    // turned away above.
    const int colorSpace = Player::ValueNumber(page->GetValue(kColorSpace));
    // True means the presenter did not take over the level, so the transform has to. Level 0 with
    // colour space 6 (RGB) sends 3512=1; with colour space 2 and an accepted shader nothing is
    // sent.
    if (SetOutputLevelShader(CurrentPresenter(), level, colorSpace, GetPixelShaderVersion()))
        SetFeature(kOutputRange, MapItem(level, {1, 0}));
    return 1;
}

int PlayerHandler::ApplyUsingPixelShaders(Option::Value* value)
{
    // A null value or one of another type gives a null list, which empties the user shaders
    // instead of leaving the old ones.
    auto* names = dynamic_cast<Option::ValueString*>(value);
    LoadUserShaders(CurrentPresenter(), names ? names->Get().GetString() : nullptr, GetPixelShaderVersion());
    return 1;
}

// ---- renderer choice

int PlayerHandler::ApplyVideoOutput(Option::Value* value)
{
    // Only a choice made in phase 0 is checked; a stored choice applied at graph ready brings up
    // no message.
    if (m_phase != 0 || !value || Player::ValueNumber(value) != kOutsideRendererItem)
        return 1;
    // Created just to learn whether it loads; the pointer releases it on return.
    CComPtr<IBaseFilter> renderer;
    if (SUCCEEDED(CreateFilterByClsid(CLSID_OutsideRenderer, &renderer)) && renderer)
        return 1;
    if (m_playView && m_playView->ShowResultMessage(kConfirmCannotLoadFilter) == kResultConfirmed)
        OpenURL(kOutsideRendererHomePage);
    Option::Page* page = value->GetOwner();
    // Whatever the answer was, and also without a view, the option goes back to its default. It is
    // committed only if SetDefault succeeds.
    if (page && value->SetDefault(page->GetValueRow(page->IndexOfValue(value))))
        page->CommitValue(value);
    return 1;
}

}  // namespace OvMMPlayer
