// A DSP plug-in with the Winamp 2 interface for the bridge tests. Module 0
// inverts the samples, module 1 fails its init, module 2 does not answer
// (its init waits until the test releases it). Every call is logged with the
// calling thread.
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "player/filters/audio/winamp_dsp.h"

using OvMMPlayer::DspPluginHeader;
using OvMMPlayer::DspPluginModule;

namespace {

CRITICAL_SECTION g_lock;
std::string g_log;
HANDLE g_release = nullptr;
int g_version = 0x20;

void Log(const DspPluginModule* self, const char* what, int extra = -1)
{
    // The line is formatted before the lock is taken, and snprintf cuts it to 159 characters
    // rather than overrun the buffer.
    char line[160];
    std::snprintf(line, sizeof line, "%s:%s:%lu:%d;", what, self->description, GetCurrentThreadId(), extra);
    EnterCriticalSection(&g_lock);
    g_log += line;
    LeaveCriticalSection(&g_lock);
}

void Config(DspPluginModule* self)
{
    Log(self, "config", self->hwndParent ? 1 : 0);
}

int Init(DspPluginModule* self)
{
    Log(self, "init");
    return 0;
}

int FailingInit(DspPluginModule* self)
{
    Log(self, "init");
    return 1;
}

int SilentInit(DspPluginModule* self)
{
    Log(self, "init");
    // The wait holds the calling thread until dspTestRelease, or for 60 seconds, so a test that
    // never releases it still ends.
    WaitForSingleObject(g_release, 60000);
    return 0;
}

int Invert(DspPluginModule* self, short* samples, int frames, int bits, int channels, int rate)
{
    Log(self, "modify", frames);
    // Samples are interleaved 16-bit values, so 480 frames of 2 channels are 960 values; bits and
    // rate are not looked at.
    for (int i = 0; i < frames * channels; ++i)
        samples[i] = static_cast<short>(-samples[i]);
    return frames;
}

void Quit(DspPluginModule* self)
{
    Log(self, "quit");
}

char g_libraryName[] = "Test DSP library";
char g_names[3][32] = {"Invert", "Failing init", "Silent"};

DspPluginModule g_modules[3] = {
    {g_names[0], nullptr, nullptr, Config, Init, Invert, Quit, nullptr},
    {g_names[1], nullptr, nullptr, Config, FailingInit, Invert, Quit, nullptr},
    {g_names[2], nullptr, nullptr, Config, SilentInit, Invert, Quit, nullptr},
};

DspPluginModule* GetModule(int index)
{
    // Null past the last index is how a host of this interface finds the number of modules.
    return index >= 0 && index < 3 ? &g_modules[index] : nullptr;
}

DspPluginHeader g_header = {0x20, g_libraryName, GetModule};

}  // namespace

extern "C" {

__declspec(dllexport) DspPluginHeader* winampDSPGetHeader2()
{
    // Copied on each call, so a version set by dspTestSetVersion counts from the next request for
    // the header.
    g_header.version = g_version;
    return &g_header;
}

__declspec(dllexport) void dspTestSetVersion(int version)
{
    g_version = version;
}

// Copies the log ("what:module:thread:extra;" entries) and returns its length.
__declspec(dllexport) int dspTestLog(char* buffer, int size)
{
    // The full length is returned even when the text is cut to size - 1 characters, so a caller
    // can pass null to learn it first. strncpy adds no terminator when it cuts, hence the explicit
    // one.
    EnterCriticalSection(&g_lock);
    const int length = static_cast<int>(g_log.size());
    if (buffer && size > 0) {
        std::strncpy(buffer, g_log.c_str(), size - 1);
        buffer[size - 1] = '\0';
    }
    LeaveCriticalSection(&g_lock);
    return length;
}

__declspec(dllexport) void dspTestRelease()
{
    SetEvent(g_release);
}
}

BOOL WINAPI DllMain(HINSTANCE, DWORD reason, void*)
{
    if (reason == DLL_PROCESS_ATTACH) {
        InitializeCriticalSection(&g_lock);
        // Manual reset, unset at the start: once released, the event stays set and later inits of
        // the silent module pass straight through.
        g_release = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    }
    return TRUE;
}
