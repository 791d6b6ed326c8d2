#include "overlay/texts/overlay_texts.h"

#include "framework/testutil/temp_folder_test.h"
#include "overlay/d3dui/d3d_framework.h"
#include "overlay/d3dui/d3dui_neighbours.h"
#include "overlay/d3dui/testing/fake_framework.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

constexpr int kOptionTitle = 0x200053A8;
constexpr int kOpenFile = 0x20005388;
constexpr int kOk = 0x200053AD;

class OverlayTextsTest : public TempFolderTest {
protected:
    OverlayTextsTest() : TempFolderTest(L"vaz_overlay_texts_") {}
    void TearDown() override
    {
        LoadOverlayTexts(L"");  // back to the built-in texts for the next test
        TempFolderTest::TearDown();
    }
    std::wstring Write(const wchar_t* name, const std::string& bytes)
    {
        std::ofstream(dir_ / name, std::ios::binary) << bytes;
        return (dir_ / name).wstring();
    }
};

std::string InCodePage(const std::wstring& text, UINT codePage)
{
    int n = WideCharToMultiByte(codePage, 0, text.c_str(), -1, nullptr, 0, nullptr, nullptr);
    std::string out(n > 0 ? n - 1 : 0, '\0');
    WideCharToMultiByte(codePage, 0, text.c_str(), -1, out.data(), n, nullptr, nullptr);
    return out;
}

TEST_F(OverlayTextsTest, WithoutADocumentEveryTextIsBuiltIn)
{
    EXPECT_TRUE(LoadOverlayTexts((dir_ / L"missing.xml").wstring().c_str()));
    EXPECT_EQ(OverlayTextCount(), 0);
    struct { int id; const wchar_t* text; } cases[] = {
        {kOptionTitle, L"환경 설정"}, {0x2000539D, L"-- 정의안됨 --"}, {0x200053A0, L"-- 정의안됨 --"},
        {0x20005384, L"열기"}, {0x200053C7, L"알수없는 에러"}, {0x200053BA, L"Language File: "},
        {0x20005383, L"-- 정의안됨 --"}, {0x200053C8, L"-- 정의안됨 --"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GetOverlayText(c.id), c.text) << std::hex << c.id;
}

TEST_F(OverlayTextsTest, ADocumentGivesItsTitlesInAnyLetterCase)
{
    std::wstring path = Write(L"english.xml", ProgramCopy::Utf8(
        L"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        L"<Configuration><RAVELO>"
        L"<Option><Title TITLE=\"Preferences\"/></Option>"
        L"<menu><item><open><file title=\"Open File…\"/></open></item></menu>"
        L"<common><ok/></common>"  // no title: the built-in text
        L"</RAVELO></Configuration>"));
    ASSERT_TRUE(LoadOverlayTexts(path.c_str()));
    EXPECT_EQ(GetOverlayText(kOptionTitle), L"Preferences");
    EXPECT_EQ(GetOverlayText(kOpenFile), L"Open File…");
    EXPECT_EQ(GetOverlayText(kOk), L"확인");
    EXPECT_EQ(GetOverlayText(0x200053AE), L"취소");  // a key the document lacks
    EXPECT_EQ(OverlayTextCount(), 2);
}

TEST_F(OverlayTextsTest, ASecondDocumentReplacesTheFirstWhole)
{
    std::wstring first = Write(L"a.xml",
        "<configuration><ravelo><option><title title=\"First\"/></option>"
        "<common><ok title=\"Fine\"/></common></ravelo></configuration>");
    std::wstring second = Write(L"b.xml",
        "<configuration><ravelo><common><cancel title=\"Back\"/></common></ravelo></configuration>");
    ASSERT_TRUE(LoadOverlayTexts(first.c_str()));
    EXPECT_EQ(GetOverlayText(kOk), L"Fine");
    ASSERT_TRUE(LoadOverlayTexts(second.c_str()));
    EXPECT_EQ(GetOverlayText(kOk), L"확인");
    EXPECT_EQ(GetOverlayText(kOptionTitle), L"환경 설정");
    EXPECT_EQ(GetOverlayText(0x200053AE), L"Back");
}

TEST_F(OverlayTextsTest, AnAnsiDocumentIsReadInTheThreadsCodePage)
{
    LCID before = GetThreadLocale();
    ASSERT_TRUE(SetThreadLocale(MAKELCID(MAKELANGID(LANG_KOREAN, SUBLANG_KOREAN), SORT_DEFAULT)));
    // CP949 bytes and no declaration: the parser refuses the file itself.
    std::string bytes = InCodePage(
        L"<configuration><ravelo><option><title title=\"설정 창\"/></option>"
        L"<Common><OK title=\"좋아요\"/></Common></ravelo></configuration>", 949);
    ASSERT_FALSE(bytes.empty());
    std::wstring path = Write(L"korean.xml", bytes);
    bool loaded = LoadOverlayTexts(path.c_str());
    SetThreadLocale(before);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(GetOverlayText(kOptionTitle), L"설정 창");
    EXPECT_EQ(GetOverlayText(kOk), L"확인");  // names keep their case on this path
}

TEST_F(OverlayTextsTest, ADocumentThatParsesNeitherWayFails)
{
    std::wstring good = Write(L"good.xml",
        "<configuration><ravelo><common><ok title=\"Fine\"/></common></ravelo></configuration>");
    ASSERT_TRUE(LoadOverlayTexts(good.c_str()));
    std::wstring broken = Write(L"broken.xml", "<configuration><ravelo><common><ok title=");
    EXPECT_FALSE(LoadOverlayTexts(broken.c_str()));
    EXPECT_EQ(OverlayTextCount(), 0);
    EXPECT_EQ(GetOverlayText(kOk), L"확인");
}

class Labelled : public D3DWindow {
public:
    Labelled() : D3DWindow(kPlainKind) {}
    void OnLanguageChanged() override
    {
        OverlayTextEntry table[] = {{this, kOptionTitle}, {nullptr, kOk}, {&ok, kOk}};
        ApplyOverlayTexts(table, 3);
        D3DWindow::OnLanguageChanged();
    }
    D3DWindow ok{kButtonKind};
};

TEST_F(OverlayTextsTest, ALoadRelabelsTheWindowTreeOfThePlayerWindow)
{
    FakeFramework framework;
    D3DUiNeighbours neighbours;
    neighbours.overlayText = GetOverlayText;  // as the library binds it
    BindD3DUiNeighbours(neighbours);
    Labelled dialog;
    ASSERT_TRUE(dialog.CreateAt(nullptr, 0, 0, 300, 200, 1, nullptr));
    ASSERT_TRUE(dialog.ok.CreateAt(&dialog, 10, 10, 60, 20, 2, nullptr));
    std::wstring path = Write(L"english.xml",
        "<configuration><ravelo><option><title title=\"Preferences\"/></option>"
        "<common><ok title=\"Fine\"/></common></ravelo></configuration>");

    ASSERT_TRUE(LoadOverlayTexts(path.c_str()));  // no player window yet: nobody is told
    EXPECT_EQ(dialog.GetText(), L"");
    framework.SetPlayerWindow(&dialog);
    ASSERT_TRUE(LoadOverlayTexts(path.c_str()));
    EXPECT_EQ(dialog.GetText(), L"Preferences");
    EXPECT_EQ(dialog.ok.GetText(), L"Fine");
    framework.SetPlayerWindow(nullptr);
    BindD3DUiNeighbours(D3DUiNeighbours{});
}

}  // namespace
