// Tooltip texts from the language document and the command's keys.
#include <gtest/gtest.h>

#include <memory>

#include "framework/language/language_document.h"
#include "framework/threading/singleton.h"
#include "platform/mfcwin/afxcmn.h"
#include "platform/msxml/msxml2ptr.h"
#include "player/ui/testing/widget_rig.h"
#include "player/ui/widgets/widget_neighbours.h"
#include "player/ui/widgets/xbutton.h"
#include "player/ui/widgets/xstatic.h"

using namespace KW::Window::UI;

namespace {

// SetUp puts this back to true, so a test that turns it off does not affect the next one.
bool g_tooltipsOn = true;

bool ReadOption(bool* on)
{
    *on = g_tooltipsOn;
    return true;
}

// Only one command has keys; any other gives an empty text, which stands for a command without
// keys.
std::wstring Keys(const wchar_t* command)
{
    return std::wstring(command) == L"phi_play_play" ? L"Space, Enter" : L"";
}

class TooltipTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        doc_.CreateInstance(__uuidof(MSXML2::DOMDocument));
        doc_->Putasync(VARIANT_FALSE);
        // Only "play" has a title here, so a button with the id "stop" finds no language text.
        ASSERT_EQ(VARIANT_TRUE,
                  doc_->loadXML(L"<lang><tooltip><main><control><play title=\"Play\"/></control></main></tooltip></lang>"));
        Singleton<LanguageText>::Instance()->SetDocument(static_cast<::IXMLDOMDocument*>(doc_.GetInterfacePtr()));
        g_tooltipsOn = true;
        SetTooltipOptionReader(ReadOption);
        SetCommandKeysText(Keys);
    }
    void TearDown() override
    {
        // The document and both callbacks are shared beyond one test. They are taken back here,
        // before the fixture's doc_ member is destroyed.
        Singleton<LanguageText>::Instance()->SetDocument(nullptr);
        SetTooltipOptionReader(nullptr);
        SetCommandKeysText(nullptr);
    }

    // The rectangle contains the point (20, 20) that the tests move the mouse to. The caller owns
    // the button and drops it while the rig, a fixture member, still exists.
    std::unique_ptr<XButton> Button(const wchar_t* id, const wchar_t* command)
    {
        auto b = std::make_unique<XButton>();
        b->Attach({10, 10, 60, 40}, rig.Host(), kMsgWidgetNotify, 0);
        b->SetId(id);
        b->SetCommand(command);
        return b;
    }

    MSXML2::IXMLDOMDocument2Ptr doc_;
    UiTest::HostRig rig;
};

}  // namespace

TEST_F(TooltipTest, LanguageTextThenTheCommandsKeys)
{
    // The cases cover both parts joined by " - ", each part alone without the separator, and
    // neither part, where no tooltip control may exist.
    struct Case {
        const wchar_t* id;
        const wchar_t* command;
        const wchar_t* text;
        bool tooltip;
    } cases[] = {
        {L"play", L"phi_play_play", L"Play - Space, Enter", true},
        {L"play", L"", L"Play", true},
        {L"stop", L"phi_play_play", L"Space, Enter", true},
        {L"stop", L"unknown", L"", false},
    };
    for (const Case& c : cases) {
        auto b = Button(c.id, c.command);
        rig.Send(WM_MOUSEMOVE, 20, 20);
        EXPECT_EQ(std::wstring(c.text), std::wstring(b->GetTooltipText())) << c.id << "/" << c.command;
        EXPECT_EQ(c.tooltip, b->GetTooltipCtrl() != nullptr) << c.id;
        if (b->GetTooltipCtrl()) {
            EXPECT_EQ(1, b->GetTooltipCtrl()->GetToolCount());
        }
    }
}

TEST_F(TooltipTest, OptionOffMeansNoTooltipAtAll)
{
    // The button has a title and keys, so the switched-off option is all that can keep its text
    // empty.
    g_tooltipsOn = false;
    auto b = Button(L"play", L"phi_play_play");
    rig.Send(WM_MOUSEMOVE, 20, 20);
    EXPECT_EQ(L"", std::wstring(b->GetTooltipText()));
    EXPECT_EQ(nullptr, b->GetTooltipCtrl());
}

TEST_F(TooltipTest, GivenTextMakesTheToolAtOnce)
{
    // This id has no title and the command is empty, so the text can come only from SetTooltip. No
    // mouse move is sent, which shows that the tool does not wait for one.
    auto b = Button(L"stop", L"");
    EXPECT_TRUE(b->SetTooltip(L"Stop it"));
    ASSERT_NE(nullptr, b->GetTooltipCtrl());
    EXPECT_EQ(1, b->GetTooltipCtrl()->GetToolCount());
    XStatic still;
    still.AttachStatic({70, 10, 90, 30}, rig.Host());
    EXPECT_FALSE(still.SetTooltip(L"never"));  // statics have no tooltips
}
