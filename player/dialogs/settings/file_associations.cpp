#include "player/dialogs/settings/file_associations.h"

#include <string>

#include "framework/system/registry.h"
#include "framework/text/file_types.h"
#include "framework/text/ui_text.h"
#include "player/dialogs/settings/file_type_registration.h"

namespace FileAssoc {
namespace {

bool g_marks[62] = {};

struct AutoPlayEvent {
    const wchar_t* word;
    const wchar_t* label;
};
const AutoPlayEvent kEvents[] = {
    {L"VideoFiles", L"Video File"}, {L"DVDMovie", L"DVD"},           {L"HDDVD", L"HD DVD"},
    {L"SuperVideoCDMovie", L"SVCD"}, {L"VideoCDMovie", L"VCD"},      {L"BluRay", L"BluRay"},
};
constexpr wchar_t kDvdCommandKey[] = L"DVD\\shell\\play\\command";
constexpr wchar_t kOnArrival[] = L"VazPlayer.onArrival";
constexpr wchar_t kEventHandlers[] = L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Explorer\\AutoplayHandlers\\EventHandlers\\";
constexpr wchar_t kHandlers[] = L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Explorer\\AutoplayHandlers\\Handlers\\";

std::wstring Quoted()
{
    return L"\"" + ProgramPath() + L"\"";
}

std::wstring DvdPlayCommand()
{
    return Quoted() + L" -opencd \"%L\"";
}

std::wstring HandlerName(const AutoPlayEvent& event)
{
    return std::wstring(kProgramName) + event.word + L"OnArrival";
}

std::wstring DropTargetKey()
{
    return std::wstring(L"SOFTWARE\\Classes\\CLSID\\") + kDropTargetClsid;
}

bool IsRow(int row)
{
    return row >= 0 && row < GetAssocExtensionCount();
}

}  // namespace

bool IsAssociated(int row)
{
    return IsRow(row) && g_marks[row];
}

void SetAssociated(int row, bool associated)
{
    if (IsRow(row))
        g_marks[row] = associated;
}

void ClearMarks()
{
    for (bool& mark : g_marks)
        mark = false;
}

}  // namespace FileAssoc

bool AssociateFileType(int row)
{
    if (!FileAssoc::IsRow(row) || FileAssoc::IsAssociated(row))
        return false;
    if (!RegisterFileAssociations(GetAssocTypeId(row), true, false))
        return false;
    FileAssoc::SetAssociated(row, true);
    return true;
}

bool UnassociateFileType(int row)
{
    if (!FileAssoc::IsAssociated(row))
        return false;
    if (!UnregisterFileAssociations(GetAssocTypeId(row)))
        return false;
    FileAssoc::SetAssociated(row, false);
    return true;
}

void AssociateAllFileTypes()
{
    bool changed = false;
    for (int row = 0; row < GetAssocExtensionCount(); ++row)
        changed = AssociateFileType(row) || changed;
    if (changed)
        NotifyAssociationChange();
}

void AssociateDefaultFileTypes()
{
    bool changed = false;
    for (int row = 0; row < GetAssocExtensionCount(); ++row)
        changed = (GetAssocDefaultFlag(row) == 1 ? AssociateFileType(row) : UnassociateFileType(row)) || changed;
    if (changed)
        NotifyAssociationChange();
}

void UnassociateAllFileTypes()
{
    bool changed = false;
    for (int row = 0; row < GetAssocExtensionCount(); ++row)
        changed = UnregisterFileAssociations(GetAssocTypeId(row)) || changed;
    for (int type : {0, 2, 1})
        changed = UnregisterFileAssociations(type) || changed;
    using namespace FileAssoc;
    CRegistry* reg = Registry();
    reg->SetRootKey(HKEY_CLASSES_ROOT);
    if (reg->KeyExists(L"xelods"))
        reg->DeleteKey(L"xelods", true);
    // With every type undone the program stops being a registered application.
    reg->SetRootKey(HKEY_LOCAL_MACHINE);
    if (reg->SetKey(kRegisteredApplications, false))
        reg->DeleteValue(kProgramName);
    reg->DeleteKey(kCapabilityKey, true);
    if (changed)
        NotifyAssociationChange();
}

