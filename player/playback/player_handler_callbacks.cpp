#include "player/playback/player_handler.h"

namespace OvMMPlayer {

// Callbacks whose work belongs to the screen, window, key and skip options
// (not built here); each answers 1: the value was taken.
#define VAZ_ACCEPTING_CALLBACK(name)                                                                                   \
    int PlayerHandler::name(Option::Value*)                                                                            \
    {                                                                                                                  \
        return 1;                                                                                                      \
    }

VAZ_ACCEPTING_CALLBACK(ApplyProcessPriority)
VAZ_ACCEPTING_CALLBACK(UpdateScreenSaver)
VAZ_ACCEPTING_CALLBACK(ApplyDvdMenuLanguage)
VAZ_ACCEPTING_CALLBACK(ApplyDvdAudioLanguage)
VAZ_ACCEPTING_CALLBACK(ApplyDvdSubtitleLanguage)
VAZ_ACCEPTING_CALLBACK(ApplyMultiThreadDecode)
VAZ_ACCEPTING_CALLBACK(ApplyMoveKeyFrameUnit)
VAZ_ACCEPTING_CALLBACK(ApplyOsdAutoSize)
VAZ_ACCEPTING_CALLBACK(ApplyOsdTextColor)
VAZ_ACCEPTING_CALLBACK(ApplyOsdOutlineColor)
VAZ_ACCEPTING_CALLBACK(ApplyOsdBold)
VAZ_ACCEPTING_CALLBACK(ApplyOsdItalic)
VAZ_ACCEPTING_CALLBACK(ApplyOsdUnderline)
VAZ_ACCEPTING_CALLBACK(ApplyOsdStrike)
VAZ_ACCEPTING_CALLBACK(ApplyOsdSize)
VAZ_ACCEPTING_CALLBACK(ApplyOsdFont)
VAZ_ACCEPTING_CALLBACK(ApplyUseMultimediaKey)
VAZ_ACCEPTING_CALLBACK(ApplyRecognizeMultimediaKeyAnywhere)
VAZ_ACCEPTING_CALLBACK(ApplyUseMultimeidaVolumeKey)
VAZ_ACCEPTING_CALLBACK(ApplyToogleKeyCode)
VAZ_ACCEPTING_CALLBACK(ApplyUseSkip)
VAZ_ACCEPTING_CALLBACK(ApplyUseSkipOpening)
VAZ_ACCEPTING_CALLBACK(ApplySkipOpeningSec)
VAZ_ACCEPTING_CALLBACK(ApplyUseSkipClose)
VAZ_ACCEPTING_CALLBACK(ApplySkipCloseSec)

#undef VAZ_ACCEPTING_CALLBACK

}  // namespace OvMMPlayer
