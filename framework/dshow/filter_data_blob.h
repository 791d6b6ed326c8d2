// The "FilterData" registration blob of a filter, read without the system
// parser: every field is checked against the blob's length, since the blob
// comes from whatever any installed filter wrote to the registry.
#pragma once

#include <windows.h>

#include <cstddef>
#include <vector>

struct FilterDataBlob {
    DWORD version = 0;
    bool hasMerit = false;
    DWORD merit = 0;
    // (major, subtype) pairs of the pins without the output flag.
    std::vector<GUID> inputTypes;
    // Every record and every GUID they point at lies inside the blob.
    bool complete = false;
};

// Version 2 layout only; other versions give just the version. Stops at the
// first field beyond the blob and keeps what came before; a type whose GUIDs
// do not lie whole inside the blob is skipped.
FilterDataBlob ReadFilterDataBlob(const BYTE* data, size_t size);
