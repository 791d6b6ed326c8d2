#include "framework/language/language_document.h"

#include "framework/files/files.h"
#include "framework/system/system_queries.h"
#include "framework/testutil/program_copy.h"
#include "framework/text/file_types.h"
#include "framework/threading/singleton.h"
#include "platform/msxml/msxml2ptr.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <filesystem>

namespace fs = std::filesystem;

namespace {

const wchar_t kFixture[] = LR"(<?xml version="1.0"?>
<configuration>
  <option>
    <general type="page" title="일반">
      <box type="groupbox" title="재생"/>
      <shortcut type="groupbox" title="단축키">
        <addkey type="button" title="추가"/>
      </shortcut>
      <notitle type="check"/>
      <lang type="text" title="언어"/>
      <lang type="combo" default="1">
        <item>한국어</item>
        <item></item>
        <item>English <b>bold</b></item>
      </lang>
      <lang type="combo"><item>second</item></lang>
      <volume type="slider" title="볼륨" default="50%"/>
      <step type="spin" title="ignored"/>
      <blank type="edit" title="x" default=""/>
      <LONG_TITLE type="text"/>
      <EXACT_TITLE type="text"/>
    </general>
  </option>
  <common>
    <all_file title="모든 파일"/>
    <unit><item>초</item><item title="분">text</item></unit>
  </common>
  <assoc><head column="0" title="확장자"/><head column="1" title="설명"/></assoc>
</configuration>)";

MSXML2::IXMLDOMDocument2Ptr LoadFixture(const wchar_t* selectionLanguage)
{
    MSXML2::IXMLDOMDocument2Ptr doc(__uuidof(MSXML2::DOMDocument));
    doc->Putasync(VARIANT_FALSE);
    EXPECT_EQ(doc->loadXML(kFixture), VARIANT_TRUE);
    if (selectionLanguage)
        doc->setProperty(L"SelectionLanguage", selectionLanguage);
    // Long titles are set here rather than spelt out in the fixture.
    MSXML2::IXMLDOMElementPtr(doc->selectSingleNode(L"//LONG_TITLE"))
        ->setAttribute(L"title", std::wstring(1500, L'a').c_str());
    MSXML2::IXMLDOMElementPtr(doc->selectSingleNode(L"//EXACT_TITLE"))
        ->setAttribute(L"title", std::wstring(1024, L'b').c_str());
    return doc;
}

ULONG RefCount(IUnknown* p)
{
    p->AddRef();
    return p->Release();
}

class Language : public ::testing::TestWithParam<const wchar_t*> {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)));
        doc_ = LoadFixture(GetParam());
        text_.SetDocument(doc_);
        attr_.SetDocument(doc_);
    }
    void TearDown() override
    {
        text_.SetDocument(nullptr);
        attr_.SetDocument(nullptr);
        doc_ = nullptr;
        CoUninitialize();
    }

    MSXML2::IXMLDOMDocument2Ptr doc_;
    LanguageText text_;
    LanguageDocument attr_;
};

TEST_P(Language, TextsByPath)
{
    EXPECT_EQ(text_.GetText(L"//common/all_file"), L"모든 파일");
    EXPECT_EQ(text_.GetText(L"//configuration/option/general/shortcut/addkey"), L"추가");
    EXPECT_EQ(text_.GetText(L"//configuration/option/general/lang[@type=\"text\"]"), L"언어");
    EXPECT_EQ(text_.GetText(L"//assoc/head[@column=\"1\"]"), L"설명");
    EXPECT_EQ(text_.GetText(L"//common/missing"), L"");
    EXPECT_EQ(text_.GetText(L""), L"");
    EXPECT_EQ(text_.GetText(nullptr), L"");
    // Rejected by the selection: no error. (Wine's pattern translator would
    // fault on it; the holder switches its document to XPath.)
    EXPECT_EQ(text_.GetText(L"//[[bad"), L"");
    EXPECT_EQ(text_.GetText(L"//option/lang///common/title"), L"");
    EXPECT_EQ(std::wstring(_bstr_t(doc_->getProperty(L"SelectionLanguage"))), L"XPath");

    std::wstring out = L"old";
    EXPECT_TRUE(text_.SelectTitle(L"//general/notitle", out));  // no title: empty, found
    EXPECT_EQ(out, L"");
    out = L"old";
    EXPECT_FALSE(text_.SelectTitle(L"//common/missing", out));
    EXPECT_EQ(out, L"old");
}

