/*
 * Turns a web service reply into an MSXML document and reads attributes from the node that an
 * XPath selects. The constructor works in a fixed order: start COM, configure the parser, screen
 * the text, load it, check the loaded document, then copy four attributes into fields. A failure
 * before the copying leaves the fields empty, so IsOk answers false. COM is started for the
 * calling thread, so an object has to be destroyed on the thread that built it.
 */
#include "player/web/web_result.h"

#include "platform/msxml/broken_comments.h"
#include "platform/msxml/document_type.h"

#include <cwctype>

namespace OvMMPlayer::Web {

namespace {

// Judges the form alone, from the ampersand at amp: digits after "&#" or "&#x", or a name that
// begins with a letter, closed by a semicolon. "&#x1F;" passes; "&#;" has no digits and "&b=2"
// stops at the equals sign, so both fail.
bool StartsReference(const std::wstring& text, size_t amp)
{
    size_t i = amp + 1;
    if (i < text.size() && text[i] == L'#') {
        ++i;
        bool hex = i < text.size() && (text[i] == L'x' || text[i] == L'X');
        if (hex)
            ++i;
        size_t digits = i;
        while (i < text.size() && (hex ? std::iswxdigit(text[i]) : std::iswdigit(text[i])))
            ++i;
        return i > digits && i < text.size() && text[i] == L';';
    }
    size_t start = i;
    while (i < text.size() && (std::iswalnum(text[i]) || text[i] == L'_' || text[i] == L'-' || text[i] == L'.'))
        ++i;
    return i > start && std::iswalpha(text[start]) && i < text.size() && text[i] == L';';
}

std::wstring ReadAttribute(MSXML2::IXMLDOMDocument2Ptr& document, const std::wstring& path, const std::wstring& name)
{
    try {
        MSXML2::IXMLDOMNodePtr node = document->selectSingleNode(_bstr_t(path.c_str()));
        MSXML2::IXMLDOMElementPtr element = node;
        if (!element)
            return {};
        _variant_t value = element->getAttribute(_bstr_t(name.c_str()));
        // A missing attribute comes back as a null variant, not as a string.
        if (value.vt != VT_BSTR || !value.bstrVal)
            return {};
        return value.bstrVal;
    } catch (const _com_error&) {
        return {};
    }
}

}  // namespace

std::wstring WebResult::EscapeLooseAmpersands(const std::wstring& text)
{
    std::wstring out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        out += text[i];
        if (text[i] == L'&' && !StartsReference(text, i))
            out += L"amp;";
    }
    return out;
}

WebResult::WebResult(const std::wstring& reply, const std::wstring& resultPath) : m_resultPath(resultPath)
{
    // S_FALSE, COM already started on this thread, counts as success too and needs its own
    // CoUninitialize.
    m_comInitialized = SUCCEEDED(::CoInitialize(nullptr));
    if (!m_comInitialized)
        return;
    try {
        if (FAILED(m_document.CreateInstance(__uuidof(MSXML2::DOMDocument), nullptr, CLSCTX_INPROC_SERVER))) {
            m_document = nullptr;
            return;
        }
        m_document->Putasync(VARIANT_FALSE);
        m_document->PutresolveExternals(VARIANT_FALSE);
        m_document->setProperty(_bstr_t(L"ProhibitDTD"), _variant_t(true));
        m_document->setProperty(_bstr_t(L"SelectionLanguage"), _variant_t(L"XPath"));
        // A reply crosses the network: no document type, whose entities could grow
        // without end while the document loads.
        if (reply.find(L"<!DOCTYPE") != std::wstring::npos || HasBrokenComment(reply.data(), reply.size()) ||
            !m_document->loadXML(_bstr_t(EscapeLooseAmpersands(reply).c_str())) ||
            HasDocumentType(static_cast<::IXMLDOMDocument*>(m_document.GetInterfacePtr()))) {
            // The text checks come first and short-circuit, so the parser never sees a reply they
            // refuse. Dropping the document makes later GetAttribute calls return empty text.
            m_document = nullptr;
            return;
        }
    } catch (const _com_error&) {
        return;
    }
    m_type = GetAttribute(L"type");
    m_code = GetAttribute(L"code");
    m_description = GetAttribute(L"description");
    m_data = GetAttribute(L"data");
}

WebResult::~WebResult()
{
    // Members are destroyed after this body, so the document is released here, while COM is still
    // running.
    m_document = nullptr;
    if (m_comInitialized)
        ::CoUninitialize();
}

bool WebResult::IsOk() const
{
    return _wcsicmp(m_code.c_str(), L"ok") == 0;
}

std::wstring WebResult::GetAttribute(const std::wstring& name) const
{
    if (!m_document)
        return {};
    return ReadAttribute(const_cast<MSXML2::IXMLDOMDocument2Ptr&>(m_document), m_resultPath, name);
}

}  // namespace OvMMPlayer::Web
