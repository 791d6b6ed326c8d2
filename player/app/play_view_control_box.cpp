// The play view's control box and system mixer: the panel dressed by each
// skin's "cp\skin.xml" (the default skin's when a skin has none), and the
// mixer's volume changes forwarded to it.
#include "player/app/play_view.h"

#include "platform/unzip/unzipper.h"
#include "player/ui/mixer/audio_mixer.h"
#include "player/ui/control_box/control_box_dialog.h"

using OvMMPlayer::CControlBoxDialog;

namespace {

// The cast is unchecked, so the window passed in must really be a CControlBoxDialog.
CControlBoxDialog* Panel(CWnd* box)
{
    return static_cast<CControlBoxDialog*>(box);
}

}  // namespace

// A second call keeps the existing mixer. The view's window must exist by then, as its handle is
// handed over.
void CPlayView::CreateMixer()
{
    if (!m_mixer)
        m_mixer = new AudioMixer(m_hWnd);
}

// Gives -1 without a mixer, the value OnMixerControlChange treats as no volume.
int CPlayView::GetMixerVolume(DWORD componentType) const
{
    return m_mixer ? m_mixer->GetVolume(componentType) : -1;
}

void CPlayView::SetMixerVolume(int percent, DWORD componentType)
{
    if (m_mixer)
        m_mixer->SetVolume(percent, componentType);
}

LRESULT CPlayView::OnMixerControlChange(WPARAM, LPARAM)
{
    if (!m_mixer)
        return 0;
    // The message's own parameters are ignored; both volumes are read afresh.
    const int master = m_mixer->GetVolume(AudioMixer::kSpeakers);
    const int wave = m_mixer->GetVolume(AudioMixer::kWaveOut);
    if (m_controlBox && m_controlBox->m_hWnd)
        m_controlBox->SendMessage(OvMMPlayer::kMsgMixerVolumes, static_cast<WPARAM>(master),
                                  static_cast<LPARAM>(wave));
    // The panel gets the values even when one is -1, but the text needs both: 80 and 100 show
    // "MASTER : 80%, WAVE : 100%".
    if (master != -1 && wave != -1)
        m_playerHandler.ShowOSD(L"MASTER : %d%%, WAVE : %d%%", master, wave);
    return 0;
}

void CPlayView::LoadControlBoxSkin(const wchar_t* folder, CUnzipper* archive, const wchar_t* fallback)
{
    if (!m_controlBox)
        CreateControlBox();
    if (!m_controlBox)
        return;
    CControlBoxDialog* panel = Panel(m_controlBox);
    // Noted before hiding, so a panel that was hidden stays hidden under its new skin.
    const bool visible = panel->IsPanelVisible();
    panel->ShowPanel(false);
    bool loaded = false;
    // An archive wins over a folder, even if its skin then fails to load.
    if (archive)
        loaded = panel->LoadSkin(L"cp", archive);
    else if (folder)
        loaded = panel->LoadSkin((std::wstring(folder) + L"\\cp\\skin.xml").c_str(), nullptr);
    // Also reached when neither archive nor folder was given.
    if (!loaded && fallback && *fallback)
        loaded = panel->LoadSkin((std::wstring(fallback) + L"\\cp\\skin.xml").c_str(), nullptr);
    if (!loaded) {
        // The next call creates the panel anew.
        DestroyControlBox();
        return;
    }
    if (visible)
        panel->ShowPanel(true);
}

void CPlayView::DestroyMixer()
{
    delete m_mixer;
    // Null tells the volume methods there is no mixer, and lets CreateMixer make another.
    m_mixer = nullptr;
}
