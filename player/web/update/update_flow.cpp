/*
 * Leads from the result of a build check to the running installer, and stops with false at the
 * first step that is declined or fails. Playback is paused only after the user agreed, and the
 * frame is closed only once the installer has been downloaded and verified.
 */
#include "player/web/update/update_flow.h"

#include <memory>

#include "framework/system/folders.h"
#include "player/web/update/installer.h"
#include "player/web/update/update_dialogs.h"
#include "player/web/web_requests.h"

namespace OvMMPlayer::Web {

namespace {

std::wstring OwnProgramPath()
{
    wchar_t path[MAX_PATH] = {};
    ::GetModuleFileNameW(nullptr, path, MAX_PATH);
    return path;
}

}  // namespace

bool OnBuildChecked(HWND frame, int build, const std::wstring& url, bool manualCheck, const UpdateFrameHooks& hooks)
{
    // Zero stands for no newer build; the user hears of it only when the check was made by hand.
    if (build == 0) {
        if (manualCheck && hooks.showNoNewerBuild)
            hooks.showNoNewerBuild();
        return false;
    }
    if (url.empty())
        return false;
    if (CUpdateDialog().DoModal(frame) != IDOK)
        return false;
    if (hooks.pausePlayback)
        hooks.pausePlayback();
    const std::wstring installer = InstallerPath();
    if (CDownloadSetupDialog(InstallerUrl(url), installer).DoModal(frame) != IDOK)
        return false;
    if (hooks.rememberPlayingMedia)
        hooks.rememberPlayingMedia();
    // Keeps the verified file locked while the frame closes. SendMessageW returns after the frame
    // has handled WM_CLOSE, so the installer starts after that.
    VerifiedInstaller held;
    if (!held.Open(installer, hooks.signerReference.empty() ? OwnProgramPath() : hooks.signerReference))
        return false;
    ::SendMessageW(frame, WM_CLOSE, 0, 0);
    held.Start(GetProgramFilePath(L""));
    return true;
}

}  // namespace OvMMPlayer::Web
