#include "player/settings/neighbours/media_option_callbacks.h"

#include "framework/system/current_objects.h"
#include "player/settings/director.h"
#include "player/settings/option_types.h"
#include "player/settings/pages/page_dsp_plugin.h"
#include "player/settings/values.h"

namespace OvMMPlayer {

MediaOptionCallbacks::MediaOptionCallbacks() : m_dspHost(std::make_unique<WinampDspHost>(this)) {}

MediaOptionCallbacks::~MediaOptionCallbacks()
{
    StopDsp();
    m_dspHost.reset();
}

int MediaOptionCallbacks::OnOptionApplied(const wchar_t*, Option::Value*)
{
    return 0;
}

void MediaOptionCallbacks::SetAudioSink(AudioTransformSink* sink)
{
    if (m_audioSink && m_dspBridge)
        m_audioSink->SetDspBridge(nullptr);
    m_audioSink = sink;
    if (m_audioSink && m_dspBridge)
        m_audioSink->SetDspBridge(m_dspBridge);
}

bool MediaOptionCallbacks::StartDsp()
{
    StopDsp();
    WinampDspLibrary* library = m_dspHost->GetCurrentLibrary();
    Winamp2Bridge* bridge = library ? library->GetCurrentModule() : nullptr;
    if (!bridge)
        return false;
    m_dspBridge = bridge;
    if (m_audioSink)
        m_audioSink->SetDspBridge(bridge);
    return true;
}

void MediaOptionCallbacks::StopDsp()
{
    if (!m_dspBridge)
        return;
    m_dspBridge = nullptr;
    if (m_audioSink)
        m_audioSink->SetDspBridge(nullptr);
}

void MediaOptionCallbacks::OnDspFolderScanned()
{
    Option::Director* director = GetOptionDirector();
    if (auto* page = director ? static_cast<Option::PageDspPlugin*>(director->GetPage(18)) : nullptr)
        page->ValidateSelection(false);
}

int MediaOptionCallbacks::OnDspFolderChanged(Option::Value* value)
{
    if (CurrentPhase() & Option::kPhaseViewDestroy)
        return 0;
    StopDsp();
    m_dspHost->ScanFolder(static_cast<Option::ValueString*>(value)->Get());
    return OnOptionApplied(L"OnDspFolderChanged", value);
}

int MediaOptionCallbacks::OnDspLibraryChanged(Option::Value* value)
{
    if (CurrentPhase() & Option::kPhaseViewDestroy)
        return 0;
    m_dspHost->SelectLibrary(static_cast<Option::ValueString*>(value)->Get());
    return OnOptionApplied(L"OnDspLibraryChanged", value);
}

int MediaOptionCallbacks::OnDspModuleChanged(Option::Value* value)
{
    if (CurrentPhase() & Option::kPhaseViewDestroy)
        return 0;
    if (WinampDspLibrary* library = m_dspHost->GetCurrentLibrary()) {
        StopDsp();
        const CString& name = static_cast<Option::ValueString*>(value)->Get();
        if (library->SelectModule(name) && !name.IsEmpty())
            StartDsp();
    }
    return OnOptionApplied(L"OnDspModuleChanged", value);
}

}  // namespace OvMMPlayer
