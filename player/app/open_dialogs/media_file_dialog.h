#pragma once
// The open dialog for media and subtitle files, with the player's filters,
// room for many files and the folder opened last.
#include <memory>

#include "platform/mfcwin/afxdlgs.h"

class CMediaFileDialog : public CFileDialog {
public:
    // A filter of its own keeps the class library's buffer and starts nowhere
    // in particular; otherwise the media or subtitle filter of the player.
    CMediaFileDialog(BOOL open, bool subtitles, const wchar_t* filter);
    // Remembers the chosen file's folder as "last_open_dir".
    ~CMediaFileDialog() override;

    static constexpr DWORD kFileBufferChars = 10240;

private:
    std::unique_ptr<wchar_t[]> m_fileBuffer;
    std::unique_ptr<wchar_t[]> m_initialFolder;
};

// "last_open_dir" of "VazPlayer.ini"; empty when none is stored.
std::wstring GetLastOpenFolder();
void SetLastOpenFolder(const std::wstring& folder);
// The folder an open dialog starts in: the last one when "StartLatestPos" is
// on, else the documents folder.
std::wstring GetStartFolder();
