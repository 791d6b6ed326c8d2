#include "player/settings/pages/audio_output_presets.h"

#include <windows.h>

#include <cwchar>

#include "framework/system/current_objects.h"
#include "framework/system/folders.h"
#include "framework/util/ini.h"
#include "player/settings/director.h"
#include "player/settings/values.h"

namespace OvMMPlayer::Option {

namespace {

constexpr wchar_t kFileName[] = L"config\\AudOutPresets.ini";

void WritePreset(CIni& ini, const AudioOutputPreset& p)
{
    const AudioOutputSettings& s = p.settings;
    ini.SetSection(p.name);
    ini.WriteInt(L"Command", p.command);
    ini.WriteString(L"OutputDev", s.outputDevice);
    ini.WriteBool(L"AC3EncodeOnly6Channel", s.ac3EncodeOnly6Channel != FALSE);
    ini.WriteInt(L"BitRate", s.bitRate);
    ini.WriteInt(L"Channel", s.channel);
    ini.WriteInt(L"BitCount", s.bitCount);
    ini.WriteInt(L"Resampling", s.resampling);
    ini.WriteInt(L"Quality", s.quality);
    ini.WriteInt(L"VolCenter", s.centreVolume);
    ini.WriteInt(L"VolSurround", s.surroundVolume);
    ini.WriteInt(L"VolLFE", s.lfeVolume);
    ini.WriteBool(L"AC3-SPDIF", s.ac3Spdif);
    ini.WriteBool(L"EAC3-SPDIF", s.eac3Spdif);
    ini.WriteBool(L"TrueHD-SPDIF", s.trueHdSpdif);
    ini.WriteBool(L"DTS-SPDIF", s.dtsSpdif);
    ini.WriteBool(L"DTSHD-SPDIF", s.dtsHdSpdif);
    ini.WriteBool(L"DRC", s.drc);
    ini.WriteInt(L"Method", s.method);
}

AudioOutputPreset ReadPreset(CIni& ini, const wchar_t* section)
{
    AudioOutputPreset p;
    AudioOutputSettings& s = p.settings;
    p.name = section;
    ini.SetSection(section);
    p.command = ini.GetInt(L"Command", 0);
    s.outputDevice = ini.GetString(L"OutputDev", L"").c_str();
    s.ac3EncodeOnly6Channel = ini.GetBool(L"AC3EncodeOnly6Channel", false);
    s.bitRate = ini.GetInt(L"BitRate", 0);
    s.channel = ini.GetInt(L"Channel", 0);
    s.bitCount = ini.GetInt(L"BitCount", 0);
    s.resampling = ini.GetInt(L"Resampling", 0);
    s.quality = ini.GetInt(L"Quality", 0);
    s.centreVolume = ini.GetInt(L"VolCenter", 0);
    s.surroundVolume = ini.GetInt(L"VolSurround", 0);
    s.lfeVolume = ini.GetInt(L"VolLFE", 0);
    s.ac3Spdif = ini.GetBool(L"AC3-SPDIF", false);
    s.eac3Spdif = ini.GetBool(L"EAC3-SPDIF", false);
    s.trueHdSpdif = ini.GetBool(L"TrueHD-SPDIF", false);
    s.dtsSpdif = ini.GetBool(L"DTS-SPDIF", false);
    s.dtsHdSpdif = ini.GetBool(L"DTSHD-SPDIF", false);
    s.drc = ini.GetBool(L"DRC", false);
    s.method = ini.GetInt(L"Method", 0);
    return p;
}

}  // namespace

std::wstring AudioOutputPresetMan::GetFilePath()
{
    // Absolute, since the INI reader places a path without a drive in the
    // program's folder.
    return GetFullPath(GetDataFilePath(kFileName).c_str(), false);
}

bool AudioOutputPresetMan::IsUsableName(const wchar_t* name, CString* message)
{
    if (name && *name && !std::wcspbrk(name, L"]=\r\n"))
        return true;
    if (message)
        *message =
            name && *name ? L"A preset name cannot contain \"]\", \"=\" or a line break." : L"A preset needs a name.";
    return false;
}

CString AudioOutputPresetMan::GetName(int position) const
{
    return position >= 0 && position < GetCount() ? m_presets[position].name : CString();
}

CString AudioOutputPresetMan::GetNameByCommand(int command) const
{
    for (const AudioOutputPreset& p : m_presets)
        if (p.command == command)
            return p.name;
    return CString();
}

int AudioOutputPresetMan::GetCommand(int position) const
{
    return position >= 0 && position < GetCount() ? m_presets[position].command : 0;
}

bool AudioOutputPresetMan::GetPreset(int position, AudioOutputPreset* preset) const
{
    if (!preset || position < 0 || position >= GetCount())
        return false;
    *preset = m_presets[position];
    return true;
}

bool AudioOutputPresetMan::GetPresetByCommand(int command, AudioOutputPreset* preset) const
{
    for (const AudioOutputPreset& p : m_presets)
        if (preset && p.command == command) {
            *preset = p;
            return true;
        }
    return false;
}

bool AudioOutputPresetMan::Contains(const wchar_t* name) const
{
    for (const AudioOutputPreset& p : m_presets)
        if (name && p.name == name)
            return true;
    return false;
}

bool AudioOutputPresetMan::HasCommand(int command) const
{
    for (const AudioOutputPreset& p : m_presets)
        if (p.command == command)
            return true;
    return false;
}

int AudioOutputPresetMan::AllocateCommand() const
{
    for (int command = kFirstCommand; command <= kLastCommand; ++command)
        if (!HasCommand(command))
            return command;
    return 0;
}

bool AudioOutputPresetMan::Add(const wchar_t* name, const AudioOutputSettings& settings)
{
    if (!IsUsableName(name) || Contains(name))
        return false;
    const int command = AllocateCommand();
    if (!command)
        return false;
    m_presets.push_back({name, command, settings});
    return true;
}

bool AudioOutputPresetMan::Update(const wchar_t* name, const AudioOutputSettings& settings)
{
    for (AudioOutputPreset& p : m_presets) {
        if (name && *name && p.name == name) {
            p.settings = settings;
            return true;
        }
    }
    return false;
}

bool AudioOutputPresetMan::Remove(const wchar_t* name)
{
    for (auto it = m_presets.begin(); it != m_presets.end(); ++it) {
        if (name && it->name == name) {
            m_presets.erase(it);
            return true;
        }
    }
    return false;
}

void AudioOutputPresetMan::Load()
{
    const std::wstring path = GetFilePath();
    std::vector<wchar_t> buffer(1024);
    DWORD length = GetPrivateProfileSectionNamesW(buffer.data(), static_cast<DWORD>(buffer.size()), path.c_str());
    for (int doubled = 0; length != 0 && length == buffer.size() - 2; ++doubled) {
        if (doubled == 100)
            return;
        buffer.resize(buffer.size() * 2);
        length = GetPrivateProfileSectionNamesW(buffer.data(), static_cast<DWORD>(buffer.size()), path.c_str());
    }
    if (length == 0)
        return;
    CIni ini(path.c_str());
    for (const wchar_t* name = buffer.data(); *name; name += std::wcslen(name) + 1)
        m_presets.push_back(ReadPreset(ini, name));
}

bool AudioOutputPresetMan::Save()
{
    const std::wstring path = GetFilePath();
    if (m_presets.empty())
        return DeleteFileW(path.c_str()) || GetLastError() == ERROR_FILE_NOT_FOUND;
    const std::wstring folder = path.substr(0, path.rfind(L'\\'));
    if (!folder.empty() && !EnsureDirectory(folder.c_str()))
        CreateDirectoryW(folder.c_str(), nullptr);
    // The old file stays whole until the new one is complete.
    const std::wstring temporary = path + L".tmp";
    DeleteFileW(temporary.c_str());
    {
        CIni ini(temporary.c_str());
        for (const AudioOutputPreset& p : m_presets)
            WritePreset(ini, p);
    }
    WritePrivateProfileStringW(nullptr, nullptr, nullptr, temporary.c_str());  // flush the profile cache
    if (!MoveFileExW(temporary.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        DeleteFileW(temporary.c_str());
        return false;
    }
    return true;
}

bool ReadAudioOutputSettings(AudioOutputSettings* settings)
{
    Director* director = settings ? GetOptionDirector() : nullptr;
    Page* audio = director ? director->GetPage(16) : nullptr;
    Page* output = director ? director->GetPage(17) : nullptr;
    if (!audio || !output || !audio->GetValue(0))
        return false;
    for (int i = 0; i < 16; ++i)
        if (!output->GetValue(i))
            return false;
    auto b = [&](int i) { return static_cast<ValueBool*>(output->GetValue(i))->Get(); };
    auto n = [&](int i) { return static_cast<ValueInt*>(output->GetValue(i))->Get(); };
    auto r = [&](int i) { return static_cast<ValueRange*>(output->GetValue(i))->GetPos(); };
    AudioOutputSettings s;
    s.outputDevice = static_cast<ValueString*>(audio->GetValue(0))->Get();
    s.ac3EncodeOnly6Channel = b(0);
    s.bitRate = n(1);
    s.channel = n(2);
    s.bitCount = n(3);
    s.resampling = n(4);
    s.quality = n(5);
    s.centreVolume = r(6);
    s.surroundVolume = r(7);
    s.lfeVolume = r(8);
    s.ac3Spdif = b(9);
    s.eac3Spdif = b(10);
    s.trueHdSpdif = b(11);
    s.dtsSpdif = b(12);
    s.dtsHdSpdif = b(13);
    s.drc = b(14);
    s.method = n(15);
    *settings = s;
    return true;
}

}  // namespace OvMMPlayer::Option
