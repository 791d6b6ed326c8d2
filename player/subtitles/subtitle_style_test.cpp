// The style record: defaults, equality field by field, and a style handed to
// the outside library's transform and read back across the DLL boundary.
#include <gtest/gtest.h>

#include "framework/dshow/filter_create.h"
#include "platform/dshow/testkit/graph_runner.h"
#include "platform/ovavf/ovavf_interfaces.h"

using ovavf::SubtitleStyle;

namespace {

// Every field away from its default.
SubtitleStyle Changed()
{
    SubtitleStyle s;
    s.marginRect = {1, 2, 3, 4};
    s.alignment = 7;
    s.borderStyle = 1;
    s.outlineWidth = 1.5;
    s.shadowDepth = 0.5;
    // The twelve colour bytes all differ, so swapped colours or swapped channels would show up in
    // a comparison.
    s.colors[0] = 0x010203;
    s.colors[1] = 0x040506;
    s.colors[2] = 0x070809;
    s.colors[3] = 0x0A0B0C;
    s.alpha[0] = 1;
    s.alpha[1] = 2;
    s.alpha[2] = 3;
    s.alpha[3] = 4;
    s.charSet = 129;
    s.fontName = L"Tahoma";
    s.fontSize = 30;
    s.fontScaleX = 120;
    s.fontScaleY = 80;
    s.fontSpacing = 2.5;
    s.fontWeight = 400;
    s.italic = s.underline = s.strikeOut = s.blur = 1;
    s.angleZ = 10;
    s.angleX = 20;
    s.angleY = 30;
    s.relativeTo = 1;
    s.textAlignment = 3;
    s.lineSpacing = 15;
    return s;
}

TEST(SubtitleStyle, DefaultsAndSetDefault)
{
    // SetDefault is not called here, so the constructor alone has to supply these values.
    const SubtitleStyle s;
    const RECT margins = {20, 20, 20, 20};
    EXPECT_TRUE(EqualRect(&s.marginRect, &margins));
    EXPECT_EQ(s.alignment, 2);
    EXPECT_EQ(s.borderStyle, 0);
    EXPECT_EQ(s.outlineWidth, 2.0);
    EXPECT_EQ(s.shadowDepth, 3.0);
    EXPECT_EQ(s.colors[0], 0xFFFFFFu);
    EXPECT_EQ(s.colors[1], 0x00FFFFu);
    EXPECT_EQ(s.colors[2], 0u);
    EXPECT_EQ(s.colors[3], 0u);
    EXPECT_EQ(s.alpha[0] + s.alpha[1] + s.alpha[2], 0);
    EXPECT_EQ(s.alpha[3], 128);
    EXPECT_EQ(s.charSet, DEFAULT_CHARSET);
    EXPECT_STREQ(s.fontName.GetString(), L"Arial");
    EXPECT_EQ(s.fontSize, 18.0);
    EXPECT_EQ(s.fontScaleX, 100.0);
    EXPECT_EQ(s.fontScaleY, 100.0);
    EXPECT_EQ(s.fontSpacing, 0.0);
    EXPECT_EQ(s.fontWeight, 700);
    EXPECT_EQ(s.italic + s.underline + s.strikeOut + s.blur, 0);
    EXPECT_EQ(s.angleZ + s.angleX + s.angleY, 0.0);
    EXPECT_EQ(s.relativeTo, 2);
    EXPECT_EQ(s.textAlignment, 2);
    EXPECT_EQ(s.lineSpacing, 0);

    SubtitleStyle changed = Changed();
    // Shows that the two differ beforehand, so the equality below can come only from SetDefault.
    EXPECT_FALSE(changed == s);
    changed.SetDefault();
    EXPECT_TRUE(changed == s);
}

TEST(SubtitleStyle, EveryFieldTakesPartInEquality)
{
    // Starting from the changed record lets a case use a default value, such as weight 700 or blur
    // 0, and still make a difference.
    const SubtitleStyle base = Changed();
    const struct {
        const char* field;
        void (*change)(SubtitleStyle&);
    } cases[] = {
        {"margin", [](SubtitleStyle& s) { s.marginRect.bottom = 5; }},
        {"alignment", [](SubtitleStyle& s) { s.alignment = 1; }},
        {"border style", [](SubtitleStyle& s) { s.borderStyle = 0; }},
        {"outline", [](SubtitleStyle& s) { s.outlineWidth = 1.25; }},
        {"shadow", [](SubtitleStyle& s) { s.shadowDepth = 0.25; }},
        {"secondary colour", [](SubtitleStyle& s) { s.colors[1] = 0; }},
        {"shadow alpha", [](SubtitleStyle& s) { s.alpha[3] = 9; }},
        {"blur", [](SubtitleStyle& s) { s.blur = 0; }},
        {"relative to", [](SubtitleStyle& s) { s.relativeTo = 0; }},
        {"text alignment", [](SubtitleStyle& s) { s.textAlignment = 1; }},
        {"line spacing", [](SubtitleStyle& s) { s.lineSpacing = 0; }},
        {"character set", [](SubtitleStyle& s) { s.charSet = 0; }},
        {"font name case", [](SubtitleStyle& s) { s.fontName = L"tahoma"; }},
        {"font size", [](SubtitleStyle& s) { s.fontSize = 31; }},
        {"scale x", [](SubtitleStyle& s) { s.fontScaleX = 121; }},
        {"scale y", [](SubtitleStyle& s) { s.fontScaleY = 81; }},
        {"spacing", [](SubtitleStyle& s) { s.fontSpacing = 2; }},
        {"weight", [](SubtitleStyle& s) { s.fontWeight = 700; }},
        {"italic", [](SubtitleStyle& s) { s.italic = 0; }},
        {"underline", [](SubtitleStyle& s) { s.underline = 0; }},
        {"strike-out", [](SubtitleStyle& s) { s.strikeOut = 0; }},
        {"angle z", [](SubtitleStyle& s) { s.angleZ = 11; }},
        {"angle x", [](SubtitleStyle& s) { s.angleX = 21; }},
        {"angle y", [](SubtitleStyle& s) { s.angleY = 31; }},
    };
    // Each case alters a single field, so a comparison that skipped that field would call the two
    // equal and fail under the field's name. The font name case changes nothing but a capital
    // letter, so names must be compared with regard to case.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.field);
        // A fresh copy for each case keeps the changes from adding up, which would hide a field
        // left out of the comparison.
        SubtitleStyle other = base;
        // Without this check, an operator that always answered false would pass the test.
        EXPECT_TRUE(other == base);
        c.change(other);
        EXPECT_FALSE(other == base);
    }
    // Copies share the font name's text.
    const SubtitleStyle copy = base;
    // This compares the two pointers, not the characters: a copied CString shares its buffer with
    // the source until one of them is changed.
    EXPECT_EQ(copy.fontName.GetString(), base.fontName.GetString());
}

