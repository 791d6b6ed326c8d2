#include "overlay/entry/toolkit_neighbours.h"

#include "overlay/client/hook_client.h"
#include "overlay/client/player_app.h"
#include "overlay/d3dui/d3d_framework.h"
#include "overlay/d3dui/d3dui_neighbours.h"
#include "overlay/paths/overlay_paths.h"
#include "overlay/script/xos_script_manager.h"
#include "overlay/settings/xos_option.h"
#include "overlay/texts/overlay_texts.h"
#include "overlay/view/xelo_view.h"

namespace {

std::wstring ModuleFilePath(const wchar_t* fileName)
{
    return GetOverlayFilePath(fileName);
}

bool ToggleKey(WPARAM key)
{
    MSG message = {nullptr, WM_KEYDOWN, key, 0, 0, {}};
    return IsOverlayToggleKey(message);
}

// Widgets call the process's one script manager, which the hook client owns.
XOSScriptManager* Scripts()
{
    HookClient* client = TheHookClient();
    return client ? client->ScriptManager() : nullptr;
}

bool CallFunction(const std::wstring& name)
{
    XOSScriptManager* scripts = Scripts();
    return scripts && scripts->CallFunction(name.c_str());
}

bool CallFunctionInt(const std::wstring& name, int value)
{
    XOSScriptManager* scripts = Scripts();
    return scripts && scripts->CallFunctionInt(name.c_str(), value);
}

XeloView* PlayerView()
{
    D3DFramework* framework = GetD3DFramework();
    return framework ? dynamic_cast<XeloView*>(framework->PlayerWindow()) : nullptr;
}

bool ShowCursorAlways()
{
    XeloView* view = PlayerView();
    XOSOption* settings = view ? view->Settings() : nullptr;
    if (!settings)
        return false;
    KW::System::Threading::Sync::ScopedLock lock(*settings);
    return settings->showCursorAlways;
}

intptr_t SkinCursorImage()
{
    XeloView* view = PlayerView();
    return view ? view->SkinCursorImage() : kNoImage;
}

}  // namespace

void BindToolkitNeighbours(HMODULE overlayModule)
{
    D3DUiNeighbours neighbours;
    neighbours.moduleFilePath = ModuleFilePath;
    neighbours.resourceModule = overlayModule;
    neighbours.overlayText = GetOverlayText;
    neighbours.isOverlayToggleKey = ToggleKey;
    neighbours.showCursorAlways = ShowCursorAlways;
    neighbours.skinCursorImage = SkinCursorImage;
    neighbours.callFunction = CallFunction;
    neighbours.callFunctionInt = CallFunctionInt;
    BindD3DUiNeighbours(neighbours);
}
