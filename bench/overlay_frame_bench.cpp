// Cost of the in-game overlay per game frame: the test game's mean frame time
// (its Present included, inside which the overlay draws) with the player
// window shown and a video playing, against the same run with the overlay
// hidden by the toggle key; best of several windows of 100 frames each.
// Runs in a Wine prefix of its own (global hooks reach every GUI process):
//   tools/wine-run.sh build/overlay-prefix build/bin/overlay_frame_bench.exe
#include "bench/bench_util.h"
#include "framework/system/tx_render_format.h"
#include "framework/system/xmmf.h"
#include "overlay/testing/fake_player.h"
#include "overlay/testing/game_run.h"

#include <atomic>
#include <cstring>
#include <thread>

namespace {

// The frame times the game wrote so far, in microseconds per frame.
std::vector<double> FrameTimes(GameRun& game)
{
    std::vector<double> times;
    std::string lines = game.Lines();
    for (size_t at = lines.find("frame-us="); at != std::string::npos; at = lines.find("frame-us=", at + 1))
        times.push_back(atof(lines.c_str() + at + 9));
    return times;
}

// The best of the next count windows.
double BestOfNext(GameRun& game, size_t count)
{
    size_t start = FrameTimes(game).size();
    bench::WaitUntil([&] { return FrameTimes(game).size() >= start + count; }, 60000, 50);
    std::vector<double> times = FrameTimes(game);
    double best = 1e18;
    for (size_t i = start; i < times.size(); ++i)
        best = std::min(best, times[i]);
    return best;
}

}  // namespace

int main(int argc, char** argv)
{
    // --still: one frame only, so what remains is the drawing of the tree.
    const bool still = argc > 1 && !strcmp(argv[1], "--still");
    FakePlayer player;
    if (!player.Start())
        return bench::CannotRun(("fake player: " + player.Error()).c_str());
    // A 640 x 360 video at 30 frames a second.
    KW::XMMF<KW::TxRenderPacket> frames;
    if (!frames.Create(KW::kTxRenderName, KW::kTxRenderDataSize))
        return bench::CannotRun("frame block");
    frames.Head()->width = 640;
    frames.Head()->height = 360;
    std::atomic<bool> playing{true};
    std::thread writer([&] {
        for (uint64_t counter = 1; playing; ++counter) {
            if ((!still || counter == 1) && frames.Lock(100)) {
                memset(frames.DataView(), static_cast<int>(counter & 0xff), 640 * 360 * 4);
                frames.Head()->frameCounter = counter;
                frames.Unlock();
            }
            Sleep(33);
        }
    });
    if (!player.Hook())
        return bench::CannotRun("hooks");
    GameRun game(L"--bench");
    if (!game.Started())
        return bench::CannotRun("test game");
    SOCKET peer = player.Accept(30000);
    if (peer == INVALID_SOCKET)
        return bench::CannotRun("the overlay did not connect");
    FakePlayer::ReadUntil(peer, "/>", 5000);
    const char kRunning[] = "<status type='running'/>";
    send(peer, kRunning, sizeof kRunning - 1, 0);

    double shown = 1e18, hidden = 1e18;
    BestOfNext(game, 5);  // settle
    for (int round = 0; round < 3; ++round) {
        shown = std::min(shown, BestOfNext(game, 10));
        game.PostToGame(WM_KEYDOWN, VK_F10);  // hides the overlay
        BestOfNext(game, 2);
        hidden = std::min(hidden, BestOfNext(game, 10));
        game.PostToGame(WM_KEYDOWN, VK_F10);  // shows it again
        BestOfNext(game, 2);
    }
    playing = false;
    writer.join();
    closesocket(peer);

    double ratio = hidden > 0 ? shown / hidden : 0;
    bench::Table table("In-game overlay: mean game frame time, best of 30 windows of 100 frames");
    table.Row("overlay hidden (reference)", bench::Format("%.0f us", hidden));
    table.Row("player window shown, video playing", bench::Format("%.0f us", shown));
    table.Row("shown / hidden", bench::Format("%.2f", ratio), "<= 1.50", bench::Verdict(ratio <= 1.5));
    table.Print();
    return 0;
}
