#include "framework/language/language_document.h"

#include "platform/msxml/msxml2ptr.h"

namespace {

using MSXML2::IXMLDOMDocumentPtr;
using MSXML2::IXMLDOMElementPtr;
using MSXML2::IXMLDOMNodeListPtr;
using MSXML2::IXMLDOMNodePtr;

bool IsEmpty(const wchar_t* s)
{
    return !s || !*s;
}

IUnknown* Identity(IUnknown* object)
{
    if (!object)
        return nullptr;
    IUnknown* identity = nullptr;
    object->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&identity));
    if (identity)
        identity->Release();  // only compared, never used
    return identity;
}

// The lookup paths read the same in XPath and in the older selection
// patterns; XPath rejects a malformed path with an error, where some
// pattern translators fault.
void UseXPath(IXMLDOMDocument* document)
{
    try {
        MSXML2::IXMLDOMDocument2Ptr doc2(static_cast<IUnknown*>(document));
        if (doc2)
            doc2->setProperty(L"SelectionLanguage", L"XPath");
    } catch (const _com_error&) {
        // a document without the property selects as it always did
    }
}

IXMLDOMNodeListPtr Select(IXMLDOMDocument* document, const std::wstring& path)
{
    IXMLDOMDocumentPtr doc(static_cast<MSXML2::IXMLDOMDocument*>(document));
    return doc->selectNodes(path.c_str());
}

// The element at index of a selection, empty when there is none.
IXMLDOMElementPtr ElementAt(const IXMLDOMNodeListPtr& nodes, long index)
{
    if (!nodes || index < 0 || index >= nodes->Getlength())
        return nullptr;
    IXMLDOMNodePtr node = nodes->Getitem(index);
    if (!node || node->GetnodeType() != NODE_ELEMENT)
        return nullptr;
    return IXMLDOMElementPtr(node);
}

// The attribute's text; false when the element has none.
bool Attribute(const IXMLDOMElementPtr& element, const wchar_t* name, std::wstring& value)
{
    _variant_t v = element->getAttribute(name);
    if (v.vt == VT_NULL || v.vt == VT_EMPTY)
        return false;
    value = v.vt == VT_BSTR && v.bstrVal ? std::wstring(v.bstrVal, SysStringLen(v.bstrVal))
                                         : std::wstring(static_cast<const wchar_t*>(_bstr_t(v)));
    return true;
}

std::wstring Text(const IXMLDOMNodePtr& node)
{
    _bstr_t text = node->Gettext();
    return std::wstring(text.length() ? static_cast<const wchar_t*>(text) : L"", text.length());
}

}  // namespace

namespace LanguageLookup {

std::wstring LimitText(std::wstring text)
{
    if (text.size() > kMaxText)
        text.resize(kMaxText);
    return text;
}

}  // namespace LanguageLookup

// ---------------------------------------------------------------- holder

LanguageDocumentHolder::~LanguageDocumentHolder()
{
    if (document_)
        document_->Release();
}

void LanguageDocumentHolder::SetDocument(IXMLDOMDocument* document)
{
    if (document == document_)
        return;
    if (Identity(document) == Identity(document_))
        return;
    if (document) {
        document->AddRef();
        UseXPath(document);
    }
    IXMLDOMDocument* old = document_;
    document_ = document;
    if (old)
        old->Release();
}

void LanguageDocumentHolder::ReleaseLanguageDocument()
{
    if (!document_)
        _com_issue_error(E_POINTER);
    IXMLDOMDocument* old = document_;
    document_ = nullptr;
    old->Release();
}

// ---------------------------------------------------------------- texts

const wchar_t* LanguageText::KindName(int kind)
{
    switch (kind) {
    case kCheck: return L"check";
    case kRadio: return L"radio";
    case kButton: return L"button";
    case kCombo: return L"combo";
    case kGroupBox: return L"groupbox";
    case kText: return L"text";
    case kEdit: return L"edit";
    case kSlider: return L"slider";
    case kSpin: return L"spin";
    case kPage: return L"page";
    default: return L"";
    }
}

bool LanguageText::SelectTitle(const wchar_t* path, std::wstring& text)
{
    if (!Document() || IsEmpty(path))
        return false;
    try {
        IXMLDOMElementPtr element = ElementAt(Select(Document(), path), 0);
        if (!element)
            return false;
        std::wstring title;
        Attribute(element, L"title", title);  // none: an empty text
        text = LanguageLookup::LimitText(std::move(title));
        return true;
    } catch (const _com_error&) {
        return false;
    }
}

std::wstring LanguageText::GetText(const wchar_t* path)
{
    std::wstring text;
    SelectTitle(path, text);
    return text;
}

bool LanguageText::SelectItem(const wchar_t* path, int index, std::wstring& text)
{
    if (!Document() || IsEmpty(path))
        return false;
    try {
        IXMLDOMElementPtr element = ElementAt(Select(Document(), path), index);
        if (!element)
            return false;
        std::wstring value;
        if (!Attribute(element, L"title", value) || value.empty())
            value = Text(element);
        text = LanguageLookup::LimitText(std::move(value));
        return true;
    } catch (const _com_error&) {
        return false;
    }
}

std::wstring LanguageText::GetItemText(const wchar_t* path, int index)
{
    std::wstring text;
    SelectItem(path, index, text);
    return text;
}

bool LanguageText::LoadControlTexts(const wchar_t* path, std::vector<std::wstring>& texts, int kind)
{
    if (!Document() || !path)
        return false;
    try {
        std::wstring query = std::wstring(path) + L"[@type=\"" + KindName(kind) + L"\"]";
        IXMLDOMNodeListPtr nodes = Select(Document(), query);
        long count = nodes ? nodes->Getlength() : 0;
        for (long i = 0; i < count; ++i) {
            IXMLDOMElementPtr element = ElementAt(nodes, i);
            if (!element)
                continue;
            if (kind == kCombo) {
                IXMLDOMNodeListPtr items = element->selectNodes(L"item");
                long n = items ? items->Getlength() : 0;
                for (long k = 0; k < n; ++k) {
                    try {
                        texts.push_back(LanguageLookup::LimitText(Text(items->Getitem(k))));
                    } catch (const _com_error&) {
                        // an item whose text cannot be read is left out
                    }
                }
            } else if (kind != kSpin && *KindName(kind)) {
                std::wstring title;
                Attribute(element, L"title", title);
                texts.push_back(LanguageLookup::LimitText(std::move(title)));
            }
            return true;
        }
        return false;
    } catch (const _com_error&) {
        return false;
    }
}

// ---------------------------------------------------------------- attributes

bool LanguageDocument::GetAttribute(std::wstring& text, const wchar_t* path, const wchar_t* suffix, const wchar_t* name)
{
    if (!Document() || IsEmpty(path) || IsEmpty(name))
        return false;
    try {
        std::wstring query = std::wstring(path) + (suffix ? suffix : L"");
        IXMLDOMElementPtr element = ElementAt(Select(Document(), query), 0);
        if (!element)
            return false;
        std::wstring value;
        if (!Attribute(element, name, value))
            return false;
        text = LanguageLookup::LimitText(std::move(value));
        return true;
    } catch (const _com_error&) {
        return false;
    }
}
