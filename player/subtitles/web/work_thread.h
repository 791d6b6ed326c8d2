#pragma once
// The subtitle web worker: asks the web service whether it holds subtitles
// for the playing media, downloads a linked subtitle beside the media and
// uploads one, on a thread of its own so the view never waits on the network.
// Requests and answers are messages whose texts change owner with them
// (message_text.h).
#include <string>

#include "framework/net/internet_session_slot.h"
#include "platform/mfcwin/afxwin.h"

namespace OvMMPlayer::SubtitleWeb {

// Thread messages to the worker; wParam a request text, fields split by "\n".
inline constexpr UINT kMsgSubtitleCheck = 0x8773;
inline constexpr UINT kMsgSubtitleDownload = 0x8774;
inline constexpr UINT kMsgSubtitleUpload = 0x8775;
// Posted answers to the notify window: 0x8773 (wParam the answer text, lParam
// 1 for "ok", 0 for "none"), 0x8774 (wParam the media hash, lParam the saved
// file). 0x3600 brings progress (wParam percent, lParam 0, sent with a
// time-out) or a failure (wParam 0, lParam an error text, posted).
inline constexpr UINT kMsgSubtitleCheckAnswer = 0x8773;
inline constexpr UINT kMsgSubtitleSaved = 0x8774;
inline constexpr UINT kMsgSubtitleProgress = 0x3600;

// A subtitle download is broken off beyond this size.
inline constexpr LONGLONG kMaxSubtitleDownload = 16 << 20;
// Subtitle files of this size or more are not hashed.
inline constexpr LONGLONG kSubtitleHashLimit = 1 << 20;

}  // namespace OvMMPlayer::SubtitleWeb

class CWorkThread : public CWinThread {
    DECLARE_DYNCREATE(CWorkThread)

public:
    CWorkThread();

    // Made suspended at normal priority, the notify window set, the object
    // kept when the thread ends (Stop deletes it), then resumed. Null when
    // the thread cannot start.
    static CWorkThread* Start(HWND notify);

    // The view's thread: abort the request in flight, then post the new one.
    void RequestSubtitleCheck(const std::wstring& mediaHash, const std::wstring& mediaPath,
                              const std::wstring& subtitlePath, const std::wstring& language);
    void RequestSubtitleDownload(const std::wstring& mediaHash, const std::wstring& mediaPath,
                                 const std::wstring& link);
    void RequestSubtitleUpload(const std::wstring& mediaHash, const std::wstring& mediaPath,
                               const std::wstring& subtitlePath, const std::wstring& subtitleHash,
                               const std::wstring& language);

    // Aborts the request, ends the loop and waits up to 5 s while handling
    // the messages the worker sends; then deletes the object. A worker that
    // has not ended by then tells nobody and deletes itself when it does.
    void Stop();

    BOOL InitInstance() override { return TRUE; }

    // The handlers, on the worker's thread; each takes and frees its text.
    LRESULT OnSubtitleCheck(WPARAM wParam, LPARAM lParam);
    LRESULT OnSubtitleDownload(WPARAM wParam, LPARAM lParam);
    LRESULT OnSubtitleUpload(WPARAM wParam, LPARAM lParam);

    // Null tells nobody. Set before the thread resumes, cleared by Stop.
    HWND volatile m_notify = nullptr;
    InternetSessionSlot m_session;

    DECLARE_MESSAGE_MAP()

private:
    void Request(UINT message, const std::wstring& text);
    void ReportFailure(const std::wstring& error);
};
