/*
 * Runs the smart pointers against the MSXML classes installed on the machine, so the tests cover
 * both the wrappers and the behaviour they rely on. Load creates a synchronous XPath document from
 * literal markup. The parameterised tests repeat the selections for each entry of kDocKinds, while
 * the others build a tree, provoke errors and send a document through the SAX reader into the
 * writer. COM is started and stopped around each test, so interface pointers must stay local to
 * the test bodies.
 */
#include "platform/msxml/msxml2ptr.h"
#include "platform/msxml/saxforward.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The two lang elements differ only in type and title, and only the combo has items, so a query
// that ignores the predicate gives itself away.
const wchar_t kLanguage[] =
    L"<configuration><option>"
    L"<general type=\"page\" title=\"General\">"
    L"<topmost type=\"check\" title=\"Always on top\" default=\"false\"/>"
    L"<lang type=\"text\" title=\"Language\"/>"
    L"<lang type=\"combo\" title=\"\"><item>Korean</item><item>English</item></lang>"
    L"</general></option>"
    L"<filetypes><head column=\"0\" title=\"Extension\"/><head column=\"1\" title=\"Kind\"/></filetypes>"
    L"</configuration>";

// TopMost occurs twice, directly under General and in the nested Shortcut page, to tell child
// steps from descendant steps. Play is empty.
const wchar_t kSettings[] = L"<xelo><page name=\"General\">"
                            L"<value name=\"TopMost\" type=\"integer\" value=\"0\"/>"
                            L"<value name=\"Skin\" type=\"string\" value=\"default\"/>"
                            L"<page name=\"Shortcut\"><value name=\"TopMost\" type=\"boolean\" value=\"true\"/></page>"
                            L"</page><page name=\"Play\"/></xelo>";

// The name becomes a suffix of the test name, so it may hold only letters, digits and underscores.
struct DocKind {
    const char* name;
    CLSID clsid;
};

const DocKind kDocKinds[] = {
    {"DOMDocument", __uuidof(MSXML2::DOMDocument)},
    {"DOMDocument30", __uuidof(MSXML2::DOMDocument30)},
    {"DOMDocument60", __uuidof(MSXML2::DOMDocument60)},
    {"FreeThreadedDOMDocument", __uuidof(MSXML2::FreeThreadedDOMDocument)},
    {"LegacyXMLDOM", CLSID_DOMDocument},  // {2933BF90-...}, the oldest class
};

class XmlTest : public ::testing::Test {
protected:
    void SetUp() override { CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED); }
    // Smart pointers in a test body are released before this runs; one kept in a static or in the
    // fixture would call Release after COM has shut down.
    void TearDown() override { CoUninitialize(); }

    static MSXML2::IXMLDOMDocument2Ptr Load(const CLSID& clsid, const wchar_t* xml)
    {
        MSXML2::IXMLDOMDocument2Ptr doc;
        // CreateInstance returns its HRESULT and does not raise. On failure the empty pointer goes
        // back to the caller, hence the null checks after each Load.
        HRESULT hr = doc.CreateInstance(clsid);
        EXPECT_EQ(S_OK, hr);
        if (FAILED(hr))
            return doc;
        // Must come before loadXML, so that the tree is complete when the call returns.
        doc->Putasync(VARIANT_FALSE);
        doc->setProperty(L"SelectionLanguage", L"XPath");
        // ASSERT macros work only in functions returning void, so this uses EXPECT. After a failed
        // parse the caller still gets a document, just without content.
        EXPECT_EQ(VARIANT_TRUE, doc->loadXML(xml));
        return doc;
    }
};

class XPathTest : public XmlTest, public ::testing::WithParamInterface<DocKind> {};

}  // namespace

