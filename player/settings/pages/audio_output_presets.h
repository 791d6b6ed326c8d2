#pragma once
// Named snapshots of the audio output settings (Audio and SetAudio pages),
// each bound to a menu command, kept in "config\AudOutPresets.ini".
#include <string>
#include <vector>

#include "platform/mfc/afxstr.h"
#include "player/commands/menu_item_ids.h"

namespace OvMMPlayer::Option {

struct AudioOutputSettings {
    CString outputDevice;
    BOOL ac3EncodeOnly6Channel = FALSE;
    int bitRate = 0;
    int channel = 0;
    int bitCount = 0;
    int resampling = 0;
    int quality = 0;
    int centreVolume = 0;
    int surroundVolume = 0;
    int lfeVolume = 0;
    bool ac3Spdif = false;
    bool eac3Spdif = false;
    bool trueHdSpdif = false;
    bool dtsSpdif = false;
    bool dtsHdSpdif = false;
    bool drc = false;
    int method = 0;
};

struct AudioOutputPreset {
    CString name;
    int command = 0;
    AudioOutputSettings settings;
};

class AudioOutputPresetMan {
public:
    static constexpr int kFirstCommand = ItemId::kFirstOutputPreset;
    static constexpr int kLastCommand = ItemId::kLastOutputPreset;

    virtual ~AudioOutputPresetMan() = default;

    int GetCount() const { return static_cast<int>(m_presets.size()); }
    CString GetName(int position) const;
    CString GetNameByCommand(int command) const;
    int GetCommand(int position) const;
    bool GetPreset(int position, AudioOutputPreset* preset) const;
    // The preset that owns the command number, wherever it stands now.
    bool GetPresetByCommand(int command, AudioOutputPreset* preset) const;
    bool Contains(const wchar_t* name) const;
    // False for an empty, duplicate or unusable name and when all command
    // identifiers are taken.
    bool Add(const wchar_t* name, const AudioOutputSettings& settings);
    bool Update(const wchar_t* name, const AudioOutputSettings& settings);
    bool Remove(const wchar_t* name);
    void Load();
    // Written to a temporary file that then replaces the old one; an empty
    // list removes the file. False when the new file could not be put in place.
    bool Save();

    // A name that would break the file's section form ("]", "=", line
    // breaks) gives false and the message to show.
    static bool IsUsableName(const wchar_t* name, CString* message = nullptr);
    static std::wstring GetFilePath();

private:
    bool HasCommand(int command) const;
    int AllocateCommand() const;

    std::vector<AudioOutputPreset> m_presets;
};

// The current output settings of the option tree; false (record untouched)
// without a Director or when a page or value is missing.
bool ReadAudioOutputSettings(AudioOutputSettings* settings);

}  // namespace OvMMPlayer::Option
