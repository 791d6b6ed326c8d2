// The BASS audio library bound at run time from the folder of this module:
// its entry points, its plug-ins, and one decoding channel.
#pragma once

#include <windows.h>

#include "platform/bass/bass.h"
#include "platform/mfc/afxstr.h"

struct BassExtension {
    const wchar_t* extension;
    bool module;
    const wchar_t* library;
};
extern const BassExtension BassExtensionTable[18];

class BassDecoder {
public:
    static constexpr const char* kAgent = "MORVA Bass Source";

    // Throws std::runtime_error "LoadBASS Failed" when "bass.dll" cannot be
    // loaded from `folder` (the folder of this module when null).
    BassDecoder(DWORD networkBufferMs, DWORD preBufferDivisor, const wchar_t* folder = nullptr);
    virtual ~BassDecoder();
    BassDecoder(const BassDecoder&) = delete;
    BassDecoder& operator=(const BassDecoder&) = delete;

    bool Open(const wchar_t* path);
    void Close();
    // Milliseconds; 0 when unknown.
    QWORD GetLength();
    void SetPosition(QWORD ms);
    // Bytes decoded; 0 when there is none.
    DWORD GetData(void* buffer, DWORD length);

    DWORD Channels() const { return m_channels; }
    DWORD SampleRate() const { return m_sampleRate; }
    DWORD BytesPerSample() const { return m_bytesPerSample; }
    bool IsFloat() const { return m_float; }
    QWORD BytesPerSecond() const { return m_bytesPerSecond; }
    bool IsLive() const { return m_live; }
    static CStringW ModuleFolder();

private:
    void Bind();
    void LoadPlugins();

    HMODULE m_library = nullptr;
    BASS_InitFn* m_init = nullptr;
    BASS_FreeFn* m_free = nullptr;
    BASS_PluginLoadFn* m_pluginLoad = nullptr;
    BASS_MusicLoadFn* m_musicLoad = nullptr;
    BASS_StreamCreateURLFn* m_streamCreateUrl = nullptr;
    BASS_StreamCreateFileFn* m_streamCreateFile = nullptr;
    BASS_MusicFreeFn* m_musicFree = nullptr;
    BASS_StreamFreeFn* m_streamFree = nullptr;
    BASS_ChannelGetDataFn* m_channelGetData = nullptr;
    BASS_ChannelGetInfoFn* m_channelGetInfo = nullptr;
    BASS_ChannelGetAttributeFn* m_channelGetAttribute = nullptr;
    BASS_ChannelGetLengthFn* m_channelGetLength = nullptr;
    BASS_ChannelSetPositionFn* m_channelSetPosition = nullptr;
    BASS_ChannelGetPositionFn* m_channelGetPosition = nullptr;
    BASS_ChannelSetSyncFn* m_channelSetSync = nullptr;
    BASS_ChannelRemoveSyncFn* m_channelRemoveSync = nullptr;
    BASS_ChannelGetTagsFn* m_channelGetTags = nullptr;
    BASS_SetConfigFn* m_setConfig = nullptr;

    CStringW m_folder;
    DWORD m_networkBuffer;
    DWORD m_preBufferDivisor;
    bool m_holdsInstance = false;
    DWORD m_channel = 0;
    bool m_module = false, m_url = false;
    DWORD m_channels = 0, m_sampleRate = 0, m_bytesPerSample = 0;
    bool m_float = false;
    QWORD m_bytesPerSecond = 0;
    DWORD m_channelType = 0;
    bool m_live = false;
};
