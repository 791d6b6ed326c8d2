#pragma once
// Named 10-band equaliser presets: the list kept in "eqlist.xef" and the
// equaliser library files of the Winamp format that can be imported.
#include <windows.h>

#include <string>
#include <vector>

namespace OvMMPlayer {

struct EqPreset {
    std::wstring name;
    BYTE preamp = 0;      // carried through imports, never stored or applied
    BYTE bands[10] = {};  // 0..100, 50 flat, band 0 the lowest frequency
};

// "Default" first, then ordinal by name.
bool EqPresetLess(const EqPreset& a, const EqPreset& b);
bool EqPresetEquals(const EqPreset& a, const EqPreset& b);

class EqPresetList {
public:
    int GetCount() const { return static_cast<int>(m_presets.size()); }
    const EqPreset* GetAt(int index) const;
    bool Contains(const wchar_t* name) const;
    // A new name and new bands, marking the list modified; false for an
    // index outside the list.
    bool Rename(int index, const std::wstring& name);
    bool SetBands(int index, const BYTE (&bands)[10]);
    bool Add(const EqPreset& preset);
    int AddAll(const EqPresetList& other);
    bool RemoveAt(int index);
    void RemoveAll();
    void SetModified() { m_modified = true; }
    bool IsModified() const { return m_modified; }
    void Sort();
    int IndexOf(const EqPreset& preset) const;

    // Written to a temporary file beside the path, then moved over it; false
    // when any step fails.
    bool SaveToFile(const wchar_t* path);
    // False when the file cannot be read as XML or a preset is malformed; the
    // presets read so far stay.
    bool LoadFromFile(const wchar_t* path);

private:
    std::vector<EqPreset> m_presets;
    bool m_modified = false;
};

struct WinampEqRecord {
    std::wstring name;
    BYTE preamp = 0;
    BYTE bands[10] = {};  // 0..63, 0 the highest level
};

class WinampEqLibraryFile {
public:
    bool Load(const wchar_t* path);
    int GetCount() const { return static_cast<int>(m_records.size()); }
    const WinampEqRecord* GetAt(int index) const;

private:
    std::vector<WinampEqRecord> m_records;
};

EqPreset EqPresetFromWinamp(const WinampEqRecord& record);

// Fills the list from either file kind: a Winamp library when the header
// matches, else the program's own format. False when nothing could be read.
bool ReadEqPresetFile(const wchar_t* path, EqPresetList& list);

}  // namespace OvMMPlayer
