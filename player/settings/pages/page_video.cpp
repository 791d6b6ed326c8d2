#include "player/settings/pages/page_video.h"

#include <shlwapi.h>

#include "framework/system/folders.h"
#include "player/settings/director.h"
#include "player/settings/pages/default_font.h"
#include "player/settings/pages/page_subtitle.h"
#include "player/playback/player_handler.h"
#include "player/settings/pages/table_rows.h"
#include "player/settings/values.h"

namespace OvMMPlayer::Option {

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
        ValueRow(kTypeInt, L"ScreenRatio", 0, 16644, &H::ApplyScreenRatio, g),
        ValueRow(kTypeRange, L"CustomRatio", 652, 16642, &H::ApplyCustomRatio, g),
        ValueRow(kTypeInt, L"UseAspectRatio", 0, 0, &H::ApplyUseAspectRatio),
        ValueRow(kTypePercent, L"Luminosity", 50, 16647, &H::ApplyLuminosity, g),
        ValueRow(kTypePercent, L"Contrast", 50, 16649, &H::ApplyContrast, g),
        ValueRow(kTypePercent, L"Chroma", 50, 16651, &H::ApplyChroma, g),
        ValueRow(kTypePercent, L"ColorTone", 50, 16653, &H::ApplyColorTone, g),
        ValueRow(kTypeBool, L"UseHwOverlay", 0, 16654, &H::ApplyUseHwOverlay),
        ValueRow(kTypeInt, L"Output", 8, 16690, &H::ApplyVideoOutput),
        ValueRow(kTypeInt, L"VMR79Surface", 2, 16691, &H::ApplyVMR79Surface, g),
        ValueRow(kTypeInt, L"D3DResizer", 1, 16692, nullptr, g),
        ValueRow(kTypeBool, L"LockBackBuffer", 0, 16693, &H::ApplyLockBackBuffer),
        ValueRow(kTypeBool, L"FlipVert", 0, 16655, &H::ApplyFlipVert, g),
        ValueRow(kTypeBool, L"FlipInput", 0, 16655, &H::ApplyFlipInput, g),
        ValueRow(kTypeBool, L"FlipHorz", 0, 16656, &H::ApplyFlipHorz, g),
        ValueRow(kTypeBool, L"Smooth", 0, 16657, &H::ApplySmooth, g),
        ValueRow(kTypePercent, L"SmoothLevel", 30, 16665, &H::ApplySmoothLevel, g),
        ValueRow(kTypeBool, L"Sharpen", 0, 16658, &H::ApplySharpen, g),
        ValueRow(kTypePercent, L"SharpenLevel", 50, 16666, &H::ApplySharpenLevel, g),
        ValueRow(kTypeBool, L"Deblock", 0, 16659, &H::ApplyDeblock, g),
        ValueRow(kTypePercent, L"DeblockLevel", 50, 16667, &H::ApplyDeblockLevel, g),
        ValueRow(kTypeBool, L"Deinterace", 1, 16660, &H::ApplyDeinterace, g),
        ValueRow(kTypePercent, L"DeinterlaceLevel", 50, 16668, &H::ApplyDeinterlaceLevel, g),
        ValueRow(kTypeBool, L"Denoise", 0, 16661, &H::ApplyDenoise, g),
        ValueRow(kTypePercent, L"DenoiseLevel", 50, 16669, &H::ApplyDenoiseLevel, g),
        ValueRow(kTypeBool, L"Noise", 0, 16662, &H::ApplyNoise, g),
        ValueRow(kTypePercent, L"NoiseLevel", 50, 16670, &H::ApplyNoiseLevel, g),
        ValueRow(kTypeBool, L"ColorNoise", 0, 16663, &H::ApplyColorNoise),
        ValueRow(kTypeBool, L"AdjustLevel", 0, 16664, &H::ApplyAdjustLevel, g),
        ValueRow(kTypeInt, L"ColorSpace", 2, 16678, &H::ApplyColorSpace, kPhaseBeforeRender),
        ValueRow(kTypeBool, L"HighQualityRGB", 0, 16683, &H::ApplyHighQualityRGB, g),
        ValueRow(kTypeInt, L"ColorSpaceIturbt", 0, 16684, &H::ApplyColorSpaceIturbt, g),
        ValueRow(kTypeInt, L"ColorSpaceInputLevel", 1, 16685, &H::ApplyColorSpaceInputLevel, g),
        ValueRow(kTypeInt, L"ColorSpaceOutputLevel", 1, 16686, &H::ApplyColorSpaceOutputLevel, presenter),
        ValueRow(kTypeBool, L"FlipOutput", 0, 0, &H::ApplyFlipOutput, g),
        ValueRow(kTypeBool, L"UseDXVA", 0, 16701),
        ValueRow(kTypeBool, L"DXVACorrectSize", 0, 16702),
        ValueRow(kTypeBool, L"NoResetDisplayChanging", 0, 16703),
        TextRow(L"CaptureSaveFolder", L"", 0),
        ValueRow(kTypeRange, L"CaptureFormat", 0, 0),
        ValueRow(kTypeRange, L"CaptureJpgQuality", 90, 0),
        ValueRow(kTypeRange, L"CaptureFrameRange", 10, 0),
        ValueRow(kTypeRange, L"CaptureFrameGap", 1, 0),
        TextRow(L"SnapShotSaveFolder", L"", 0),
        ValueRow(kTypeRange, L"SnapShotNumberOfHorz", 4, 0),
        ValueRow(kTypeRange, L"SnapShotNumberOfVert", 4, 0),
        ValueRow(kTypeBool, L"SnapShotBySizeCheck", 1, 0),
        ValueRow(kTypeRange, L"SnapShotBySize", 1024, 0),
        ValueRow(kTypeRange, L"SnapShotByRatio", 30, 0),
        ValueRow(kTypeRange, L"SnapShotMargin", 5, 0),
        ValueRow(kTypeBool, L"SnapShotDrawFileInfo", 1, 0),
        ValueRow(kTypeBool, L"SnapShotDrawPlaybackTime", 1, 0),
        TextRow(L"SnapShotFileInfo", kSnapshotTemplate, 0),
        TextRow(L"SnapShotFontName", DefaultFaceName(), 0),
        ValueRow(kTypeRange, L"SnapShotFontSize", 11, 0),
        ValueRow(kTypeColor, L"SnapShotFontColor", 0xFFFFFF, 0),
        ValueRow(kTypeColor, L"SnapShotFontColorOutline", 0, 0),
        ValueRow(kTypeRange, L"SnapShotJpegQuality", 90, 0),
        ValueRow(kTypeRange, L"SnapShotTimeMargin", 20, 0),
        ValueRow(kTypeBool, L"SnapShotSeekKeyFrame", 1, 0),
        ValueRow(kTypeBool, L"SnapShotDrawWithSubtitle", 1, 0),
        ValueRow(kTypeBool, L"SnapShotCloseDlgOnComplete", 0, 0),
        ValueRow(kTypeBool, L"UseVideoOffset", 1, 16704, &H::ApplyUseVideoOffset),
        ValueRow(kTypeBool, L"UseVideoOffsetForce", 0, 16705, &H::ApplyUseVideoOffsetForce),
        ValueRow(kTypeInt, L"VideoOffsetSubtitleLine", 1, 16706, &H::ApplyVideoOffsetSubtitleLine),
        ValueRow(kTypeGroup, L"VideoOffsetOption", 1, 16707, &H::ApplyVideoOffsetOption),
        ValueRow(kTypeBool, L"ScreenNaked", 0, 0, &H::ApplyScreenNaked, kPhaseStartup),
        TextRow(L"UsingPixelShaders", L"", 0, &H::ApplyUsingPixelShaders, presenter),
        ValueRow(kTypeBool, L"VideoSizeTracking", 0, 0),
    };
    FillRows(m_rows, rows);
}

