// Timed-text samples to SSA lines: golden lines for styles, highlights,
// karaoke lines and text boxes, and the bounds on what a sample may ask for.
#include "splitters/mp4/tx3g.h"

#include <gtest/gtest.h>

#include "platform/mp4/testing/mp4_writer.h"

using namespace mp4test;

namespace {
AP4_Tx3gSampleEntry Entry(uint32_t flags)
{
    const uint8_t bg[4] = {0x10, 0x20, 0x30, 0x80};
    const uint16_t box[4] = {10, 20, 40, 60};  // top, left, bottom, right
    Tx3gStyle style;
    style.fontId = 2, style.face = 1, style.size = 24;
    style.r = 0xAA, style.g = 0xBB, style.b = 0xCC, style.a = 0xFF;
    Box b = Tx3gEntry(flags, 0, -1, bg, box, style, {{2, "sans-serif"}});
    auto bytes = std::make_shared<const std::vector<AP4_UI08>>(b.Serialize());
    AP4_Atom atom(AP4_ATOM_TYPE("tx3g"), bytes->size(), 8, bytes, 8, bytes->size() - 8);
    atom.ParseChildren(kAP4_Tx3gEntryHeaderSize);
    return AP4_Tx3gSampleEntry(atom);
}

Bytes ModBox(const char* type, const Bytes& body)
{
    return Box(type, body).Serialize();
}

Bytes operator+(Bytes a, const Bytes& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

std::wstring Convert(const AP4_Tx3gSampleEntry& e, const std::wstring& text, const Bytes& mods, int d,
                     RECT* boxOut = nullptr)
{
    std::string font;
    EXPECT_TRUE(FindFontName(e, e.style.fontId, font));
    RECT box;
    std::wstring wfont(font.begin(), font.end());
    std::wstring out = ConvertTx3gSample(text, e, wfont, mods.data(), mods.size(), d, SIZE{320, 240}, POINT{5, 7}, box);
    if (boxOut)
        *boxOut = box;
    return out;
}
}  // namespace

TEST(Tx3g, StylesAndHighlightsBecomeOverrideTags)
{
    AP4_Tx3gSampleEntry e = Entry(0);
    ASSERT_TRUE(e.valid);
    Bytes styl, hlit;
    PutU16(styl, 1);
    PutU16(styl, 1), PutU16(styl, 3), PutU16(styl, 2), PutU8(styl, 2), PutU8(styl, 30);
    PutU8(styl, 1), PutU8(styl, 2), PutU8(styl, 3), PutU8(styl, 0xFF);
    PutU16(hlit, 0), PutU16(hlit, 2);
    RECT box;
    std::wstring line = Convert(e, L"Hello", ModBox("styl", styl) + ModBox("hlit", hlit), 2000, &box);
    const std::wstring D = L"{\\1cccbbaa\\1a00}";
    EXPECT_EQ(line, L"0,0,Text,,27,257,19,195,,{\\clip(25,17,65,47)}{\\fnArial}{\\an1}" + D +
                        L"{\\2cccbbaa\\2a00}{\\fs24}{\\b1\\i0\\u0}"
                        L"{\\3c302010\\3a7f}{\\bord0.1}H"
                        L"{\\1c030201\\1a00}{\\fs30}{\\b0\\i1\\u0}e" +
                        D + L"{\\bord}l" + D + L"{\\fs24}{\\b1\\i0\\u0}lo");
    EXPECT_EQ(box.left, 25);
    EXPECT_EQ(box.bottom, 47);

    // Style entries past the text are cut at its end; a start at or beyond the end is dropped.
    Bytes late;
    PutU16(late, 2);
    PutU16(late, 3), PutU16(late, 99), PutU16(late, 2), PutU8(late, 0), PutU8(late, 10), PutU32(late, 0xFF);
    PutU16(late, 9), PutU16(late, 12), PutU16(late, 2), PutU8(late, 0), PutU8(late, 10), PutU32(late, 0xFF);
    std::wstring cut = Convert(e, L"Hello", ModBox("styl", late), 1000);
    EXPECT_NE(cut.find(L"o{\\1cccbbaa\\1a00}{\\fs24}"), std::wstring::npos);
    EXPECT_EQ(cut.find(L"{\\fs10}", cut.find(L"{\\fs10}") + 1), std::wstring::npos);
}

TEST(Tx3g, KaraokeLinesIgnoreKrokAndStopAtABoxOfSizeZero)
{
    AP4_Tx3gSampleEntry e = Entry(0x800);
    Bytes krok, hclr = {1, 2, 3, 4}, zero(8, 0);
    PutU32(krok, 0), PutU16(krok, 1), PutU32(krok, 500), PutU16(krok, 0), PutU16(krok, 2);
    std::wstring line = Convert(e, L"ab\ncd", ModBox("krok", krok) + zero + ModBox("hclr", hclr), 1500);
    // The highlight colour is still the background's: reading ended at the empty box.
    EXPECT_EQ(line, L"0,0,Text,,27,257,19,195,,{\\clip(25,17,65,47)}{\\fnArial}{\\an1}{\\1cccbbaa\\1a00}"
                    L"{\\2cccbbaa\\2a00}{\\fs24}{\\b1\\i0\\u0}{\\1c302010\\1a7f}{\\kf50}ab\n{\\kf50}cd");
}

TEST(Tx3g, CountsAndBlinksAreBoundedByTheSample)
{
    AP4_Tx3gSampleEntry e = Entry(0);
    // A style count far beyond the box: only the entry that is there is read.
    Bytes one, claimed;
    PutU16(one, 1);
    PutU16(claimed, 0xFFFF);
    Bytes entry;
    PutU16(entry, 0), PutU16(entry, 2), PutU16(entry, 2), PutU8(entry, 0), PutU8(entry, 40), PutU32(entry, 0x010203FF);
    EXPECT_EQ(Convert(e, L"Hi", ModBox("styl", claimed + entry), 1000),
              Convert(e, L"Hi", ModBox("styl", one + entry), 1000));
    // A blinking span over a sample of days adds a bounded number of steps.
    Bytes blnk;
    PutU16(blnk, 0), PutU16(blnk, 2);
    std::wstring line = Convert(e, L"Hi", ModBox("blnk", blnk), 0x7FFFFFFF);
    size_t steps = 0;
    for (size_t at = line.find(L"{\\t("); at != std::wstring::npos; at = line.find(L"{\\t(", at + 1))
        steps++;
    EXPECT_EQ(steps, size_t(kMaxBlinkSteps));
    std::wstring shortLine = Convert(e, L"Hi", ModBox("blnk", blnk), 1600);
    EXPECT_NE(
        shortLine.find(L"{\\t(0, 750, \\alpha&Hff&)}{\\t(750, 1500, \\alpha&H00&)}{\\t(1500, 2250, \\alpha&Hff&)}H"),
        std::wstring::npos);
}
