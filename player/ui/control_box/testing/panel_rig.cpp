#include "player/ui/control_box/testing/panel_rig.h"

#include "framework/threading/singleton.h"
#include "platform/sqplus/sqplus.h"
#include "player/ui/script/script_bindings.h"
#include "player/ui/script/script_manager.h"

namespace PanelTest {

namespace {

constexpr wchar_t kTexts[] = LR"(<configuration><common><unknown title="Unknown"/></common></configuration>)";

HWND Popup(const wchar_t* text, HWND parent)
{
    return CreateWindowExW(0, L"STATIC", text, parent ? WS_CHILD | WS_VISIBLE : WS_POPUP | WS_VISIBLE, 50, 50, 320,
                           240, parent, nullptr, GetModuleHandleW(nullptr), nullptr);
}

}  // namespace

ScriptView::ScriptView() : main(Popup(L"main", nullptr)), view(Popup(L"view", main)) {}

ScriptView::~ScriptView()
{
    DestroyWindow(main);
}

bool ScriptView::ExecuteCommand(int id)
{
    wchar_t text[32];
    swprintf(text, 32, L"command 0x%X", id);
    calls.push_back(text);
    return true;
}

int ScriptView::Count(const std::wstring& call) const
{
    int n = 0;
    for (const std::wstring& c : calls)
        n += c.rfind(call, 0) == 0 ? 1 : 0;
    return n;
}

PanelRig::PanelRig() : language(kTexts)
{
    OptionTest::ClearOptionKeys();
    director.BuildPages();
    director.SetPlayerHandler(&handler);
    SetPlayView(&anchor, &director, &view);
    Singleton<ScriptManager>::Instance()->Initialize();
    SetScriptPlayView(&view, &handler, [](OvMMPlayer::HandlerView* v) { return static_cast<ScriptView*>(v)->Stop(); });
}

PanelRig::~PanelRig()
{
    SetScriptPlayView(nullptr, nullptr);
    SetPlayView(nullptr);
    director.SetPlayerHandler(nullptr);
    director.DeletePages();
}

bool PanelRig::Stored(int page, int value)
{
    OvMMPlayer::Option::Page* p = Page(page);
    OvMMPlayer::Option::Value* v = p ? p->GetValue(value) : nullptr;
    if (!v)
        return false;
    CString path;
    p->GetPath(path);
    DWORD type = 0;
    std::vector<BYTE> bytes;
    return OptionTest::ReadRawValue(path, v->GetKey(), type, bytes);
}

AppliedCounter::AppliedCounter(PanelRig& rig, int page, int value)
    : m_rig(rig), m_row(const_cast<OvMMPlayer::Option::ValueTableRow*>(rig.Page(page)->GetValueRow(value))), m_saved(m_row->apply),
      m_start(rig.handler.calls.size())
{
    m_row->apply = OptionTest::Recorded();
}

AppliedCounter::~AppliedCounter()
{
    m_row->apply = m_saved;
}

std::wstring RunTest(const wchar_t* script)
{
    ScriptManager* manager = Singleton<ScriptManager>::Instance();
    manager->SetScriptText(script);
    manager->RunSkinScript();
    try {
        SqPlus::CallGlobal("Test");
    } catch (const SqPlus::SquirrelError&) {
        return SqPlus::ToWide(SqPlus::SquirrelError::FromLastError(SqPlus::SquirrelVM::GetVMPtr()).desc.c_str());
    }
    return L"";
}

}  // namespace PanelTest
