#pragma once
// The apply callbacks of the audio, output, video, subtitle, device and DSP
// option pages. They are operations of the player handler (it derives from
// this class). The audio ones hand the equaliser and the DSP bridge to the
// audio transform through AudioTransformSink; the others wait for the
// playback subsystem and only report that they ran.
#include <memory>

#include "player/filters/audio/winamp_dsp.h"

namespace OvMMPlayer {
namespace Option {
class Value;
}

// What the audio transform of the current graph receives from the options.
class AudioTransformSink {
public:
    virtual ~AudioTransformSink() = default;
    virtual void SetEqualizer(bool on) = 0;
    virtual void SetEqualizerBand(int band, int level) = 0;  // band 0..9, level 0..100, 50 flat
    // Null detaches the plug-in; the transform calls Start, ProcessSamples
    // and Stop on the bridge it holds.
    virtual void SetDspBridge(IWinamp2dspBridge* bridge) = 0;
};

#define VAZ_PASSIVE_OPTION_CALLBACKS(X)                                                                                \
    X(ApplyAC3EncodeOnly6Channel)                                                                                      \
    X(ApplyBPS)                                                                                                        \
    X(ApplyChannel)                                                                                                    \
    X(ApplyBitCount)                                                                                                   \
    X(ApplyResampling)                                                                                                 \
    X(ApplyQuality)                                                                                                    \
    X(ApplyVolumeCenter)                                                                                               \
    X(ApplyVolumeSurround)                                                                                             \
    X(ApplyVolumeLFE)                                                                                                  \
    X(ApplyUseAC3SPDIF)                                                                                                \
    X(ApplyUseEAC3SPDIF)                                                                                               \
    X(ApplyUseTrueHDSPDIF)                                                                                             \
    X(ApplyUseDTSSPDIF)                                                                                                \
    X(ApplyUseDTSHDSPDIF)                                                                                              \
    X(ApplyUseDRC)                                                                                                     \
    X(ApplyOutput)                                                                                                     \
    X(ApplyPassThroughOutputDevice)                                                                                    \
    X(ApplySoundRenderer)                                                                                              \
    X(ApplyEQLevelList)                                                                                                \
    X(ApplyUseNewNormalizer)                                                                                           \
    X(ApplyNewNormLevel)                                                                                               \
    X(ApplyUseEcho)                                                                                                    \
    X(ApplyEchoLevel)                                                                                                  \
    X(ApplyUseFreeverb)                                                                                                \
    X(ApplyFreeverbLevel)                                                                                              \
    X(ApplyUseVoiceControl)                                                                                            \
    X(ApplyVoiceControlLevel)                                                                                          \
    X(ApplyUseNoiseReduction)                                                                                          \
    X(ApplyNoiseReductionLevel)                                                                                        \
    X(ApplyVolume)                                                                                                     \
    X(ApplyUseChannel)                                                                                                 \
    X(ApplySubtitleOutputDevice)                                                                                       \
    X(ApplyShowSubtitle)                                                                                               \
    X(ApplyAutoBRTag)                                                                                                  \
    X(ApplyForceStyle)                                                                                                 \
    X(ApplyExtendVideo)                                                                                                \
    X(ApplyExtendVideoBySize)                                                                                          \
    X(ApplyRestrictVideoRect)                                                                                          \
    X(ApplySubtitleFont)                                                                                               \
    X(ApplyCharSet)                                                                                                    \
    X(ApplyFontSize)                                                                                                   \
    X(ApplySubtitleBold)                                                                                               \
    X(ApplyLetterSpacing_v2)                                                                                           \
    X(ApplyLineSpacing_v3)                                                                                             \
    X(ApplyScaleX)                                                                                                     \
    X(ApplyScaleY)                                                                                                     \
    X(ApplyColorSubtitle)                                                                                              \
    X(ApplyColorOutline)                                                                                               \
    X(ApplyColorShadow)                                                                                                \
    X(ApplyOpacitySubtitle)                                                                                            \
    X(ApplyOpacityOutline)                                                                                             \
    X(ApplyOpacityShadow)                                                                                              \
    X(ApplyWidthOutline_v2)                                                                                            \
    X(ApplyDepthShadow_v2)                                                                                             \
    X(ApplyTextAlignment)                                                                                              \
    X(ApplyHorz)                                                                                                       \
    X(ApplyVert)                                                                                                       \
    X(ApplyMarginTop)                                                                                                  \
    X(ApplyMarginLeft)                                                                                                 \
    X(ApplyMarginRight)                                                                                                \
    X(ApplyMarginBottom)                                                                                               \
    X(ApplySubtitleItalic)                                                                                             \
    X(ApplyScreenRatio)                                                                                                \
    X(ApplyUseAspectRatio)                                                                                             \
    X(ApplyUseHwOverlay)

class MediaOptionCallbacks : public WinampDspOwner {
public:
    MediaOptionCallbacks();
    MediaOptionCallbacks(const MediaOptionCallbacks&) = delete;
    MediaOptionCallbacks& operator=(const MediaOptionCallbacks&) = delete;
    ~MediaOptionCallbacks() override;

#define VAZ_DECLARE_CALLBACK(name)                                                                                     \
    int name(Option::Value* value)                                                                                     \
    {                                                                                                                  \
        return OnOptionApplied(L## #name, value);                                                                      \
    }
    VAZ_PASSIVE_OPTION_CALLBACKS(VAZ_DECLARE_CALLBACK)
#undef VAZ_DECLARE_CALLBACK

    // Equaliser switch and bands: to the audio transform when one is there.
    int ApplyUseEqualizer(Option::Value* value);
    int ApplyEQ0(Option::Value* value)
    {
        return ApplyBand(0, value);
    }
    int ApplyEQ1(Option::Value* value)
    {
        return ApplyBand(1, value);
    }
    int ApplyEQ2(Option::Value* value)
    {
        return ApplyBand(2, value);
    }
    int ApplyEQ3(Option::Value* value)
    {
        return ApplyBand(3, value);
    }
    int ApplyEQ4(Option::Value* value)
    {
        return ApplyBand(4, value);
    }
    int ApplyEQ5(Option::Value* value)
    {
        return ApplyBand(5, value);
    }
    int ApplyEQ6(Option::Value* value)
    {
        return ApplyBand(6, value);
    }
    int ApplyEQ7(Option::Value* value)
    {
        return ApplyBand(7, value);
    }
    int ApplyEQ8(Option::Value* value)
    {
        return ApplyBand(8, value);
    }
    int ApplyEQ9(Option::Value* value)
    {
        return ApplyBand(9, value);
    }

    // DSP plug-in selection (folder, library file, module name).
    int OnDspFolderChanged(Option::Value* value);
    int OnDspLibraryChanged(Option::Value* value);
    int OnDspModuleChanged(Option::Value* value);
    // Hands the current module to the audio transform, started; StopDsp
    // takes it back.
    bool StartDsp();
    void StopDsp() override;
    void OnDspFolderScanned() override;

    WinampDspHost* GetDspHost() const
    {
        return m_dspHost.get();
    }
    // The one registration point of the audio transform; null detaches it.
    void SetAudioSink(AudioTransformSink* sink);
    AudioTransformSink* GetAudioSink() const
    {
        return m_audioSink;
    }

protected:
    // The phase bits of the state notification in progress (0 outside one).
    virtual unsigned CurrentPhase() const
    {
        return 0;
    }
    // Every callback reports here with its name; the result is passed on.
    virtual int OnOptionApplied(const wchar_t* name, Option::Value* value);

private:
    int ApplyBand(int band, Option::Value* value);

    std::unique_ptr<WinampDspHost> m_dspHost;
    AudioTransformSink* m_audioSink = nullptr;
    IWinamp2dspBridge* m_dspBridge = nullptr;  // handed to the sink, owned by the host
};

}  // namespace OvMMPlayer
