#include "player/dialogs/settings/file_type_registration.h"

#include <shlobj.h>

#include <cwctype>

#include "framework/system/xregistry.h"
#include "framework/text/file_types.h"
#include "framework/util/shell_functions.h"

namespace FileAssoc {
namespace {

std::wstring g_programPath;
int g_dropTargetVerb = -1;

struct TypeRow {
    const wchar_t* extension;
    const wchar_t* command;
    const wchar_t* name;
};

const TypeRow kDocumentTypes[] = {
    {L"xfg", L"lc", L"VazPlayer Save File"},
    {L"xsf", L"ls", L"VazPlayer Skin File"},
    {L"xpl", L"lp", L"VazPlayer Play List"},
    {L"xelods", L"ds", L"URL: VazPlayer Protocol"},
};

bool IsMediaType(int typeId)
{
    return typeId >= 4 && typeId <= 49;
}

const wchar_t* CommandWord(int typeId)
{
    if (typeId >= 0 && typeId < 4)
        return kDocumentTypes[typeId].command;
    return IsMediaType(typeId) ? L"of" : L"";
}

const wchar_t* TypeName(int typeId)
{
    if (typeId >= 0 && typeId < 4)
        return kDocumentTypes[typeId].name;
    return IsMediaType(typeId) ? L"VazPlayer Video File" : L"Unknown File";
}

bool DropTargetVerbOffered()
{
    return g_dropTargetVerb >= 0 ? g_dropTargetVerb != 0 : static_cast<bool>(g_SHCreateShellItem);
}

// The icon library's group number for the key; false without the library or its export.
bool IconGroupOf(const std::wstring& key, int& group)
{
    std::wstring folder = ProgramPath();
    folder.erase(folder.find_last_of(L'\\') + 1);
    HMODULE library = ::LoadLibraryW((folder + L"Pictoset.dll").c_str());
    if (!library)
        return false;
    using GetIconGroupFn = int WINAPI(LPCWSTR);
    auto* get = reinterpret_cast<GetIconGroupFn*>(reinterpret_cast<void*>(::GetProcAddress(library, "GetIconGroup")));
    if (get)
        group = get(key.c_str());
    ::FreeLibrary(library);
    return get != nullptr;
}

bool WriteProgId(int typeId, const std::wstring& extension, bool withDot, bool isLinkScheme)
{
    const std::wstring key = LowerCase((withDot ? L"." : L"") + extension);
    int icon = 0;
    if (!IconGroupOf(key, icon))
        return false;
    const std::wstring program = ProgramPath();
    wchar_t text[2 * MAX_PATH + 64];
    CRegistry* reg = Registry();
    reg->SetRootKey(HKEY_CLASSES_ROOT);
    const std::wstring progId = isLinkScheme ? key : kProgramName + key;
    // Without write access nothing is associated: the row must not say so.
    if (!reg->SetKey(key.c_str(), true))
        return false;
    if (IsMediaType(typeId)) {
        // The user's own choice is kept once: a second registration finds our
        // ProgID there, and an existing backup already holds the original.
        const std::wstring current = reg->ReadString(L"", L"");
        if (!current.empty() && _wcsicmp(current.c_str(), progId.c_str()) != 0 && !reg->ValueExists(kBackupValue))
            reg->WriteString(kBackupValue, current.c_str());
    }
    if (!isLinkScheme) {
        reg->WriteString(L"", progId.c_str());
        if (!reg->SetKey(progId.c_str(), true))
            return false;
    }
    if (isLinkScheme) {
        reg->WriteString(L"", TypeName(typeId));
        reg->WriteString(L"URL Protocol", L"");
    } else {
        swprintf(text, std::size(text), L"%ls(%ls)", TypeName(typeId), key.c_str());
        reg->WriteString(L"", text);
    }
    reg->SetKey((progId + L"\\shell").c_str(), true);
    reg->SetKey((progId + L"\\shell\\open").c_str(), true);
    if (reg->SetKey((progId + L"\\shell\\open\\command").c_str(), true)) {
        swprintf(text, std::size(text), L"\"%ls\" -%ls", program.c_str(), CommandWord(typeId));
        reg->WriteString(L"", (std::wstring(text) + L" \"%1\"").c_str());
    }
    std::wstring iconLibrary = program.substr(0, program.find_last_of(L'\\') + 1) + L"Pictoset.dll";
    if (reg->SetKey((progId + L"\\DefaultIcon").c_str(), true)) {
        swprintf(text, std::size(text), L"\"%ls\",-%d", iconLibrary.c_str(), icon);
        reg->WriteString(L"", text);
    }
    const std::wstring dropTarget = progId + L"\\shell\\open\\DropTarget";
    if (DropTargetVerbOffered() && IsMediaType(typeId) && !isLinkScheme) {
        if (reg->SetKey(dropTarget.c_str(), true))
            reg->WriteString(L"Clsid", kDropTargetClsid);
    } else {
        reg->DeleteKey(dropTarget.c_str(), true);
    }
    return true;
}

void WriteDefaultProgram(const std::wstring& dotted)
{
    CRegistry* reg = Registry();
    reg->SetRootKey(HKEY_LOCAL_MACHINE);
    if (reg->SetKey(kRegisteredApplications, true))
        reg->WriteString(kProgramName, L"Software\\Clients\\Media\\VazPlayer\\Capabilities");
    if (!reg->KeyExists(kCapabilityKey) && reg->SetKey(kCapabilityKey, true)) {
        reg->WriteString(L"ApplicationDescription", L"Media Player");
        reg->WriteString(L"ApplicationIcon", L"");
        reg->WriteString(L"ApplicationName", kProgramName);
    }
    const std::wstring progId = kProgramName + dotted;
    if (reg->SetKey((std::wstring(kCapabilityKey) + L"\\FileAssociations").c_str(), true))
        reg->WriteString(dotted.c_str(), progId.c_str());
    reg->AssociateExtension(kProgramName, LowerCase(dotted).c_str(), 0);
    reg->SetRootKey(HKEY_CURRENT_USER);
    if (reg->SetKey((kFileExtsKey + dotted).c_str(), true))
        reg->WriteString(L"Progid", progId.c_str());
}

}  // namespace

std::wstring LowerCase(std::wstring text)
{
    for (wchar_t& c : text)
        c = static_cast<wchar_t>(std::towlower(c));
    return text;
}

CRegistry* Registry()
{
    static OvMMPlayer::RegHelper helper;
    return helper.GetRegistry();
}

std::wstring ProgramPath()
{
    if (!g_programPath.empty())
        return g_programPath;
    wchar_t path[MAX_PATH] = {};
    ::GetModuleFileNameW(nullptr, path, MAX_PATH);
    return path;
}

void SetProgramPathForTest(const wchar_t* path)
{
    g_programPath = path ? path : L"";
}

void SetDropTargetVerbForTest(int offered)
{
    g_dropTargetVerb = offered;
}

}  // namespace FileAssoc

