/*
 * Keeps a list of equaliser presets and moves it between memory, XML files and Winamp's binary EQ
 * libraries. ReadEqPresetFile tries the binary format first, converting each record and adding it
 * under the name test of Add; if that load fails it falls back to the XML loader, which appends to
 * the same list. Editing calls set m_modified, and a completed SaveToFile clears it. Sorting
 * changes indices, so one obtained before AddAll, LoadFromFile or SaveToFile may afterwards name
 * another preset. The XML paths go through MSXML and need COM initialised on the calling thread.
 */
#include "player/filters/audio/eq_presets.h"

#include "platform/msxml/msxml2ptr.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <cwchar>

#include "framework/files/files.h"
#include "platform/atl/atlbase.h"

namespace OvMMPlayer {

namespace {

const CLSID kDomDocument30 = {0xF6D90F11, 0x9C73, 0x11D3, {0xB3, 0x2E, 0x00, 0xC0, 0x4F, 0x99, 0x0B, 0xB4}};
const char kWinampHeader[] = "Winamp EQ library file v1.1\x1a!--";
// 31 leaves out the string's terminating null, which is not part of the comparison with the file.
constexpr size_t kWinampHeaderSize = 31;
constexpr size_t kWinampNameSize = 257;

bool IsDefault(const EqPreset& p)
{
    return p.name == L"Default";
}

CComPtr<IXMLDOMDocument> CreateDocument()
{
    CComPtr<IXMLDOMDocument> document;
    if (FAILED(CoCreateInstance(kDomDocument30, nullptr, CLSCTX_INPROC_SERVER, IID_IXMLDOMDocument,
                                reinterpret_cast<void**>(&document))))
        return nullptr;
    // With asynchronous loading off, load returns after parsing is done, so LoadFromFile can query
    // the document at once.
    document->put_async(VARIANT_FALSE);
    return document;
}

std::wstring BandName(int i)
{
    return L"v" + std::to_wstring(i);
}

// A band attribute as a byte; false for a missing, non-numeric or too large value.
bool ReadBand(IXMLDOMElement* element, int i, BYTE& band)
{
    CComVariant value;
    // A missing attribute gives S_FALSE, which FAILED would let through, so the test is for S_OK.
    if (element->getAttribute(CComBSTR(BandName(i).c_str()), &value) != S_OK || value.vt != VT_BSTR)
        return false;
    CComVariant number;
    if (FAILED(VariantChangeType(&number, &value, 0, VT_UI1)))
        return false;
    band = number.bVal;
    return true;
}

std::wstring FromAnsi(const char* text, size_t length)
{
    // The first call only counts the wide characters, the second fills the string. As the length
    // is passed, no terminator is counted or written; length 0 gives an empty string.
    const int n = MultiByteToWideChar(CP_ACP, 0, text, static_cast<int>(length), nullptr, 0);
    std::wstring out(n, L'\0');
    MultiByteToWideChar(CP_ACP, 0, text, static_cast<int>(length), out.data(), n);
    return out;
}

}  // namespace

bool EqPresetLess(const EqPreset& a, const EqPreset& b)
{
    // Default sorts before all other names. Two presets named Default are equal, neither less than
    // the other, as std::sort requires a strict weak order.
    if (IsDefault(a))
        return !IsDefault(b);
    if (IsDefault(b))
        return false;
    return a.name < b.name;
}

bool EqPresetEquals(const EqPreset& a, const EqPreset& b)
{
    return &a == &b || (a.name == b.name && a.preamp == b.preamp && std::memcmp(a.bands, b.bands, 10) == 0);
}

const EqPreset* EqPresetList::GetAt(int index) const
{
    return index >= 0 && index < GetCount() ? &m_presets[index] : nullptr;
}

bool EqPresetList::Rename(int index, const std::wstring& name)
{
    if (index < 0 || index >= GetCount())
        return false;
    m_presets[index].name = name;
    m_modified = true;
    return true;
}

bool EqPresetList::SetBands(int index, const BYTE (&bands)[10])
{
    if (index < 0 || index >= GetCount())
        return false;
    std::memcpy(m_presets[index].bands, bands, sizeof(bands));
    m_modified = true;
    return true;
}

bool EqPresetList::Contains(const wchar_t* name) const
{
    for (const EqPreset& p : m_presets)
        if (name && p.name == name)
            return true;
    return false;
}

bool EqPresetList::Add(const EqPreset& preset)
{
    // Names alone decide: a preset with other bands but a name already present is refused.
    if (Contains(preset.name.c_str()))
        return false;
    m_presets.push_back(preset);
    m_modified = true;
    return true;
}

int EqPresetList::AddAll(const EqPresetList& other)
{
    int added = 0;
    for (const EqPreset& p : other.m_presets)
        added += Add(p) ? 1 : 0;
    Sort();
    return added;
}

bool EqPresetList::RemoveAt(int index)
{
    if (!GetAt(index))
        return false;
    m_presets.erase(m_presets.begin() + index);
    m_modified = true;
    return true;
}

void EqPresetList::RemoveAll()
{
    m_presets.clear();
    m_modified = true;
}

void EqPresetList::Sort()
{
    std::sort(m_presets.begin(), m_presets.end(), EqPresetLess);
}

int EqPresetList::IndexOf(const EqPreset& preset) const
{
    for (int i = 0; i < GetCount(); ++i)
        if (EqPresetEquals(m_presets[i], preset))
            return i;
    return -1;
}

bool EqPresetList::SaveToFile(const wchar_t* path)
{
    if (!path || !*path)
        return false;
    CComPtr<IXMLDOMDocument> document = CreateDocument();
    if (!document)
        return false;
    // The list in memory is sorted too, even when a later step fails.
    Sort();
    try {
        CComPtr<IXMLDOMElement> root;
        CComPtr<IXMLDOMNode> added;
        if (FAILED(document->createElement(CComBSTR(L"xelo"), &root)) || FAILED(document->appendChild(root, &added)))
            return false;
        for (const EqPreset& p : m_presets) {
            // Declared inside the loop so that each pass starts with empty pointers, which
            // operator& of CComPtr expects.
            CComPtr<IXMLDOMElement> preset, elements;
            CComPtr<IXMLDOMNode> a, b;
            if (FAILED(document->createElement(CComBSTR(L"preset"), &preset)) ||
                FAILED(preset->setAttribute(CComBSTR(L"name"), CComVariant(p.name.c_str()))) ||
                FAILED(root->appendChild(preset, &a)) ||
                FAILED(document->createElement(CComBSTR(L"elements"), &elements)))
                return false;
            for (int i = 0; i < 10; ++i) {
                CComVariant band;
                band.vt = VT_UI1;
                band.bVal = p.bands[i];
                if (FAILED(elements->setAttribute(CComBSTR(BandName(i).c_str()), band)))
                    return false;
            }
            if (FAILED(preset->appendChild(elements, &b)))
                return false;
        }
        // The document is replaced by its own indented text, so save writes the readable layout;
        // text that does not parse back stops the save before a file is touched.
        const std::wstring text = FormatXmlIndented(document);
        VARIANT_BOOL loaded = VARIANT_FALSE;
        if (FAILED(document->loadXML(CComBSTR(text.c_str()), &loaded)) || loaded != VARIANT_TRUE)
            return false;
    } catch (...) {
        // CComBSTR and CComVariant throw when memory runs out; the caller gets a plain false
        // instead.
        return false;
    }
    // The old file stays whole until the new one is complete.
    const std::wstring temporary = std::wstring(path) + L".tmp";
    if (FAILED(document->save(CComVariant(temporary.c_str())))) {
        DeleteFileW(temporary.c_str());
        return false;
    }
    // The temporary file lies beside the target, so this is a rename within one directory.
    // Write-through delays the return until the move has reached the disk.
    if (!MoveFileExW(temporary.c_str(), path, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        DeleteFileW(temporary.c_str());
        return false;
    }
    m_modified = false;
    return true;
}

bool EqPresetList::LoadFromFile(const wchar_t* path)
{
    CComPtr<IXMLDOMDocument> document = CreateDocument();
    if (!document || !path)
        return false;
    VARIANT_BOOL loaded = VARIANT_FALSE;
    if (FAILED(document->load(CComVariant(path), &loaded)) || loaded != VARIANT_TRUE)
        return false;
    CComPtr<IXMLDOMNodeList> nodes;
    if (FAILED(document->selectNodes(CComBSTR(L"//preset"), &nodes)) || !nodes)
        return false;
    long count = 0;
    nodes->get_length(&count);
    for (long i = 0; i < count; ++i) {
        CComPtr<IXMLDOMNode> node;
        CComQIPtr<IXMLDOMElement> element;
        // Assigning to CComQIPtr queries for the element interface and leaves null if the node has
        // none.
        if (FAILED(nodes->get_item(i, &node)) || !(element = node))
            return false;
        EqPreset preset;
        CComVariant name;
        if (element->getAttribute(CComBSTR(L"name"), &name) == S_OK && name.vt == VT_BSTR && name.bstrVal)
            preset.name = name.bstrVal;
        CComPtr<IXMLDOMNode> elementsNode;
        // A preset without an elements child is skipped, while one with an unreadable band ends
        // the whole load.
        if (element->selectSingleNode(CComBSTR(L"./elements"), &elementsNode) != S_OK || !elementsNode)
            continue;
        CComQIPtr<IXMLDOMElement> elements(elementsNode);
        for (int b = 0; b < 10; ++b)
            if (!elements || !ReadBand(elements, b, preset.bands[b]))
                return false;
        m_presets.push_back(preset);
        m_modified = true;
    }
    Sort();
    return true;
}

const WinampEqRecord* WinampEqLibraryFile::GetAt(int index) const
{
    return index >= 0 && index < GetCount() ? &m_records[index] : nullptr;
}

bool WinampEqLibraryFile::Load(const wchar_t* path)
{
    m_records.clear();
    FILE* file = path ? _wfopen(path, L"rb") : nullptr;
    if (!file)
        return false;
    char header[kWinampHeaderSize];
    bool ok = std::fread(header, 1, sizeof header, file) == sizeof header &&
              std::memcmp(header, kWinampHeader, kWinampHeaderSize) == 0;
    while (ok) {
        char name[kWinampNameSize] = {};
        if (std::fread(name, 1, sizeof name, file) == 0)
            break;
        // Ten bands, then the preamp as the eleventh byte.
        unsigned char values[11] = {};
        if (std::fread(values, 1, sizeof values, file) == 0)
            break;
        WinampEqRecord record;
        // strnlen stops at 257, since a name filling the whole field would have no terminator.
        record.name = FromAnsi(name, strnlen(name, sizeof name));
        std::memcpy(record.bands, values, 10);
        record.preamp = values[10];
        m_records.push_back(record);
    }
    // A read of 0 bytes also ends the loop after an error, so ferror tells that from the plain end
    // of the file.
    ok = ok && !std::ferror(file);
    std::fclose(file);
    return ok;
}

// Winamp's scale runs the other way, so it is turned over: 0 gives 100, 31 gives 100 - 3100 / 64 =
// 52 and 63 gives 2, as the division drops the fraction. The preamp takes the same path as the
// bands.
EqPreset EqPresetFromWinamp(const WinampEqRecord& record)
{
    // The file's values run 0..63; anything above is taken as 63, so no
    // band leaves 0..100.
    auto convert = [](BYTE v) { return static_cast<BYTE>(100 - std::min<int>(v, 63) * 100 / 64); };
    EqPreset preset;
    preset.name = record.name;
    preset.preamp = convert(record.preamp);
    for (int i = 0; i < 10; ++i)
        preset.bands[i] = convert(record.bands[i]);
    return preset;
}

bool ReadEqPresetFile(const wchar_t* path, EqPresetList& list)
{
    WinampEqLibraryFile winamp;
    if (winamp.Load(path)) {
        for (int i = 0; i < winamp.GetCount(); ++i)
            list.Add(EqPresetFromWinamp(*winamp.GetAt(i)));
        return true;
    }
    return list.LoadFromFile(path);
}

}  // namespace OvMMPlayer
