/*
 * Turns one command identifier into one call on the player handler by way of a single switch. Both
 * offsets are read before the switch, so a move starts from the position at entry. An identifier
 * without a case changes nothing and yields false.
 */
#include "player/playback/view_commands.h"

#include "player/playback/player_handler.h"

namespace OvMMPlayer {

namespace {

// An offset x of 10 becomes 8 on 0x220A and 12 on 0x220B. No range is checked here, so limits are
// left to the setters.
constexpr int kStep = 2;

}  // namespace

bool ExecuteViewCommand(PlayerHandler& h, int commandId)
{
    const int x = h.GetPanScanOffsetX();
    const int y = h.GetPanScanOffsetY();
    switch (commandId) {
    case 0x2201: h.ResetPanScan(); break;
    case 0x2203: h.SetPanScanSize(h.GetPanScanSize() + kStep); break;
    case 0x2204: h.SetPanScanSize(h.GetPanScanSize() - kStep); break;
    case 0x2205: h.SetPanScanWidth(h.GetPanScanWidth() + kStep); break;
    case 0x2206: h.SetPanScanWidth(h.GetPanScanWidth() - kStep); break;
    case 0x2207: h.SetPanScanHeight(h.GetPanScanHeight() + kStep); break;
    case 0x2208: h.SetPanScanHeight(h.GetPanScanHeight() - kStep); break;
    case 0x2209: h.CenterPanScan(); break;
    case 0x220A: h.SetPanScanOffsetX(x - kStep); break;
    case 0x220B: h.SetPanScanOffsetX(x + kStep); break;
    case 0x220C: h.SetPanScanOffsetY(y - kStep); break;
    case 0x220D: h.SetPanScanOffsetY(y + kStep); break;
    // The diagonal moves pass both coordinates in one call.
    case 0x220E: h.SetPanScanOffset(x - kStep, y - kStep); break;
    case 0x220F: h.SetPanScanOffset(x + kStep, y - kStep); break;
    case 0x2210: h.SetPanScanOffset(x - kStep, y + kStep); break;
    case 0x2211: h.SetPanScanOffset(x + kStep, y + kStep); break;
    case 0x1002: h.CloseMedia(); break;
    case 0x1004: h.TogglePlaylist(); break;
    case 0x1005: h.ShowConfiguration(); break;
    case 0x1006: h.ToggleControlBox(); break;
    case 0x1007: h.ToggleFilterInfo(); break;
    case 0x1008: h.ShowAbout(); break;
    case 0x100A: h.CloseApplication(); break;
    case 0x1901: h.ShowFilterSettings(); break;
    default: return false;
    }
    // True means that the identifier was known, not that the call had an effect.
    return true;
}

}  // namespace OvMMPlayer