TEST(SubtitleStyle, CrossesToTheOutsideTransformAndBack)
{
    // Declared first and therefore destroyed last, after the style objects below.
    vaz::dshow::testkit::ComScope com;
    IBaseFilter* filter = nullptr;
    // ASSERT rather than EXPECT, because the next step calls through the pointer; a failure leaves
    // the test at once.
    ASSERT_EQ(CreateFilterFromLibraries(ovavf::CLSID_VideoTransform, &filter, kOutsideFilterLibrary), S_OK);
    ovavf::ISubtitleControl* control = nullptr;
    ASSERT_EQ(filter->QueryInterface(ovavf::IID_ISubtitleControl, reinterpret_cast<void**>(&control)), S_OK);
    {
        // The inner block destroys this style before anything is read back, so the transform
        // cannot answer from the caller's object and must have kept the values itself.
        SubtitleStyle sent = Changed();
        // Joining two parts builds the string at run time, in a buffer that belongs to this
        // module.
        sent.fontName = CString(L"필기체 ") + L"Mono";  // a string this module made
        ASSERT_EQ(control->PutTextStyle(&sent), S_OK);
    }
    SubtitleStyle back;
    ASSERT_EQ(control->GetTextStyle(&back), S_OK);
    // Built anew with the name as one literal, so equality has to rest on the characters and not
    // on a shared buffer.
    SubtitleStyle expected = Changed();
    expected.fontName = L"필기체 Mono";
    EXPECT_TRUE(back == expected);
    // The name the library handed out outlives the library's own copy.
    back.SetDefault();
    // Sending the defaults replaces the style the transform held, while the name it gave out
    // earlier has just been dropped on this side.
    ASSERT_EQ(control->PutTextStyle(&back), S_OK);
    // A new object would equal the defaults even if the call wrote nothing, so the check below
    // mainly shows that no field of the earlier style comes back.
    SubtitleStyle again;
    ASSERT_EQ(control->GetTextStyle(&again), S_OK);
    EXPECT_TRUE(again == SubtitleStyle());
    // Gives back the reference from QueryInterface, then the one from creating the filter.
    control->Release();
    filter->Release();
}

}  // namespace
