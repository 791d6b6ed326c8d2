#pragma once
// The installed skins (folders holding "skin.xml" and ".zip"/".xsf" archives
// in the "skins" folder beside the program) and the one worn. UI thread only.
#include <string>
#include <vector>

// What the catalogue needs of its owner, the play view.
class SkinManagerOwner {
public:
    virtual ~SkinManagerOwner() = default;
    // Each true when the main document loaded; fallback is the "default"
    // skin's folder for the documents a skin lacks.
    virtual bool LoadSkinFolder(const wchar_t* folder, const wchar_t* fallback) = 0;
    virtual bool LoadSkinArchive(const wchar_t* archive, const wchar_t* fallback) = 0;
    // The General page's "Skin" value set from the text, committed when it changed.
    virtual void StoreSkinName(const wchar_t* name) = 0;
    // Gives the options window the skin folder (relative to the program
    // folder); true when there is no options window.
    virtual bool SetOptionsWindowSkin(const wchar_t* folder) = 0;
};

class SkinManager {
public:
    explicit SkinManager(SkinManagerOwner* owner) : m_owner(owner) {}

    static const wchar_t* GetFolderName() { return L"skins"; }
    // The folder that holds "skins": the program folder unless set.
    void SetRootFolder(const std::wstring& folder) { m_root = folder; }
    // The skins folder's full path.
    std::wstring GetSkinsFolder() const { return Absolute(GetFolderName()); }
    std::wstring GetCurrentSkinPath() const { return std::wstring(GetFolderName()) + L"\\" + m_current; }
    std::wstring GetCurrentSkinName() const { return m_current; }
    int Scan();
    int GetCount() const { return static_cast<int>(m_names.size()); }
    std::wstring GetSkinName(int index) const;
    int FindSkin(const wchar_t* name) const;
    static bool IsSkinFolder(const wchar_t* folder);
    bool IsCurrentSkin(const wchar_t* name) const { return name && m_current == name; }
    int GetCurrentIndex() const;
    bool SetSkin(const wchar_t* name);
    bool SetSkinIfNamed(const wchar_t* name) { return name && *name && SetSkin(name); }
    bool SelectSkin(int index);
    bool ReloadSkin();

    // A name that stays inside the skins folder: not empty, no "\", "/", ":" or "..".
    static bool IsSafeSkinName(const wchar_t* name);

private:
    bool Apply(const std::wstring& name);
    std::wstring Absolute(const std::wstring& relative) const;

    SkinManagerOwner* m_owner;
    std::vector<std::wstring> m_names;
    std::wstring m_current;
    std::wstring m_root;
};
