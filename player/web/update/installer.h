#pragma once
// The downloaded installer: where it goes, whose signature it carries, and
// how it starts.
#include <windows.h>

#include <string>

namespace OvMMPlayer::Web {

inline constexpr wchar_t kInstallerFileName[] = L"_vazplayer_update_.exe";

// The user's temporary folder when UAC is on, else the program folder.
std::wstring InstallerPath();

// True when file carries a valid Authenticode signature whose signer is the
// signer of reference. An unsigned reference accepts nothing.
bool IsSignedBySameSigner(const std::wstring& file, const std::wstring& reference);

// An installer held open without write or delete sharing from its
// verification to its start, so that it cannot be swapped in between.
class VerifiedInstaller {
public:
    VerifiedInstaller() = default;
    ~VerifiedInstaller();
    VerifiedInstaller(const VerifiedInstaller&) = delete;
    VerifiedInstaller& operator=(const VerifiedInstaller&) = delete;

    // Opens and verifies against the signer of reference (the program's own
    // file); a refused installer is deleted.
    bool Open(const std::wstring& installer, const std::wstring& reference);
    // Starts it with the program folder as its argument, then lets it go.
    bool Start(const std::wstring& programFolder, PROCESS_INFORMATION* started = nullptr);

private:
    std::wstring m_path;
    HANDLE m_file = INVALID_HANDLE_VALUE;
};

// Open and Start at once.
bool StartVerifiedInstaller(const std::wstring& installer, const std::wstring& reference,
                            const std::wstring& programFolder, PROCESS_INFORMATION* started = nullptr);

// "installer" "folder": both quoted, the folder without its closing
// backslash so that the quote is not read as escaped.
std::wstring InstallerCommandLine(const std::wstring& installer, const std::wstring& programFolder);

}  // namespace OvMMPlayer::Web
