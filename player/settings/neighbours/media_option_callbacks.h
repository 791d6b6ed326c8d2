#pragma once
// The DSP plug-in callbacks of the option pages. They are operations of the
// player handler (it derives from this class) and hand the bridge to the audio
// transform through AudioTransformSink.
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
    // Null detaches the plug-in; the transform calls Start, ProcessSamples
    // and Stop on the bridge it holds.
    virtual void SetDspBridge(IWinamp2dspBridge* bridge) = 0;
};

class MediaOptionCallbacks : public WinampDspOwner {
public:
    MediaOptionCallbacks();
    MediaOptionCallbacks(const MediaOptionCallbacks&) = delete;
    MediaOptionCallbacks& operator=(const MediaOptionCallbacks&) = delete;
    ~MediaOptionCallbacks() override;

    // DSP plug-in selection (folder, library file, module name).
    int OnDspFolderChanged(Option::Value* value);
    int OnDspLibraryChanged(Option::Value* value);
    int OnDspModuleChanged(Option::Value* value);
    // Hands the current module to the audio transform, started; StopDsp
    // takes it back.
    bool StartDsp();
    void StopDsp() override;
    void OnDspFolderScanned() override;

    WinampDspHost* GetDspHost() const { return m_dspHost.get(); }
    // The one registration point of the audio transform; null detaches it.
    void SetAudioSink(AudioTransformSink* sink);
    AudioTransformSink* GetAudioSink() const { return m_audioSink; }

protected:
    // The phase bits of the state notification in progress (0 outside one).
    virtual unsigned CurrentPhase() const { return 0; }
    // Every callback reports here with its name; the result is passed on.
    virtual int OnOptionApplied(const wchar_t* name, Option::Value* value);

private:
    std::unique_ptr<WinampDspHost> m_dspHost;
    AudioTransformSink* m_audioSink = nullptr;
    IWinamp2dspBridge* m_dspBridge = nullptr;  // handed to the sink, owned by the host
};

}  // namespace OvMMPlayer
