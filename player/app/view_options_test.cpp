// The shell's option reads through the view's option tree. Of the readers
// they replace, one took any value at a flag's place for a flag: a value of
// another kind reads as off here.
#include "player/app/view_options.h"

#include <gtest/gtest.h>

#include "player/app/testing/view_frame.h"
#include "player/settings/director.h"
#include "player/settings/page_index.h"
#include "player/settings/pages/page_audio.h"
#include "player/settings/pages/page_general.h"
#include "player/settings/values.h"

namespace {

using ViewOptions = AppTest::ViewFrameTest;

using OvMMPlayer::Option::kAudioPage;
using OvMMPlayer::Option::kGeneralPage;

}  // namespace

TEST_F(ViewOptions, FlagsNumbersAndMissingValues)
{
    using OvMMPlayer::Option::PageAudio;
    using OvMMPlayer::Option::PageGeneral;
    // The language document builds the option pages.
    ASSERT_TRUE(view->LoadLanguageDocument(L"korean.xml"));
    auto* flag = dynamic_cast<OvMMPlayer::Option::ValueBool*>(
        OvMMPlayer::Option::GetOptionValue(kGeneralPage, PageGeneral::kLoadWorkThread));
    auto* volume = dynamic_cast<OvMMPlayer::Option::ValuePercent*>(
        OvMMPlayer::Option::GetOptionValue(kAudioPage, PageAudio::kVolume));
    ASSERT_NE(flag, nullptr);
    ASSERT_NE(volume, nullptr);
    const bool wasOn = flag->Get();
    const int wasVolume = volume->Get();

    for (const bool on : {true, false}) {
        flag->Set(on);
        EXPECT_EQ(OptionOn(kGeneralPage, PageGeneral::kLoadWorkThread), on);
        EXPECT_EQ(OptionNumber(kGeneralPage, PageGeneral::kLoadWorkThread, 7), on ? 1 : 0);
    }
    volume->Set(37);
    EXPECT_EQ(OptionNumber(kAudioPage, PageAudio::kVolume, 100), 37);
    // A percentage is no flag, even when it is not zero.
    EXPECT_FALSE(OptionOn(kAudioPage, PageAudio::kVolume));
    // Missing pages and values.
    EXPECT_FALSE(OptionOn(999, 0));
    EXPECT_FALSE(OptionOn(kGeneralPage, 9999));
    EXPECT_EQ(OptionNumber(999, 0, 5), 5);
    EXPECT_EQ(OptionNumber(kAudioPage, 9999), 0);

    flag->Set(wasOn);
    volume->Set(wasVolume);
}
