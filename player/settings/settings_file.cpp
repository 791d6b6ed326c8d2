/*
 * Writes the option tree to an XML file and reads it back through MSXML. Both directions make a
 * document, put an XMLStream on its root element and let the Director run over that stream. Only
 * the reading side restricts the parser and refuses files with broken comments or a document type.
 * XML errors arrive as _com_error and leave as false.
 */
#include "player/settings/settings_file.h"

#include <string>

#include "framework/files/files.h"
#include "framework/system/folders.h"
#include "platform/atl/atlbase.h"
#include "platform/msxml/broken_comments.h"
#include "platform/msxml/document_type.h"
#include "platform/msxml/msxml2ptr.h"
#include "player/settings/director.h"
#include "player/settings/xml_stream.h"

namespace OvMMPlayer::Option {

namespace {

// An outside file's document fetches nothing it names and takes no DTD.
CComPtr<IXMLDOMDocument> CreateDocument(bool outside = false)
{
    MSXML2::IXMLDOMDocument2Ptr document;
    CheckXml(document.CreateInstance(__uuidof(MSXML2::DOMDocument)));
    // Loading must be finished when load returns, because the result flag and the root are read
    // straight after it.
    document->Putasync(VARIANT_FALSE);
    // Page and value lookups use XPath predicates.
    document->setProperty(L"SelectionLanguage", L"XPath");
    if (outside) {
        document->put_resolveExternals(VARIANT_FALSE);
        document->put_validateOnParse(VARIANT_FALSE);
        document->setProperty(L"ProhibitDTD", true);
    }
    // CComPtr takes a reference of its own, so the document outlives the local pointer.
    return CComPtr<IXMLDOMDocument>(static_cast<::IXMLDOMDocument*>(document.GetInterfacePtr()));
}

}  // namespace

bool ExportSettingsFile(Director& director, const wchar_t* path)
{
    try {
        CComPtr<IXMLDOMDocument> document = CreateDocument();
        CComPtr<IXMLDOMElement> root;
        CheckXml(document->createElement(CComBSTR(L"xelo"), &root));
        CComPtr<IXMLDOMNode> appended;
        CheckXml(document->appendChild(root, &appended));
        {
            XMLStream stream(document, root);
            director.SaveStream(&stream);
        }
        const std::wstring text = FormatXmlIndented(document);
        VARIANT_BOOL loaded = VARIANT_FALSE;
        // This replaces the document's content with the indented text; root still points into the
        // old tree from here on.
        CheckXml(document->loadXML(CComBSTR(text.c_str()), &loaded));
        if (loaded != VARIANT_TRUE)
            return false;
        // The first step that touches path: an earlier failure leaves an existing file as it was.
        CheckXml(document->save(CComVariant(path)));
        return true;
    } catch (const _com_error&) {
        return false;
    }
}

bool ImportSettingsFile(Director& director, const wchar_t* path)
{
    try {
        CComPtr<IXMLDOMDocument> document = CreateDocument(true);
        if (FileHasBrokenComment(path))
            return false;
        VARIANT_BOOL loaded = VARIANT_FALSE;
        // A file that cannot be parsed gives S_FALSE, a success code, so the flag needs its own
        // test.
        CheckXml(document->load(CComVariant(path), &loaded));
        if (loaded != VARIANT_TRUE)
            return false;
        if (HasDocumentType(document))
            return false;
        CComPtr<IXMLDOMElement> root;
        if (FAILED(document->get_documentElement(&root)) || !root)
            return false;
        XMLStream stream(document, root);
        // The first step that changes values; a refusal above leaves the tree untouched.
        director.LoadStream(&stream);
        return true;
    } catch (const _com_error&) {
        return false;
    }
}

std::wstring GetIniFilePath()
{
    return GetDataFilePath(L"VazPlayer.ini");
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
