#include "player/app/command_record.h"

#include <cstdint>
#include <cstring>

#include <cwctype>
#include <string>

#include "player/app/drop_target.h"
#include "player/app/play_view.h"
#include "framework/language/language_document.h"
#include "framework/threading/singleton.h"
#include "player/dialogs/settings/file_associations.h"
#include "player/dialogs/settings/message_box.h"
#include "player/dialogs/settings/settings_file_import.h"
#include "player/dialogs/settings/settings_frame.h"
#include "player/settings/director.h"
#include "player/settings/page.h"

namespace {

constexpr const wchar_t* kWords[] = {L"of", L"opendvd", L"opencd", L"openurl", L"openbda",  L"openwdm",
                                     L"lc", L"lp",      L"ls",     L"ds",      L"Embedding"};

std::wstring TrimSpace(std::wstring text)
{
    size_t b = 0, e = text.size();
    while (b < e && std::iswspace(text[b]))
        ++b;
    while (e > b && std::iswspace(text[e - 1]))
        --e;
    return text.substr(b, e - b);
}

std::wstring TrimQuotes(std::wstring text)
{
    size_t b = 0, e = text.size();
    while (b < e && text[b] == L'"')
        ++b;
    while (e > b && text[e - 1] == L'"')
        --e;
    return text.substr(b, e - b);
}

std::wstring CleanArgument(const wchar_t* text)
{
    return TrimQuotes(TrimSpace(text ? text : L""));
}

bool EqualNoCase(const std::wstring& a, const wchar_t* b)
{
    return _wcsicmp(a.c_str(), b) == 0;
}

// The registration form "/setup [/regXXX] [/show|/hide]" with exactly four
// arguments; false when its tokens do not add up.
bool ParseRegistration(CommandRecord& record, const std::wstring& raw)
{
    int counter = 1;
    std::wstring mode;
    if (size_t at = raw.find(L"/reg"); at != std::wstring::npos) {
        ++counter;
        const size_t space = raw.find(L' ', at);
        if (space != std::wstring::npos) {
            mode = raw.substr(at, space - at);
            mode.erase(0, mode.find_first_not_of(L'/'));
        }
    }
    bool show = false;
    if (raw.find(L"/show") != std::wstring::npos) {
        ++counter;
        show = true;
    } else if (raw.find(L"/hide") != std::wstring::npos) {
        ++counter;
    }
    if (counter != 3)
        return false;
    record.m_kind = kCommandRegister;
    record.m_show = show;
    if (EqualNoCase(mode, L"regall"))
        record.m_mode = kRegisterAll;
    else if (EqualNoCase(mode, L"regsimple"))
        record.m_mode = kRegisterSimple;
    else if (EqualNoCase(mode, L"regclear"))
        record.m_mode = kRegisterClear;
    else if (EqualNoCase(mode, L"regnone"))
        record.m_mode = kRegisterNone;
    return true;
}

}  // namespace

CommandRecord::~CommandRecord()
{
    delete[] m_argument;
}

void CommandRecord::SetArgument(const wchar_t* text)
{
    delete[] m_argument;
    m_argument = nullptr;
    if (!text)
        return;
    const size_t n = wcslen(text);
    m_argument = new wchar_t[n + 1];
    wmemcpy(m_argument, text, n + 1);
}

bool CommandRecord::MatchWord(const wchar_t* word)
{
    if (!word)
        return false;
    if (*word == L'-')
        ++word;
    for (int kind = 0; kind < static_cast<int>(std::size(kWords)); ++kind) {
        const size_t n = wcslen(kWords[kind]);
        if (wcsncmp(word, kWords[kind], n) == 0) {
            m_kind = kind;
            return true;
        }
    }
    return false;
}

namespace {

bool ConfirmSubtitleLink(const wchar_t* link)
{
    LanguageText* texts = Singleton<LanguageText>::Instance();
    const std::wstring message =
        std::wstring(L"Download the subtitle this link offers for the media playing now?\r\n\r\n") + link;
    return ShowMessageBox(2, texts->GetText(L"//defcodes/confirm").c_str(), message.c_str()) == IDOK;
}

}  // namespace

