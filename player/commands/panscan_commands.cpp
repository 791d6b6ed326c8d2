// The pan-and-scan commands: zoom, stretch and move the picture in steps
// of 2 percent; the player handler's setters keep their own bounds.
#include "player/commands/command_handler.h"

#include "player/playback/player_handler.h"

namespace OvMMPlayer {

namespace {

constexpr int kStep = 2;

}  // namespace

void CommandHandler::RegisterPanScanHandlers()
{
    PlayerHandler* p = m_owner;
    RegisterHandler(0x2201, [p] { p->ResetPanScan(); });
    RegisterHandler(0x2203, [p] { p->SetPanScanSize(p->GetPanScanSize() + kStep); });
    RegisterHandler(0x2204, [p] { p->SetPanScanSize(p->GetPanScanSize() - kStep); });
    RegisterHandler(0x2205, [p] { p->SetPanScanWidth(p->GetPanScanWidth() + kStep); });
    RegisterHandler(0x2206, [p] { p->SetPanScanWidth(p->GetPanScanWidth() - kStep); });
    RegisterHandler(0x2207, [p] { p->SetPanScanHeight(p->GetPanScanHeight() + kStep); });
    RegisterHandler(0x2208, [p] { p->SetPanScanHeight(p->GetPanScanHeight() - kStep); });
    RegisterHandler(0x2209, [p] { p->CenterPanScan(); });
    RegisterHandler(0x220A, [p] { p->SetPanScanOffsetX(p->GetPanScanOffsetX() - kStep); });
    RegisterHandler(0x220B, [p] { p->SetPanScanOffsetX(p->GetPanScanOffsetX() + kStep); });
    RegisterHandler(0x220C, [p] { p->SetPanScanOffsetY(p->GetPanScanOffsetY() - kStep); });
    RegisterHandler(0x220D, [p] { p->SetPanScanOffsetY(p->GetPanScanOffsetY() + kStep); });
    // The diagonals set both offsets in one call, so the picture moves once.
    const struct {
        int command;
        int dx;
        int dy;
    } diagonals[] = {{0x220E, -kStep, -kStep}, {0x220F, kStep, -kStep}, {0x2210, -kStep, kStep}, {0x2211, kStep, kStep}};
    for (const auto& d : diagonals)
        RegisterHandler(d.command, [p, dx = d.dx, dy = d.dy] {
            p->SetPanScanOffset(p->GetPanScanOffsetX() + dx, p->GetPanScanOffsetY() + dy);
        });
    for (int command : {0x2202, 0x2212, 0x2213, 0x2214, 0x2215})
        RegisterHandler(command, [] {});
}

}  // namespace OvMMPlayer
