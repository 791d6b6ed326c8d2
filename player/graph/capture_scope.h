// Which code counts as the filter library's own while its registration is
// captured: the library, the modules of its own that it imports (directly or
// delay-loaded), modules outside the Windows folder that were loaded after the
// capture began (helpers it loads itself), and the one call that enters its
// registration function (which may jump straight on into a system function).
// Everything else of the process, on any thread, keeps the real registry and
// COM.
#pragma once

#include <windows.h>

#include <vector>

class CaptureScope {
public:
    // Notes the modules loaded now; construct it before loading the library.
    CaptureScope();
    CaptureScope(const CaptureScope&) = delete;
    CaptureScope& operator=(const CaptureScope&) = delete;

    void SetLibrary(HMODULE library);
    bool Contains(void* returnAddress) const;

    // Calls the library's registration function from the call site Contains
    // knows.
    static HRESULT CallRegistration(HRESULT(STDAPICALLTYPE* registration)());

private:
    void AddImports(HMODULE module);
    static bool IsSystemModule(HMODULE module);
    static bool Has(const std::vector<HMODULE>& list, HMODULE module);

    HMODULE m_library = nullptr;
    std::vector<HMODULE> m_before;
    std::vector<HMODULE> m_own;  // the library and its own imports
};