TEST_P(Language, TextsAreCutAt1024Characters)
{
    EXPECT_EQ(text_.GetText(L"//LONG_TITLE"), std::wstring(1024, L'a'));
    EXPECT_EQ(text_.GetText(L"//EXACT_TITLE"), std::wstring(1024, L'b'));
    EXPECT_EQ(LanguageLookup::LimitText(std::wstring(1025, L'c')).size(), 1024u);
    std::wstring v;
    ASSERT_TRUE(attr_.GetAttribute(v, L"//LONG_TITLE", nullptr, L"title"));
    EXPECT_EQ(v.size(), 1024u);
}

TEST_P(Language, ItemsByIndex)
{
    const wchar_t* items = L"//common/unit/item";
    EXPECT_EQ(text_.GetItemText(items, 0), L"초");  // element text without a title
    EXPECT_EQ(text_.GetItemText(items, 1), L"분");  // the title wins
    EXPECT_EQ(text_.GetItemText(items, 2), L"");
    EXPECT_EQ(text_.GetItemText(items, -1), L"");
    EXPECT_EQ(text_.GetItemText(L"//general/lang[@type=\"combo\"]/item", 2), L"English bold");
}

TEST_P(Language, ControlTextsByKind)
{
    const wchar_t* general = L"//configuration/option/general/";
    auto load = [&](const wchar_t* key, int kind, std::vector<std::wstring>& list) {
        return text_.LoadControlTexts((std::wstring(general) + key).c_str(), list, kind);
    };
    std::vector<std::wstring> list{L"before"};
    ASSERT_TRUE(load(L"lang", LanguageText::kCombo, list));
    // Only the first matching combo, every item in order, the empty one too.
    EXPECT_EQ(list, (std::vector<std::wstring>{L"before", L"한국어", L"", L"English bold"}));

    list.clear();
    EXPECT_TRUE(load(L"lang", LanguageText::kText, list));
    EXPECT_TRUE(load(L"volume", LanguageText::kSlider, list));
    EXPECT_TRUE(load(L"box", LanguageText::kGroupBox, list));
    EXPECT_EQ(list, (std::vector<std::wstring>{L"언어", L"볼륨", L"재생"}));

    list.clear();
    EXPECT_TRUE(load(L"step", LanguageText::kSpin, list));  // found, nothing read
    EXPECT_TRUE(list.empty());
    EXPECT_FALSE(load(L"step", LanguageText::kNone, list));  // needs an empty type
    EXPECT_FALSE(load(L"lang", LanguageText::kCheck, list));
    EXPECT_FALSE(load(L"box", 42, list));
    EXPECT_TRUE(list.empty());
    EXPECT_TRUE(load(L"notitle", LanguageText::kCheck, list));
    EXPECT_EQ(list, std::vector<std::wstring>{L""});
    EXPECT_EQ(std::wstring(LanguageText::KindName(LanguageText::kPage)), L"page");
}

TEST_P(Language, AttributesWithSuffixes)
{
    std::wstring v = L"untouched";
    EXPECT_TRUE(attr_.GetAttribute(v, L"//general/lang", L"[@type=\"combo\"]", L"default"));
    EXPECT_EQ(v, L"1");
    EXPECT_TRUE(attr_.GetAttribute(v, L"//general/volume", L"[@type=\"slider\"]", L"default"));
    EXPECT_EQ(v, L"50%");
    EXPECT_TRUE(attr_.GetAttribute(v, L"//assoc/head", L"[@column=\"0\"]", L"title"));
    EXPECT_EQ(v, L"확장자");
    EXPECT_TRUE(attr_.GetAttribute(v, L"//general/blank", nullptr, L"default"));
    EXPECT_EQ(v, L"");
    v = L"untouched";
    EXPECT_FALSE(attr_.GetAttribute(v, L"//general/lang", L"[@type=\"text\"]", L"default"));
    EXPECT_FALSE(attr_.GetAttribute(v, L"//general/none", nullptr, L"default"));
    EXPECT_FALSE(attr_.GetAttribute(v, L"//general/lang", nullptr, L""));
    EXPECT_FALSE(attr_.GetAttribute(v, L"", nullptr, L"default"));
    EXPECT_EQ(v, L"untouched");
}

