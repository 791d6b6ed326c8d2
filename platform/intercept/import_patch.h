// Redirects the calls one loaded module makes to imported functions, by
// rewriting that module's import address table. Nothing else in the process
// is affected: other modules keep calling the real functions.
#pragma once

#include <windows.h>

#include <vector>

namespace intercept {

struct ImportHook {
    const char* function;  // imported name, from any library
    void* replacement;
};

class ImportPatch {
public:
    ImportPatch() = default;
    ImportPatch(const ImportPatch&) = delete;
    ImportPatch& operator=(const ImportPatch&) = delete;
    ~ImportPatch() { Restore(); }

    // Rewrites every import-table slot of module that imports one of the
    // named functions; returns how many slots changed. Imports by ordinal
    // and bound tables without a name table are left as they are.
    int Apply(HMODULE module, const ImportHook* hooks, size_t count);
    // Puts the original addresses back; the module must still be loaded.
    void Restore();
    int PatchedCount() const { return static_cast<int>(slots_.size()); }
    // The address a slot held before the patch, for the named function, or null.
    void* Original(const char* function) const;

private:
    struct Slot {
        void** address;
        void* original;
        const char* function;
    };
    std::vector<Slot> slots_;
};

// Writes one pointer into a possibly read-only page.
bool WritePointer(void** address, void* value);

}  // namespace intercept
