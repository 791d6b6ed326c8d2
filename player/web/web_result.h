#pragma once
// The XML reply of the web service: the attributes of its result node.
#include <string>

#include "platform/msxml/msxml2ptr.h"

namespace OvMMPlayer::Web {

class WebResult {
public:
    // resultPath is an XPath such as "//result". COM errors leave the fields empty.
    WebResult(const std::wstring& reply, const std::wstring& resultPath);
    ~WebResult();
    WebResult(const WebResult&) = delete;
    WebResult& operator=(const WebResult&) = delete;

    // code is "ok", compared without case.
    bool IsOk() const;
    const std::wstring& GetDescription() const { return m_description; }
    // Empty when the document, the node or the attribute is missing.
    std::wstring GetAttribute(const std::wstring& name) const;

    // An "&" that starts no entity or character reference becomes "&amp;".
    static std::wstring EscapeLooseAmpersands(const std::wstring& text);

    bool m_comInitialized = false;
    std::wstring m_type;
    std::wstring m_code;
    std::wstring m_description;
    std::wstring m_data;

private:
    MSXML2::IXMLDOMDocument2Ptr m_document;
    std::wstring m_resultPath;
};

}  // namespace OvMMPlayer::Web
