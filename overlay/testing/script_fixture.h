// A hook client that owns a fresh script manager for the tests, and a
// script target that records what the script classes ask of it.
#pragma once

#include "overlay/client/hook_client.h"
#include "overlay/script/xos_script_manager.h"

#include <string>
#include <vector>

class ScriptTestClient : public HookClient {
public:
    ScriptTestClient()
    {
        scriptManager_ = new XOSScriptManager;
        scriptManager_->Initialize();
        previous_ = TheHookClient();
        SetTheHookClient(this);
    }
    ~ScriptTestClient() override { SetTheHookClient(previous_); }
    XOSScriptManager& Scripts() { return *scriptManager_; }
    // Where the library's files are looked for.
    void SetFolder(const std::wstring& folder) { moduleFolder_ = folder; }

private:
    HookClient* previous_;
};

class RecordingTarget : public XOSScriptTarget {
public:
    int ScriptPlayState() override { return playState; }
    bool ScriptSend(const std::wstring& element) override
    {
        sent.push_back(element);
        return linked;
    }
    bool ScriptSetVolume(int value) override
    {
        sent.push_back(L"volume:" + std::to_wstring(value));
        return linked;
    }
    void ScriptOpen() override { sent.push_back(L"open"); }
    void ScriptShowConfigDialog() override { sent.push_back(L"config"); }
    void ScriptShowMainMenu(POINT at) override
    {
        sent.push_back(L"menu:" + std::to_wstring(at.x) + L"," + std::to_wstring(at.y));
    }
    void ScriptClose() override { sent.push_back(L"close"); }

    int playState = 4;
    bool linked = true;
    std::vector<std::wstring> sent;
};

// Boxes the script manager shows, collected instead of shown.
std::vector<std::wstring>& ScriptBoxes();
void CollectScriptBoxes();
