#pragma once
// Skins are not part of the program yet. The view reaches them through one
// registration point; with nothing registered a skin change succeeds without
// drawing anything.
class CPlayView;

class SkinService {
public:
    virtual ~SkinService() = default;
    // Applies the skin of that name to the view; false when it cannot.
    virtual bool SetSkin(CPlayView* view, const wchar_t* name) = 0;
};
void SetSkinService(SkinService* service);
SkinService* GetSkinService();

// What the view calls: the registered service or the plain behaviour.
bool ApplySkin(CPlayView* view, const wchar_t* name);

// The in-game overlay's server is not part of the program yet: this one
// place answers for it that it does not run and has no server.
bool IsOverlayServerRunning();
