#include "overlay/d3dui/d3d_layer_cache.h"

#include "overlay/d3dui/testing/fake_framework.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Says where each drawing went: the back buffer or a layer.
class LoggingRenderer : public D3DWindowRenderer {
public:
    explicit LoggingRenderer(int layers) : layers_(layers) {}
    HRESULT FillRect(const RECT& r, DWORD colour, bool) override
    {
        Log("fill" + std::to_string(colour));
        return 0;
    }
    HRESULT DrawTexture(D3DTexture*, const RECT&, RECT*, bool) override
    {
        Log("picture");
        return 0;
    }
    int LayerCount() override { return layers_; }
    bool BeginLayer(int index) override
    {
        into_ = index;
        return true;
    }
    void EndLayer() override { into_ = -1; }
    HRESULT DrawLayer(int index, const RECT&) override
    {
        Log("layer" + std::to_string(index));
        return 0;
    }
    std::string Take()
    {
        std::string out;
        out.swap(log_);
        return out;
    }

private:
    void Log(const std::string& what)
    {
        log_ += (into_ >= 0 ? "[" + std::to_string(into_) + "]" : std::string()) + what + " ";
    }
    int layers_;
    int into_ = -1;
    std::string log_;
};

struct Frame {
    std::vector<D3DDrawOp> ops;
    Frame& Fill(DWORD colour, RECT at = {}, bool depthOff = false)
    {
        D3DDrawOp op{D3DDrawOp::kFill};
        op.colour = colour;
        op.a = at;
        op.flag = depthOff;
        ops.push_back(op);
        return *this;
    }
    Frame& Picture(D3DTexture* texture, RECT at = {})
    {
        D3DDrawOp op{D3DDrawOp::kTexture};
        op.object = texture;
        op.a = at;
        ops.push_back(op);
        return *this;
    }
};

TEST(LayerCache, AnUnchangedFrameComesFromItsLayersAndLivePicturesAreDrawnEachTime)
{
    SizedTexture picture(10, 10), video(64, 36);
    video.SetLive(true);
    struct Step {
        const char* name;
        Frame frame;
        const char* drawn;
    } steps[] = {
        {"first frame: drawn into layer 0", Frame().Fill(1).Picture(&picture), "[0]fill1 [0]picture layer0 "},
        {"the same again: the layer only", Frame().Fill(1).Picture(&picture), "layer0 "},
        {"a colour changed", Frame().Fill(2).Picture(&picture), "[0]fill2 [0]picture layer0 "},
        {"video between: below and above in two layers", Frame().Fill(2).Picture(&video).Fill(3),
         "[0]fill2 [1]fill3 layer0 picture layer1 "},
        {"a new video frame alone", Frame().Fill(2).Picture(&video).Fill(3), "layer0 picture layer1 "},
        {"the part above changed", Frame().Fill(2).Picture(&video).Fill(4), "[1]fill4 layer0 picture layer1 "},
    };
    LoggingRenderer renderer(3);
    D3DLayerCache cache;
    for (Step& step : steps) {
        SCOPED_TRACE(step.name);
        cache.Present(renderer, step.frame.ops);
        EXPECT_EQ(renderer.Take(), step.drawn);
    }
    cache.Invalidate();  // the device was reset
    cache.Present(renderer, steps[5].frame.ops);
    EXPECT_EQ(renderer.Take(), "[0]fill2 [1]fill4 layer0 picture layer1 ");
}

// The video window as the tree paints it twice: its opaque background, the
// video, and whatever lies over it or elsewhere.
TEST(LayerCache, WhatALaterOpaqueFillCoversIsNotDrawnAndTheVideoGoesAfterWhatItDoesNotTouch)
{
    SizedTexture video(64, 36);
    video.SetLive(true);
    const DWORD black = 0xff000000;
    const RECT window = {0, 0, 100, 100}, picture = {10, 10, 90, 90}, elsewhere = {200, 0, 300, 50};
    struct Step {
        const char* name;
        Frame frame;
        const char* drawn;
    } steps[] = {
        {"the first painting is covered by the second; a mark over the video stays above it",
         Frame().Fill(black, window).Picture(&video, picture).Fill(5, elsewhere).Fill(black, window)
             .Picture(&video, picture).Fill(6, RECT{20, 20, 30, 30}),
         "[0]fill5 [0]fill4278190080 [1]fill6 layer0 picture layer1 "},
        {"nothing over the video: one layer below it",
         Frame().Fill(black, window).Picture(&video, picture).Fill(5, elsewhere).Fill(black, window)
             .Picture(&video, picture).Fill(6, RECT{200, 60, 300, 80}),
         "[0]fill5 [0]fill4278190080 [0]fill6 layer0 picture "},
        {"a translucent fill covers nothing",
         Frame().Picture(&video, picture).Fill(0x80000000, window).Fill(7, elsewhere),
         "[1]fill2147483648 [1]fill7 picture layer1 "},
        {"after a fill drawn without depth testing nothing covers and the video stays before it",
         Frame().Fill(black, window).Picture(&video, picture).Fill(7, elsewhere, true).Fill(black, window)
             .Fill(8, RECT{200, 60, 300, 80}),
         "[0]fill4278190080 [1]fill7 [1]fill4278190080 [1]fill8 layer0 picture layer1 "},
    };
    LoggingRenderer renderer(3);
    D3DLayerCache cache;
    for (Step& step : steps) {
        SCOPED_TRACE(step.name);
        cache.Present(renderer, step.frame.ops);
        EXPECT_EQ(renderer.Take(), step.drawn);
    }
}

TEST(LayerCache, WithoutLayersOrWithMoreLivePicturesThanLayersEverythingIsDrawnStraight)
{
    SizedTexture video(64, 36);
    video.SetLive(true);
    LoggingRenderer none(0);
    D3DLayerCache cache;
    for (int i = 0; i < 2; ++i) {
        cache.Present(none, Frame().Fill(1).ops);
        EXPECT_EQ(none.Take(), "fill1 ");
    }
    LoggingRenderer one(1);
    cache.Present(one, Frame().Fill(1).Picture(&video).Fill(2).ops);
    EXPECT_EQ(one.Take(), "fill1 picture fill2 ");
}

TEST(LayerCache, TheRecordingKeepsWhatTheBackEndsRefuseAndCut)
{
    LoggingRenderer target(0);
    D3DRecordingRenderer recording(&target);
    SizedTexture picture(100, 50);
    RECT source = {0, 0, 100, 50};
    EXPECT_EQ(recording.DrawTexture(&picture, RECT{5, 5, 25, 15}, &source, false), 0);
    EXPECT_EQ(source.right, 20);  // cut to the destination, as drawing does
    EXPECT_EQ(source.bottom, 10);
    EXPECT_TRUE(FAILED(recording.DrawTexture(nullptr, RECT{}, &source, true)));
    RECT r = {};
    EXPECT_TRUE(FAILED(recording.DrawText(nullptr, L"x", &r, 0, 0)));
    ASSERT_EQ(recording.Ops().size(), 1u);
    EXPECT_TRUE(target.Take().empty());  // nothing reached the device
}

}  // namespace