TEST_P(XPathTest, PredicatesSelectAsXPath)
{
    MSXML2::IXMLDOMDocument2Ptr doc = Load(GetParam().clsid, kLanguage);
    ASSERT_TRUE(doc != nullptr);
    EXPECT_STREQ(L"XPath", static_cast<_bstr_t>(doc->getProperty(L"SelectionLanguage")));

    // Attribute-equality predicate on a control kind.
    MSXML2::IXMLDOMNodeListPtr check = doc->selectNodes(L"//configuration/option/general/topmost[@type=\"check\"]");
    // ASSERT stops here on a wrong count, before Getitem(0) could return an empty pointer.
    ASSERT_EQ(1, check->Getlength());
    // The assignment queries the node for the element interface, which has getAttribute; the node
    // interface has not.
    MSXML2::IXMLDOMElementPtr el = check->Getitem(0);
    ASSERT_TRUE(el != nullptr);
    EXPECT_STREQ(L"Always on top", static_cast<_bstr_t>(el->getAttribute(L"title")));
    // Same path with another type: the result is an empty list, not a null one.
    EXPECT_EQ(0, doc->selectNodes(L"//general/topmost[@type=\"radio\"]")->Getlength());

    // A label and a control that share a name, told apart by "type".
    MSXML2::IXMLDOMNodeListPtr items = doc->selectNodes(L"//configuration/option/general/lang[@type=\"combo\"]/item");
    ASSERT_EQ(2, items->Getlength());
    EXPECT_STREQ(L"Korean", items->Getitem(0)->Gettext());
    EXPECT_STREQ(L"English", items->Getitem(1)->Gettext());
    EXPECT_STREQ(
        L"1", static_cast<_bstr_t>(MSXML2::IXMLDOMElementPtr(doc->selectSingleNode(L"//filetypes/head[@column=\"1\"]"))
                                       ->getAttribute(L"column")));
    EXPECT_TRUE(doc->selectSingleNode(L"//defcodes/missing") == nullptr);
}

TEST_P(XPathTest, RelativePathsFromAnElement)
{
    MSXML2::IXMLDOMDocument2Ptr doc = Load(GetParam().clsid, kSettings);
    ASSERT_TRUE(doc != nullptr);
    MSXML2::IXMLDOMElementPtr root = doc->GetdocumentElement();
    // The leading "./" starts at root, so this finds the page directly below xelo.
    MSXML2::IXMLDOMNodePtr general = root->selectSingleNode(L"./page[@name=\"General\"]");
    ASSERT_TRUE(general != nullptr);

    // Direct children only: the Shortcut page's TopMost is not found.
    MSXML2::IXMLDOMNodeListPtr value = general->selectNodes(L"./value[@name=\"TopMost\"]");
    ASSERT_EQ(1, value->Getlength());
    EXPECT_STREQ(L"integer", static_cast<_bstr_t>(MSXML2::IXMLDOMElementPtr(value->Getitem(0))->getAttribute(L"type")));
    EXPECT_EQ(0, general->selectNodes(L"./value[@name=\"Missing\"]")->Getlength());

    // A page at any depth, from the whole document and from an element.
    EXPECT_EQ(1, doc->selectNodes(L".//page[@name=\"Shortcut\"]")->Getlength());
    // Run from General, the same query still finds the nested page, which is its child.
    EXPECT_EQ(1, general->selectNodes(L".//page[@name=\"Shortcut\"]")->Getlength());
    EXPECT_EQ(0, doc->selectNodes(L".//page[@name=\"Nowhere\"]")->Getlength());
    MSXML2::IXMLDOMNodePtr play = doc->selectSingleNode(L".//page[@name=\"Play\"]");
    ASSERT_TRUE(play != nullptr);
    EXPECT_EQ(VARIANT_FALSE, play->hasChildNodes());
}

