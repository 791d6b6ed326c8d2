#include "overlay/texts/overlay_texts.h"

#include "framework/files/files.h"
#include "framework/system/folders.h"
#include "overlay/d3dui/d3d_framework.h"
#include "overlay/texts/overlay_text_ids.h"
#include "platform/atl/atlbase.h"
#include "platform/msxml/msxml2ptr.h"

#include <windows.h>

#include <unordered_map>

namespace {

// Process-wide; filled and read on the thread that runs the widgets.
struct OverlayTextTable {
    std::unordered_map<int, std::wstring> texts{17};
};

OverlayTextTable& Table()
{
    static OverlayTextTable table;
    return table;
}

const CLSID kDomDocument = {0xF6D90F11, 0x9C73, 0x11D3, {0xB3, 0x2E, 0x00, 0xC0, 0x4F, 0x99, 0x0B, 0xB4}};

// The document's text: through the parser when it loads the file (names then
// lower-cased), else the file's bytes in the thread's ANSI code page.
std::wstring DocumentText(IXMLDOMDocument* document, const wchar_t* path)
{
    VARIANT_BOOL loaded = VARIANT_FALSE;
    HRESULT hr = document->load(CComVariant(path), &loaded);
    if (SUCCEEDED(hr) && loaded == VARIANT_TRUE) {
        CComBSTR xml;
        if (FAILED(document->get_xml(&xml)) || !xml)
            return {};
        std::wstring text(xml, xml.Length());
        LowercaseTagNames(text);
        return text;
    }
    return ReadTextFileInCodePage(path, CP_THREAD_ACP);
}

// The "title" of an element node; false for other nodes and without one.
bool TitleOf(IXMLDOMNode* node, std::wstring* title)
{
    DOMNodeType type = NODE_INVALID;
    CComQIPtr<IXMLDOMElement> element(node);
    if (FAILED(node->get_nodeType(&type)) || type != NODE_ELEMENT || !element)
        return false;
    CComVariant value;
    if (element->getAttribute(CComBSTR(L"title"), &value) != S_OK || value.vt != VT_BSTR)
        return false;
    title->assign(value.bstrVal ? value.bstrVal : L"", SysStringLen(value.bstrVal));
    return true;
}

// Fills the table from the parsed document; false on an MSXML failure.
bool ReadTexts(IXMLDOMDocument* document)
{
    CComQIPtr<IXMLDOMDocument2> document2(document);
    if (document2)
        document2->setProperty(CComBSTR(L"SelectionLanguage"), CComVariant(L"XPath"));
    int count = 0;
    const OverlayTextDefinition* definitions = OverlayTextDefinitions(&count);
    for (int i = 0; i < count; ++i) {
        if (!definitions[i].key)
            continue;
        CComBSTR query((std::wstring(L"//configuration/ravelo/") + definitions[i].key).c_str());
        CComPtr<IXMLDOMNodeList> nodes;
        if (FAILED(document->selectNodes(query, &nodes)) || !nodes)
            return false;
        long length = 0;
        nodes->get_length(&length);
        CComPtr<IXMLDOMNode> first;
        if (length < 1 || FAILED(nodes->get_item(0, &first)) || !first)
            continue;
        std::wstring title;
        if (TitleOf(first, &title))
            Table().texts[definitions[i].id] = std::move(title);
    }
    return true;
}

bool ParseInto(const wchar_t* path)
{
    CComPtr<IXMLDOMDocument> document;
    if (FAILED(CoCreateInstance(kDomDocument, nullptr, CLSCTX_INPROC_SERVER, __uuidof(IXMLDOMDocument),
                                reinterpret_cast<void**>(&document))) ||
        !document)
        return false;
    document->put_async(VARIANT_FALSE);
    std::wstring text = DocumentText(document, path);
    if (text.empty())
        return true;
    VARIANT_BOOL parsed = VARIANT_FALSE;
    if (FAILED(document->loadXML(CComBSTR(static_cast<int>(text.size()), text.data()), &parsed)) ||
        parsed != VARIANT_TRUE)
        return false;
    return ReadTexts(document);
}

}  // namespace

bool LoadOverlayTexts(const wchar_t* path)
{
    Table().texts.clear();
    HRESULT init = CoInitialize(nullptr);
    bool result = path && ParseInto(path);
    if (SUCCEEDED(init))
        CoUninitialize();
    D3DFramework* framework = GetD3DFramework();
    if (framework && framework->PlayerWindow())
        framework->Root().OnLanguageChanged();
    return result;
}

std::wstring GetOverlayText(int textId)
{
    auto found = Table().texts.find(textId);
    return found != Table().texts.end() ? found->second : GetBuiltinOverlayText(textId);
}

std::wstring GetBuiltinOverlayText(int textId)
{
    int count = 0;
    const OverlayTextDefinition* definitions = OverlayTextDefinitions(&count);
    int index = textId - kFirstOverlayTextId;
    if (index < 0 || index >= count || !definitions[index].key)
        return L"-- 정의안됨 --";
    return definitions[index].builtin;
}

int OverlayTextCount()
{
    return static_cast<int>(Table().texts.size());
}
