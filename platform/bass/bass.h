// The audio library's interface as far as the BASS source uses it: types,
// codes and the entry points it binds by name from "bass.dll".
#pragma once

#include <windows.h>

#include <cstdint>

using HSTREAM = DWORD;
using HMUSIC = DWORD;
using HPLUGIN = DWORD;
using HSYNC = DWORD;
using QWORD = uint64_t;

struct BASS_CHANNELINFO {
    DWORD freq;
    DWORD chans;
    DWORD flags;
    DWORD ctype;
    DWORD origres;
    HPLUGIN plugin;
    DWORD sample;
    const char* filename;
};

using DOWNLOADPROC = void CALLBACK(const void* buffer, DWORD length, void* user);
using SYNCPROC = void CALLBACK(HSYNC handle, DWORD channel, DWORD data, void* user);

inline constexpr DWORD BASS_SAMPLE_8BITS = 1;
inline constexpr DWORD BASS_SAMPLE_FLOAT = 256;
inline constexpr DWORD BASS_STREAM_DECODE = 0x200000;
inline constexpr DWORD BASS_UNICODE = 0x80000000;
inline constexpr DWORD BASS_CONFIG_NET_BUFFER = 12;
inline constexpr DWORD BASS_CONFIG_NET_PREBUF = 15;
inline constexpr DWORD BASS_CONFIG_NET_AGENT = 16;
inline constexpr DWORD BASS_ATTRIB_FREQ = 1;
inline constexpr DWORD BASS_POS_BYTE = 0;
inline constexpr DWORD BASS_CTYPE_STREAM = 0x10000;
inline constexpr DWORD BASS_CTYPE_STREAM_MP3 = 0x10005;
inline constexpr DWORD BASS_CTYPE_STREAM_WAV_PCM = 0x50001;
inline constexpr DWORD BASS_CTYPE_STREAM_WAV_FLOAT = 0x50003;
inline constexpr DWORD BASS_ERROR_ALREADY = 14;
inline constexpr DWORD BASS_ERROR_INIT = 8;
inline constexpr DWORD BASS_ERROR_HANDLE = 5;
inline constexpr DWORD BASS_ERROR_FILEOPEN = 2;
inline constexpr DWORD BASS_ERROR_FILEFORM = 41;
inline constexpr DWORD BASS_ERROR_ENDED = 45;

// Entry point types, in the order the source binds them. The configuration
// value is pointer-wide: the agent text is passed through it on 64-bit.
using BASS_InitFn = BOOL WINAPI(int device, DWORD freq, DWORD flags, HWND win, const GUID* dsguid);
using BASS_FreeFn = BOOL WINAPI();
using BASS_PluginLoadFn = HPLUGIN WINAPI(const char* file, DWORD flags);
using BASS_MusicLoadFn = HMUSIC WINAPI(BOOL mem, const void* file, QWORD offset, DWORD length, DWORD flags, DWORD freq);
using BASS_StreamCreateURLFn = HSTREAM WINAPI(const char* url, DWORD offset, DWORD flags, DOWNLOADPROC* proc,
                                              void* user);
using BASS_StreamCreateFileFn = HSTREAM WINAPI(BOOL mem, const void* file, QWORD offset, QWORD length, DWORD flags);
using BASS_MusicFreeFn = BOOL WINAPI(HMUSIC handle);
using BASS_StreamFreeFn = BOOL WINAPI(HSTREAM handle);
using BASS_ChannelGetDataFn = DWORD WINAPI(DWORD handle, void* buffer, DWORD length);
using BASS_ChannelGetInfoFn = BOOL WINAPI(DWORD handle, BASS_CHANNELINFO* info);
using BASS_ChannelGetAttributeFn = BOOL WINAPI(DWORD handle, DWORD attrib, float* value);
using BASS_ChannelGetLengthFn = QWORD WINAPI(DWORD handle, DWORD mode);
using BASS_ChannelSetPositionFn = BOOL WINAPI(DWORD handle, QWORD pos, DWORD mode);
using BASS_ChannelGetPositionFn = QWORD WINAPI(DWORD handle, DWORD mode);
using BASS_ChannelSetSyncFn = HSYNC WINAPI(DWORD handle, DWORD type, QWORD param, SYNCPROC* proc, void* user);
using BASS_ChannelRemoveSyncFn = BOOL WINAPI(DWORD handle, HSYNC sync);
using BASS_ChannelGetTagsFn = const char* WINAPI(DWORD handle, DWORD tags);
using BASS_SetConfigFn = BOOL WINAPI(DWORD option, DWORD_PTR value);

// Only in the build's own library, for tests: the calls made so far, one a
// line, copied into `buffer` (the needed size, with terminator, returned);
// ClearCallLog starts a new log.
using BASS_Test_CallLogFn = DWORD WINAPI(char* buffer, DWORD size);
using BASS_Test_ClearCallLogFn = void WINAPI();
