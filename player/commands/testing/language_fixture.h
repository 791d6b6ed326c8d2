// A language document given by a test, the process's text document for the
// life of the object.
#pragma once

#include <msxml2.h>

#include <gtest/gtest.h>

#include "framework/language/language_document.h"
#include "framework/threading/singleton.h"
#include "platform/atl/atlbase.h"

namespace CommandsTest {

class LanguageFixture {
public:
    explicit LanguageFixture(const wchar_t* xml)
    {
        CLSID clsid;
        // COM has to be initialised on this thread first, or CoCreateInstance fails.
        EXPECT_EQ(CLSIDFromProgID(L"Msxml2.DOMDocument.3.0", &clsid), S_OK);
        EXPECT_EQ(CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IXMLDOMDocument,
                                   reinterpret_cast<void**>(&m_document)),
                  S_OK);
        // EXPECT does not stop the constructor, so this return keeps the calls below off a null
        // pointer.
        if (!m_document)
            return;
        // With async off, loadXML has finished parsing before loaded is read.
        m_document->put_async(VARIANT_FALSE);
        VARIANT_BOOL loaded = VARIANT_FALSE;
        m_document->loadXML(CComBSTR(xml), &loaded);
        EXPECT_EQ(loaded, VARIANT_TRUE);
        Singleton<LanguageText>::Instance()->SetDocument(m_document);
    }
    ~LanguageFixture()
    {
        // No document is set when creation failed, or when a test has already released it.
        if (Singleton<LanguageText>::Instance()->HasDocument())
            Singleton<LanguageText>::Instance()->ReleaseLanguageDocument();
    }
    // A copy would release the process-wide document a second time.
    LanguageFixture(const LanguageFixture&) = delete;
    LanguageFixture& operator=(const LanguageFixture&) = delete;

private:
    CComPtr<IXMLDOMDocument> m_document;
};

}  // namespace CommandsTest
