#include "player/settings/pages/page_set_audio_codec.h"

#include "platform/mfcwin/wnd.h"
#include "player/settings/page_handler.h"
#include "player/settings/pages/table_rows.h"
#include "player/settings/values.h"

namespace OvMMPlayer::Option {

using namespace Rows;

void PageSetAudioCodec::FillValueTable()
{
    using H = PlayerHandler;
    const unsigned m = kPhaseBeforeRender | kPhaseGraphReady;
    const ValueTableRow rows[] = {
        V(kTypeBool, L"AC3EncodeOnly6Channel", 0, 11779, &H::ApplyAC3EncodeOnly6Channel, m),
        V(kTypeInt, L"BPS", 18, 11786, &H::ApplyBPS, m),
        V(kTypeInt, L"Channel", 1, 11784, &H::ApplyChannel, kPhaseOpened | kPhaseBeforeRender),
        V(kTypeInt, L"BitCount_v2", 1, 11787, &H::ApplyBitCount, m),
        V(kTypeInt, L"Resampling", 0, 11785, &H::ApplyResampling, m),
        V(kTypeInt, L"Quality", 0, 11788, &H::ApplyQuality, m),
        V(kTypeRange, L"VolumeCenter", 100, 11789, &H::ApplyVolumeCenter, m),
        V(kTypeRange, L"VolumeSurround", 100, 11790, &H::ApplyVolumeSurround, m),
        V(kTypeRange, L"VolumeLFE", 100, 11791, &H::ApplyVolumeLFE, m),
        V(kTypeBool, L"UseAC3SPDIF", 0, 11797, &H::ApplyUseAC3SPDIF, m),
        V(kTypeBool, L"UseEAC3SPDIF", 0, 11798, &H::ApplyUseEAC3SPDIF, m),
        V(kTypeBool, L"UseTrueHDSPDIF", 0, 11799, &H::ApplyUseTrueHDSPDIF, m),
        V(kTypeBool, L"UseDTSSPDIF", 0, 11800, &H::ApplyUseDTSSPDIF, m),
        V(kTypeBool, L"UseDTSHDSPDIF", 0, 11801, &H::ApplyUseDTSHDSPDIF, m),
        V(kTypeBool, L"UseDRC", 0, 11795, &H::ApplyUseDRC, m),
        V(kTypeInt, L"Output", 0, 11783, &H::ApplyOutput, m),
        Text(L"PassThroughOutputDevice", L"", 11803, &H::ApplyPassThroughOutputDevice, m),
    };
    Fill(m_rows, rows);
}

void PageSetAudioCodec::FillControlTable()
{
    const ControlTableRow rows[] = {
        C(kCtrlPage, L""),
        C(kCtrlGroupBox, L"common"),
        C(kCtrlText, L"common/output/method"),
        C(kCtrlCheck, L"common/output/ac3encodeonly6channel"),
        C(kCtrlCheck, L"common/output/ac3encode_help"),
        C(kCtrlText, L"common/output/channel"),
        C(kCtrlText, L"common/output/resampling"),
        C(kCtrlCombo, L"common/output/method"),
        C(kCtrlCombo, L"common/output/channel"),
        C(kCtrlCombo, L"common/output/resampling"),
        C(kCtrlCombo, L"common/output/bps"),
        C(kCtrlCombo, L"common/output/bits"),
        C(kCtrlCombo, L"common/output/quality"),
        C(kCtrlSlider),
        C(kCtrlSlider),
        C(kCtrlSlider),
        C(kCtrlText),
        C(kCtrlText),
        C(kCtrlText),
        C(kCtrlCheck, L"ac3/drc"),
        C(kCtrlText, L"ac3/drc"),
        C(kCtrlCheck),
        C(kCtrlCheck),
        C(kCtrlCheck),
        C(kCtrlCheck),
        C(kCtrlCheck),
        C(kCtrlText, L"spdif"),
        C(kCtrlCombo),
    };
    Fill(m_controls, rows);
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
