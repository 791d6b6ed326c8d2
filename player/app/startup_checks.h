#pragma once
// The slow prerequisite checks of the start-up (a Direct3D 9 object, whose
// creation brings the adapter up, and the XML DOM): they run on a thread of
// their own while the program goes on setting itself up, and their answers
// are taken before anything depends on them or shows.
#include <windows.h>

#include "player/app/runtime_bindings.h"

class StartupChecks {
public:
    struct Answers {
        bool direct3d = false;  // an object was made (the shader version is then known)
        bool dom = false;
    };

    StartupChecks() = default;
    StartupChecks(const StartupChecks&) = delete;
    StartupChecks& operator=(const StartupChecks&) = delete;
    ~StartupChecks();

    // Starts the checks with this entry point (null: no Direct3D); when no
    // thread can be started they run at Finish.
    void Begin(Direct3DCreate9Fn create);
    // Waits for the answers (once; later calls give the same answers).
    Answers Finish();

private:
    static DWORD WINAPI Run(void* self);
    void Check();

    Direct3DCreate9Fn m_create = nullptr;
    HANDLE m_thread = nullptr;
    bool m_begun = false;
    bool m_done = false;
    Answers m_answers;
};