TEST_P(Language, DocumentReplacementByIdentity)
{
    // The same object through another interface pointer changes nothing.
    MSXML2::IXMLDOMNodePtr asNode(doc_);
    MSXML2::IXMLDOMDocumentPtr asDocument(asNode);
    ULONG held = RefCount(doc_);
    text_.SetDocument(asDocument);
    EXPECT_EQ(RefCount(doc_), held);

    MSXML2::IXMLDOMDocument2Ptr other(__uuidof(MSXML2::DOMDocument));
    other->loadXML(L"<configuration><common><all_file title=\"All\"/></common></configuration>");
    text_.SetDocument(other);
    EXPECT_EQ(RefCount(doc_), held - 1);
    EXPECT_EQ(text_.GetText(L"//common/all_file"), L"All");  // no caching
    text_.SetDocument(nullptr);
    EXPECT_FALSE(text_.HasDocument());
    EXPECT_EQ(text_.GetText(L"//common/all_file"), L"");
    std::vector<std::wstring> list;
    EXPECT_FALSE(text_.LoadControlTexts(L"//general/lang", list, LanguageText::kCombo));

    EXPECT_THROW(text_.ReleaseLanguageDocument(), _com_error);
    attr_.ReleaseLanguageDocument();
    EXPECT_FALSE(attr_.HasDocument());
    std::wstring v;
    EXPECT_FALSE(attr_.GetAttribute(v, L"//general/lang", nullptr, L"default"));
}

INSTANTIATE_TEST_SUITE_P(SelectionLanguages, Language, ::testing::Values(nullptr, L"XPath"),
                         [](const auto& info) { return std::string(info.param ? "XPath" : "Default"); });

TEST(LanguageSingletons, AreSeparateHolders)
{
    ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)));
    {
        MSXML2::IXMLDOMDocument2Ptr doc = LoadFixture(nullptr);
        Singleton<LanguageText>::Instance()->SetDocument(doc);
        EXPECT_EQ(Singleton<LanguageText>::Instance()->GetText(L"//common/all_file"), L"모든 파일");
        EXPECT_FALSE(Singleton<LanguageDocument>::Instance()->HasDocument());
        Singleton<LanguageText>::Instance()->ReleaseLanguageDocument();
    }
    CoUninitialize();
}

// Paths that the built framework parts read from the built-in document.
const wchar_t* const kBuiltInPaths[] = {
    L"//option",
    L"//contextmenu",
    L"//playlist_menu",
    L"//url_edit",
    L"//filter_info",
    L"//capture_dialog",
    L"//snapshot_dialog",
    L"//codec_helper_dialog",
    L"//subtitle_notifier",
    L"//xelo_wizard",
    L"//login_dialog",
    L"//common",
    L"//defcodes",
    L"//defcodes/error",
    L"//defcodes/fail",
    L"//defcodes/normal",
    L"//defcodes/confirm",
    L"//about",
    L"//subtitle_upload_dialog",
    L"//osd",
    L"//tooltip",
    L"//ravelo",
    L"//update",
    // time texts
    L"//common/day",
    L"//common/hour",
    L"//common/min",
    L"//common/sec",
    // media and subtitle file dialog filters
    L"//common/all_media_file",
    L"//common/video_file",
    L"//common/audio_file",
    L"//common/all_file",
    L"//common/all_subtitle",
    L"//common/file",
};

TEST(BuiltInDocument, IsWrittenOutLoadsAndHoldsEveryPathRead)
{
    ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)));
    {
        fs::path dir = ProgramCopy::FreshTempFolder(L"vaz_lang_");
        fs::path file = dir / L"lang" / L"korean.xml";
        ASSERT_TRUE(ExtractResourceToFile(196, L"LANGUAGE", file.c_str()));

        MSXML2::IXMLDOMDocument2Ptr doc(__uuidof(MSXML2::DOMDocument));
        doc->Putasync(VARIANT_FALSE);
        ASSERT_EQ(doc->load(file.c_str()), VARIANT_TRUE);
        EXPECT_EQ(std::wstring(doc->GetdocumentElement()->GettagName()), L"configuration");
        LanguageText text;
        text.SetDocument(doc);
        std::vector<std::wstring> paths(std::begin(kBuiltInPaths), std::end(kBuiltInPaths));
        // The description of every file-association row.
        for (int row = 0; row < GetAssocExtensionCount(); ++row)
            if (CString path = GetAssocDescriptionPath(row); !path.IsEmpty())
                paths.emplace_back(path.GetString());
        EXPECT_GT(paths.size(), std::size(kBuiltInPaths) + 50);
        for (const std::wstring& path : paths) {
            std::wstring title;
            EXPECT_TRUE(text.SelectTitle(path.c_str(), title)) << path;
            EXPECT_FALSE(title.empty()) << path;
        }
        text.SetDocument(nullptr);
        doc = nullptr;
        fs::remove_all(dir);
    }
    CoUninitialize();
}

}  // namespace
