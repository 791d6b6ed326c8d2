// The stand-in "bass.dll": a process-wide instance that must be initialised
// before streams are made (and whose Free ends every channel), decoding
// channels, and a log of the calls made for tests.
#include <windows.h>

#include <cstdio>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "platform/bass/bass.h"
#include "platform/bass/bass_channels.h"

namespace {
// Guards the globals below. Log, Find and Add expect it to be held already. It is not recursive,
// so an exported function that holds it must not call another one that locks.
std::mutex g_lock;
bool g_initialised = false;
// Owns the channels: erasing an entry destroys its decoder and closes its file.
std::map<DWORD, std::unique_ptr<BassChannel>> g_channels;
// Starts at 1 because 0 means failure to callers. BASS_Free does not reset it, so a handle from
// before a Free is not soon given to a new stream.
DWORD g_nextHandle = 1;
std::map<DWORD, DWORD_PTR> g_config;
std::string g_log;

void Log(const char* format, ...)
{
    char line[1024];
    va_list args;
    va_start(args, format);
    // Cuts longer lines to 1023 characters, so a long path or address may be logged incomplete.
    vsnprintf(line, sizeof(line), format, args);
    va_end(args);
    g_log += line;
    g_log += '\n';
}

// The first call returns the size with terminator: "abc" gives n = 4 and a string of 3. Empty text
// and failed conversion both give an empty string.
std::string Utf8(const wchar_t* text)
{
    const int n = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    std::string out(size_t(n > 0 ? n - 1 : 0), '\0');
    if (n > 1)
        WideCharToMultiByte(CP_UTF8, 0, text, -1, out.data(), n, nullptr, nullptr);
    return out;
}

// Reads the text in the system's ANSI code page, not UTF-8; callers use it for paths passed
// without BASS_UNICODE.
std::wstring Wide(const char* text)
{
    const int n = MultiByteToWideChar(CP_ACP, 0, text, -1, nullptr, 0);
    std::wstring out(size_t(n > 0 ? n - 1 : 0), L'\0');
    if (n > 1)
        MultiByteToWideChar(CP_ACP, 0, text, -1, out.data(), n);
    return out;
}

// The pointer is borrowed and good only while the lock is held, since another thread's free call
// may destroy the channel afterwards.
BassChannel* Find(DWORD handle)
{
    auto it = g_channels.find(handle);
    return it == g_channels.end() ? nullptr : it->second.get();
}

DWORD Add(std::unique_ptr<BassChannel> channel)
{
    const DWORD handle = g_nextHandle++;
    g_channels[handle] = std::move(channel);
    return handle;
}
}  // namespace

