// Cost of the in-game overlay per game frame: the test game's mean frame time
// (its Present included, inside which the overlay draws) with the player
// window shown and a video playing, against the same run with the overlay
// hidden by the toggle key. Shown and hidden alternate, a few short windows
// of frames each time, and each side keeps its best window: a fixed amount of
// work, so the run ends in reasonable time even where a frame is slow.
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

constexpr int kWindowFrames = 20;
constexpr int kRounds = 5;
constexpr size_t kWindowsPerRound = 2;

// The best of the next count windows.
double BestOfNext(GameRun& game, size_t count)
{
    size_t start = FrameTimes(game).size();
    bench::WaitUntil([&] { return FrameTimes(game).size() >= start + count; }, 60000, 20);
    std::vector<double> times = FrameTimes(game);
    double best = 1e18;
    for (size_t i = start; i < times.size(); ++i)
        best = std::min(best, times[i]);
    return best;
}

// One game, the player window shown and hidden alternately; false when the
// game or its overlay did not come up.
bool Measure(FakePlayer& player, const wchar_t* device, const char* name)
{
    GameRun game(L"--bench " + std::to_wstring(kWindowFrames) + L" " + device);
    if (!game.Started()) {
        bench::CannotRun("test game");
        return false;
    }
    SOCKET peer = player.Accept(30000);
    if (peer == INVALID_SOCKET) {
        bench::CannotRun("the overlay did not connect");
        return false;
    }
    FakePlayer::ReadUntil(peer, "/>", 5000);
    const char kRunning[] = "<status type='running'/>";
    send(peer, kRunning, sizeof kRunning - 1, 0);

    double shown = 1e18, hidden = 1e18;
    BestOfNext(game, 3);  // settle: skin pictures and layers made
    bench::Stopwatch run;
    for (int round = 0; round < kRounds; ++round) {
        shown = std::min(shown, BestOfNext(game, kWindowsPerRound));
        game.PostToGame(WM_KEYDOWN, VK_F10);  // hides the overlay
        BestOfNext(game, 1);
        hidden = std::min(hidden, BestOfNext(game, kWindowsPerRound));
        game.PostToGame(WM_KEYDOWN, VK_F10);  // shows it again
        BestOfNext(game, 1);
    }
    const double seconds = run.Ms() / 1000;
    closesocket(peer);

    double ratio = hidden > 0 ? shown / hidden : 0;
    bench::Table table(bench::Format("In-game overlay, %s: mean game frame time, best of %d windows of %d frames (%.0f s)",
                                     name, kRounds * static_cast<int>(kWindowsPerRound), kWindowFrames, seconds));
    table.Row("overlay hidden (reference)", bench::Format("%.0f us", hidden));
    table.Row("player window shown, video playing", bench::Format("%.0f us", shown));
    table.Row("shown / hidden", bench::Format("%.2f", ratio), "<= 1.50", bench::Verdict(ratio <= 1.5));
    table.Print();
    return true;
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
    const bool measured = Measure(player, L"", "Direct3D 9") && Measure(player, L"--d3d8", "Direct3D 8");
    playing = false;
    writer.join();
    return measured ? 0 : 2;
}