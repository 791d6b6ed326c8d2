#pragma once
// The command messages the DVD commands post to the play view, and what the
// view does with them on its own thread.
#include <windows.h>

struct IDvdControl2;
namespace ovavf {
struct ISubtitleControl;
}

namespace OvMMPlayer {

inline constexpr int kDvdNextChapterMessage = 0x6001;
inline constexpr int kDvdFirstMenuMessage = 0x6002;  // Root, Title, Chapter, Audio, Subpicture, Angle
inline constexpr int kDvdSubpictureMessage = 0x6400;
inline constexpr int kDvdFirstSubpictureStreamMessage = 0x6401;
inline constexpr int kDvdFirstAudioStreamMessage = 0x6500;

// Carries the message out when control answers IDvdInfo2 (a DVD is open);
// the sub-picture toggle also shows or hides the subtitles. False for a
// message that is not one of these, or without such a navigator: nothing
// happens then.
bool RunDvdViewCommand(IDvdControl2* control, int message, ovavf::ISubtitleControl* subtitles);

}  // namespace OvMMPlayer
