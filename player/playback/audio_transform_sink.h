#pragma once
// Where the DSP plug-in of the options reaches the audio transform of the
// current graph: the transform runs its blocks through the module.
#include "player/settings/neighbours/media_option_callbacks.h"

namespace OvMMPlayer {

class GraphAudioTransformSink : public AudioTransformSink {
public:
    // A module is handed over and switched on; null detaches and switches off.
    // Nothing happens without an audio transform in the graph.
    void SetDspBridge(IWinamp2dspBridge* bridge) override;
};

// The transform's DSP delay (feature 2462): its feature 2484 plus 10.
void SetAudioTransformDspDelay();

}  // namespace OvMMPlayer
