#pragma once
// DataStream over one element of an MSXML document. Failures of the XML layer
// are raised as _com_error and end the whole read or write.
#include <msxml2.h>

#include <memory>
#include <vector>

#include "platform/atl/atlbase.h"
#include "player/settings/data_stream.h"

namespace OvMMPlayer::Option {

// Raises a failed DOM call as a _com_error, which the settings readers catch.
void CheckXml(HRESULT hr);

class XMLStream : public DataStream {
public:
    XMLStream(IXMLDOMDocument* document, IXMLDOMElement* element);
    ~XMLStream() override;

    DataStream* AddNode(const wchar_t* name) override;
    DataStream* AddValueNode(Value* value) override;
    DataStream* AddPageNode(Page* page) override;
    DataStream* GetChild(int index) override;
    DataStream* FindNode(const wchar_t* path) override;
    DataStream* FindValueNode(Value* value) override;
    DataStream* FindPageNode(Page* page) override;
    bool ReadBool(const wchar_t* key, bool defaultValue) override;
    bool WriteBool(const wchar_t* key, bool value) override;
    COLORREF ReadColor(const wchar_t* key, COLORREF defaultValue) override;
    bool WriteColor(const wchar_t* key, COLORREF value) override;
    int ReadInt(const wchar_t* key, int defaultValue) override;
    bool WriteInt(const wchar_t* key, int value) override;
    CString ReadString(const wchar_t* key, const wchar_t* defaultValue) override;
    bool WriteString(const wchar_t* key, const wchar_t* value) override;
    void SetName(const wchar_t* name) override;
    CString GetName() override;
    int GetChildCount() override;

    bool MatchValueNode(const wchar_t* key, int typeCode);

private:
    DataStream* Adopt(IXMLDOMElement* element);
    DataStream* AppendElement(const wchar_t* name);
    DataStream* SelectOne(IXMLDOMNode* context, const wchar_t* path);
    // The attribute, or null (VT_NULL) when it is missing.
    CComVariant GetAttribute(const wchar_t* name);
    CString GetAttributeText(const wchar_t* name);  // missing = empty
    void SetAttribute(const wchar_t* name, const wchar_t* value);
    bool WriteTyped(const wchar_t* key, int typeCode, const wchar_t* text);

    CComPtr<IXMLDOMDocument> m_document;
    CComPtr<IXMLDOMElement> m_element;
    std::vector<std::unique_ptr<XMLStream>> m_children;
};

// A string literal for a path expression that holds the text exactly,
// whatever quotes it contains.
CString XPathLiteral(const wchar_t* text);

}  // namespace OvMMPlayer::Option
