#include "player/settings/pages/page_set_audio_codec.h"

#include "platform/mfcwin/wnd.h"
#include "player/settings/page_handler.h"
#include "player/playback/player_handler.h"
#include "player/settings/pages/table_rows.h"
#include "player/settings/values.h"

namespace OvMMPlayer::Option {

void PageSetAudioCodec::FillValueTable()
{
    using H = PlayerHandler;
    const unsigned m = kPhaseBeforeRender | kPhaseGraphReady;
    const ValueTableRow rows[] = {
        ValueRow(kTypeBool, L"AC3EncodeOnly6Channel", 0, 11779, &H::ApplyAC3EncodeOnly6Channel, m),
        ValueRow(kTypeInt, L"BPS", 18, 11786, &H::ApplyBPS, m),
        ValueRow(kTypeInt, L"Channel", 1, 11784, &H::ApplyChannel, kPhaseOpened | kPhaseBeforeRender),
        ValueRow(kTypeInt, L"BitCount_v2", 1, 11787, &H::ApplyBitCount, m),
        ValueRow(kTypeInt, L"Resampling", 0, 11785, &H::ApplyResampling, m),
        ValueRow(kTypeInt, L"Quality", 0, 11788, &H::ApplyQuality, m),
        ValueRow(kTypeRange, L"VolumeCenter", 100, 11789, &H::ApplyVolumeCenter, m),
        ValueRow(kTypeRange, L"VolumeSurround", 100, 11790, &H::ApplyVolumeSurround, m),
        ValueRow(kTypeRange, L"VolumeLFE", 100, 11791, &H::ApplyVolumeLFE, m),
        ValueRow(kTypeBool, L"UseAC3SPDIF", 0, 11797, &H::ApplyUseAC3SPDIF, m),
        ValueRow(kTypeBool, L"UseEAC3SPDIF", 0, 11798, &H::ApplyUseEAC3SPDIF, m),
        ValueRow(kTypeBool, L"UseTrueHDSPDIF", 0, 11799, &H::ApplyUseTrueHDSPDIF, m),
        ValueRow(kTypeBool, L"UseDTSSPDIF", 0, 11800, &H::ApplyUseDTSSPDIF, m),
        ValueRow(kTypeBool, L"UseDTSHDSPDIF", 0, 11801, &H::ApplyUseDTSHDSPDIF, m),
        ValueRow(kTypeBool, L"UseDRC", 0, 11795, &H::ApplyUseDRC, m),
        ValueRow(kTypeInt, L"Output", 0, 11783, &H::ApplyOutput, m),
        TextRow(L"PassThroughOutputDevice", L"", 11803, &H::ApplyPassThroughOutputDevice, m),
    };
    FillRows(m_rows, rows);
}

void PageSetAudioCodec::FillControlTable()
{
    const ControlTableRow rows[] = {
        ControlRow(kCtrlPage, L""),
        ControlRow(kCtrlGroupBox, L"common"),
        ControlRow(kCtrlText, L"common/output/method"),
        ControlRow(kCtrlCheck, L"common/output/ac3encodeonly6channel"),
        ControlRow(kCtrlCheck, L"common/output/ac3encode_help"),
        ControlRow(kCtrlText, L"common/output/channel"),
        ControlRow(kCtrlText, L"common/output/resampling"),
        ControlRow(kCtrlCombo, L"common/output/method"),
        ControlRow(kCtrlCombo, L"common/output/channel"),
        ControlRow(kCtrlCombo, L"common/output/resampling"),
        ControlRow(kCtrlCombo, L"common/output/bps"),
        ControlRow(kCtrlCombo, L"common/output/bits"),
        ControlRow(kCtrlCombo, L"common/output/quality"),
        ControlRow(kCtrlSlider),
        ControlRow(kCtrlSlider),
        ControlRow(kCtrlSlider),
        ControlRow(kCtrlText),
        ControlRow(kCtrlText),
        ControlRow(kCtrlText),
        ControlRow(kCtrlCheck, L"ac3/drc"),
        ControlRow(kCtrlText, L"ac3/drc"),
        ControlRow(kCtrlCheck),
        ControlRow(kCtrlCheck),
        ControlRow(kCtrlCheck),
        ControlRow(kCtrlCheck),
        ControlRow(kCtrlCheck),
        ControlRow(kCtrlText, L"spdif"),
        ControlRow(kCtrlCombo),
    };
    FillRows(m_controls, rows);
}

bool PageSetAudioCodec::CreateValues()
{
    if (!Page::CreateValues())
        return false;
    for (int i : {kVolumeCenter, kVolumeSurround, kVolumeLFE})
        static_cast<ValueRange*>(GetValue(i))->SetBounds(0, 300, 1);
    return true;
}

int PageSetAudioCodec::IntAt(int index) const
{
    const auto* value = static_cast<const ValueInt*>(GetValue(index));
    return value ? value->Get() : 0;
}

void PageSetAudioCodec::UpdateOutputControls()
{
    const bool encoding = IntAt(kOutput) == 2;
    EnableControl(11786, encoding);
    EnableControl(11787, !encoding);
    EnableControl(11788, IntAt(kResampling) != 0 && !encoding);
    EnableControl(11779, encoding);
    EnableControl(11780, encoding);
}

void PageSetAudioCodec::RefreshValue(Value* value)
{
    Page::RefreshValue(value);
    const int index = IndexOfValue(value);
    switch (index) {
    case kOutput:
    case kResampling: UpdateOutputControls(); break;
    case kVolumeCenter:
    case kVolumeSurround:
    case kVolumeLFE: {
        CWnd* text = GetHandler() ? GetHandler()->GetControl(11792 + index - kVolumeCenter) : nullptr;
        if (text) {
            CString level;
            level.Format(L"%d%%", static_cast<ValueRange*>(value)->GetPos());
            text->SetWindowText(level);
        }
        break;
    }
    case kUseAC3SPDIF:
    case kUseEAC3SPDIF:
    case kUseTrueHDSPDIF:
    case kUseDTSSPDIF:
    case kUseDTSHDSPDIF: {
        bool any = false;
        for (int i = kUseAC3SPDIF; i <= kUseDTSHDSPDIF; ++i)
            any = any || static_cast<ValueBool*>(GetValue(i))->Get();
        EnableControl(11803, any);
        break;
    }
    default: break;
    }
}

void PageSetAudioCodec::RefreshControls()
{
    Page::RefreshControls();
    UpdateOutputControls();
}

}  // namespace OvMMPlayer::Option
