#include "player/playback/player_interfaces.h"
#include "player/playback/testing/playback_rig.h"

#include "framework/system/current_objects.h"
#include "framework/system/folders.h"
#include "framework/threading/singleton.h"
#include "platform/dshow/testkit/fixtures.h"
#include "player/graph/filter_codec_pool.h"
#include "player/graph/filter_director.h"
#include "player/graph/graph_neighbours.h"
#include "player/playback/player_neighbours.h"
#include "player/settings/values.h"
#include "player/ui/script/script_manager.h"

#include <gtest/gtest.h>

#include <dshow.h>

namespace PlaybackTest {

using namespace OvMMPlayer::Player;

namespace {

int g_graphReady = 0;

LRESULT CALLBACK OwnerProc(HWND window, UINT message, WPARAM w, LPARAM l)
{
    if (message == 0x8C57)
        ++g_graphReady;
    return DefWindowProcW(window, message, w, l);
}

const wchar_t* OwnerClass()
{
    static const wchar_t* name = [] {
        WNDCLASSW wc = {};
        wc.lpfnWndProc = OwnerProc;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.lpszClassName = L"PlaybackTestOwner";
        RegisterClassW(&wc);
        return L"PlaybackTestOwner";
    }();
    return name;
}

}  // namespace

std::wstring ClipPath(const wchar_t* name)
{
    return vaz::dshow::testkit::FixtureDir() + L"\\playback\\" + name;
}

void ResetGraphSetup()
{
    InitProgramFolder();
    GetGraphNeighbours() = GraphNeighbours{};
    GetGraphNeighbours().readOptions = [](GraphOptions& o) {
        o.haveDirector = true;
        o.soundRenderer = L"##AUTOSELECT##";
        o.havePlayView = true;
    };
    GetFilterCodecPool()->GetPriority()->Clear();
}

Rig::Rig()
{
    ResetGraphSetup();
    GetFilterCodecPool()->GetBlock()->Clear();

    director_ = std::make_unique<OvMMPlayer::Option::Director>(&frame_);
    EXPECT_TRUE(director_->BuildPages());
    SetPlayView(&view_, director_.get());

    owner_ = CreateWindowExW(0, OwnerClass(), L"owner", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, 0, 0, 800, 600, nullptr,
                             nullptr, GetModuleHandleW(nullptr), nullptr);
    video_ = CreateWindowExW(0, L"STATIC", L"", WS_CHILD | WS_VISIBLE, 0, 0, 640, 480, owner_, nullptr,
                             GetModuleHandleW(nullptr), nullptr);
    ShowWindow(owner_, SW_SHOWNOACTIVATE);
    g_graphReady = 0;

    auto& n = OvMMPlayer::Player::GetPlayerNeighbours();
    n = {};
    n.screenMode = [this] { return screenMode; };
    n.viewWindow = [this] { return owner_; };
    // The players call the skin script's "ResetButtons"; this one counts.
    Singleton<ScriptManager>::Instance()->RunScriptText(
        L"rigCalls <- 0; function ResetButtons() { rigCalls++; }", false);
}

Rig::~Rig()
{
    Singleton<FilterDirector>::Instance()->Reset();
    OvMMPlayer::Player::GetPlayerNeighbours() = {};
    GetGraphNeighbours() = GraphNeighbours{};
    GetFilterCodecPool()->GetBlock()->ResetToDefaults();
    SetPlayView(nullptr);
    director_.reset();
    if (owner_)
        DestroyWindow(owner_);
}

bool BuildAndLoadSource(const std::wstring& path)
{
    FilterDirector* d = Singleton<FilterDirector>::Instance();
    if (FAILED(d->BuildSourceForFile(path)))
        return false;
    if (d->IsSourceLoaded())
        return true;
    CComQIPtr<IFileSourceFilter> load = d->GetSourceFilter();
    return load && SUCCEEDED(load->Load(path.c_str(), nullptr));
}

bool BuildGraph(const std::wstring& path, const OpenOptions& options, HWND video)
{
    FilterDirector* d = Singleton<FilterDirector>::Instance();
    if (FAILED(d->CreateGraph()))
        return false;
    if (FAILED(d->AddVideoRenderer(options.rendererKind, video)))
        return false;
    if (options.videoTransform && FAILED(d->SetupVideo(false)))
        return false;
    d->AddAudioFilters();
    if (!BuildAndLoadSource(path))
        return false;
    d->GetFilterManager()->AddPreloadedFilters();
    CComPtr<IBaseFilter> source = d->GetSourceFilter();
    if (!source || FAILED(d->GetGraph()->ConnectFilterOutputs(source, nullptr)))
        return false;
    d->CheckVideoChain();
    d->FindVideoRenderer();
    return true;
}

bool Rig::Open(const std::wstring& path, const OpenOptions& options)
{
    return BuildGraph(path, options, video_);
}

std::unique_ptr<OvMMPlayer::Player::Player> Rig::MakePlayer(bool setup)
{
    auto player = std::make_unique<OvMMPlayer::Player::Player>();
    player->SetWindows(owner_, video_);
    player->SetNotifyMessage(0x76F3);
    if (setup) {
        EXPECT_EQ(player->Setup(false), S_OK);
    }
    return player;
}

OvMMPlayer::Option::Value* Rig::Option(int page, int value)
{
    return director_->GetValue(page, value);
}

void Rig::SetOption(int page, int value, int number)
{
    using namespace OvMMPlayer::Option;
    Value* v = Option(page, value);
    ASSERT_NE(v, nullptr) << page << "/" << value;
    if (auto* b = dynamic_cast<ValueBool*>(v))
        b->Set(number != 0);
    else if (auto* i = dynamic_cast<ValueInt*>(v))
        i->Set(number);
    else if (auto* p = dynamic_cast<ValuePercent*>(v))
        p->Set(number);
    else if (auto* r = dynamic_cast<ValueRange*>(v))
        r->SetPos(number);
    else if (auto* g = dynamic_cast<ValueGroupBase*>(v))
        g->Select(number);
    else if (auto* c = dynamic_cast<ValueColor*>(v))
        c->Set(static_cast<COLORREF>(number));
    else
        ADD_FAILURE() << "no number option " << page << "/" << value;
}

void Rig::SetText(int page, int value, const wchar_t* text)
{
    auto* s = dynamic_cast<OvMMPlayer::Option::ValueString*>(Option(page, value));
    ASSERT_NE(s, nullptr);
    s->FromString(text);
}

int Rig::ScriptCalls() const
{
    return EvaluateScriptExpression(L"rigCalls");
}

void Rig::ResetScriptCalls()
{
    Singleton<ScriptManager>::Instance()->RunScriptText(L"rigCalls <- 0;", false);
}

int Rig::GraphReadyCount() const
{
    return g_graphReady;
}

void Rig::ResetGraphReadyCount()
{
    g_graphReady = 0;
}

bool Equal(const RECT& a, const RECT& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

std::string Text(const RECT& r)
{
    return "(" + std::to_string(r.left) + ", " + std::to_string(r.top) + ", " + std::to_string(r.right) + ", " +
           std::to_string(r.bottom) + ")";
}

bool WaitGraphState(IGraphBuilder2* graph, OAFilterState state)
{
    QIMediaControl control = graph;
    OAFilterState now = -1;
    for (int i = 0; control && i < 50; ++i) {
        if (control->GetState(100, &now) == S_OK && now == state)
            return true;
    }
    return false;
}

LONGLONG SeekingPosition(IGraphBuilder2* graph)
{
    QIMediaSeeking seeking = graph;
    LONGLONG now = -1;
    if (seeking)
        seeking->GetCurrentPosition(&now);
    return now;
}

}  // namespace PlaybackTest
