#include "player/library/video_options.h"

#include "framework/system/current_objects.h"
#include "player/playback/player_neighbours.h"
#include "player/settings/director.h"
#include "player/settings/page_index.h"

namespace OvMMPlayer {

Option::Page* GetVideoPage()
{
    Option::Director* director = GetOptionDirector();
    return director ? director->GetPage(Option::kVideoPage) : nullptr;
}

int ReadVideoNumber(int value, int fallback)
{
    int n = fallback;
    return Player::ReadOptionNumber(Option::kVideoPage, value, &n) ? n : fallback;
}

std::wstring ReadVideoText(int value, const wchar_t* fallback)
{
    std::wstring text = fallback;
    if (!Player::ReadOptionText(Option::kVideoPage, value, &text))
        text = fallback;
    return text;
}

}  // namespace OvMMPlayer
