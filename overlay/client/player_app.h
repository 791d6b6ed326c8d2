// The hook client of the overlay: the link to the player, the in-game player
// window, the toggle key and the exception filter.
#pragma once

#include "overlay/client/hook_client.h"

#include <memory>

class OverlayPlayerWindow;
class PlayerLink;
namespace KW::System::Net {
class XMLClientBase;
struct XMLElement;
}  // namespace KW::System::Net

class PlayerApp : public HookClient {
public:
    static constexpr DWORD kReaderWait = 3000;
    static constexpr DWORD kMovableFrame = 0x100000;

    PlayerApp();
    ~PlayerApp() override;

    bool Start(HMODULE module) override;
    bool Stop() override;
    void Destroy() override;
    int OnWindowMessage(const MSG& message) override;
    int OnThreadBegin() override;
    int OnThreadEnd() override;
    bool OnWake(DWORD waitResult, int, int) override;

    bool CreatePlayerWindow();
    void DestroyPlayerWindow();
    bool ToggleOverlay();
    bool HasPlayerWindow();
    // Runs f on the player window under the lock, when there is one.
    template <class F>
    void WithPlayerWindow(F f)
    {
        KW::System::Threading::Sync::ScopedLock lock(appLock_);
        if (playerWindow_)
            f(*playerWindow_);
    }

    KW::System::Net::XMLClientBase* Link();
    void OnXML(const KW::System::Net::XMLElement& element);
    DWORD StartThreadId() const { return startThreadId_; }

private:
    bool SendHello();

    std::unique_ptr<PlayerLink> link_;
    HRESULT comResult_ = E_FAIL;
    int wsaResult_ = -1;
    // Guards the player window pointer only; nothing is called while it is
    // held but the window's settings getters. It comes after the script
    // manager's lock and the tree lock (the overlay's lock order is written
    // down in overlay/d3dui/d3d_tree_lock.h). The window itself lives and
    // dies under the tree lock.
    KW::System::Threading::Sync::CriticalSection appLock_;
    OverlayPlayerWindow* playerWindow_ = nullptr;
    DWORD startThreadId_ = 0;
};

// The toggle key test of the message routing and the widget framework.
bool IsOverlayToggleKey(const MSG& message);
