#include "player/settings/settings_file.h"

#include <comdef.h>
#include <msxml2.h>

#include <string>

#include "framework/files/files.h"
#include "framework/system/folders.h"
#include "platform/atl/atlbase.h"
#include "player/settings/director.h"
#include "player/settings/xml_stream.h"

namespace OvMMPlayer::Option {

namespace {

// MSXML2.DOMDocument
const CLSID kDomDocument = {0xF6D90F11, 0x9C73, 0x11D3, {0xB3, 0x2E, 0x00, 0xC0, 0x4F, 0x99, 0x0B, 0xB4}};

// IXMLDOMDocument2, which the import library lacks.
const IID kIidDomDocument2 = {0x2933BF95, 0x7B36, 0x11D2, {0xB2, 0x0E, 0x00, 0xC0, 0x4F, 0x98, 0x3E, 0x60}};

void Check(HRESULT hr)
{
    if (FAILED(hr))
        throw _com_error(hr);
}

CComPtr<IXMLDOMDocument> CreateDocument()
{
    CComPtr<IXMLDOMDocument> document;
    Check(::CoCreateInstance(kDomDocument, nullptr, CLSCTX_INPROC_SERVER, IID_IXMLDOMDocument,
                             reinterpret_cast<void**>(&document)));
    Check(document->put_async(VARIANT_FALSE));
    // Page and value lookups use XPath predicates.
    if (CComQIPtr<IXMLDOMDocument2, &kIidDomDocument2> document2{document})
        document2->setProperty(CComBSTR(L"SelectionLanguage"), CComVariant(L"XPath"));
    return document;
}

}  // namespace

bool ExportSettingsFile(Director& director, const wchar_t* path)
{
    try {
        CComPtr<IXMLDOMDocument> document = CreateDocument();
        CComPtr<IXMLDOMElement> root;
        Check(document->createElement(CComBSTR(L"xelo"), &root));
        CComPtr<IXMLDOMNode> appended;
        Check(document->appendChild(root, &appended));
        {
            XMLStream stream(document, root);
            director.SaveStream(&stream);
        }
        const std::wstring text = FormatXmlIndented(document);
        VARIANT_BOOL loaded = VARIANT_FALSE;
        Check(document->loadXML(CComBSTR(text.c_str()), &loaded));
        if (loaded != VARIANT_TRUE)
            return false;
        Check(document->save(CComVariant(path)));
        return true;
    } catch (const _com_error&) {
        return false;
    }
}

bool ImportSettingsFile(Director& director, const wchar_t* path)
{
    try {
        CComPtr<IXMLDOMDocument> document = CreateDocument();
        VARIANT_BOOL loaded = VARIANT_FALSE;
        Check(document->load(CComVariant(path), &loaded));
        if (loaded != VARIANT_TRUE)
            return false;
        CComPtr<IXMLDOMElement> root;
        if (FAILED(document->get_documentElement(&root)) || !root)
            return false;
        XMLStream stream(document, root);
        director.LoadStream(&stream);
        return true;
    } catch (const _com_error&) {
        return false;
    }
}

std::wstring GetConfigSettingsFilePath()
{
    return GetDataFilePath(L"config") + L"\\VazPlayer.xfg";
}

bool ExportSettingsToConfigFolder(Director& director)
{
    EnsureDirectory(GetDataFilePath(L"config").c_str());
    return ExportSettingsFile(director, GetConfigSettingsFilePath().c_str());
}

}  // namespace OvMMPlayer::Option
