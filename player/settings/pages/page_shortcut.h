#pragma once
// Multimedia-key switches and the user's own key bindings, which live in
// "CustKey.ini" and are bound into the player's key maps over the defaults.
#include <windows.h>

#include <string>
#include <vector>

#include "player/settings/page.h"

namespace OvMMPlayer {
class KeyMapper;
}

namespace OvMMPlayer::Option {

struct KeyBinding {
    DWORD code;
    int command;
    // What the code was bound to before (a default binding), restored when
    // the user binding goes; 0 when it was free. Not stored in the file.
    int replaced = 0;
};

class PageShortcut : public PageTables<Page, 5, 5632, 5646> {
public:
    PageShortcut(Director* director, PageHandler* handler) : PageTables(L"Shortcut", director, handler) {}
    ~PageShortcut() override;

    enum : int {
        kUnnamed,
        kUseMultimediaKey,
        kRecognizeMultimediaKeyAnywhere,
        kUseMultimeidaVolumeKey,
        kUseSoftwareDblClick,
    };

    bool CreateValues() override;
    void RefreshValue(Value* value) override;

    int FindKeyBinding(DWORD code) const;
    void AddKeyBinding(DWORD code, int command);
    bool GetKeyBinding(int position, KeyBinding& binding) const;
    void ReplaceKeyBinding(const KeyBinding& old, const KeyBinding& next);
    void RemoveKeyBinding(int position);
    // Rewrites "CustKey.ini"; the number of bindings that did not fit (the
    // file holds one per catalogue row) and were therefore not written.
    int SaveKeyMap(std::vector<KeyBinding>* dropped = nullptr);
    void LoadKeyMap();
    const std::vector<KeyBinding>& GetKeyBindings() const { return m_bindings; }

    // "CustKey.ini" in the data folder.
    static std::wstring GetKeyMapPath();
    // Another file, for tests; null restores "CustKey.ini" of the data folder.
    static void SetKeyMapPath(const wchar_t* path);

protected:
    void FillValueTable() override;
    void FillControlTable() override;

private:
    KeyMapper* MapOf(int command) const;
    // Takes the binding out of its key map and gives the code back to the
    // binding it had replaced.
    void Unbind(const KeyBinding& binding);

    std::vector<KeyBinding> m_bindings;
};

}  // namespace OvMMPlayer::Option