void PageVideo::FillControlTable()
{
    const ControlTableRow rows[] = {
        ControlRow(kCtrlGroupBox, L"ratio"),
        ControlRow(kCtrlText),
        ControlRow(kCtrlSlider),
        ControlRow(kCtrlText, L"ratio/ratio/screen_ratio"),
        ControlRow(kCtrlCombo, L"ratio/ratio/screen_ratio", nullptr, L"client_video_aspectratio"),
        ControlRow(kCtrlGroupBox, L"property"),
        ControlRow(kCtrlButton, L"property/luminosity"),
        ControlRow(kCtrlSlider, L"property/luminosity", nullptr, L"client_video_brightness"),
        ControlRow(kCtrlButton, L"property/contrast"),
        ControlRow(kCtrlSlider, L"property/contrast", nullptr, L"client_video_constrast"),
        ControlRow(kCtrlButton, L"property/chroma"),
        ControlRow(kCtrlSlider, L"property/chroma", nullptr, L"client_video_saturation"),
        ControlRow(kCtrlButton, L"property/color_tone"),
        ControlRow(kCtrlSlider, L"property/color_tone", nullptr, L"client_video_colorton"),
        ControlRow(kCtrlCheck, L"property/use_hw_overlay"),
        ControlRow(kCtrlCheck, L"output/flip_vertical"),
        ControlRow(kCtrlCheck, L"output/flip_horizontal"),
        ControlRow(kCtrlCheck, L"image_processing/smooth", nullptr, L"client_video_effect_blur"),
        ControlRow(kCtrlCheck, L"image_processing/sharpen", nullptr, L"client_video_effect_sharpen"),
        ControlRow(kCtrlCheck, L"image_processing/deblock", nullptr, L"client_video_effect_deblock"),
        ControlRow(kCtrlCheck, L"image_processing/deinterlace", nullptr, L"client_video_effect_deinterlace"),
        ControlRow(kCtrlCheck, L"image_processing/denoise", nullptr, L"client_video_effect_denoise"),
        ControlRow(kCtrlCheck, L"image_processing/noise", nullptr, L"client_video_effect_noise"),
        ControlRow(kCtrlCheck, L"image_processing/colornoise"),
        ControlRow(kCtrlCheck, L"image_processing/adjust_level", nullptr, L"client_video_effect_level"),
        ControlRow(kCtrlSlider, L"image_processing/smooth"),
        ControlRow(kCtrlSlider, L"image_processing/sharpen"),
        ControlRow(kCtrlSlider, L"image_processing/deblock"),
        ControlRow(kCtrlSlider, L"image_processing/deinterlace"),
        ControlRow(kCtrlSlider, L"image_processing/denoise"),
        ControlRow(kCtrlSlider, L"image_processing/noise"),
        ControlRow(kCtrlButton),
        ControlRow(kCtrlButton),
        ControlRow(kCtrlButton),
        ControlRow(kCtrlButton),
        ControlRow(kCtrlButton),
        ControlRow(kCtrlButton),
        ControlRow(kCtrlText, L"color_space_text"),
        ControlRow(kCtrlCombo, L"color_space"),
        ControlRow(kCtrlGroupBox, L"color_conversion"),
        ControlRow(kCtrlText, L"color_conversion/spec_text"),
        ControlRow(kCtrlText, L"color_conversion/input_text"),
        ControlRow(kCtrlText, L"color_conversion/output_text"),
        ControlRow(kCtrlCheck, L"color_conversion/high_quality_rgb"),
        ControlRow(kCtrlCombo, L"color_conversion/spec"),
        ControlRow(kCtrlCombo, L"color_conversion/input"),
        ControlRow(kCtrlCombo, L"color_conversion/output"),
        ControlRow(kCtrlButton, L"color_conversion/btn_output_level_select"),
        ControlRow(kCtrlGroupBox, L"output"),
        ControlRow(kCtrlButton, L"output/pixelshader"),
        ControlRow(kCtrlCombo, L"output/output"),
        ControlRow(kCtrlCombo, L"output/vmr_surface"),
        ControlRow(kCtrlCombo, L"output/resizer"),
        ControlRow(kCtrlCheck, L"output/tearing"),
        ControlRow(kCtrlGroupBox, L"image_processing"),
        ControlRow(kCtrlGroupBox, L"drop_on_delay"),
        ControlRow(kCtrlText, L"drop_on_delay/time"),
        ControlRow(kCtrlCheck, L"drop_on_delay/use"),
        ControlRow(kCtrlEdit),
        ControlRow(kCtrlSpin),
        ControlRow(kCtrlText, L"drop_on_delay/desc"),
        ControlRow(kCtrlCheck, L"dxva/use"),
        ControlRow(kCtrlCheck, L"dxva/correct_size"),
        ControlRow(kCtrlCheck, L"no_reset_display_changing"),
        ControlRow(kCtrlCheck, L"video_offset/use"),
        ControlRow(kCtrlCheck, L"video_offset/use_force"),
        ControlRow(kCtrlCombo, L"video_offset/subtitle_line"),
        ControlRow(kCtrlRadio, L"video_offset/move_to_top"),
        ControlRow(kCtrlRadio, L"video_offset/move_auto_fit"),
    };
    FillRows(m_controls, rows);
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
