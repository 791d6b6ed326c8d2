// Saving and reading the playlist: ASX files and addresses, PLS text and the
// automatic last playlist.
#include "player/library/playlist/playlist_dialog.h"

#include "framework/files/files.h"
#include "framework/shell/shell_helpers.h"
#include "framework/system/folders.h"
#include "platform/msxml/broken_comments.h"
#include "platform/msxml/msxml2ptr.h"
#include "player/library/playlist/playlist_formats.h"
#include "framework/files/path_parts.h"
#include "player/playback/player_handler.h"
#include "player/settings/pages/page_general.h"

namespace OvMMPlayer {

namespace {

constexpr int kGeneral = 0;
constexpr DWORD kAddressTimeout = 10000;
// LoadPlaylistFile refuses only sizes above this, so a file of exactly 1048576 still passes.
constexpr LONGLONG kPlaylistFileLimit = 1048576;
constexpr wchar_t kListFilter[] = L"List Files(*.xpl)|*.xpl|All Files(*.*)|*.*||";
constexpr wchar_t kListFolder[] = L"VazPlayer\\playlist";
// The version-independent DOM document.
constexpr CLSID kDomDocument = {0xF6D90F11, 0x9C73, 0x11D3, {0xB3, 0x2E, 0x00, 0xC0, 0x4F, 0x99, 0x0B, 0xB4}};

// SaveAutoSave spells the same folder and file name itself. Change both together, or the next
// start looks for the saved list in the wrong place.
std::wstring AutoSavePath()
{
    return GetDataFilePath(L"config\\lastautosave.config");
}

}  // namespace

// Collects the entries in row order as borrowed pointers, builds the whole document in memory and
// only then goes to the disk. An empty list still writes a valid document without entries. The
// result is that of ReplaceFileBytes.
bool CPlayListDialog::SaveAsx(const std::wstring& path)
{
    std::vector<const PlayListEntry*> entries;
    const int count = GetItemCount();
    entries.reserve(count);
    for (int row = 0; row < count; ++row)
        if (const PlayListEntry* entry = GetEntry(row))
            entries.push_back(entry);
    return ReplaceFileBytes(path, MakeAsxDocument(entries));
}

// Reads the source as text, lower-cases the tag names and parses that text, because the XPath
// queries below are case-sensitive. The old rows go only after the parse has succeeded and found
// an entry element, so a refused or empty source leaves the list alone. True means that no step
// failed, not that rows were added.
bool CPlayListDialog::LoadAsx(const std::wstring& source, bool fromAddress, bool clearFirst)
{
    MSXML2::IXMLDOMDocument2Ptr doc;
    if (FAILED(doc.CreateInstance(kDomDocument)))
        return false;
    try {
        // Loading must be synchronous: the result of load and the text from Getxml are used at
        // once.
        doc->Putasync(VARIANT_FALSE);
        doc->PutvalidateOnParse(VARIANT_FALSE);
        // A playlist names media; it never pulls in other documents.
        doc->PutresolveExternals(VARIANT_FALSE);
        // With this set, a document with a DOCTYPE fails to load, so it cannot declare entities.
        doc->setProperty(L"ProhibitDTD", _variant_t(true));

        std::wstring text;
        if (fromAddress) {
            // A failed fetch leaves the text empty. The parse below is then skipped, the document
            // has no entries, and the method returns true with the list unchanged.
            if (WebGetText(source.c_str(), text, kAddressTimeout))
                LowercaseTagNames(text);
            else
                text.clear();
        } else {
            // The comment check stands first so that the parser is not started on a file that
            // fails it. A file that load refuses gets a second chance as raw text: tags that
            // differ only in case, such as Entry closed by ENTRY, match once lower-cased.
            if (!FileHasBrokenComment(source.c_str()) && doc->load(_variant_t(source.c_str())) == VARIANT_TRUE)
                text = static_cast<const wchar_t*>(doc->Getxml());
            else
                text = ReadTextFileAnsi(source.c_str());
            LowercaseTagNames(text);
        }
        // The check is repeated because text from an address or from the raw read has not passed
        // it yet. It must stay to the left of loadXML.
        if (!text.empty() && (HasBrokenComment(text.data(), text.size()) || doc->loadXML(text.c_str()) != VARIANT_TRUE))
            return false;

        MSXML2::IXMLDOMNodeListPtr entries = doc->selectNodes(L"//entry");
        if (!entries)
            return false;
        const long count = entries->Getlength();
        if (count > 0 && clearFirst)
            RemoveAll();
        // Each ref becomes a row of its own under its entry's title, so an entry with two usable
        // refs gives two rows with equal titles.
        for (long i = 0; i < count; ++i) {
            MSXML2::IXMLDOMNodePtr entry = entries->Getitem(i);
            std::wstring title;
            if (MSXML2::IXMLDOMNodePtr node = entry->selectSingleNode(L"title"))
                title = static_cast<const wchar_t*>(node->Gettext());
            MSXML2::IXMLDOMNodeListPtr refs = entry->selectNodes(L"ref");
            const long refCount = refs ? refs->Getlength() : 0;
            for (long r = 0; r < refCount; ++r) {
                MSXML2::IXMLDOMElementPtr ref = refs->Getitem(r);
                if (!ref)
                    continue;
                // A ref without the attribute gives a variant that is no string; href then stays
                // empty and the ref is skipped.
                const _variant_t value = ref->getAttribute(L"href");
                std::wstring href = value.vt == VT_BSTR ? value.bstrVal : L"";
                // Undoes the portable form that MakeAsxDocument writes. It has to run before the
                // size check, which needs the real path.
                ResolvePortablePath(href);
                if (href.empty())
                    continue;
                if (IsNetworkReference(href))
                    AddFile(href, 0, title, PlayListEntry::kUrl);
                else if (!fromAddress && GetFileSize64(href.c_str()) > 0)
                    AddFile(href, 0, title, PlayListEntry::kFile);
                // A remote playlist never names this machine's files or shares.
            }
        }
    } catch (const _com_error&) {
        // The COM wrappers throw on failure. Rows added before the exception stay in the list.
        return false;
    }
    return true;
}

// Parsing comes before clearing, so an empty text, the one case ParsePlsText refuses, costs no
// rows. With networkOnly a plain name such as a.mp3 is dropped, because it has no scheme.
bool CPlayListDialog::LoadPls(const std::wstring& text, bool clearFirst, bool networkOnly)
{
    std::vector<std::pair<std::wstring, std::wstring>> entries;
    if (!ParsePlsText(text, entries))
        return false;
    if (clearFirst)
        RemoveAll();
    for (const auto& [file, title] : entries)
        if (!networkOnly || IsNetworkReference(file))
            AddFile(file, 0, title, PlayListEntry::kOther);
    return true;
}

bool CPlayListDialog::LoadPls(const std::wstring& text, bool clearFirst)
{
    return LoadPls(text, clearFirst, false);
}

void CPlayListDialog::LoadPlsFromAddress(const std::wstring& text, bool clear)
{
    // A server's list never names this machine's files or shares.
    LoadPls(text, clear, true);
}

void CPlayListDialog::SaveAutoSave()
{
    const std::wstring folder = GetDataFilePath(L"config");
    // The folder must exist first, since creating the temporary file in ReplaceFileBytes makes no
    // folders.
    EnsureDirectory(folder.c_str());
    SaveAsx(folder + L"\\lastautosave.config");
}

void CPlayListDialog::LoadAutoSave()
{
    if (OptionOn(kGeneral, Option::PageGeneral::kRemeberLatestPlayList))
        LoadAsx(AutoSavePath(), false, true);
}

void CPlayListDialog::LoadListDialog()
{
    // The callback is a plain function pointer, so the lambda captures nothing and the dialog
    // travels as the untyped argument.
    RunFileDialogInFolder(
        true, kListFolder, kListFilter, L"xpl",
        [](void* self, const wchar_t* path) { return static_cast<CPlayListDialog*>(self)->LoadAsx(path, false, true); },
        this);
}

void CPlayListDialog::SaveListDialog()
{
    RunFileDialogInFolder(
        false, kListFolder, kListFilter, L"xpl",
        [](void* self, const wchar_t* path) { return static_cast<CPlayListDialog*>(self)->SaveAsx(path); }, this);
}

// Picks the reader by extension in any case, so List.XPL is read as ASX. The rows are appended to
// those already there.
bool CPlayListDialog::LoadPlaylistFile(const std::wstring& path)
{
    const std::wstring ext = LowerText(ExtensionOf(path));
    if (ext != L".asx" && ext != L".xpl" && ext != L".pls")
        return false;
    if (GetFileSize64(path.c_str()) > kPlaylistFileLimit)
        return false;
    if (ext == L".pls")
        return LoadPls(ReadTextFileAnsi(path.c_str()), false);
    return LoadAsx(path, false, false);
}

bool CPlayListDialog::LoadAsx(const std::wstring& address)
{
    return LoadAsx(address, true, true);
}

// Splits at each bar and skips empty pieces: "a||b" gives a, an empty piece and b, so two
// additions. The last piece ends at the text's size, which moves start past the end and stops the
// loop.
void CPlayListDialog::AddEntries(const std::wstring& joined)
{
    for (size_t start = 0; start <= joined.size();) {
        size_t bar = joined.find(L'|', start);
        if (bar == std::wstring::npos)
            bar = joined.size();
        const std::wstring path = joined.substr(start, bar - start);
        start = bar + 1;
        if (path.empty())
            continue;
        // The test for "://" comes first, so an address is never looked up as a folder. A folder
        // is added without its subfolders and with no minimum size.
        if (path.find(L"://") == std::wstring::npos && DirectoryExists(path.c_str()))
            AddPath(path, false, 0);
        else
            AddFile(path, std::wstring());
    }
}

}  // namespace OvMMPlayer