bool CommandRecord::Execute(CPlayView* view)
{
    if (!view)
        return false;
    const wchar_t* arg = m_argument ? m_argument : L"";
    switch (m_kind) {
    case kCommandOpenFile: view->GetPlayerHandler()->OpenFile(arg, true); return true;
    case kCommandOpenDvd: view->GetPlayerHandler()->OpenDVD(); return true;
    case kCommandOpenCd: view->OpenDisc(arg); return true;
    case kCommandOpenUrl: view->OpenURL(arg); return true;
    case kCommandOpenBda: view->GetPlayerHandler()->OpenBDA(); return true;
    case kCommandOpenWdm: view->GetPlayerHandler()->OpenWDM(); return true;
    case kCommandLoadConfig:
        // A settings file handed in from outside replaces every option: only
        // when the user agrees.
        if (CDlgSettingFrame* frame = view->GetSettingFrame(); frame && ConfirmSettingsImport(arg))
            frame->ImportSettings(arg);
        return true;
    case kCommandLoadPlayList: return view->OpenPlayListFile(arg, true);
    case kCommandRegister:
        // Runs on the view of a window that is never shown.
        RunRegistrationMode(m_mode);
        if (m_mode != kRegisterClear)
            if (OvMMPlayer::Option::Page* priority = view->GetDirector()->GetPage(9))
                priority->ResetAll();
        return true;
    case kCommandAfterUpdate: RunUpdateRegistration(); return false;
    case kCommandSubtitleLink:
        // A link handed in from outside downloads only when the user agrees.
        return ConfirmSubtitleLink(arg) && view->OpenSubtitleLink(arg);
    case kCommandEmbedding: return RegisterDropTargetClassObject();
    case kCommandInstallSkin: return view->InstallSkinFile(arg);
    default: return false;
    }
}

void CommandRecord::RunUpdateRegistration()
{
    RunUpdateRegistrationSteps();
}

size_t CommandRecord::Serialize(BYTE** buffer) const
{
    if (!buffer)
        return 0;
    *buffer = nullptr;
    if (!m_argument)
        return 0;
    const uint32_t units = static_cast<uint32_t>(wcslen(m_argument));
    const size_t size = 8 + 2 * static_cast<size_t>(units);
    BYTE* bytes = new BYTE[size];
    const int32_t kind = m_kind;
    std::memcpy(bytes, &kind, 4);
    std::memcpy(bytes + 4, &units, 4);
    std::memcpy(bytes + 8, m_argument, 2 * static_cast<size_t>(units));
    *buffer = bytes;
    return size;
}

bool CommandRecord::Deserialize(const BYTE* bytes, size_t size)
{
    if (!bytes || size < 8)
        return false;
    int32_t kind = 0;
    uint32_t units = 0;
    std::memcpy(&kind, bytes, 4);
    std::memcpy(&units, bytes + 4, 4);
    if ((size - 8) / 2 < units)
        return false;
    auto* text = new wchar_t[static_cast<size_t>(units) + 1];
    std::memcpy(text, bytes + 8, 2 * static_cast<size_t>(units));
    text[units] = L'\0';
    delete[] m_argument;
    m_argument = text;
    m_kind = kind;
    return true;
}

bool ParseCommandLine(CommandRecord& record, int argc, wchar_t** argv, const wchar_t* rawCommandLine)
{
    if (argc < 2 || !argv)
        return false;
    const wchar_t* first = argv[1] ? argv[1] : L"";
    if (argc == 2 && *first && *first != L'-') {
        record.m_kind = kCommandOpenFile;
        record.SetArgument(CleanArgument(first).c_str());
        return true;
    }
    if (wcsstr(first, L"-updateprocess")) {
        record.m_kind = kCommandAfterUpdate;
        record.m_show = false;
        return true;
    }
    const std::wstring raw(rawCommandLine ? rawCommandLine : L"");
    if (argc == 4 && raw.find(L"/setup") != std::wstring::npos && ParseRegistration(record, raw))
        return true;
    std::wstring word = TrimSpace(first);
    word.erase(0, word.find_first_not_of(L'-'));
    record.MatchWord(word.c_str());
    record.SetArgument(CleanArgument(argc > 2 ? argv[2] : L"").c_str());
    return true;
}
