#pragma once
// The player's application object: start-up (crash reporting, program
// folder, COM, OLE, GDI+, the prerequisite libraries, the General settings,
// the language document, the main window, the start-up command) and the
// matching shut-down.
#include "platform/mfcwin/afxwin.h"

#include <memory>

#include "player/app/command_record.h"
#include "player/app/runtime_bindings.h"
#include "player/app/startup_checks.h"

class CXQueue;

namespace OvMMPlayer::Option {
class PageGeneral;
}

// The built-in language document, extracted beside the program when missing.
inline constexpr int kLanguageResourceId = 196;

class COvPlayerApp : public CWinApp {
public:
    COvPlayerApp();
    ~COvPlayerApp() override;

    BOOL InitInstance() override;
    int ExitInstance() override;

    int GetCommandKind() const { return m_command.m_kind; }
    // The start-up command kind of the program's application object; "no
    // command" for any other application (tests).
    static int GetCommandKindOf(CWinApp* app);

    // The libraries, Direct3D 9 and the XML DOM, each with its message and
    // false when missing. Begin checks the libraries and starts the slow
    // checks, which go on beside the start-up until Finish takes them.
    bool BeginPrerequisites();
    bool FinishPrerequisites();
    bool LoadLanguageFile(OvMMPlayer::Option::PageGeneral& page);
    void LoadResourceFont();
    // The usage-notes connection, for runs with a main window.
    void StartUsageNotes();
    void StopUsageNotes();
    void RemoveResourceFont();
    bool ParseCommandLine(CommandRecord& record);
    // The single-instance rule; false when this start is to end.
    bool CheckSingleInstance(OvMMPlayer::Option::PageGeneral& page);
    // True when the running player took this start's command.
    bool ForwardCommandLine();
    CXQueue* GetQueue() const { return m_queue.get(); }
    // The hand-over queue of the program's application object; null for any
    // other application (tests).
    static CXQueue* GetQueueOf(CWinApp* app);
    HANDLE GetPrivateFont() const { return m_privateFont; }

protected:
    afx_msg void OnAppAbout();
    DECLARE_MESSAGE_MAP()

private:
    bool m_winsockStarted = false;
    ULONG_PTR m_gdiplusToken = 0;
    StartupChecks m_checks;
    CommandRecord m_command;
    HANDLE m_instanceMutex = nullptr;
    std::unique_ptr<CXQueue> m_queue;
    HANDLE m_privateFont = nullptr;
};
