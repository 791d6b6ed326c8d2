// A reader of the published frame block in a process of its own, the way the
// in-game overlay opens it. Used by the renderer's tests.
//   tx_mmf_reader read <file>    header (32 bytes) and the frame's rows into <file>
//   tx_mmf_reader hold <event>   takes the mutex, signals <event>, keeps it until killed
//   tx_mmf_reader abandon <event> takes the mutex, signals <event>, exits holding it
// Exit codes: 0 done, 2 the objects do not exist, 3 any other failure.
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "framework/system/tx_render_format.h"

namespace {

int Read(const wchar_t* path)
{
    const std::wstring name = KW::kTxRenderName;
    HANDLE headerMap = OpenFileMappingW(FILE_MAP_READ, FALSE, (name + L"_HEADER").c_str());
    HANDLE dataMap = OpenFileMappingW(FILE_MAP_READ, FALSE, name.c_str());
    HANDLE mutex = OpenMutexW(SYNCHRONIZE | MUTEX_MODIFY_STATE, FALSE, (name + L"_MUTEX").c_str());
    if (!headerMap || !dataMap || !mutex)
        return 2;
    auto* head = static_cast<const KW::TxRenderPacket*>(MapViewOfFile(headerMap, FILE_MAP_READ, 0, 0, 32));
    if (!head)
        return 3;
    const void* data = MapViewOfFile(dataMap, FILE_MAP_READ, 0, 0, head->dataSize);
    if (!data)
        return 3;
    if (WaitForSingleObject(mutex, 5000) == WAIT_TIMEOUT)
        return 3;
    KW::TxRenderPacket copy = *head;
    const int bpp = copy.format == MAKEFOURCC('Y', 'U', 'Y', '2') ? 2 : 4;
    size_t bytes = copy.width > 0 && copy.height > 0 ? size_t(copy.width) * copy.height * bpp : 0;
    if (bytes > copy.dataSize)
        bytes = copy.dataSize;
    std::string frame(static_cast<const char*>(data), bytes);
    ReleaseMutex(mutex);
    FILE* out = _wfopen(path, L"wb");
    if (!out)
        return 3;
    fwrite(&copy, sizeof copy, 1, out);
    fwrite(frame.data(), 1, frame.size(), out);
    fclose(out);
    return 0;
}

int Hold(const wchar_t* eventName, bool abandon)
{
    HANDLE mutex =
        OpenMutexW(SYNCHRONIZE | MUTEX_MODIFY_STATE, FALSE, (std::wstring(KW::kTxRenderName) + L"_MUTEX").c_str());
    HANDLE ready = OpenEventW(EVENT_MODIFY_STATE, FALSE, eventName);
    if (!mutex || !ready)
        return 2;
    if (WaitForSingleObject(mutex, 5000) == WAIT_TIMEOUT)
        return 3;
    SetEvent(ready);
    if (abandon)
        return 0;
    Sleep(INFINITE);
    return 0;
}

}  // namespace

int wmain(int argc, wchar_t** argv)
{
    if (argc < 3)
        return 3;
    if (!wcscmp(argv[1], L"read"))
        return Read(argv[2]);
    if (!wcscmp(argv[1], L"hold"))
        return Hold(argv[2], false);
    if (!wcscmp(argv[1], L"abandon"))
        return Hold(argv[2], true);
    return 3;
}
