// Reads a skin document with MSXML and builds the overlay's skin windows.
#include "overlay/skin/overlay_skin.h"

#include "framework/text/plain_text.h"
#include "overlay/d3dui/d3d_button.h"
#include "overlay/d3dui/d3d_slider.h"
#include "overlay/d3dui/d3d_static.h"
#include "overlay/d3dui/d3d_tree_lock.h"
#include "overlay/script/xos_script_manager.h"
#include "platform/atl/atlbase.h"
#include "platform/msxml/broken_comments.h"
#include "platform/msxml/document_type.h"
#include "platform/msxml/msxml2ptr.h"
#include "platform/unzip/unzipper.h"

#include <msxml2.h>

#include <string>

namespace {

const CLSID kDomDocument = {0xF6D90F11, 0x9C73, 0x11D3, {0xB3, 0x2E, 0x00, 0xC0, 0x4F, 0x99, 0x0B, 0xB4}};
constexpr size_t kMaxSkinDocument = 4 * 1024 * 1024;

// An MSXML failure ends the load.
struct MsxmlFailure {};

void Check(HRESULT hr)
{
    if (FAILED(hr))
        throw MsxmlFailure{};
}

std::string Ansi(const wchar_t* text)
{
    return NarrowText(text ? text : L"", CP_ACP);
}

std::wstring Attribute(IXMLDOMNode* node, const wchar_t* name)
{
    CComQIPtr<IXMLDOMElement> element(node);
    if (!element)
        return {};
    CComVariant value;
    if (element->getAttribute(CComBSTR(name), &value) != S_OK || value.vt != VT_BSTR || !value.bstrVal)
        return {};
    return std::wstring(value.bstrVal, SysStringLen(value.bstrVal));
}

std::wstring NodeName(IXMLDOMNode* node)
{
    CComBSTR name;
    Check(node->get_nodeName(&name));
    return name ? std::wstring(name, name.Length()) : std::wstring();
}

bool IsElement(IXMLDOMNode* node)
{
    DOMNodeType type = NODE_INVALID;
    Check(node->get_nodeType(&type));
    return type == NODE_ELEMENT;
}

CComPtr<IXMLDOMNode> FirstNode(IXMLDOMDocument* document, const wchar_t* query)
{
    CComPtr<IXMLDOMNode> node;
    Check(document->selectSingleNode(CComBSTR(query), &node));
    return node;
}

// The document of a folder skin, read by the parser itself.
bool LoadFromFolder(IXMLDOMDocument* document, const std::wstring& folder)
{
    const std::wstring path = folder + L"\\skin.xml";
    if (FileHasBrokenComment(path.c_str()))
        return false;
    VARIANT_BOOL loaded = VARIANT_FALSE;
    HRESULT hr = document->load(CComVariant(path.c_str()), &loaded);
    return SUCCEEDED(hr) && loaded == VARIANT_TRUE;
}

// The archive's "skin.xml" (found without regard to case), parsed from
// memory, so no extracted copy is left anywhere.
bool LoadFromArchive(IXMLDOMDocument* document, const wchar_t* archive, const std::wstring& folder)
{
    CUnzipper zip;
    if (!zip.OpenZip(Ansi(archive).c_str()))
        return false;
    std::string entry = folder.empty() ? "skin.xml" : Ansi(folder.c_str()) + "/skin.xml";
    std::string bytes;
    if (!zip.GotoFile(entry.c_str(), true) || !zip.ReadCurrent(bytes, kMaxSkinDocument) ||
        HasBrokenComment(bytes.data(), bytes.size()))
        return false;
    SAFEARRAY* array = SafeArrayCreateVector(VT_UI1, 0, static_cast<ULONG>(bytes.size()));
    if (!array)
        return false;
    void* data = nullptr;
    if (SUCCEEDED(SafeArrayAccessData(array, &data))) {
        memcpy(data, bytes.data(), bytes.size());
        SafeArrayUnaccessData(array);
    }
    VARIANT source;
    VariantInit(&source);
    source.vt = VT_ARRAY | VT_UI1;
    source.parray = array;
    VARIANT_BOOL loaded = VARIANT_FALSE;
    HRESULT hr = document->load(source, &loaded);
    VariantClear(&source);
    return SUCCEEDED(hr) && loaded == VARIANT_TRUE;
}

void BuildItem(IXMLDOMNode* node, D3DSkinWnd* section, D3DWindow* target, const std::wstring& imageBase)
{
    std::wstring kind = NodeName(node);
    std::wstring id = Attribute(node, L"id");
    if (!IsSkinItemAllowed(id))
        return;
    auto inSkin = [&](const std::wstring& file) { return imageBase + L"\\" + file; };
    std::wstring img = Attribute(node, L"img");
    std::wstring image = img.empty() ? std::wstring() : inSkin(img);
    std::wstring x = Attribute(node, L"x"), y = Attribute(node, L"y"), w = Attribute(node, L"w"),
                 h = Attribute(node, L"h");
    D3DWindow* built = nullptr;
    if (!_wcsicmp(kind.c_str(), L"static")) {
        D3DStatic* item = CreateSkinStatic(section, x.c_str(), y.c_str(), w.c_str(), h.c_str(), image, id.c_str());
        std::wstring text = Attribute(node, L"text_color_3d_0"), shadow = Attribute(node, L"text_color_3d_1");
        if (item && !text.empty() && !shadow.empty()) {
            item->textColour = ParseSkinColor(text);
            item->shadowColour = ParseSkinColor(shadow);
            item->SetTextFormat(item->TextFormat() | kStaticShadow);
        }
        built = item;
    } else if (!_wcsicmp(kind.c_str(), L"button")) {
        D3DButton* item = CreateSkinButton(section, x.c_str(), y.c_str(), w.c_str(), h.c_str(), image, id.c_str());
        if (item)
            item->SetHandlerName(Attribute(node, L"onclick").c_str());
        built = item;
    } else if (!_wcsicmp(kind.c_str(), L"check")) {
        D3DCheckButton* item = CreateSkinCheck(section, x.c_str(), y.c_str(), w.c_str(), h.c_str(), image, id.c_str());
        if (item)
            item->SetHandlerName(Attribute(node, L"onclick").c_str());
        built = item;
    } else if (!_wcsicmp(kind.c_str(), L"slider")) {
        D3DSlider* item = CreateSkinSlider(section, x.c_str(), y.c_str(), w.c_str(), h.c_str(),
                                           inSkin(Attribute(node, L"back")), inSkin(Attribute(node, L"active")),
                                           inSkin(Attribute(node, L"thumb")), inSkin(Attribute(node, L"active2")),
                                           id.c_str());
        if (item) {
            item->SetHandlerName(Attribute(node, L"onchangedpos").c_str());
            item->SetPos(0);
        }
        built = item;
    } else if (!_wcsicmp(kind.c_str(), L"digit")) {
        D3DDigit* item = CreateSkinDigit(section, x.c_str(), y.c_str(), w.c_str(), h.c_str(), image, id.c_str());
        if (item) {
            item->SetUnit(Attribute(node, L"unit").c_str());
            if (id == L"time_status")
                item->SetText(L"00:00:00/00:00:00");
        }
        built = item;
    }
    if (!built)
        return;
    built->SetOwnerWindow(target);
    if (IsSkinItemDisabled(id))
        built->SetStyle(built->Style() | kDisabled);
}

// Steps 2 to 6 of a load: false when the document cannot be read.
bool ReadSkin(IXMLDOMDocument* document, const wchar_t* skinPath, D3DWindow* target, const wchar_t* archiveFolder,
              bool* anySection)
{
    std::wstring imageBase = skinPath;
    if (!archiveFolder) {
        if (!LoadFromFolder(document, skinPath))
            return false;
    } else {
        if (!LoadFromArchive(document, skinPath, archiveFolder))
            return false;
        imageBase = std::wstring(skinPath) + L"|" + archiveFolder;
    }
    // Skins are third-party files: a document type declaration is refused.
    if (HasDocumentType(document))
        return false;

    std::wstring skinName = L"main";
    if (CComPtr<IXMLDOMNode> skin = FirstNode(document, L"//skin")) {
        std::wstring name = Attribute(skin, L"name");
        if (!name.empty())
            skinName = name;
    }
    XOSScriptManager* scripts = OverlayScriptManager();
    if (!_wcsicmp(skinName.c_str(), L"main") && scripts) {
        if (CComPtr<IXMLDOMNode> script = FirstNode(document, L"//skin/script")) {
            CComBSTR text;
            Check(script->get_text(&text));
            scripts->SetScriptText(text ? std::wstring(text, text.Length()) : std::wstring());
        }
    }

    CComPtr<IXMLDOMNodeList> sections;
    Check(document->selectNodes(CComBSTR(L"//skin/section"), &sections));
    long count = 0;
    if (sections)
        Check(sections->get_length(&count));
    for (long i = 0; i < count; ++i) {
        CComPtr<IXMLDOMNode> node;
        Check(sections->get_item(i, &node));
        if (!node || !IsElement(node))
            continue;
        *anySection = true;
        std::wstring name = Attribute(node, L"name");
        std::wstring x = Attribute(node, L"x"), y = Attribute(node, L"y"), w = Attribute(node, L"w"),
                     h = Attribute(node, L"h");
        if (!_wcsicmp(name.c_str(), L"player_view")) {
            target->SetLayout(x.c_str(), y.c_str(), w.c_str(), h.c_str());
            continue;
        }
        if (!_wcsicmp(name.c_str(), L"play_list"))
            continue;
        D3DSkinWnd* section = CreateSkinWindow(x.c_str(), y.c_str(), w.c_str(), h.c_str(), target, name.c_str());
        if (!section)
            continue;
        section->RecalcLayout();
        CComPtr<IXMLDOMNodeList> children;
        Check(node->get_childNodes(&children));
        long childCount = 0;
        if (children)
            Check(children->get_length(&childCount));
        for (long c = 0; c < childCount; ++c) {
            CComPtr<IXMLDOMNode> child;
            Check(children->get_item(c, &child));
            if (child && IsElement(child))
                BuildItem(child, section, target, imageBase);
        }
    }
    return true;
}

}  // namespace

bool LoadOverlaySkin(const wchar_t* skinPath, D3DWindow* target, const wchar_t* archiveFolder)
{
    if (!skinPath || !target)
        return false;
    HRESULT init = CoInitialize(nullptr);
    bool anySection = false;
    bool read = false;
    try {
        CComPtr<IXMLDOMDocument> document;
        Check(CoCreateInstance(kDomDocument, nullptr, CLSCTX_INPROC_SERVER, __uuidof(IXMLDOMDocument),
                               reinterpret_cast<void**>(&document)));
        document->put_async(VARIANT_FALSE);
        read = ReadSkin(document, skinPath, target, archiveFolder, &anySection);
    } catch (const MsxmlFailure&) {
        read = false;
    }
    if (SUCCEEDED(init))
        CoUninitialize();
    if (!read)
        return false;
    // A load runs under the tree lock; the script waits until it is let go.
    RunOutsideTreeLock([] {
        if (XOSScriptManager* scripts = OverlayScriptManager())
            scripts->RunSkinScript();
    });
    return anySection;
}
