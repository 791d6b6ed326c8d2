#include "player/app/open_dialogs/media_file_dialog.h"

#include <cstring>

#include "framework/system/current_objects.h"
#include "framework/system/folders.h"
#include "framework/text/media_files.h"
#include "player/app/play_view.h"
#include "player/settings/director.h"
#include "player/settings/pages/page_general.h"
#include "player/settings/settings_file.h"
#include "player/settings/values.h"

namespace {

constexpr DWORD kDialogFlags = OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY | OFN_ALLOWMULTISELECT | OFN_ENABLESIZING;
constexpr int kStartLatestPos = 9;

}  // namespace

std::wstring GetLastOpenFolder()
{
    wchar_t folder[MAX_PATH] = {};
    ::GetPrivateProfileStringW(L"general", L"last_open_dir", L"", folder, MAX_PATH,
                               OvMMPlayer::Option::GetIniFilePath().c_str());
    return folder;
}

void SetLastOpenFolder(const std::wstring& folder)
{
    if (!folder.empty())
        ::WritePrivateProfileStringW(L"general", L"last_open_dir", folder.c_str(),
                                     OvMMPlayer::Option::GetIniFilePath().c_str());
}

std::wstring GetStartFolder()
{
    auto* latest = dynamic_cast<OvMMPlayer::Option::ValueBool*>(OvMMPlayer::Option::GetOptionValue(0, kStartLatestPos));
    return latest && latest->Get() ? GetLastOpenFolder() : GetMyDocumentsFolder();
}

CMediaFileDialog::CMediaFileDialog(BOOL open, bool subtitles, const wchar_t* filter)
    : CFileDialog(open, nullptr, nullptr, kDialogFlags, filter, nullptr, 0, TRUE)
{
    if (filter)
        return;
    CString text;
    if (subtitles)
        BuildSubtitleFileFilter(text);
    else
        BuildMediaFileFilter(text);
    m_strFilter = text;
    m_strFilter.Replace(L'|', L'\0');
    m_ofn.lpstrFilter = m_strFilter.GetString();
    m_fileBuffer = std::make_unique<wchar_t[]>(kFileBufferChars);
    m_fileBuffer[0] = L'\0';
    m_ofn.lpstrFile = m_fileBuffer.get();
    m_ofn.nMaxFile = kFileBufferChars;
    if (CPlayView* view = GetPlayView())
        view->ShowMouseCursor(true);
    const std::wstring start = GetStartFolder();
    if (!start.empty()) {
        m_initialFolder = std::make_unique<wchar_t[]>(start.size() + 1);
        std::memcpy(m_initialFolder.get(), start.c_str(), (start.size() + 1) * sizeof(wchar_t));
        m_ofn.lpstrInitialDir = m_initialFolder.get();
    }
}

CMediaFileDialog::~CMediaFileDialog()
{
    std::wstring path = GetPathName().GetString();
    const size_t cut = path.find_last_of(L"\\/");
    path = cut == std::wstring::npos ? std::wstring() : path.substr(0, cut);
    SetLastOpenFolder(path);
}