extern "C" {

__declspec(dllexport) BOOL WINAPI BASS_Init(int device, DWORD freq, DWORD flags, HWND win, const GUID* dsguid)
{
    std::lock_guard<std::mutex> lock(g_lock);
    // Logged before the state check, so refused calls show up in the log too.
    Log("BASS_Init %d %lu %lu %s %s", device, freq, flags, win == GetDesktopWindow() ? "desktop" : "window",
        dsguid ? "guid" : "null");
    if (g_initialised) {
        // Error codes travel through SetLastError, so a caller must read them on the same thread
        // before another Windows call replaces them.
        SetLastError(BASS_ERROR_ALREADY);
        return FALSE;
    }
    g_initialised = true;
    return TRUE;
}

// Ends all channels at once, so handles given out earlier are no longer found. The log, the
// settings and the handle counter survive.
__declspec(dllexport) BOOL WINAPI BASS_Free()
{
    std::lock_guard<std::mutex> lock(g_lock);
    Log("BASS_Free");
    if (!g_initialised)
        return FALSE;
    g_initialised = false;
    g_channels.clear();
    return TRUE;
}

__declspec(dllexport) BOOL WINAPI BASS_SetConfig(DWORD option, DWORD_PTR value)
{
    std::lock_guard<std::mutex> lock(g_lock);
    // For this option the value is a pointer to narrow text, so the characters are logged now,
    // while the caller still holds them.
    if (option == BASS_CONFIG_NET_AGENT)
        Log("BASS_SetConfig %lu %s", option, value ? reinterpret_cast<const char*>(value) : "(null)");
    else
        Log("BASS_SetConfig %lu %llu", option, static_cast<unsigned long long>(value));
    g_config[option] = value;
    return TRUE;
}

__declspec(dllexport) HPLUGIN WINAPI BASS_PluginLoad(const char* file, DWORD flags)
{
    std::lock_guard<std::mutex> lock(g_lock);
    // With BASS_UNICODE set, the char pointer really points to wide text and must not go through
    // Wide.
    const std::wstring path = (flags & BASS_UNICODE) ? reinterpret_cast<const wchar_t*>(file) : Wide(file);
    Log("BASS_PluginLoad %s 0x%lx", Utf8(path.c_str()).c_str(), flags);
    // No plug-in decodes anything here; one that exists still loads.
    if (GetFileAttributesW(path.c_str()) == INVALID_FILE_ATTRIBUTES) {
        SetLastError(BASS_ERROR_FILEOPEN);
        return 0;
    }
    // Draws on the stream counter but adds nothing to g_channels: with the counter at 3 it returns
    // 0x1003, and the next stream gets 4.
    return 0x1000 + g_nextHandle++;
}

// Refuses every module with the file-format code, whether or not BASS_Init has run, and never
// looks at the data.
__declspec(dllexport) HMUSIC WINAPI BASS_MusicLoad(BOOL mem, const void*, QWORD, DWORD, DWORD flags, DWORD)
{
    std::lock_guard<std::mutex> lock(g_lock);
    Log("BASS_MusicLoad %d 0x%lx", mem, flags);
    SetLastError(BASS_ERROR_FILEFORM);
    return 0;
}

// The address is only logged; whatever it is, the stream is the built-in tone. The download
// callback is never called.
__declspec(dllexport) HSTREAM WINAPI
    BASS_StreamCreateURL(const char* url, DWORD offset, DWORD flags, DOWNLOADPROC*, void*)
{
    std::lock_guard<std::mutex> lock(g_lock);
    Log("BASS_StreamCreateURL %s %lu 0x%lx", url ? url : "(null)", offset, flags);
    if (!g_initialised) {
        SetLastError(BASS_ERROR_INIT);
        return 0;
    }
    return Add(OpenToneChannel());
}

__declspec(dllexport) HSTREAM WINAPI
    BASS_StreamCreateFile(BOOL mem, const void* file, QWORD offset, QWORD length, DWORD flags)
{
    std::lock_guard<std::mutex> lock(g_lock);
    // For a memory source `file` points to audio data, not text, so it must not be read as a path.
    // The empty string then serves just the log line.
    const std::wstring path = mem || !file             ? std::wstring()
                              : (flags & BASS_UNICODE) ? reinterpret_cast<const wchar_t*>(file)
                                                       : Wide(static_cast<const char*>(file));
    Log("BASS_StreamCreateFile %d %s %llu %llu 0x%lx", mem, Utf8(path.c_str()).c_str(),
        static_cast<unsigned long long>(offset), static_cast<unsigned long long>(length), flags);
    if (!g_initialised) {
        SetLastError(BASS_ERROR_INIT);
        return 0;
    }
    // Memory sources get no channel, and a missing file ends in the same file-format code as an
    // unknown format. For files, offset and length are only logged: decoding covers the whole
    // file.
    std::unique_ptr<BassChannel> channel = mem ? nullptr : OpenFileChannel(path.c_str());
    if (!channel) {
        SetLastError(BASS_ERROR_FILEFORM);
        return 0;
    }
    return Add(std::move(channel));
}

// BASS_MusicLoad never gives out a handle, so there is nothing to release.
__declspec(dllexport) BOOL WINAPI BASS_MusicFree(HMUSIC handle)
{
    std::lock_guard<std::mutex> lock(g_lock);
    Log("BASS_MusicFree %lu", handle);
    return FALSE;
}

__declspec(dllexport) BOOL WINAPI BASS_StreamFree(HSTREAM handle)
{
    std::lock_guard<std::mutex> lock(g_lock);
    Log("BASS_StreamFree %lu", handle);
    // A second free of the same handle finds no entry and returns FALSE.
    return g_channels.erase(handle) ? TRUE : FALSE;
}

// Decodes with the lock held, so a long read delays the other calls that lock. Reads are not
// logged.
__declspec(dllexport) DWORD WINAPI BASS_ChannelGetData(DWORD handle, void* buffer, DWORD length)
{
    std::lock_guard<std::mutex> lock(g_lock);
    BassChannel* c = Find(handle);
    if (!c) {
        SetLastError(BASS_ERROR_HANDLE);
        return DWORD(-1);
    }
    // BASS lets the top bits of the length carry flags, so only the low 28 bits count as bytes:
    // 0x40001000 asks for 0x1000.
    const DWORD n = c->Read(static_cast<BYTE*>(buffer), length & 0x0FFFFFFF);
    // No data means the end only when the length is known. With an unknown length the 0 is passed
    // on, which reads as a stalled stream that may be polled again.
    if (n == 0 && c->length != QWORD(-1)) {
        SetLastError(BASS_ERROR_ENDED);
        return DWORD(-1);
    }
    return n;
}

__declspec(dllexport) BOOL WINAPI BASS_ChannelGetInfo(DWORD handle, BASS_CHANNELINFO* info)
{
    std::lock_guard<std::mutex> lock(g_lock);
    BassChannel* c = Find(handle);
    if (!c || !info)
        return FALSE;
    *info = BASS_CHANNELINFO{c->freq, c->chans, c->flags | BASS_STREAM_DECODE, c->ctype, c->origres, 0, 0, nullptr};
    return TRUE;
}

__declspec(dllexport) BOOL WINAPI BASS_ChannelGetAttribute(DWORD handle, DWORD attrib, float* value)
{
    std::lock_guard<std::mutex> lock(g_lock);
    BassChannel* c = Find(handle);
    if (!c || !value || attrib != BASS_ATTRIB_FREQ)
        return FALSE;
    *value = float(c->freq);
    return TRUE;
}

// The -1 has two meanings: a bad handle or mode, and a channel whose length is unknown.
__declspec(dllexport) QWORD WINAPI BASS_ChannelGetLength(DWORD handle, DWORD mode)
{
    std::lock_guard<std::mutex> lock(g_lock);
    BassChannel* c = Find(handle);
    return c && mode == BASS_POS_BYTE ? c->length : QWORD(-1);
}

__declspec(dllexport) BOOL WINAPI BASS_ChannelSetPosition(DWORD handle, QWORD pos, DWORD mode)
{
    std::lock_guard<std::mutex> lock(g_lock);
    Log("BASS_ChannelSetPosition %lu %llu %lu", handle, static_cast<unsigned long long>(pos), mode);
    BassChannel* c = Find(handle);
    // Channel seeks round down to a frame, so the position read back can be lower than `pos`. The
    // tone refuses any seek.
    return c && mode == BASS_POS_BYTE && c->Seek(pos);
}

__declspec(dllexport) QWORD WINAPI BASS_ChannelGetPosition(DWORD handle, DWORD mode)
{
    std::lock_guard<std::mutex> lock(g_lock);
    BassChannel* c = Find(handle);
    return c && mode == BASS_POS_BYTE ? c->position : QWORD(-1);
}

// Returning 0 reports that no sync was set. The callback will not run, so a caller has to notice
// the end through BASS_ChannelGetData.
__declspec(dllexport) HSYNC WINAPI BASS_ChannelSetSync(DWORD handle, DWORD type, QWORD, SYNCPROC*, void*)
{
    std::lock_guard<std::mutex> lock(g_lock);
    Log("BASS_ChannelSetSync %lu %lu", handle, type);
    return 0;
}

__declspec(dllexport) BOOL WINAPI BASS_ChannelRemoveSync(DWORD handle, HSYNC sync)
{
    std::lock_guard<std::mutex> lock(g_lock);
    Log("BASS_ChannelRemoveSync %lu %lu", handle, sync);
    return FALSE;
}

// Touches no shared state, so it is the one export that takes no lock.
__declspec(dllexport) const char* WINAPI BASS_ChannelGetTags(DWORD, DWORD)
{
    return nullptr;
}

// Meant to be called twice, first with a null buffer for the size. A log holding just "BASS_Free"
// and its newline needs 11 bytes. A buffer that is too small gets nothing, not a part; if the log
// grew between the calls, the larger return value shows it.
__declspec(dllexport) DWORD WINAPI BASS_Test_CallLog(char* buffer, DWORD size)
{
    std::lock_guard<std::mutex> lock(g_lock);
    const DWORD needed = DWORD(g_log.size() + 1);
    if (buffer && size >= needed)
        memcpy(buffer, g_log.c_str(), needed);
    return needed;
}

__declspec(dllexport) void WINAPI BASS_Test_ClearCallLog()
{
    std::lock_guard<std::mutex> lock(g_lock);
    g_log.clear();
}

}  // extern "C"
