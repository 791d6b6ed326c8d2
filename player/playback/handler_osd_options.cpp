// The SetOSD page's style reaching the view's three OSD objects.
#include "player/playback/player_handler.h"

#include <string>

#include "player/playback/handler_video_features.h"
#include "player/settings/values.h"
#include "player/video/osd.h"
#include "player/video/osd_host.h"

namespace OvMMPlayer {

namespace {

// Passes the text style options on to the view's OSD objects. Each effective Apply method turns
// its option value into a plain one and gives ForEachOsd a small setter, which runs on every slot
// that holds an object. Size also has its own setter, while bold and italic reach the objects only
// through ApplyOsdFont.
constexpr int kSetOsd = 3;
constexpr int kBold = 3;
constexpr int kItalic = 4;
constexpr int kSize = 7;

// Under the view's OSD lock: the renderer threads draw with these objects.
template <class Setter>
int ForEachOsd(Setter set)
{
    OsdHost* host = GetOsdHost();
    if (!host)
        return 1;
    // One lock spans the whole loop, so a thread that takes the same lock cannot draw between the
    // first and the last object's change.
    OsdLock lock(host);
    // Slots can be empty and are skipped; the remaining ones are still visited.
    for (int slot = 0; slot < 3; ++slot)
        if (OSD* osd = host->GetOsd(slot))
            set(*osd);
    return 1;
}

}  // namespace

int PlayerHandler::ApplyOsdAutoSize(Option::Value* value)
{
    const bool on = Player::ValueNumber(value) != 0;
    return ForEachOsd([on](OSD& osd) { osd.SetAutoSize(on); });
}

int PlayerHandler::ApplyOsdTextColor(Option::Value* value)
{
    const auto color = static_cast<COLORREF>(Player::ValueNumber(value));
    return ForEachOsd([color](OSD& osd) { osd.SetTextColor(color); });
}

int PlayerHandler::ApplyOsdOutlineColor(Option::Value* value)
{
    const auto color = static_cast<COLORREF>(Player::ValueNumber(value));
    return ForEachOsd([color](OSD& osd) { osd.SetOutlineColor(color); });
}

int PlayerHandler::ApplyOsdSize(Option::Value* value)
{
    const int size = Player::ValueNumber(value);
    return ForEachOsd([size](OSD& osd) { osd.SetSize(size); });
}

int PlayerHandler::ApplyOsdFont(Option::Value* value)
{
    // A value that is not a string changes nothing, yet 1 is returned as on success.
    auto* face = dynamic_cast<Option::ValueString*>(value);
    if (!face)
        return 1;
    const std::wstring name = face->Get().GetString();
    // SetFont takes face, size, bold and italic together, so the other three are read from the
    // page each time the face is applied.
    const int size = OptionNumber(kSetOsd, kSize, 25);
    const bool bold = OptionOn(kSetOsd, kBold);
    const bool italic = OptionOn(kSetOsd, kItalic);
    return ForEachOsd([&](OSD& osd) { osd.SetFont(name.c_str(), size, bold, italic); });
}

// Read by the Font callback; underline and strike are not drawn.
int PlayerHandler::ApplyOsdBold(Option::Value*)
{
    return 1;
}

int PlayerHandler::ApplyOsdItalic(Option::Value*)
{
    return 1;
}

int PlayerHandler::ApplyOsdUnderline(Option::Value*)
{
    return 1;
}

int PlayerHandler::ApplyOsdStrike(Option::Value*)
{
    return 1;
}

}  // namespace OvMMPlayer
