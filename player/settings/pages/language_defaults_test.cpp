// The built-in language document beside every option page: the defaults it
// gives agree with the page tables except the equaliser bands, which it sets
// to 50 (band 6's row says 0); the controls it titles and the filter lists'
// fixed entries take their texts from it.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "framework/files/files.h"
#include "framework/language/language_document.h"
#include "framework/threading/singleton.h"
#include "platform/msxml/msxml2ptr.h"
#include "player/settings/language_lookup.h"
#include "player/settings/test_support.h"

using namespace OptionTest;

namespace {

using Numbers = std::map<std::wstring, int>;

Numbers NumbersOf(Director& director)
{
    Numbers out;
    for (int p = 0; p < director.GetPageCount(); ++p) {
        Page* page = director.GetPage(p);
        const IndexRange range = page->GetValueRange();
        for (int i = range.first; i < range.end; ++i)
            if (Value* value = page->GetValue(i); value && value->GetType() != kTypeString)
                out[std::wstring(page->GetName()) + L"/" + static_cast<const wchar_t*>(value->GetKey()) + L"#" +
                    std::to_wstring(i)] = NumberOf(value);
    }
    return out;
}

class LanguageDefaultsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ClearOptionKeys();
        director.SetPlayerHandler(&handler);
        file = TempFolder() + L"\\korean_defaults.xml";
        ASSERT_TRUE(ExtractResourceToFile(196, L"LANGUAGE", file.c_str()));
        document.CreateInstance(__uuidof(MSXML2::DOMDocument));
        document->Putasync(VARIANT_FALSE);
        ASSERT_EQ(VARIANT_TRUE, document->load(file.c_str()));
    }
    void TearDown() override
    {
        Singleton<LanguageDocument>::Instance()->SetDocument(nullptr);
        Singleton<LanguageText>::Instance()->SetDocument(nullptr);
        DeleteFileW(file.c_str());
    }
    void UseDocument()
    {
        Singleton<LanguageDocument>::Instance()->SetDocument(document);
        Singleton<LanguageText>::Instance()->SetDocument(document);
    }
    int NumberNamed(const wchar_t* page, const wchar_t* key)
    {
        for (int p = 0; p < director.GetPageCount(); ++p)
            if (director.GetPage(p)->GetName() == page)
                for (int i = 0; Value* v = director.GetPage(p)->GetValue(i); ++i)
                    if (wcscmp(v->GetKey(), key) == 0)
                        return NumberOf(v);
        ADD_FAILURE() << "no value " << key;
        return -1;
    }

    RecordingHandler handler;
    TestFrame frame;
    Director director{&frame};
    std::wstring file;
    MSXML2::IXMLDOMDocument2Ptr document;
};

TEST_F(LanguageDefaultsTest, BuiltInDocumentAgreesWithTheTablesButSetsEveryBandTo50)
{
    ASSERT_TRUE(director.BuildPages());
    const Numbers plain = NumbersOf(director);
    EXPECT_EQ(0, NumberNamed(L"Audio", L"EQ6"));
    director.DeletePages();

    UseDocument();
    ASSERT_TRUE(director.BuildPages());
    const Numbers withDocument = NumbersOf(director);
    ASSERT_EQ(plain.size(), withDocument.size());
    for (const auto& [key, number] : plain) {
        const bool band = key.rfind(L"Audio/EQ", 0) == 0 && key.size() > 9 && iswdigit(key[8]) && key[9] == L'#';
        EXPECT_EQ(band ? 50 : number, withDocument.at(key)) << key;
    }

    // Without a default for band 6 in the document its row default shows again.
    MSXML2::IXMLDOMNodePtr eq6 = document->selectSingleNode(L"//option/audio/equalizer/eq6[@type='slider']");
    ASSERT_TRUE(eq6 != nullptr);
    MSXML2::IXMLDOMElementPtr(eq6)->removeAttribute(L"default");
    director.DeletePages();
    ASSERT_TRUE(director.BuildPages());
    EXPECT_EQ(0, NumberNamed(L"Audio", L"EQ6"));
    EXPECT_EQ(50, NumberNamed(L"Audio", L"EQ5"));
}

TEST_F(LanguageDefaultsTest, PagesAndFixedFilterEntriesHaveTheirTexts)
{
    UseDocument();
    struct Case {
        const wchar_t* path;
        const wchar_t* text;
    } cases[] = {
        {L"//common/codec/internal", L"\uB0B4\uC7A5"},
        {L"//common/codec/use", L"\uC0AC\uC6A9"},
        {L"//common/hangul", L"\uD55C\uAD6D\uC5B4"},
        {L"//option/play/codecfilter/priority", L"\uD544\uD130 \uC6B0\uC120\uC21C\uC704"},
        {L"//option/audio/equalizer/use", L"\uC774\uD004\uB77C\uC774\uC800 \uC0AC\uC6A9"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(std::wstring(c.text), LookupText(c.path)) << c.path;
    // A combo's items come with it: the timing steps run from 0.1 to 1.0.
    std::vector<std::wstring> steps;
    ASSERT_TRUE(LookupControlTexts(L"//configuration/option/subtitle/sync_unit", steps, LanguageText::kCombo));
    ASSERT_EQ(10u, steps.size());
    EXPECT_EQ(L"0.5", steps[4]);
}

}  // namespace
