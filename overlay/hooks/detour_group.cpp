#include "overlay/hooks/detour_group.h"

#include "platform/intercept/transaction.h"

namespace {

void beginHook()
{
    if (intercept::TransactionBegin() != NO_ERROR)
        throw "beginHook::DetourTransactionBegin";
    if (intercept::UpdateThread(GetCurrentThread()) != NO_ERROR) {
        intercept::TransactionAbort();
        throw "beginHook::DetourUpdateThread";
    }
}

bool RunGroup(const DetourEntry* entries, int count, bool attach)
{
    try {
        beginHook();
    } catch (const char*) {
        return false;
    }
    try {
        for (int i = 0; i < count; ++i) {
            LONG error = attach ? intercept::Attach(entries[i].slot, entries[i].detour)
                                : intercept::Detach(entries[i].slot, entries[i].detour);
            if (error != NO_ERROR)
                throw attach ? "hook" : "unhook";
        }
        if (intercept::TransactionCommit() != NO_ERROR)
            throw "endHook";  // a failed commit has ended the transaction
        return true;
    } catch (const char* step) {
        intercept::TransactionAbort();
        return false;
    }
}

}  // namespace

bool AttachGroup(const DetourEntry* entries, int count)
{
    return RunGroup(entries, count, true);
}

bool DetachGroup(const DetourEntry* entries, int count)
{
    return RunGroup(entries, count, false);
}
