#include "overlay/content_stand_ins.h"

#include "overlay/d3dui/d3d_framework.h"
#include "overlay/player_app.h"
#include "overlay/stand_in_redirector.h"

#include <algorithm>
#include <cstdlib>
#include <cwctype>
#include <new>

namespace {

class StandInPlayerWindow : public D3DWindow, public OverlayPlayerWindow {
public:
    StandInPlayerWindow() : D3DWindow(1) {}
    ~StandInPlayerWindow() override
    {
        if (D3DFramework* framework = GetD3DFramework())
            framework->SetPlayerWindow(nullptr);
        Destroy();
    }

    bool Create() override
    {
        D3DFramework* framework = GetD3DFramework();
        RECT rect = {0, 0, 640, 480};
        if (!framework || !D3DWindow::Create(&framework->Root(), &rect, -1, L"VazRavelo"))
            return false;
        framework->SetPlayerWindow(this);
        return true;
    }
    void AddStyle(DWORD style) override { SetStyle(Style() | style); }
    bool HasSettings() const override { return true; }
    UINT ToggleKey() const override { return toggleKey_; }
    bool PassEventToHost() const override { return false; }
    std::wstring SkinName() const override { return L"default"; }
    int PlayState() const override { return playState_; }

    void OnPlayerElement(const KW::System::Net::XMLElement& element) override
    {
        std::string name = element.name;
        std::transform(name.begin(), name.end(), name.begin(), [](char c) { return std::tolower(c); });
        if (name == "openning") {
            playState_ = 1;
        } else if (name == "status") {
            std::string type = element.GetAttribute("type");
            std::transform(type.begin(), type.end(), type.begin(), [](char c) { return std::tolower(c); });
            playState_ = type == "running" ? 2 : type == "paused" ? 3 : type == "stopped" ? 4 : 0;
        } else if (name == "togglekey") {
            toggleKey_ = static_cast<UINT>(std::strtoul(element.GetAttribute("value").c_str(), nullptr, 10));
        }
    }

private:
    volatile UINT toggleKey_ = VK_F10;
    volatile int playState_ = 4;
};

OverlayPlayerWindow* NewPlayerWindow(PlayerApp*)
{
    return new (std::nothrow) StandInPlayerWindow;
}

}  // namespace

OverlayContent StandInOverlayContent()
{
    OverlayContent content;
    content.createRedirectorD3D8 = NewStandInRedirectorD3D8;
    content.createRedirectorD3D9 = NewStandInRedirectorD3D9;
    content.createPlayerWindow = NewPlayerWindow;
    return content;
}
