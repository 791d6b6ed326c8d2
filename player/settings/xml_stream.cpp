/*
 * Reads and writes settings as elements of an MSXML document, with one stream object for one
 * element. Adding, finding or indexing a child wraps it in a new stream that the parent keeps, and
 * the caller then reads or writes through that child. A value is an element with the attributes
 * name, type and value: the writers meet in WriteTyped, and the typed readers ask MatchValueNode
 * first and give the caller's default on a mismatch. Failed DOM calls mostly leave as exceptions,
 * while a lookup without a result gives null.
 */
#include "player/settings/xml_stream.h"

#include <comdef.h>

#include <cwchar>

#include "player/settings/page.h"
#include "player/settings/value.h"

namespace OvMMPlayer::Option {

void CheckXml(HRESULT hr)
{
    if (FAILED(hr))
        throw _com_error(hr);
}

// XPath 1.0 literals have no escape character, so the quote is chosen by what the text holds. Null
// counts as empty text.
CString XPathLiteral(const wchar_t* text)
{
    const CString s(text ? text : L"");
    if (s.Find(L'"') < 0)
        return L"\"" + s + L"\"";
    if (s.Find(L'\'') < 0)
        return L"'" + s + L"'";
    // Both quote kinds: join double-quoted pieces with '"'.
    CString out = L"concat(";
    int start = 0;
    // The text a"b'c is cut at its double quote and gives concat("a", '"', "b'c"). At least one
    // double quote is known to be here, so concat gets the two or more arguments it requires.
    for (;;) {
        const int quote = s.Find(L'"', start);
        const CString piece = s.Mid(start, (quote < 0 ? s.GetLength() : quote) - start);
        out += L"\"" + piece + L"\"";
        if (quote < 0)
            break;
        out += L", '\"', ";
        start = quote + 1;
    }
    return out + L")";
}

XMLStream::XMLStream(IXMLDOMDocument* document, IXMLDOMElement* element) : m_document(document), m_element(element) {}

XMLStream::~XMLStream() = default;

// The returned pointer is borrowed and lives as long as this stream. Growth of m_children moves
// the unique_ptrs but not the streams, so pointers handed out earlier stay valid. Finding the same
// element twice makes two wrappers.
DataStream* XMLStream::Adopt(IXMLDOMElement* element)
{
    m_children.push_back(std::make_unique<XMLStream>(m_document, element));
    return m_children.back().get();
}

DataStream* XMLStream::AppendElement(const wchar_t* name)
{
    CComPtr<IXMLDOMElement> created;
    CheckXml(m_document->createElement(CComBSTR(name), &created));
    // CheckXml lets success codes such as S_FALSE pass, so the pointer needs a test of its own.
    if (!created)
        return nullptr;
    CComPtr<IXMLDOMNode> appended;
    CheckXml(m_element->appendChild(created, &appended));
    return Adopt(created);
}

DataStream* XMLStream::AddNode(const wchar_t* name)
{
    return AppendElement(name);
}

// The element starts without attributes; the Write call made on the returned stream gives it name,
// type and value.
DataStream* XMLStream::AddValueNode(Value*)
{
    return AppendElement(L"value");
}

DataStream* XMLStream::AddPageNode(Page* page)
{
    DataStream* node = AppendElement(L"page");
    // Named at once, since FindPageNode looks pages up by this attribute.
    if (node)
        node->SetName(page->GetName());
    return node;
}

// The index counts child nodes of any kind, as GetChildCount does. A comment or text node
// therefore takes an index and gives null, so a loop over the children has to allow for null in
// between.
DataStream* XMLStream::GetChild(int index)
{
    CComPtr<IXMLDOMNodeList> nodes;
    if (FAILED(m_element->get_childNodes(&nodes)) || !nodes)
        return nullptr;
    long count = 0;
    CheckXml(nodes->get_length(&count));
    if (index < 0 || index >= count)
        return nullptr;
    CComPtr<IXMLDOMNode> node;
    CheckXml(nodes->get_item(index, &node));
    CComQIPtr<IXMLDOMElement, &IID_IXMLDOMElement> element(node);
    return element ? Adopt(element) : nullptr;
}

// Wants exactly one match: none and several both give null, so a duplicate name is not settled by
// taking the first. The context decides where a relative path starts.
DataStream* XMLStream::SelectOne(IXMLDOMNode* context, const wchar_t* path)
{
    CComPtr<IXMLDOMNodeList> nodes;
    CheckXml(context->selectNodes(CComBSTR(path), &nodes));
    long count = 0;
    if (!nodes || FAILED(nodes->get_length(&count)) || count != 1)
        return nullptr;
    CComPtr<IXMLDOMNode> node;
    CheckXml(nodes->get_item(0, &node));
    CComQIPtr<IXMLDOMElement, &IID_IXMLDOMElement> element(node);
    return element ? Adopt(element) : nullptr;
}

DataStream* XMLStream::FindNode(const wchar_t* path)
{
    return SelectOne(m_element, path);
}

DataStream* XMLStream::FindValueNode(Value* value)
{
    // The ./ keeps the search to direct children, so a value of the same name inside a nested page
    // does not count.
    return SelectOne(m_element, L"./value[@name=" + XPathLiteral(value->GetKey()) + L"]");
}

DataStream* XMLStream::FindPageNode(Page* page)
{
    // Pages are looked up in the whole document, at any depth.
    return SelectOne(m_document, L".//page[@name=" + XPathLiteral(page->GetName()) + L"]");
}

CComVariant XMLStream::GetAttribute(const wchar_t* name)
{
    CComVariant value;
    // A missing attribute answers S_FALSE, which is no failure to CheckXml, and the variant comes
    // back as VT_NULL.
    CheckXml(m_element->getAttribute(CComBSTR(name), &value));
    return value;
}

CString XMLStream::GetAttributeText(const wchar_t* name)
{
    CComVariant value = GetAttribute(name);
    return value.vt == VT_BSTR && value.bstrVal ? CString(value.bstrVal) : CString();
}

void XMLStream::SetAttribute(const wchar_t* name, const wchar_t* value)
{
    CheckXml(m_element->setAttribute(CComBSTR(name), CComVariant(value)));
}

bool XMLStream::MatchValueNode(const wchar_t* key, int typeCode)
{
    CComVariant name = GetAttribute(L"name");
    CComVariant type = GetAttribute(L"type");
    // An element without these attributes is a broken file, not a mismatch.
    if (name.vt != VT_BSTR || type.vt != VT_BSTR)
        throw _com_error(DISP_E_TYPEMISMATCH);
    const wchar_t* word = GetValueTypeName(typeCode);
    // A type code without a name matches nothing. Name and type are compared exactly, case
    // included, and a null BSTR stands for empty text.
    return word && std::wcscmp(name.bstrVal ? name.bstrVal : L"", key ? key : L"") == 0 &&
           std::wcscmp(type.bstrVal ? type.bstrVal : L"", word) == 0;
}

bool XMLStream::ReadBool(const wchar_t* key, bool defaultValue)
{
    if (!MatchValueNode(key, kTypeBool))
        return defaultValue;
    // Only the exact lower-case words count; other text, or no attribute, gives the default.
    const CString text = GetAttributeText(L"value");
    if (text == L"true")
        return true;
    if (text == L"false")
        return false;
    return defaultValue;
}

int XMLStream::ReadInt(const wchar_t* key, int defaultValue)
{
    if (!MatchValueNode(key, kTypeInt))
        return defaultValue;
    CComVariant value = GetAttribute(L"value");
    CComVariant number;
    // Text that does not convert to a number raises an error here and does not fall back to the
    // default.
    CheckXml(::VariantChangeType(&number, &value, 0, VT_I4));
    return number.lVal;
}

COLORREF XMLStream::ReadColor(const wchar_t* key, COLORREF defaultValue)
{
    if (!MatchValueNode(key, kTypeColor))
        return defaultValue;
    const CString text = GetAttributeText(L"value");
    unsigned red = 0, green = 0, blue = 0;
    // All three parts have to be read. Two hex digits at most go into each, so none exceeds 255:
    // "#996633" gives 153, 102 and 51.
    if (text.IsEmpty() || std::swscanf(text, L"#%2x%2x%2x", &red, &green, &blue) != 3)
        return defaultValue;
    return RGB(red, green, blue);
}

CString XMLStream::ReadString(const wchar_t* key, const wchar_t* defaultValue)
{
    if (!MatchValueNode(key, kTypeString))
        return defaultValue;
    CComVariant value = GetAttribute(L"value");
    // A string element without its value keeps the current text.
    if (value.vt != VT_BSTR)
        return defaultValue;
    return value.bstrVal ? CString(value.bstrVal) : CString();
}

// Sets the attributes of this very element, so a second write replaces the first; several values
// need a node each.
bool XMLStream::WriteTyped(const wchar_t* key, int typeCode, const wchar_t* text)
{
    SetAttribute(L"name", key ? key : L"");
    SetAttribute(L"type", GetValueTypeName(typeCode));
    SetAttribute(L"value", text);
    return true;
}

bool XMLStream::WriteBool(const wchar_t* key, bool value)
{
    return WriteTyped(key, kTypeBool, value ? L"true" : L"false");
}

bool XMLStream::WriteInt(const wchar_t* key, int value)
{
    CString text;
    text.Format(L"%d", value);
    return WriteTyped(key, kTypeInt, text);
}

bool XMLStream::WriteColor(const wchar_t* key, COLORREF value)
{
    CString text;
    text.Format(L"#%02X%02X%02X", GetRValue(value), GetGValue(value), GetBValue(value));
    return WriteTyped(key, kTypeColor, text);
}

bool XMLStream::WriteString(const wchar_t* key, const wchar_t* value)
{
    return WriteTyped(key, kTypeString, value ? value : L"");
}

void XMLStream::SetName(const wchar_t* name)
{
    SetAttribute(L"name", name ? name : L"");
}

CString XMLStream::GetName()
{
    return GetAttributeText(L"name");
}

int XMLStream::GetChildCount()
{
    CComPtr<IXMLDOMNodeList> nodes;
    long count = 0;
    if (FAILED(m_element->get_childNodes(&nodes)) || !nodes || FAILED(nodes->get_length(&count)))
        return 0;
    return static_cast<int>(count);
}

}  // namespace OvMMPlayer::Option
