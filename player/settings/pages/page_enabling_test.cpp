// Controls the Video page enables by the chosen renderer, surface and DXVA
// setting, on real windows of a hidden dialog.
#include <gtest/gtest.h>

#include "player/settings/pages/page_video.h"
#include "player/settings/page_index.h"
#include "player/settings/test_support.h"

using namespace OptionTest;

namespace {

using OvMMPlayer::Option::kVideoPage;
// VMR surface, hardware overlay, tearing, the two level combos, the two shader buttons.
constexpr int kControls[] = {16691, 16654, 16693, 16682, 16686, 16689, 16692};

class PageEnablingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ClearOptionKeys();
        director.SetPlayerHandler(&handler);
        ASSERT_TRUE(director.BuildPages());
        for (int id : kControls)
            dialog.Add(L"BUTTON", BS_AUTOCHECKBOX, id);
        pageHandler = std::make_unique<DialogHandler>(dialog.Get());
        page()->SetHandler(pageHandler.get());
    }
    void TearDown() override { page()->SetHandler(nullptr); }
    Page* page() { return director.GetPage(kVideoPage); }
    void SetInt(int index, int v)
    {
        static_cast<ValueInt*>(page()->GetValue(index))->Set(v);
        page()->RefreshValue(page()->GetValue(index));
    }
    void SetBool(int index, bool v)
    {
        static_cast<ValueBool*>(page()->GetValue(index))->Set(v);
        page()->RefreshValue(page()->GetValue(index));
    }
    bool Enabled(int id) { return IsWindowEnabled(GetDlgItem(dialog.Get(), id)) != FALSE; }

    RecordingHandler handler;
    TestFrame frame;
    Director director{&frame};
    HiddenDialog dialog;
    std::unique_ptr<DialogHandler> pageHandler;
};

TEST_F(PageEnablingTest, RendererChoiceEnablesItsControls)
{
    struct Case {
        int output, surface;
        bool dxva;
        bool vmrSurface, overlay, tearing, levels, shaders;
    } cases[] = {
        // output 0/1: system default and Video Renderer
        {0, 2, false, false, false, false, true, false}, {1, 2, false, false, false, false, true, false},
        {4, 2, false, true, true, false, true, false},   // VMR-7 renderless
        {6, 2, false, true, true, true, true, true},     // VMR-9 renderless, 3D surface
        {6, 1, false, true, true, true, true, false},    // ... 2D surface: no shaders
        {7, 2, false, false, true, false, true, false},  // EVR
        {8, 0, false, false, true, true, true, true},    // EVR custom presenter
        {7, 2, true, false, true, false, false, false},  // DXVA: levels only with the presenters
        {8, 2, true, false, true, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "output " << c.output << ", surface " << c.surface << ", dxva " << c.dxva);
        SetBool(PageVideo::kUseDXVA, c.dxva);
        SetInt(PageVideo::kVMR79Surface, c.surface);
        SetInt(PageVideo::kOutput, c.output);
        EXPECT_EQ(c.vmrSurface, Enabled(16691));
        EXPECT_EQ(c.overlay, Enabled(16654));
        EXPECT_EQ(c.tearing, Enabled(16693));
        EXPECT_EQ(c.levels, Enabled(16682));
        EXPECT_EQ(c.levels, Enabled(16686));
        EXPECT_EQ(c.shaders, Enabled(16689));
        EXPECT_EQ(c.shaders, Enabled(16692));
    }
}

}  // namespace
