// Attaches or detaches a group of functions in one transaction of the
// current thread. A failing step is raised as a short text naming it, and
// turned into an aborted transaction and a false result.
#pragma once

struct DetourEntry {
    void** slot;   // the real function; the trampoline while attached
    void* detour;
};

bool AttachGroup(const DetourEntry* entries, int count);
bool DetachGroup(const DetourEntry* entries, int count);
