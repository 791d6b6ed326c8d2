#pragma once
// The main frame's answer to a finished update check: ask, download,
// remember the media, verify the installer, close and start it.
#include <windows.h>

#include <functional>
#include <string>

#include "platform/mfc/afxstr.h"

namespace OvMMPlayer::Web {

struct UpdateFrameHooks {
    std::function<void()> pausePlayback;
    // Writes "playing_media"/"path" and "pos" when something plays.
    std::function<void()> rememberPlayingMedia;
    // Result message 2: no newer build exists.
    std::function<void()> showNoNewerBuild;
    // The file whose signer installers must share; the program's own by default.
    std::wstring signerReference;
};

// build and url as posted by CUpdateThread; url is deleted here. manualCheck
// is the frame's flag, which the caller clears afterwards. True when the
// frame was closed for the installer: the frame object may be gone then.
bool OnBuildChecked(HWND frame, int build, const std::wstring& url, bool manualCheck, const UpdateFrameHooks& hooks);

}  // namespace OvMMPlayer::Web
