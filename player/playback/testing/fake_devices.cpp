#include "player/playback/testing/fake_devices.h"

#include <mmreg.h>

#include <cstdarg>
#include <cstdio>

namespace PlaybackTest {

std::wstring Printf(const wchar_t* format, ...)
{
    wchar_t buffer[256];
    va_list args;
    va_start(args, format);
    vswprintf(buffer, 256, format, args);
    va_end(args);
    return buffer;
}

CMediaType VideoType()
{
    CMediaType type;
    type.SetType(&MEDIATYPE_Video);
    type.SetSubtype(&MEDIASUBTYPE_RGB32);
    type.SetFormatType(&FORMAT_VideoInfo);
    auto* info = reinterpret_cast<VIDEOINFOHEADER*>(type.AllocFormatBuffer(sizeof(VIDEOINFOHEADER)));
    *info = {};
    info->AvgTimePerFrame = 400000;
    info->bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info->bmiHeader.biWidth = 64;
    info->bmiHeader.biHeight = 48;
    info->bmiHeader.biPlanes = 1;
    info->bmiHeader.biBitCount = 32;
    info->bmiHeader.biCompression = BI_RGB;
    info->bmiHeader.biSizeImage = 64 * 48 * 4;
    type.SetSampleSize(info->bmiHeader.biSizeImage);
    type.SetTemporalCompression(FALSE);
    return type;
}

CMediaType AudioType()
{
    CMediaType type;
    type.SetType(&MEDIATYPE_Audio);
    type.SetSubtype(&MEDIASUBTYPE_PCM);
    type.SetFormatType(&FORMAT_WaveFormatEx);
    auto* wave = reinterpret_cast<WAVEFORMATEX*>(type.AllocFormatBuffer(sizeof(WAVEFORMATEX)));
    *wave = {};
    wave->wFormatTag = WAVE_FORMAT_PCM;
    wave->nChannels = 2;
    wave->nSamplesPerSec = 44100;
    wave->wBitsPerSample = 16;
    wave->nBlockAlign = 4;
    wave->nAvgBytesPerSec = 44100 * 4;
    type.SetSampleSize(4);
    return type;
}

CMediaType PlainType(const GUID& major)
{
    CMediaType type;
    type.SetType(&major);
    type.SetSubtype(&GUID_NULL);
    type.SetFormatType(&GUID_NULL);
    type.SetSampleSize(1024);
    return type;
}

DeviceEntry::DeviceEntry(const GUID& category, const std::wstring& instance, const wchar_t* friendlyName,
                         const CLSID& clsid)
{
    key_ = L"CLSID\\" + GuidText(category) + L"\\Instance\\" + instance;
    displayName_ = L"@device:sw:" + GuidText(category) + L"\\" + instance;
    HKEY key = nullptr;
    if (RegCreateKeyExW(HKEY_CLASSES_ROOT, key_.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr) !=
        ERROR_SUCCESS)
        return;
    const std::wstring text = GuidText(clsid);
    RegSetValueExW(key, L"FriendlyName", 0, REG_SZ, reinterpret_cast<const BYTE*>(friendlyName),
                   static_cast<DWORD>((wcslen(friendlyName) + 1) * sizeof(wchar_t)));
    RegSetValueExW(key, L"CLSID", 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                   static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t)));
    RegCloseKey(key);
    written_ = true;
}

DeviceEntry::~DeviceEntry()
{
    if (written_)
        RegDeleteKeyW(HKEY_CLASSES_ROOT, key_.c_str());
}

}  // namespace PlaybackTest