void RegisterAutoPlayHandlers()
{
    using namespace FileAssoc;
    CRegistry* reg = Registry();
    reg->SetRootKey(HKEY_CLASSES_ROOT);
    if (reg->SetKey(kDvdCommandKey, false)) {
        const std::wstring current = reg->ReadString(L"", L"");
        const std::wstring ours = DvdPlayCommand();
        // The original command is kept once, never our own in its place.
        if (_wcsicmp(current.c_str(), ours.c_str()) != 0 && !reg->ValueExists(kBackupValue))
            reg->WriteString(kBackupValue, current.c_str());
        reg->WriteString(L"", ours.c_str());
    }
    const std::wstring shell = std::wstring(kOnArrival) + L"\\Shell";
    if (reg->SetKey(shell.c_str(), true)) {
        for (int i = 0; i < 6; ++i) {
            if (!reg->SetKey((shell + L"\\Play" + kEvents[i].word + L"\\Command").c_str(), true))
                continue;
            const std::wstring command = Quoted() + (i == 0 ? L" -of \"%1\"" : L" -opencd \"%1\"");
            reg->WriteString(L"", command.c_str());
        }
    }
    reg->SetRootKey(HKEY_LOCAL_MACHINE);
    const std::wstring play = GetUiText(L"//common/play").GetString();
    for (const AutoPlayEvent& event : kEvents) {
        const std::wstring handler = HandlerName(event);
        if (reg->SetKey((std::wstring(kEventHandlers) + L"Play" + event.word + L"OnArrival").c_str(), false))
            reg->WriteString(handler.c_str(), L"");
        if (!reg->SetKey((kHandlers + handler).c_str(), true))
            continue;
        reg->WriteString(L"Action", (std::wstring(event.label) + L" " + play).c_str());
        reg->WriteString(L"DefaultIcon", (ProgramPath() + L",0").c_str());
        reg->WriteString(L"InvokeProgID", kOnArrival);
        reg->WriteString(L"InvokeVerb", (std::wstring(L"Play") + event.word).c_str());
        reg->WriteString(L"Provider", kProgramName);
    }
}

void UnregisterAutoPlayHandlers()
{
    using namespace FileAssoc;
    CRegistry* reg = Registry();
    reg->SetRootKey(HKEY_CLASSES_ROOT);
    if (reg->SetKey(kDvdCommandKey, false)) {
        const std::wstring backup = reg->ReadString(kBackupValue, L"");
        if (!backup.empty())
            reg->WriteString(L"", backup.c_str());
        else if (reg->ReadString(L"", L"") == DvdPlayCommand())
            reg->WriteString(L"", L"");
    }
    reg->DeleteKey(kOnArrival, true);
    reg->SetRootKey(HKEY_LOCAL_MACHINE);
    for (const AutoPlayEvent& event : kEvents) {
        const std::wstring handler = HandlerName(event);
        if (reg->SetKey((std::wstring(kEventHandlers) + L"Play" + event.word + L"OnArrival").c_str(), false))
            reg->DeleteValue(handler.c_str());
        reg->DeleteKey((kHandlers + handler).c_str(), true);
    }
}

bool RegisterDropTargetServer()
{
    CRegistry* reg = FileAssoc::Registry();
    reg->SetRootKey(HKEY_LOCAL_MACHINE);
    // Quoted, so that a program path with blanks starts the program itself.
    if (reg->SetKey((FileAssoc::DropTargetKey() + L"\\LocalServer32").c_str(), true))
        reg->WriteString(L"", FileAssoc::Quoted().c_str());
    return true;
}

void UnregisterDropTargetServer()
{
    CRegistry* reg = FileAssoc::Registry();
    reg->SetRootKey(HKEY_LOCAL_MACHINE);
    reg->DeleteKey(FileAssoc::DropTargetKey().c_str(), true);
}

void RunRegistrationMode(int mode)
{
    if (mode == 3) {
        UnregisterDropTargetServer();
        UnregisterAutoPlayHandlers();
        UnassociateAllFileTypes();
        return;
    }
    bool changed = RegisterFileAssociations(3, false, true);
    for (int type : {0, 2, 1})
        changed = RegisterFileAssociations(type, true, false) || changed;
    RegisterAutoPlayHandlers();
    if (mode == 0)
        AssociateAllFileTypes();
    else if (mode == 1)
        AssociateDefaultFileTypes();
    else
        UnassociateAllFileTypes();
    if (changed)
        NotifyAssociationChange();
}

void RunUpdateRegistrationSteps()
{
    RegisterDropTargetServer();
    RegisterFileAssociations(3, false, true);
}
