#include "player/settings/pages/page_video.h"

#include <shlwapi.h>

#include "framework/system/folders.h"
#include "player/settings/director.h"
#include "player/settings/pages/default_font.h"
#include "player/settings/pages/page_subtitle.h"
#include "player/settings/pages/table_rows.h"
#include "player/settings/values.h"

namespace OvMMPlayer::Option {

using namespace Rows;

namespace {

const wchar_t kSnapshotTemplate[] = L"Source: %SRCNAME%\r\n"
                                    L"Length: %SRCSIZE_COMPACT%(%SRCSIZE%)\r\n"
                                    L"Available/Duration: %PLAYBACK_AVAILABLE% / %PLAYBACK_DURATION%\r\n"
                                    L"Resolution: %VIDEO_WIDTH% X %VIDEO_HEIGHT%\r\n"
                                    L"Codec: Video(%VIDEO_CODEC%), Audio(%AUDIO_CODEC%)\r\n"
                                    L"%DATE4% %TIME24%  by %APP_NAME%";

// The image filter switches with the controls they enable.
struct FilterSwitch {
    int value;
    std::initializer_list<int> controls;
};
const FilterSwitch kFilterSwitches[] = {
    {PageVideo::kSmooth, {16665, 16671}},  {PageVideo::kSharpen, {16666, 16672}},
    {PageVideo::kDeblock, {16667, 16673}}, {PageVideo::kDeinterace, {16668, 16674}},
    {PageVideo::kDenoise, {16669, 16675}}, {PageVideo::kNoise, {16670, 16676, 16663}},
};

struct Bounds {
    int value, minimum, maximum, step;
};
const Bounds kBounds[] = {
    {PageVideo::kCustomRatio, 25, 1280, 153},
    {39, 0, 2, 0},
    {40, 1, 100, 0},
    {41, 1, 999, 0},
    {42, 1, 100, 0},
    {44, 1, 100, 1},
    {45, 1, 100, 1},
    {47, 64, 4096, 1},
    {48, 5, 100, 1},
    {49, 0, 300, 1},
    {54, 3, 100, 1},
    {57, 0, 100, 1},
    {58, 0, 300, 1},
};

}  // namespace

void PageVideo::FillValueTable()
{
    using H = PlayerHandler;
    const unsigned g = kPhaseGraphReady;
    const unsigned presenter = kPhasePresenterNotify | kPhaseGraphReady;
    const ValueTableRow rows[] = {
        V(kTypeInt, L"ScreenRatio", 0, 16644, &H::ApplyScreenRatio, g),
        V(kTypeRange, L"CustomRatio", 652, 16642, &H::ApplyCustomRatio, g),
        V(kTypeInt, L"UseAspectRatio", 0, 0, &H::ApplyUseAspectRatio),
        V(kTypePercent, L"Luminosity", 50, 16647, &H::ApplyLuminosity, g),
        V(kTypePercent, L"Contrast", 50, 16649, &H::ApplyContrast, g),
        V(kTypePercent, L"Chroma", 50, 16651, &H::ApplyChroma, g),
        V(kTypePercent, L"ColorTone", 50, 16653, &H::ApplyColorTone, g),
        V(kTypeBool, L"UseHwOverlay", 0, 16654, &H::ApplyUseHwOverlay),
        V(kTypeInt, L"Output", 8, 16690, &H::ApplyVideoOutput),
        V(kTypeInt, L"VMR79Surface", 2, 16691, &H::ApplyVMR79Surface, g),
        V(kTypeInt, L"D3DResizer", 1, 16692, nullptr, g),
        V(kTypeBool, L"LockBackBuffer", 0, 16693, &H::ApplyLockBackBuffer),
        V(kTypeBool, L"FlipVert", 0, 16655, &H::ApplyFlipVert, g),
        V(kTypeBool, L"FlipInput", 0, 16655, &H::ApplyFlipInput, g),
        V(kTypeBool, L"FlipHorz", 0, 16656, &H::ApplyFlipHorz, g),
        V(kTypeBool, L"Smooth", 0, 16657, &H::ApplySmooth, g),
        V(kTypePercent, L"SmoothLevel", 30, 16665, &H::ApplySmoothLevel, g),
        V(kTypeBool, L"Sharpen", 0, 16658, &H::ApplySharpen, g),
        V(kTypePercent, L"SharpenLevel", 50, 16666, &H::ApplySharpenLevel, g),
        V(kTypeBool, L"Deblock", 0, 16659, &H::ApplyDeblock, g),
        V(kTypePercent, L"DeblockLevel", 50, 16667, &H::ApplyDeblockLevel, g),
        V(kTypeBool, L"Deinterace", 1, 16660, &H::ApplyDeinterace, g),
        V(kTypePercent, L"DeinterlaceLevel", 50, 16668, &H::ApplyDeinterlaceLevel, g),
        V(kTypeBool, L"Denoise", 0, 16661, &H::ApplyDenoise, g),
        V(kTypePercent, L"DenoiseLevel", 50, 16669, &H::ApplyDenoiseLevel, g),
        V(kTypeBool, L"Noise", 0, 16662, &H::ApplyNoise, g),
        V(kTypePercent, L"NoiseLevel", 50, 16670, &H::ApplyNoiseLevel, g),
        V(kTypeBool, L"ColorNoise", 0, 16663, &H::ApplyColorNoise),
        V(kTypeBool, L"AdjustLevel", 0, 16664, &H::ApplyAdjustLevel, g),
        V(kTypeInt, L"ColorSpace", 2, 16678, &H::ApplyColorSpace, kPhaseBeforeRender),
        V(kTypeBool, L"HighQualityRGB", 0, 16683, &H::ApplyHighQualityRGB, g),
        V(kTypeInt, L"ColorSpaceIturbt", 0, 16684, &H::ApplyColorSpaceIturbt, g),
        V(kTypeInt, L"ColorSpaceInputLevel", 1, 16685, &H::ApplyColorSpaceInputLevel, g),
        V(kTypeInt, L"ColorSpaceOutputLevel", 1, 16686, &H::ApplyColorSpaceOutputLevel, presenter),
        V(kTypeBool, L"FlipOutput", 0, 0, &H::ApplyFlipOutput, g),
        V(kTypeBool, L"UseDXVA", 0, 16701),
        V(kTypeBool, L"DXVACorrectSize", 0, 16702),
        V(kTypeBool, L"NoResetDisplayChanging", 0, 16703),
        Text(L"CaptureSaveFolder", L"", 0),
        V(kTypeRange, L"CaptureFormat", 0, 0),
        V(kTypeRange, L"CaptureJpgQuality", 90, 0),
        V(kTypeRange, L"CaptureFrameRange", 10, 0),
        V(kTypeRange, L"CaptureFrameGap", 1, 0),
        Text(L"SnapShotSaveFolder", L"", 0),
        V(kTypeRange, L"SnapShotNumberOfHorz", 4, 0),
        V(kTypeRange, L"SnapShotNumberOfVert", 4, 0),
        V(kTypeBool, L"SnapShotBySizeCheck", 1, 0),
        V(kTypeRange, L"SnapShotBySize", 1024, 0),
        V(kTypeRange, L"SnapShotByRatio", 30, 0),
        V(kTypeRange, L"SnapShotMargin", 5, 0),
        V(kTypeBool, L"SnapShotDrawFileInfo", 1, 0),
        V(kTypeBool, L"SnapShotDrawPlaybackTime", 1, 0),
        Text(L"SnapShotFileInfo", kSnapshotTemplate, 0),
        Text(L"SnapShotFontName", DefaultFaceName(), 0),
        V(kTypeRange, L"SnapShotFontSize", 11, 0),
        V(kTypeColor, L"SnapShotFontColor", 0xFFFFFF, 0),
        V(kTypeColor, L"SnapShotFontColorOutline", 0, 0),
        V(kTypeRange, L"SnapShotJpegQuality", 90, 0),
        V(kTypeRange, L"SnapShotTimeMargin", 20, 0),
        V(kTypeBool, L"SnapShotSeekKeyFrame", 1, 0),
        V(kTypeBool, L"SnapShotDrawWithSubtitle", 1, 0),
        V(kTypeBool, L"SnapShotCloseDlgOnComplete", 0, 0),
        V(kTypeBool, L"UseVideoOffset", 1, 16704, &H::ApplyUseVideoOffset),
        V(kTypeBool, L"UseVideoOffsetForce", 0, 16705, &H::ApplyUseVideoOffsetForce),
        V(kTypeInt, L"VideoOffsetSubtitleLine", 1, 16706, &H::ApplyVideoOffsetSubtitleLine),
        V(kTypeGroup, L"VideoOffsetOption", 1, 16707, &H::ApplyVideoOffsetOption),
        V(kTypeBool, L"ScreenNaked", 0, 0, &H::ApplyScreenNaked, kPhaseStartup),
        Text(L"UsingPixelShaders", L"", 0, &H::ApplyUsingPixelShaders, presenter),
        V(kTypeBool, L"VideoSizeTracking", 0, 0),
    };
    Fill(m_rows, rows);
}

void PageVideo::FillControlTable()
{
    const ControlTableRow rows[] = {
        C(kCtrlGroupBox, L"ratio"),
        C(kCtrlText),
        C(kCtrlSlider),
        C(kCtrlText, L"ratio/ratio/screen_ratio"),
        C(kCtrlCombo, L"ratio/ratio/screen_ratio", L"client_video_aspectratio"),
        C(kCtrlGroupBox, L"property"),
        C(kCtrlButton, L"property/luminosity"),
        C(kCtrlSlider, L"property/luminosity", L"client_video_brightness"),
        C(kCtrlButton, L"property/contrast"),
        C(kCtrlSlider, L"property/contrast", L"client_video_constrast"),
        C(kCtrlButton, L"property/chroma"),
        C(kCtrlSlider, L"property/chroma", L"client_video_saturation"),
        C(kCtrlButton, L"property/color_tone"),
        C(kCtrlSlider, L"property/color_tone", L"client_video_colorton"),
        C(kCtrlCheck, L"property/use_hw_overlay"),
        C(kCtrlCheck, L"output/flip_vertical"),
        C(kCtrlCheck, L"output/flip_horizontal"),
        C(kCtrlCheck, L"image_processing/smooth", L"client_video_effect_blur"),
        C(kCtrlCheck, L"image_processing/sharpen", L"client_video_effect_sharpen"),
        C(kCtrlCheck, L"image_processing/deblock", L"client_video_effect_deblock"),
        C(kCtrlCheck, L"image_processing/deinterlace", L"client_video_effect_deinterlace"),
        C(kCtrlCheck, L"image_processing/denoise", L"client_video_effect_denoise"),
        C(kCtrlCheck, L"image_processing/noise", L"client_video_effect_noise"),
        C(kCtrlCheck, L"image_processing/colornoise"),
        C(kCtrlCheck, L"image_processing/adjust_level", L"client_video_effect_level"),
        C(kCtrlSlider, L"image_processing/smooth"),
        C(kCtrlSlider, L"image_processing/sharpen"),
        C(kCtrlSlider, L"image_processing/deblock"),
        C(kCtrlSlider, L"image_processing/deinterlace"),
        C(kCtrlSlider, L"image_processing/denoise"),
        C(kCtrlSlider, L"image_processing/noise"),
        C(kCtrlButton),
        C(kCtrlButton),
        C(kCtrlButton),
        C(kCtrlButton),
        C(kCtrlButton),
        C(kCtrlButton),
        C(kCtrlText, L"color_space_text"),
        C(kCtrlCombo, L"color_space"),
        C(kCtrlGroupBox, L"color_conversion"),
        C(kCtrlText, L"color_conversion/spec_text"),
        C(kCtrlText, L"color_conversion/input_text"),
        C(kCtrlText, L"color_conversion/output_text"),
        C(kCtrlCheck, L"color_conversion/high_quality_rgb"),
        C(kCtrlCombo, L"color_conversion/spec"),
        C(kCtrlCombo, L"color_conversion/input"),
        C(kCtrlCombo, L"color_conversion/output"),
        C(kCtrlButton, L"color_conversion/btn_output_level_select"),
        C(kCtrlGroupBox, L"output"),
        C(kCtrlButton, L"output/pixelshader"),
        C(kCtrlCombo, L"output/output"),
        C(kCtrlCombo, L"output/vmr_surface"),
        C(kCtrlCombo, L"output/resizer"),
        C(kCtrlCheck, L"output/tearing"),
        C(kCtrlGroupBox, L"image_processing"),
        C(kCtrlGroupBox, L"drop_on_delay"),
        C(kCtrlText, L"drop_on_delay/time"),
        C(kCtrlCheck, L"drop_on_delay/use"),
        C(kCtrlEdit),
        C(kCtrlSpin),
        C(kCtrlText, L"drop_on_delay/desc"),
        C(kCtrlCheck, L"dxva/use"),
        C(kCtrlCheck, L"dxva/correct_size"),
        C(kCtrlCheck, L"no_reset_display_changing"),
        C(kCtrlCheck, L"video_offset/use"),
        C(kCtrlCheck, L"video_offset/use_force"),
        C(kCtrlCombo, L"video_offset/subtitle_line"),
        C(kCtrlRadio, L"video_offset/move_to_top"),
        C(kCtrlRadio, L"video_offset/move_auto_fit"),
    };
    Fill(m_controls, rows);
}

bool PageVideo::CreateValues()
{
    if (!Page::CreateValues())
        return false;
    for (int id : {16641, 16642})
        GetValue(kScreenRatio)->AddDependentControl(id);
    for (const FilterSwitch& s : kFilterSwitches)
        for (int id : s.controls)
            GetValue(s.value)->AddDependentControl(id);
    for (int id : {16691, 16654, 16693, 16682, 16686})
        GetValue(kOutput)->AddDependentControl(id);
    for (int index : {kCaptureSaveFolder, kSnapShotSaveFolder}) {
        std::wstring folder = IsPortableMode() ? L"capture" : GetMyDocumentsFolder() + L"\\VazPlayer\\capture";
        if (PathIsRelativeW(folder.c_str()))
            folder = GetDataFilePath(folder.c_str());
        EnsureDirectory(folder.c_str());
        GetValue(index)->FromString(folder.c_str());
        GetValue(index)->SetDirty(false);
    }
    for (const Bounds& b : kBounds)
        static_cast<ValueRange*>(GetValue(b.value))->SetBounds(b.minimum, b.maximum, b.step);
    auto* offset = static_cast<ValueGroup<Value>*>(GetValue(kVideoOffsetOption));
    for (auto [id, on] : {std::pair{16707, false}, std::pair{16708, true}}) {
        auto* member = new ValueBool(id, L"VideoOffsetOption", on);
        member->SetOwner(this);
        offset->AddItem(member);
    }
    for (int id : {16705, 16706, 16707, 16708})
        GetValue(kUseVideoOffset)->AddDependentControl(id);
    GetValue(kUseDXVA)->AddDependentControl(16702);
    for (int id = 16646; id <= 16686; ++id)
        GetValue(kUseDXVA)->AddDependentControl(id);
    return true;
}

int PageVideo::IntAt(int index) const
{
    return static_cast<const ValueInt*>(GetValue(index))->Get();
}

bool PageVideo::BoolAt(int index) const
{
    return static_cast<const ValueBool*>(GetValue(index))->Get();
}

void PageVideo::RefreshFilterSwitch(Value* value)
{
    if (value->HasDependentControls())
        value->EnableDependentControls(static_cast<ValueBool*>(value)->Get());
}

void PageVideo::RefreshValue(Value* value)
{
    Page::RefreshValue(value);
    const int index = IndexOfValue(value);
    const int output = IntAt(kOutput);
    const bool conversionOutput = output == 6 || output == 8;
    for (const FilterSwitch& s : kFilterSwitches)
        if (s.value == index)
            RefreshFilterSwitch(value);
    switch (index) {
    case kScreenRatio: value->EnableDependentControls(IntAt(kScreenRatio) == 5); break;
    case kUseVideoOffset: value->EnableDependentControls(BoolAt(kUseVideoOffset)); break;
    case kOutput: {
        EnableControl(16691, output == 4 || output == 6);
        EnableControl(16654, output > 1);
        EnableControl(16693, conversionOutput);
        const bool levels = BoolAt(kUseDXVA) ? conversionOutput : true;
        EnableControl(16682, levels);
        EnableControl(16686, levels);
        if (Page* subtitle = GetDirector() ? GetDirector()->GetPage(12) : nullptr) {
            subtitle->RefreshControlAt(PageSubtitle::kOutputDevice);
            subtitle->RefreshControlAt(PageSubtitle::kDxTextureType);
        }
        break;
    }
    case kUseDXVA: {
        const bool dxva = BoolAt(kUseDXVA);
        for (int id = 16646; id <= 16686; ++id)
            EnableControl(id, (id == 16682 || id == 16686) ? (conversionOutput || !dxva) : !dxva);
        EnableControl(16702, dxva);
        if (!dxva)
            for (const FilterSwitch& s : kFilterSwitches)
                RefreshFilterSwitch(GetValue(s.value));
        break;
    }
    default: break;
    }
    if (index == kOutput || index == kVMR79Surface) {
        const bool shaders = (output == 6 && IntAt(kVMR79Surface) == 2) || output == 8;
        EnableControl(16689, shaders);
        EnableControl(16692, shaders);
    }
}

}  // namespace OvMMPlayer::Option
