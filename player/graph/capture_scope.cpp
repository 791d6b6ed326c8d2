#include "player/graph/capture_scope.h"

#include <psapi.h>

#include <algorithm>
#include <cwctype>
#include <string>

#include "framework/text/plain_text.h"

extern "C" HRESULT STDAPICALLTYPE VazCaptureCallRegistration(HRESULT(STDAPICALLTYPE* registration)());
extern "C" char VazCaptureRegistrationReturn[];

// A frame of its own with unwind data, so a fault or exception in the
// library unwinds through it; the address after the call is what the
// library's first callee sees as its caller.
__asm__(".text\n"
        ".globl VazCaptureCallRegistration\n"
        ".def VazCaptureCallRegistration; .scl 2; .type 32; .endef\n"
        ".seh_proc VazCaptureCallRegistration\n"
        "VazCaptureCallRegistration:\n"
        "    subq $40, %rsp\n"
        "    .seh_stackalloc 40\n"
        "    .seh_endprologue\n"
        "    callq *%rcx\n"
        ".globl VazCaptureRegistrationReturn\n"
        "VazCaptureRegistrationReturn:\n"
        "    nop\n"
        "    addq $40, %rsp\n"
        "    retq\n"
        ".seh_endproc\n");

namespace {

const IMAGE_NT_HEADERS* Headers(HMODULE module)
{
    auto* base = reinterpret_cast<const BYTE*>(module);
    auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
    if (dos->e_magic != IMAGE_DOS_SIGNATURE)
        return nullptr;
    auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
    return nt->Signature == IMAGE_NT_SIGNATURE ? nt : nullptr;
}

// The names of the libraries a module imports, at load time and delayed.
std::vector<const char*> ImportedNames(HMODULE module)
{
    std::vector<const char*> names;
    const IMAGE_NT_HEADERS* nt = Headers(module);
    if (!nt)
        return names;
    auto* base = reinterpret_cast<const BYTE*>(module);
    const IMAGE_DATA_DIRECTORY& imports = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    if (imports.VirtualAddress && imports.Size)
        for (auto* d = reinterpret_cast<const IMAGE_IMPORT_DESCRIPTOR*>(base + imports.VirtualAddress); d->Name; ++d)
            names.push_back(reinterpret_cast<const char*>(base + d->Name));
    const IMAGE_DATA_DIRECTORY& delayed = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_DELAY_IMPORT];
    if (delayed.VirtualAddress && delayed.Size)
        for (auto* d = reinterpret_cast<const IMAGE_DELAYLOAD_DESCRIPTOR*>(base + delayed.VirtualAddress);
             d->DllNameRVA; ++d)
            names.push_back(reinterpret_cast<const char*>(base + d->DllNameRVA));
    return names;
}

}  // namespace

HRESULT CaptureScope::CallRegistration(HRESULT(STDAPICALLTYPE* registration)())
{
    return VazCaptureCallRegistration(registration);
}

CaptureScope::CaptureScope()
{
    DWORD needed = 0;
    for (int tries = 0; tries < 4; ++tries) {
        m_before.resize(needed / sizeof(HMODULE) + 64);
        const DWORD size = DWORD(m_before.size() * sizeof(HMODULE));
        if (!K32EnumProcessModules(GetCurrentProcess(), m_before.data(), size, &needed)) {
            m_before.clear();
            return;
        }
        if (needed <= size) {
            m_before.resize(needed / sizeof(HMODULE));
            return;
        }
    }
}

bool CaptureScope::Has(const std::vector<HMODULE>& list, HMODULE module)
{
    return std::find(list.begin(), list.end(), module) != list.end();
}

bool CaptureScope::IsSystemModule(HMODULE module)
{
    wchar_t windows[MAX_PATH] = {}, path[MAX_PATH] = {};
    const UINT length = GetSystemWindowsDirectoryW(windows, MAX_PATH);
    if (!length || length >= MAX_PATH || !GetModuleFileNameW(module, path, MAX_PATH))
        return false;
    std::wstring folder = Lower(windows);
    if (folder.back() != L'\\')
        folder += L'\\';
    return Lower(path).compare(0, folder.size(), folder) == 0;
}

void CaptureScope::SetLibrary(HMODULE library)
{
    m_library = library;
    m_own.clear();
    AddImports(library);
}

void CaptureScope::AddImports(HMODULE module)
{
    if (!module || Has(m_own, module))
        return;
    m_own.push_back(module);
    for (const char* name : ImportedNames(module)) {
        HMODULE imported = GetModuleHandleA(name);
        if (imported && !IsSystemModule(imported))
            AddImports(imported);
    }
}

bool CaptureScope::Contains(void* returnAddress) const
{
    if (returnAddress == VazCaptureRegistrationReturn)
        return true;
    HMODULE module = nullptr;
    if (!GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                            static_cast<LPCWSTR>(returnAddress), &module))
        return false;
    if (module == m_library || Has(m_own, module))
        return true;
    return !Has(m_before, module) && !IsSystemModule(module);
}
