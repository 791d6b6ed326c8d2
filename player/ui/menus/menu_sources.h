#pragma once
// What the menus read of the player: the option tree, the player handler
// and its view, the graph's stream selection, drives and monitors. Every
// reader answers "none" (null, false, empty) when its source is missing.
#include <windows.h>

#include <string>
#include <vector>

class DvdMenuInfo;

namespace OvMMPlayer {

class HandlerView;
class MediaHistoryManager;
class PlayerHandler;
namespace Option {
class Director;
class PageAudio;
class Value;
}  // namespace Option

class MenuSources {
public:
    explicit MenuSources(Option::Director* director) : m_director(director) {}

    Option::Director* GetDirector() const { return m_director; }
    PlayerHandler* Handler() const;
    HandlerView* View() const;
    MediaHistoryManager* History() const;
    bool HasPlayer() const;
    // A player is open and it has no video.
    bool IsAudioOnly() const;
    // The open player is a digital TV or capture player.
    bool IsTunerPlayer() const;

    Option::Value* Value(int page, int value) const;
    // The value's row type in its page's table; 0 when it is missing.
    int RowType(int page, int value) const;
    // A boolean value that is on.
    bool IsOn(int page, int value) const;
    // The number of an integer value, the selection of a group; fallback otherwise.
    int Number(int page, int value, int fallback) const;
    std::wstring Text(int page, int value) const;
    // The Audio page with its equalizer and output presets; null without one.
    Option::PageAudio* AudioPage() const;

private:
    Option::Director* m_director;
};

// One stream of the graph's stream-selection filter.
struct SelectableStream {
    int index;  // the filter's own stream index
    DWORD flags;
    LCID locale;
    std::wstring name;
};
enum class StreamKind { Audio, PictureSubtitle };
// The streams of that kind in the filter's order; false without a graph, a
// stream-selection filter, or when counting fails.
bool ListSelectableStreams(StreamKind kind, std::vector<SelectableStream>& streams);

// The DVD menu model that the DVD player fills.
DvdMenuInfo* DvdMenu();

// Drive strings ("D:\") of the optical drives in the system's order.
std::vector<std::wstring> OpticalDrives();
// Device names of the display monitors in enumeration order.
std::vector<std::wstring> MonitorNames();

// The language text of a full path; empty for null.
std::wstring MenuText(const wchar_t* path);

}  // namespace OvMMPlayer
