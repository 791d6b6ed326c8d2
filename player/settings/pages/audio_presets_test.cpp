// Audio output presets in "config\AudOutPresets.ini" and the Audio page's
// equaliser presets in the data folder.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "player/settings/pages/page_audio.h"
#include "player/settings/test_support.h"

using namespace OptionTest;

namespace {

std::string ReadBytes(const std::wstring& path)
{
    std::ifstream in(path.c_str(), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(AudioPresets, CommandsFileFormNamesAndSafeRewrite)
{
    const std::wstring path = AudioOutputPresetMan::GetFilePath();
    DeleteFileW(path.c_str());
    AudioOutputPresetMan presets;
    AudioOutputSettings s;
    s.outputDevice = L"Speakers";
    s.bitRate = 18;
    s.centreVolume = 300;
    s.dtsSpdif = true;
    s.method = 2;
    for (int i = 0; i < 30; ++i)
        ASSERT_TRUE(presets.Add((L"P" + std::to_wstring(i)).c_str(), s));
    EXPECT_EQ(16403, presets.GetCommand(0));
    EXPECT_EQ(16432, presets.GetCommand(29));
    EXPECT_FALSE(presets.Add(L"P30", s));
    ASSERT_TRUE(presets.Remove(L"P2"));
    ASSERT_TRUE(presets.Add(L"New", s));
    EXPECT_EQ(L"New", presets.GetNameByCommand(16405));
    EXPECT_FALSE(presets.Add(L"P1", s));
    CString message;
    for (const wchar_t* bad : {L"a]b", L"a=b", L"line\nbreak", L""}) {
        EXPECT_FALSE(presets.Add(bad, s)) << bad;
        EXPECT_FALSE(AudioOutputPresetMan::IsUsableName(bad, &message));
        EXPECT_FALSE(message.IsEmpty());
    }
    AudioOutputSettings changed = s;
    changed.method = 1;
    EXPECT_TRUE(presets.Update(L"P0", changed));
    EXPECT_FALSE(presets.Update(L"Nobody", changed));
    EXPECT_EQ(16403, presets.GetCommand(0));

    ASSERT_TRUE(presets.Save());
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesW((path + L".tmp").c_str()));
    const std::string text = ReadBytes(path);
    EXPECT_EQ(0u, text.find("[P0]\r\nCommand=16403\r\nOutputDev=Speakers\r\nAC3EncodeOnly6Channel=0\r\nBitRate=18\r\n"
                            "Channel=0\r\nBitCount=0\r\nResampling=0\r\nQuality=0\r\nVolCenter=300\r\nVolSurround=0\r\n"
                            "VolLFE=0\r\nAC3-SPDIF=0\r\nEAC3-SPDIF=0\r\nTrueHD-SPDIF=0\r\nDTS-SPDIF=1\r\n"
                            "DTSHD-SPDIF=0\r\nDRC=0\r\nMethod=1\r\n"))
        << text;

    AudioOutputPresetMan back;
    back.Load();
    ASSERT_EQ(30, back.GetCount());
    AudioOutputPreset p;
    ASSERT_TRUE(back.GetPreset(29, &p));
    EXPECT_EQ(L"New", p.name);
    EXPECT_EQ(16405, p.command);
    EXPECT_TRUE(p.settings.dtsSpdif);
    EXPECT_EQ(300, p.settings.centreVolume);
    EXPECT_FALSE(back.GetPreset(30, &p));

    AudioOutputPresetMan empty;
    ASSERT_TRUE(empty.Save());
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesW(path.c_str()));
}

TEST(AudioPresets, LongListOfSectionNamesIsReadWhole)
{
    AudioOutputPresetMan presets;
    for (int i = 0; i < 30; ++i)
        presets.Add((std::wstring(60, L'a' + i % 26) + std::to_wstring(i)).c_str(), AudioOutputSettings());
    ASSERT_TRUE(presets.Save());
    AudioOutputPresetMan back;
    back.Load();
    EXPECT_EQ(30, back.GetCount());
    AudioOutputPresetMan().Save();
}

TEST(AudioPresets, EqualiserPresetsAreSeededAndACorruptFileFallsBackToTheBuiltInList)
{
    const std::wstring path = PageAudio::GetEqPresetFilePath();
    DeleteFileW(path.c_str());
    {
        PageAudio page(nullptr, nullptr);
        ASSERT_EQ(18, page.GetEqPresets()->GetCount());
        ASSERT_TRUE(page.Initialize());
        OvMMPlayer::EqPreset rock = *page.GetEqPresets()->GetAt(13);
        EXPECT_TRUE(page.ApplyEqPreset(13));
        EXPECT_EQ(rock.bands[0], static_cast<ValuePercent*>(page.GetValue(2))->Get());
        EXPECT_FALSE(page.ApplyEqPreset(18));
        page.GetEqPresets()->RemoveAt(1);
    }
    {
        PageAudio page(nullptr, nullptr);  // the list was written back when the page went
        EXPECT_EQ(17, page.GetEqPresets()->GetCount());
    }
    std::ofstream(path.c_str(), std::ios::binary | std::ios::trunc) << "<xelo><preset";
    {
        PageAudio page(nullptr, nullptr);
        EXPECT_EQ(18, page.GetEqPresets()->GetCount());
        EXPECT_EQ("<xelo><preset", ReadBytes(path + L".bad"));  // the unreadable file is kept
    }
    DeleteFileW((path + L".bad").c_str());
}

}  // namespace