// Two tests times five classes gives ten cases, with names that end in the class name, such as
// DOMDocument60.
INSTANTIATE_TEST_SUITE_P(WineClasses, XPathTest, ::testing::ValuesIn(kDocKinds),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(XmlTest, BuildingAndReadingBack)
{
    MSXML2::IXMLDOMDocument2Ptr doc;
    ASSERT_EQ(S_OK, doc.CreateInstance(__uuidof(MSXML2::DOMDocument)));
    doc->Putasync(VARIANT_FALSE);
    MSXML2::IXMLDOMElementPtr root = doc->createElement(L"xelo");
    // The wrapper pointer converts to the raw ::IXMLDOMNode* that appendChild expects.
    doc->appendChild(root);
    MSXML2::IXMLDOMElementPtr page = doc->createElement(L"page");
    page->setAttribute(L"name", L"General");
    root->appendChild(page);
    MSXML2::IXMLDOMElementPtr value = doc->createElement(L"value");
    value->setAttribute(L"name", L"Volume");
    // A BYTE makes a VT_UI1 variant, which must come out as the digits 200 and not as a character.
    value->setAttribute(L"value", _variant_t(static_cast<BYTE>(200)));  // written in decimal
    page->appendChild(value);

    std::wstring xml = static_cast<const wchar_t*>(root->Getxml());
    // Removes line breaks and tabs that the serialiser may add; none of the names or values
    // contain them.
    std::erase_if(xml, [](wchar_t c) { return c == L'\r' || c == L'\n' || c == L'\t'; });
    EXPECT_EQ(L"<xelo><page name=\"General\"><value name=\"Volume\" value=\"200\"/></page></xelo>", xml);
    EXPECT_STREQ(L"xelo", doc->GetdocumentElement()->GettagName());
    EXPECT_EQ(VT_NULL, value->getAttribute(L"missing").vt);
    EXPECT_EQ(NODE_ELEMENT, page->GetnodeType());
    EXPECT_EQ(1, root->GetchildNodes()->Getlength());

    MSXML2::IXMLDOMNamedNodeMapPtr attrs = value->Getattributes();
    EXPECT_EQ(2, attrs->Getlength());
    EXPECT_STREQ(L"200", static_cast<_bstr_t>(attrs->getNamedItem(L"value")->GetnodeValue()));
    EXPECT_TRUE(attrs->getNamedItem(L"nope") == nullptr);

    MSXML2::IXMLDOMNodeListPtr all = doc->selectNodes(L"//*");
    int walked = 0;
    // The limit of 10 ends the loop if nextNode never returns an empty pointer. Expected are xelo,
    // page and value, so 3.
    for (MSXML2::IXMLDOMNodePtr n = all->nextNode(); n != nullptr && walked < 10; n = all->nextNode())
        ++walked;
    EXPECT_EQ(3, walked);
    // The walk has used up the list; without reset the next call would give an empty pointer.
    all->reset();
    EXPECT_STREQ(L"xelo", all->nextNode()->GetnodeName());
    EXPECT_TRUE(all->Getitem(99) == nullptr);
}

TEST_F(XmlTest, FailuresRaiseComErrors)
{
    MSXML2::IXMLDOMDocument2Ptr doc = Load(__uuidof(MSXML2::DOMDocument30), kSettings);
    ASSERT_TRUE(doc != nullptr);

    HRESULT raised = S_OK;
    try {
        doc->selectNodes(L"//page[");
    } catch (const _com_error& e) {
        raised = e.Error();
    }
    EXPECT_TRUE(FAILED(raised));

    // Cleared again, or the failure from the first block would satisfy the second check.
    raised = S_OK;
    try {
        doc->setProperty(L"SelectionLanguage", L"NoSuchLanguage");
    } catch (const _com_error& e) {
        raised = e.Error();
    }
    EXPECT_TRUE(FAILED(raised));

    // A document that is not well-formed is a false result, not an error.
    EXPECT_EQ(VARIANT_FALSE, doc->loadXML(L"<a><b></a>"));
    // Fetched before the load below, which is a new load with its own outcome.
    MSXML2::IXMLDOMParseErrorPtr err = doc->GetparseError();
    EXPECT_NE(0, err->GeterrorCode());
    EXPECT_EQ(VARIANT_FALSE, doc->load(L"C:\\no\\such\\file.xml"));
}

TEST_F(XmlTest, IndentedTextThroughWriterAndReader)
{
    MSXML2::IXMLDOMDocument2Ptr doc = Load(__uuidof(MSXML2::DOMDocument), kSettings);
    ASSERT_TRUE(doc != nullptr);

    MSXML2::IMXWriterPtr writer;
    ASSERT_EQ(S_OK, writer.CreateInstance(__uuidof(MSXML2::MXXMLWriter)));
    writer->Putencoding(L"UTF-8");
    writer->Putindent(VARIANT_TRUE);
    EXPECT_EQ(VARIANT_TRUE, writer->Getindent());
    MSXML2::ISAXXMLReaderPtr reader;
    ASSERT_EQ(S_OK, reader.CreateInstance(__uuidof(MSXML2::SAXXMLReader)));
    // Queries the writer for its content handler interface; both pointers refer to the same
    // object.
    MSXML2::ISAXContentHandlerPtr handler = writer;
    ASSERT_TRUE(handler != nullptr);

    // Wine's writer refuses the document locator, which ends a parse at once.
    reader->putContentHandler(handler);
    HRESULT direct = S_OK;
    try {
        reader->parse(_variant_t(static_cast<IUnknown*>(doc.GetInterfacePtr())));
    } catch (const _com_error& e) {
        direct = e.Error();
    }
    // Both outcomes are accepted: a parse that works, or E_NOTIMPL. Another failure code fails the
    // test.
    if (FAILED(direct)) {
        EXPECT_EQ(E_NOTIMPL, direct);
    }

    writer->Putoutput(_variant_t());  // start over, text output
    reader->putContentHandler(MSXML2::LocatorTolerantHandler(handler));
    reader->parse(_variant_t(static_cast<IUnknown*>(doc.GetInterfacePtr())));
    std::wstring out = static_cast<const wchar_t*>(static_cast<_bstr_t>(writer->Getoutput()));
    EXPECT_EQ(0u, out.find(L"<?xml version=\"1.0\"")) << out;
    // One tab per level: General is at depth 1 and gets one, its TopMost value is at depth 2 and
    // gets two.
    EXPECT_NE(std::wstring::npos, out.find(L"\n\t<page name=\"General\">")) << out;
    EXPECT_NE(std::wstring::npos, out.find(L"\n\t\t<value name=\"TopMost\"")) << out;

    // The text loads back into a document with the same content.
    MSXML2::IXMLDOMDocument2Ptr again = Load(__uuidof(MSXML2::DOMDocument), out.c_str());
    ASSERT_TRUE(again != nullptr);
    EXPECT_EQ(1, again->selectNodes(L".//page[@name=\"Shortcut\"]")->Getlength());

    // Written to a stream, the text is UTF-8 and says so.
    IStream* stream = nullptr;
    // TRUE ties the memory block to the stream, which frees it on its last release.
    ASSERT_EQ(S_OK, CreateStreamOnHGlobal(nullptr, TRUE, &stream));
    writer->Putoutput(_variant_t(static_cast<IUnknown*>(stream)));
    reader->parse(_variant_t(L"<a b=\"\xD55C\"/>"));
    // Without this, bytes still buffered in the writer would be missing from the stream.
    writer->flush();
    HGLOBAL mem = nullptr;
    GetHGlobalFromStream(stream, &mem);
    STATSTG st = {};
    stream->Stat(&st, STATFLAG_NONAME);
    // The block can be larger than the data, so the length comes from Stat. The string copies the
    // bytes before the memory is unlocked.
    std::string bytes(static_cast<const char*>(GlobalLock(mem)), static_cast<size_t>(st.cbSize.QuadPart));
    GlobalUnlock(mem);
    // Drops only this test's reference, and only once the bytes are copied, because the block goes
    // away with the stream.
    stream->Release();
    EXPECT_NE(std::string::npos, bytes.find("encoding=\"UTF-8\"")) << bytes;
    // U+D55C is 1101 010101 011100 in binary, which UTF-8 packs into ED 95 9C.
    EXPECT_NE(std::string::npos, bytes.find("b=\"\xED\x95\x9C\"")) << bytes;

    // The 3.0 and 6.0 writer and reader classes exist as well.
    MSXML2::IMXWriterPtr w30, w60;
    MSXML2::ISAXXMLReaderPtr r30, r60;
    // Only creation is checked for these classes; nothing is parsed with them.
    EXPECT_EQ(S_OK, w30.CreateInstance(__uuidof(MSXML2::MXXMLWriter30)));
    EXPECT_EQ(S_OK, w60.CreateInstance(__uuidof(MSXML2::MXXMLWriter60)));
    EXPECT_EQ(S_OK, r30.CreateInstance(__uuidof(MSXML2::SAXXMLReader30)));
    EXPECT_EQ(S_OK, r60.CreateInstance(__uuidof(MSXML2::SAXXMLReader60)));
}
