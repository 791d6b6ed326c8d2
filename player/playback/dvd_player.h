// The player of DVD-Video: the graph is built around the DVD navigator, and
// seeking, rate, position and duration go through its title time codes. Each
// disc's position is kept as the navigator state in "DVDPosition.bmk".
#pragma once

#include "player/playback/player.h"

#include <string>

namespace OvMMPlayer::Player {

class DVDPlayer : public Player {
public:
    DVDPlayer() = default;
    ~DVDPlayer() override;

    static LONG TypeId();
    bool IsTypeOf(LONG typeId) const override;
    HRESULT Setup(bool autoplay) override;
    HRESULT Seek(double seconds) override;
    HRESULT SetRate(double rate) override;
    double GetPosition() override;
    double GetStopTime() override;
    double GetDuration() override;

    // Appends the DVD menu to a popup menu.
    bool BuildMenu(HMENU popup);
    std::wstring GetDiscKey();
    bool SavePosition(const std::wstring& key);
    bool LoadPosition(const std::wstring& key);
    bool DeletePosition(const std::wstring& key);
    // Saves in a title of at least 5 s, else removes the disc's position.
    bool SaveOrDeletePosition();
    bool DeleteDiscPosition();
    bool RestoreDiscPosition();

    IDvdControl2* GetDvdControl() const { return control_; }

private:
    CComPtr<IDvdInfo2> Info() const;

    CComPtr<IDvdControl2> control_;
};

inline DVDPlayer* DvdOf(Player* player)
{
    return dynamic_cast<DVDPlayer*>(player);
}

// Where the program appends the DVD menu description to a popup menu; the
// menu generator binds it. Without it the menu stays as it is.
using DvdMenuAppender = bool (*)(HMENU popup);
void SetDvdMenuAppender(DvdMenuAppender appender);

// Seconds of a DVD time code (frames do not count), and the time code of a
// number of seconds (frames 0).
double TimeCodeSeconds(const DVD_HMSF_TIMECODE& code);
DVD_HMSF_TIMECODE SecondsTimeCode(double seconds);

}  // namespace OvMMPlayer::Player
