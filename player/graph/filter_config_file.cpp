// The filter configuration file: XML, UTF-8, indented.
#include "framework/dshow/graph_text.h"
#include "framework/files/files.h"
#include "framework/system/folders.h"
#include "framework/text/plain_text.h"
#include "platform/msxml/msxml2ptr.h"
#include "player/graph/filter_codec_pool.h"

#include <shlwapi.h>

#include <cwchar>

namespace {

using MSXML2::IXMLDOMDocument2Ptr;
using MSXML2::IXMLDOMElementPtr;
using MSXML2::IXMLDOMNodePtr;

bool Attr(const IXMLDOMElementPtr& e, const wchar_t* name, std::wstring& out)
{
    _variant_t v = e->getAttribute(name);
    if (v.vt != VT_BSTR)
        return false;
    out = v.bstrVal ? v.bstrVal : L"";
    return true;
}

bool IntAttr(const IXMLDOMElementPtr& e, const wchar_t* name, long long& out)
{
    std::wstring text;
    if (!Attr(e, name, text) || text.empty())
        return false;
    wchar_t* end = nullptr;
    out = wcstoll(text.c_str(), &end, 10);
    return *end == 0;
}

bool BoolAttr(const IXMLDOMElementPtr& e, const wchar_t* name, bool& out)
{
    std::wstring text;
    if (!Attr(e, name, text))
        return false;
    if (text == L"true" || text == L"false") {
        out = text == L"true";
        return true;
    }
    long long n;
    if (!IntAttr(e, name, n))
        return false;
    out = n != 0;
    return true;
}

bool GuidAttr(const IXMLDOMElementPtr& e, const wchar_t* name, GUID& out)
{
    std::wstring text;
    return Attr(e, name, text) && !text.empty() && SUCCEEDED(TryGuidFromString(text.c_str(), &out));
}

IXMLDOMElementPtr Child(IXMLDOMDocument2Ptr& doc, const IXMLDOMElementPtr& parent, const wchar_t* name)
{
    IXMLDOMElementPtr e = doc->createElement(name);
    parent->appendChild(e);
    return e;
}

IXMLDOMElementPtr FirstChild(const IXMLDOMElementPtr& parent, const wchar_t* name)
{
    for (IXMLDOMNodePtr n = parent->GetfirstChild(); n; n = n->GetnextSibling())
        if (n->GetnodeType() == NODE_ELEMENT && n->GetnodeName() == _bstr_t(name))
            return IXMLDOMElementPtr(n);
    return nullptr;
}

std::vector<IXMLDOMElementPtr> Children(const IXMLDOMElementPtr& parent, const wchar_t* name)
{
    std::vector<IXMLDOMElementPtr> out;
    for (IXMLDOMNodePtr n = parent->GetfirstChild(); n; n = n->GetnextSibling())
        if (n->GetnodeType() == NODE_ELEMENT && n->GetnodeName() == _bstr_t(name))
            out.push_back(IXMLDOMElementPtr(n));
    return out;
}

const wchar_t* BoolText(bool b)
{
    return b ? L"true" : L"false";
}

void WriteFilterEntryXml(IXMLDOMDocument2Ptr& doc, const IXMLDOMElementPtr& element, const FilterOverride& entry)
{
    element->setAttribute(L"name", entry.Name.c_str());
    element->setAttribute(L"type", std::to_wstring(entry.Type).c_str());
    IXMLDOMElementPtr data = Child(doc, element, L"data");
    data->setAttribute(L"clsid", GuidToString(entry.CLSID).GetString());
    data->setAttribute(L"displayname", entry.DisplayName.c_str());
    data->setAttribute(L"disabled", BoolText(entry.Disabled));
    data->setAttribute(L"merit", std::to_wstring(entry.Merit).c_str());
    data->setAttribute(L"loading", std::to_wstring(entry.Loading).c_str());
    if (entry.Type == 1) {
        std::wstring path = entry.Path;
        MakePortablePath(path);
        data->setAttribute(L"path", path.c_str());
    }
    for (int list = 0; list < 2; ++list) {
        const std::vector<GUID>& types = list == 0 ? entry.Types : entry.Backup;
        IXMLDOMElementPtr parent = Child(doc, data, list == 0 ? L"types" : L"backup");
        for (size_t i = 0; i + 1 < types.size(); i += 2) {
            IXMLDOMElementPtr item = Child(doc, parent, L"item");
            item->setAttribute(L"major", GuidToString(types[i]).GetString());
            item->setAttribute(L"minor", GuidToString(types[i + 1]).GetString());
        }
    }
}

// False drops the entry; why goes to the problem list.
bool ReadFilterEntryXml(const IXMLDOMElementPtr& element, FilterOverride& entry, std::wstring& why)
{
    long long type = 0, merit = 0, loading = 0;
    if (!Attr(element, L"name", entry.Name) || !IntAttr(element, L"type", type)) {
        why = L"entry without a valid name or type";
        return false;
    }
    entry.Type = static_cast<int>(type);
    IXMLDOMElementPtr data = FirstChild(element, L"data");
    if (!data || !GuidAttr(data, L"clsid", entry.CLSID) || !Attr(data, L"displayname", entry.DisplayName) ||
        !BoolAttr(data, L"disabled", entry.Disabled) || !IntAttr(data, L"merit", merit) ||
        !IntAttr(data, L"loading", loading)) {
        why = L"entry \"" + entry.Name + L"\" lacks valid data";
        return false;
    }
    entry.Merit = static_cast<DWORD>(merit);
    entry.Loading = static_cast<int>(loading);
    if (entry.Type == 1) {
        if (!Attr(data, L"path", entry.Path)) {
            why = L"entry \"" + entry.Name + L"\" lacks its path";
            return false;
        }
        ResolvePortablePath(entry.Path);
        if (!entry.HasLoadablePath()) {
            why = L"entry \"" + entry.Name + L"\": library not found at a full path: " + entry.Path;
            return false;
        }
    }
    for (int list = 0; list < 2; ++list) {
        IXMLDOMElementPtr parent = FirstChild(data, list == 0 ? L"types" : L"backup");
        if (!parent)
            continue;
        std::vector<GUID>& types = list == 0 ? entry.Types : entry.Backup;
        for (const auto& item : Children(parent, L"item")) {
            std::wstring major, minor;
            if (!Attr(item, L"major", major) || !Attr(item, L"minor", minor)) {
                why = L"entry \"" + entry.Name + L"\" has a type without major or minor";
                return false;
            }
            GUID a, b;
            if (major.empty() || minor.empty() || FAILED(TryGuidFromString(major.c_str(), &a)) ||
                FAILED(TryGuidFromString(minor.c_str(), &b)))
                continue;
            types.push_back(a);
            types.push_back(b);
        }
    }
    return true;
}

std::wstring FolderOf(const std::wstring& path)
{
    size_t slash = path.find_last_of(L"\\/");
    return slash == std::wstring::npos ? std::wstring() : path.substr(0, slash);
}

}  // namespace

