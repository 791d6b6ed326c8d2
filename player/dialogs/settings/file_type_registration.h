#pragma once
// One association type's registry entries: the extension key, the ProgID with
// its open command, icon and drop-target verb, and the default-program
// entries (registered application, capabilities, the user's FileExts choice).
#include <string>

class CRegistry;

namespace FileAssoc {

inline constexpr wchar_t kProgramName[] = L"VazPlayer";
inline constexpr wchar_t kBackupValue[] = L"VazPlayer_Backup";
inline constexpr wchar_t kDropTargetClsid[] = L"{474A9F84-7B3E-412C-B3FD-CA9E76BCFF32}";
inline constexpr wchar_t kCapabilityKey[] = L"SOFTWARE\\Clients\\Media\\VazPlayer\\Capabilities";
inline constexpr wchar_t kRegisteredApplications[] = L"SOFTWARE\\RegisteredApplications";
inline constexpr wchar_t kFileExtsKey[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\FileExts\\";

std::wstring LowerCase(std::wstring text);
// The registry object every association operation uses.
CRegistry* Registry();
// The running program's full path; tests name another (whose folder then
// holds the icon library).
std::wstring ProgramPath();
void SetProgramPathForTest(const wchar_t* path);
// Whether the shell offers SHCreateShellItem (the drop-target verb); tests
// may turn it off. Negative: ask the shell.
void SetDropTargetVerbForTest(int offered);

}  // namespace FileAssoc

// The extension word of a type id, as stored and without a dot; empty above 49.
std::wstring GetAssociationExtensions(int typeId);
// True when the type's ProgID keys were written.
bool RegisterFileAssociations(int typeId, bool withDot, bool isLinkScheme);
// False when the type has no extension word; otherwise undoes its entries.
bool UnregisterFileAssociations(int typeId);
void NotifyAssociationChange();