std::wstring GetAssociationExtensions(int typeId)
{
    if (typeId >= 0 && typeId < 4)
        return FileAssoc::kDocumentTypes[typeId].extension;
    if (!FileAssoc::IsMediaType(typeId))
        return L"";
    // Rows 0..45 carry the media types 4..49 in order.
    const CString dotted = GetAssocRowExtension(typeId - 4);
    return dotted.IsEmpty() ? std::wstring() : std::wstring(static_cast<const wchar_t*>(dotted) + 1);
}

bool RegisterFileAssociations(int typeId, bool withDot, bool isLinkScheme)
{
    const std::wstring extension = GetAssociationExtensions(typeId);
    if (extension.empty() || !*FileAssoc::CommandWord(typeId))
        return false;
    const bool written = FileAssoc::WriteProgId(typeId, extension, withDot, isLinkScheme);
    FileAssoc::WriteDefaultProgram(L"." + extension);
    return written;
}

bool UnregisterFileAssociations(int typeId)
{
    const std::wstring extension = GetAssociationExtensions(typeId);
    if (extension.empty())
        return false;
    using namespace FileAssoc;
    const std::wstring dotted = L"." + extension;
    const std::wstring progId = kProgramName + dotted;
    CRegistry* reg = Registry();
    reg->SetRootKey(HKEY_CLASSES_ROOT);
    // Undoing opens what is there and creates nothing.
    if (reg->SetKey(dotted.c_str(), false)) {
        const std::wstring backup = reg->ReadString(kBackupValue, L"");
        if (!backup.empty()) {
            reg->WriteString(L"", backup.c_str());
            reg->DeleteValue(kBackupValue);
        } else {
            const std::wstring current = reg->ReadString(L"", L"");
            if (!current.empty() && _wcsicmp(current.c_str(), progId.c_str()) == 0)
                reg->WriteString(L"", L"");
        }
    }
    reg->DeleteKey(progId.c_str(), true);
    // Only this type leaves the capabilities; the application entries go
    // with the last type (UnassociateAllFileTypes).
    reg->SetRootKey(HKEY_LOCAL_MACHINE);
    if (reg->SetKey((std::wstring(kCapabilityKey) + L"\\FileAssociations").c_str(), false))
        reg->DeleteValue(dotted.c_str());
    reg->SetRootKey(HKEY_CURRENT_USER);
    if (reg->SetKey((kFileExtsKey + dotted).c_str(), false))
        reg->DeleteValue(L"Progid");
    return true;
}

void NotifyAssociationChange()
{
    ::SHChangeNotify(SHCNE_ASSOCCHANGED, SHCNF_IDLIST, nullptr, nullptr);
}
