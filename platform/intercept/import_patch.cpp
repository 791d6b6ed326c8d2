#include "platform/intercept/import_patch.h"

#include <cstring>

namespace intercept {

namespace {

template <class T>
T* At(HMODULE module, DWORD rva)
{
    return reinterpret_cast<T*>(reinterpret_cast<BYTE*>(module) + rva);
}

const IMAGE_DATA_DIRECTORY* ImportDirectory(HMODULE module)
{
    auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(module);
    if (!module || dos->e_magic != IMAGE_DOS_SIGNATURE)
        return nullptr;
    auto* nt = At<const IMAGE_NT_HEADERS64>(module, dos->e_lfanew);
    if (nt->Signature != IMAGE_NT_SIGNATURE || nt->OptionalHeader.Magic != IMAGE_NT_OPTIONAL_HDR64_MAGIC)
        return nullptr;
    if (nt->OptionalHeader.NumberOfRvaAndSizes <= IMAGE_DIRECTORY_ENTRY_IMPORT)
        return nullptr;
    const IMAGE_DATA_DIRECTORY* dir = &nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    return dir->VirtualAddress && dir->Size ? dir : nullptr;
}

const ImportHook* FindHook(const char* name, const ImportHook* hooks, size_t count)
{
    for (size_t i = 0; i < count; ++i)
        if (hooks[i].function && std::strcmp(hooks[i].function, name) == 0)
            return &hooks[i];
    return nullptr;
}

}  // namespace

bool WritePointer(void** address, void* value)
{
    DWORD old = 0;
    if (!VirtualProtect(address, sizeof(void*), PAGE_READWRITE, &old))
        return false;
    *address = value;
    DWORD ignored = 0;
    VirtualProtect(address, sizeof(void*), old, &ignored);
    FlushInstructionCache(GetCurrentProcess(), address, sizeof(void*));
    return true;
}

int ImportPatch::Apply(HMODULE module, const ImportHook* hooks, size_t count)
{
    const IMAGE_DATA_DIRECTORY* dir = ImportDirectory(module);
    if (!dir || !hooks)
        return 0;
    int changed = 0;
    for (auto* desc = At<IMAGE_IMPORT_DESCRIPTOR>(module, dir->VirtualAddress); desc->Name; ++desc) {
        if (!desc->OriginalFirstThunk || !desc->FirstThunk)
            continue;
        auto* names = At<IMAGE_THUNK_DATA64>(module, desc->OriginalFirstThunk);
        auto* slots = At<IMAGE_THUNK_DATA64>(module, desc->FirstThunk);
        for (; names->u1.AddressOfData; ++names, ++slots) {
            if (IMAGE_SNAP_BY_ORDINAL64(names->u1.Ordinal))
                continue;
            auto* byName = At<IMAGE_IMPORT_BY_NAME>(module, static_cast<DWORD>(names->u1.AddressOfData));
            const ImportHook* hook = FindHook(reinterpret_cast<const char*>(byName->Name), hooks, count);
            if (!hook)
                continue;
            void** slot = reinterpret_cast<void**>(&slots->u1.Function);
            void* original = *slot;
            if (original == hook->replacement || !WritePointer(slot, hook->replacement))
                continue;
            slots_.push_back(Slot{slot, original, hook->function});
            ++changed;
        }
    }
    return changed;
}

void ImportPatch::Restore()
{
    for (auto it = slots_.rbegin(); it != slots_.rend(); ++it)
        WritePointer(it->address, it->original);
    slots_.clear();
}

void* ImportPatch::Original(const char* function) const
{
    for (const Slot& s : slots_)
        if (std::strcmp(s.function, function) == 0)
            return s.original;
    return nullptr;
}

}  // namespace intercept
