// The player of Flash movies: no graph, the Flash control hosted in a child
// window of the play view plays the movie and is driven by dispatch ids.
#pragma once

#include "player/playback/player.h"

#include <string>

class CFlash;
class CWnd;

namespace OvMMPlayer::Player {

class SWFPlayer : public Player {
public:
    SWFPlayer(CWnd* playView, const wchar_t* moviePath);
    ~SWFPlayer() override;

    static LONG TypeId();
    bool IsTypeOf(LONG typeId) const override;
    void Close() override;
    HRESULT UpdateVideoPosition(const RECT& layout) override;
    SIZE GetNativeVideoSize() override;
    SIZE GetDisplaySize() override;
    HRESULT Setup(bool autoplay) override;
    HRESULT Run() override;
    HRESULT Pause() override;
    HRESULT Stop() override;
    HRESULT Seek(double seconds) override;
    HRESULT SetRate(double) override { return E_NOTIMPL; }
    double GetPosition() override;
    double GetStopTime() override;
    double GetDuration() override;
    HRESULT AdjustAudioSwitcher() override { return E_NOTIMPL; }
    HRESULT OnSetupDone() override { return E_NOTIMPL; }

    // E_NOINTERFACE when the control is not installed.
    HRESULT CreateFlashWindow();
    CFlash* GetFlashWindow() const { return flash_; }
    const std::wstring& GetMoviePath() const { return moviePath_; }

private:
    bool HasWindow() const;
    HRESULT Call(DISPID method, int state);
    double ReadInteger(DISPID property);

    CWnd* playView_;
    CFlash* flash_ = nullptr;
    std::wstring moviePath_;
};

}  // namespace OvMMPlayer::Player