std::wstring FilterCodecPool::DefaultFilePath()
{
    return GetDataFilePath(L"config") + L"\\VazPlayer.vfc";
}

bool FilterCodecPool::SaveToFile(const std::wstring& given)
{
    std::wstring path = given.empty() ? DefaultFilePath() : given;
    EnsureDirectory(FolderOf(path).c_str());
    std::string bytes;
    try {
        IXMLDOMDocument2Ptr doc(__uuidof(MSXML2::DOMDocument));
        IXMLDOMElementPtr root = doc->createElement(L"vazfiltercfg");
        doc->appendChild(root);
        IXMLDOMElementPtr pool = Child(doc, root, L"pool");
        for (const auto& entry : m_pool)
            if (entry->Type == 0 || entry->Type == 1)
                WriteFilterEntryXml(doc, Child(doc, pool, L"entry"), *entry);
        IXMLDOMElementPtr confs = Child(doc, root, L"conf");
        for (int kind : {1, 2, 4}) {
            if (FilterConf* conf = FindConf(kind)) {
                IXMLDOMElementPtr e = Child(doc, confs, L"entry");
                for (const auto& [id, value] : conf->Items()) {
                    IXMLDOMElementPtr item = Child(doc, e, L"item");
                    item->setAttribute(L"id", std::to_wstring(id).c_str());
                    item->setAttribute(L"value", value.c_str());
                }
            }
        }
        IXMLDOMElementPtr priority = Child(doc, root, L"priority");
        for (int i = 0; i < m_priority.GetCount(); ++i) {
            const FilterOverride* entry = m_priority.GetAt(i);
            if (entry->Type == 0 || entry->Type == 1)
                WriteFilterEntryXml(doc, Child(doc, priority, L"entry"), *entry);
        }
        IXMLDOMElementPtr block = Child(doc, root, L"block");
        for (int i = 0; i < m_block.GetCount(); ++i) {
            const FilterBlockItem* b = m_block.GetAt(i);
            IXMLDOMElementPtr item = Child(doc, block, L"item");
            item->setAttribute(L"displayname", b->DisplayName.c_str());
            item->setAttribute(L"name", b->Name.c_str());
            item->setAttribute(L"checked", BoolText(b->Checked));
        }
        IXMLDOMElementPtr internal = Child(doc, root, L"internal");
        internal->setAttribute(L"use", BoolText(m_transform.UseInternal));
        IXMLDOMElementPtr dxva = Child(doc, internal, L"dxva");
        dxva->setAttribute(L"value", BoolText(m_transform.UseButDXVA));
        for (bool mark : m_transform.DxvaFormats)
            Child(doc, dxva, L"item")->setAttribute(L"value", BoolText(mark));
        std::wstring text = FormatXmlIndented(doc);
        IXMLDOMDocument2Ptr check(__uuidof(MSXML2::DOMDocument));
        if (check->loadXML(text.c_str()) != VARIANT_TRUE)
            return false;
        bytes = ToUtf8(text);
    } catch (const _com_error&) {
        return false;
    }
    // Written beside the old file and moved over it, so a failed write keeps
    // the old configuration.
    std::wstring temp = path + L".tmp";
    if (!WriteFileBytes(temp.c_str(), bytes)) {
        DeleteFileW(temp.c_str());
        return false;
    }
    if (!MoveFileExW(temp.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        DeleteFileW(temp.c_str());
        return false;
    }
    m_path = given;
    m_problems.clear();
    return true;
}

bool FilterCodecPool::LoadFromFile(const std::wstring& given)
{
    m_problems.clear();
    m_path = given;
    std::wstring path = given.empty() ? DefaultFilePath() : given;
    EnsureDirectory(FolderOf(path).c_str());
    if (GetFileAttributesW(path.c_str()) == INVALID_FILE_ATTRIBUTES)
        return false;
    try {
        IXMLDOMDocument2Ptr doc(__uuidof(MSXML2::DOMDocument));
        doc->Putasync(VARIANT_FALSE);
        if (doc->load(path.c_str()) != VARIANT_TRUE) {
            m_problems.push_back(L"not well-formed XML: " + path);
            return false;
        }
        IXMLDOMElementPtr root = doc->GetdocumentElement();
        if (!root)
            return false;
        std::wstring why;
        auto readEntries = [&](const wchar_t* section, bool toPool) {
            IXMLDOMElementPtr s = FirstChild(root, section);
            if (!s)
                return;
            for (const auto& e : Children(s, L"entry")) {
                FilterOverride entry;
                if (!ReadFilterEntryXml(e, entry, why)) {
                    m_problems.push_back(std::wstring(section) + L": " + why);
                    continue;
                }
                if (toPool)
                    m_pool.push_back(std::make_unique<FilterOverride>(entry));
                else
                    m_priority.Add(&entry);
            }
        };
        readEntries(L"pool", true);
        if (IXMLDOMElementPtr confs = FirstChild(root, L"conf")) {
            const int kinds[] = {1, 2, 4};
            auto entries = Children(confs, L"entry");
            for (size_t k = 0; k < entries.size() && k < 3; ++k) {
                FilterConf* conf = FindConf(kinds[k]);
                if (!conf)
                    continue;
                for (const auto& item : Children(entries[k], L"item")) {
                    long long id;
                    std::wstring value;
                    if (!IntAttr(item, L"id", id) || !Attr(item, L"value", value)) {
                        m_problems.push_back(L"conf: an item without a valid id or value ends its entry");
                        break;
                    }
                    if (!value.empty())
                        conf->SetValue(static_cast<int>(id), value);
                }
            }
        }
        readEntries(L"priority", false);
        if (IXMLDOMElementPtr block = FirstChild(root, L"block")) {
            m_block.ResetToDefaults();
            for (const auto& item : Children(block, L"item")) {
                std::wstring display, name;
                bool checked;
                if (!Attr(item, L"displayname", display) || !Attr(item, L"name", name) ||
                    !BoolAttr(item, L"checked", checked)) {
                    m_problems.push_back(L"block: an item without valid attributes ends the section");
                    break;
                }
                FilterBlockItem* b = m_block.Find(display);
                if (!b)
                    b = m_block.Append(display);
                b->Name = name;
                b->Checked = checked;
            }
        }
        if (IXMLDOMElementPtr internal = FirstChild(root, L"internal")) {
            if (IXMLDOMElementPtr dxva = FirstChild(internal, L"dxva")) {
                bool b;
                if (BoolAttr(internal, L"use", b)) {
                    m_transform.UseInternal = b;
                    if (BoolAttr(dxva, L"value", b)) {
                        m_transform.UseButDXVA = b;
                        auto items = Children(dxva, L"item");
                        for (size_t i = 0; i < items.size() && i < 7; ++i) {
                            if (!BoolAttr(items[i], L"value", b)) {
                                m_problems.push_back(L"internal: a mark without a valid value ends the section");
                                break;
                            }
                            m_transform.DxvaFormats[i] = b;
                        }
                    }
                }
            }
        }
    } catch (const _com_error&) {
        m_problems.push_back(L"the file could not be read: " + path);
        return false;
    }
    return true;
}
