// The fixed menus: the main context menu (256), the DVD menu (296) and the
// submenus under them, and the static prefixes the run-time lists copy.
#include "player/ui/menus/menu_descriptor.h"

namespace OvMMPlayer {

namespace {

#define G L"//contextmenu/general/"
#define DV L"//contextmenu/dvd/"
#define C(id, key) {MenuItemKind::Command, id, G key, -1, -1, 0}
#define CB(id, key, p, v) {MenuItemKind::Command, id, G key, p, v, 0}
#define R(id, key, p, v, m) {MenuItemKind::OptionRadio, id, G key, p, v, m}
#define K(id, key) {MenuItemKind::CheckItem, id, G key, -1, -1, 0}
#define KB(id, key, p, v) {MenuItemKind::CheckItem, id, G key, p, v, 0}
#define KD(id, key) {MenuItemKind::CheckItem, id, DV key, -1, -1, 0}
#define D(id, key) {MenuItemKind::CodeRadio, id, G key, -1, -1, 0}
#define S(menu, key) {MenuItemKind::Submenu, menu, G key, -1, -1, 0}
#define B(menu, key) {MenuItemKind::BuiltSubmenu, menu, G key, -1, -1, 0}
#define BD(menu, key) {MenuItemKind::BuiltSubmenu, menu, DV key, -1, -1, 0}
#define SEP {MenuItemKind::Separator, 0, nullptr, -1, -1, 0}
#define PSEP {MenuItemKind::PositionedSeparator, 0, nullptr, -1, -1, 0}
#define END {MenuItemKind::End, 0, nullptr, -1, -1, 0}

constexpr int kGeneral = 0, kPlay = 4, kSeekTime = 10, kSubtitle = 12, kVideo = 14, kAudio = 16, kSetAudio = 17;

const MenuItemDesc k256[] = {
    K(0x1001, L"open"), S(291, L"history/file"), SEP, S(257, L"open"), C(0x1002, L"close"), SEP,
    S(261, L"screen/ratio"), S(262, L"play"), S(265, L"video"), S(272, L"audio"), S(278, L"subtitle"),
    B(259, L"skin"), S(287, L"view"), SEP, S(286, L"ravelo"), S(285, L"etc"), SEP,
    C(0x1611, L"screen/full"), C(0x1612, L"screen/full_crop"), C(0x1613, L"screen/full2"),
    C(0x1614, L"screen/naked"), SEP, B(284, L"filter/conf"), C(0x1005, L"showConfiguration"),
    C(0x1006, L"showControlbox"), C(0x1004, L"list/edit"), SEP, C(0x1007, L"filterInfo"), C(0x1008, L"showAbout"),
    C(0x1009, L"visit_homepage"), SEP, C(0x100A, L"exit"), END};
const MenuItemDesc k257[] = {
    C(0x1201, L"open/file"), C(0x1202, L"open/url"), C(0x1203, L"open/folder"), C(0x1204, L"open/simple_open"),
    S(258, L"open/default"), SEP, C(0x1205, L"open/subtitle"), C(0x1206, L"open/simple_open_subtitle"), SEP,
    C(0x1209, L"open/bda"), C(0x120A, L"open/wdm"), SEP, C(0x1207, L"open/dvd"), C(0x1208, L"open/dvdFile"), END};
const MenuItemDesc k258[] = {
    R(0x1401, L"open/mode/file", kGeneral, 17, 0), R(0x1402, L"open/mode/url", kGeneral, 17, 1),
    R(0x1403, L"open/mode/folder", kGeneral, 17, 2), R(0x1404, L"open/mode/simple_open", kGeneral, 17, 3), END};
const MenuItemDesc k260[] = {C(0x1611, L"screen/full"), C(0x1612, L"screen/full_crop"), C(0x1613, L"screen/full2"),
                             C(0x1614, L"screen/naked"), END};
const MenuItemDesc k261[] = {
    R(0x1601, L"screen/ratio/use_aspect_ratio", kVideo, 2, 0),
    R(0x1602, L"screen/ratio/dont_use_aspect_ratio", kVideo, 2, 1), SEP,
    R(0x1603, L"screen/ratio/mediadefault", kVideo, 0, 0), R(0x1604, L"screen/ratio/ratio4x3", kVideo, 0, 1),
    R(0x1605, L"screen/ratio/ratio16x9", kVideo, 0, 2), R(0x1606, L"screen/ratio/ratio185x100", kVideo, 0, 3),
    R(0x1607, L"screen/ratio/ratio235x100", kVideo, 0, 4), R(0x1608, L"screen/ratio/ratioManual", kVideo, 0, 5), SEP,
    R(0x1609, L"screen/videoSize/default", kPlay, 0, 0), R(0x160A, L"screen/videoSize/half", kPlay, 0, 1),
    R(0x160B, L"screen/videoSize/size1x", kPlay, 0, 2), R(0x160C, L"screen/videoSize/size15", kPlay, 0, 3),
    R(0x160D, L"screen/videoSize/double", kPlay, 0, 4), R(0x160E, L"screen/videoSize/maximize", kPlay, 0, 5),
    R(0x160F, L"screen/videoSize/fit_init", kPlay, 0, 6), R(0x1612, L"screen/full_crop", kPlay, 0, 7),
    R(0x1613, L"screen/full2", kPlay, 0, 8), SEP, C(0x1610, L"screen/videoSize/fit"),
    K(0x1616, L"screen/videoSize/tracking"), END};
const MenuItemDesc k262[] = {
    S(289, L"bookmark"), SEP, C(0x1804, L"play/play"), C(0x1805, L"play/stop"), C(0x1806, L"play/prev"),
    C(0x1807, L"play/next"), SEP, C(0x1810, L"play/frameStep/forward"), C(0x1811, L"play/frameStep/backward"), SEP,
    S(263, L"play/speed"), CB(0x1812, L"play/keepTempo", kPlay, 3), SEP, S(264, L"play/repeat"),
    S(288, L"play/skip"), SEP, KB(0x1816, L"play/seek/left", kSeekTime, 0), KB(0x1817, L"play/seek/right", kSeekTime, 0),
    KB(0x1818, L"play/seek/left", kSeekTime, 1), KB(0x1819, L"play/seek/right", kSeekTime, 1),
    KB(0x181A, L"play/seek/left", kSeekTime, 2), KB(0x181B, L"play/seek/right", kSeekTime, 2),
    KB(0x181C, L"play/seek/left", kSeekTime, 3), KB(0x181D, L"play/seek/right", kSeekTime, 3), SEP,
    C(0x1813, L"play/seek/begin"), C(0x1814, L"play/seek/end"), END};
const MenuItemDesc k263[] = {C(0x1801, L"play/speed/default"), C(0x1802, L"play/speed/fast"),
                             C(0x1803, L"play/speed/slow"), END};
const MenuItemDesc k264[] = {
    C(0x1808, L"play/repeat/clearall"), SEP, C(0x1809, L"play/repeat/set/begin"), C(0x180A, L"play/repeat/set/end"),
    SEP, C(0x180B, L"play/repeat/clear/begin"), C(0x180C, L"play/repeat/clear/end"), SEP,
    K(0x180F, L"play/repeat/say_again"), END};
const MenuItemDesc k265[] = {
    C(0x1A01, L"video/setting"), SEP, C(0x1A02, L"video/pixelshader"), SEP,
    CB(0x1A03, L"video/smooth", kVideo, 15), CB(0x1A04, L"video/sharpen", kVideo, 17),
    CB(0x1A05, L"video/deblock", kVideo, 19), CB(0x1A06, L"video/deinterlace", kVideo, 21),
    CB(0x1A07, L"video/denoise", kVideo, 23), CB(0x1A08, L"video/noise", kVideo, 25),
    CB(0x1A09, L"video/autolevel", kVideo, 28), SEP, S(266, L"video/flip"), S(267, L"video/adjust"), SEP,
    K(0x1A16, L"video/capture/clipboard"), K(0x1A17, L"video/capture/file"), C(0x1A18, L"video/capture/adv"),
    C(0x1A19, L"video/capture/open_folder"), SEP, C(0x1A1A, L"video/snap_shot"), END};
const MenuItemDesc k266[] = {CB(0x1A0A, L"video/flip/input", kVideo, 13), CB(0x1A0B, L"video/flip/mirror", kVideo, 14),
                             END};
const MenuItemDesc k267[] = {
    K(0x1A15, L"video/adjust/use_hw_overlay"), SEP, C(0x1A0C, L"video/adjust/default"), SEP,
    S(268, L"video/adjust/brightness"), S(269, L"video/adjust/contrast"), S(270, L"video/adjust/saturation"),
    S(271, L"video/adjust/colorize"), END};
const MenuItemDesc k268[] = {CB(0x1A0D, L"video/adjust/brightness/increament", kVideo, 3),
                             CB(0x1A0E, L"video/adjust/brightness/decreament", kVideo, 3), END};
const MenuItemDesc k269[] = {CB(0x1A0F, L"video/adjust/contrast/increament", kVideo, 4),
                             CB(0x1A10, L"video/adjust/contrast/decreament", kVideo, 4), END};
const MenuItemDesc k270[] = {CB(0x1A11, L"video/adjust/saturation/increament", kVideo, 5),
                             CB(0x1A12, L"video/adjust/saturation/decreament", kVideo, 5), END};
const MenuItemDesc k271[] = {CB(0x1A13, L"video/adjust/colorize/increament", kVideo, 6),
                             CB(0x1A14, L"video/adjust/colorize/decreament", kVideo, 6), END};
const MenuItemDesc k272[] = {
    C(0x1C01, L"audio/setting"), S(430, L"audio/output/preset"), SEP, B(273, L"audio/select"),
    B(274, L"audio/channel"), B(292, L"audio/output/device"), S(293, L"audio/output/channel"),
    S(294, L"audio/output/method"), S(295, L"audio/output/resample"), SEP, S(275, L"audio/volume"),
    S(276, L"audio/systemvolume"), B(277, L"audio/equalizer"), SEP,
    CB(0x1C0A, L"audio/normalize/use", kAudio, 13), CB(0x1C0B, L"audio/freeverb/use", kAudio, 17),
    CB(0x1C0C, L"audio/echo/use", kAudio, 15), SEP, C(0x1C0D, L"audio/delay/ff"), C(0x1C0E, L"audio/delay/rew"),
    C(0x1C0F, L"audio/delay/def"), END};
const MenuItemDesc k273[] = {C(0x1C10, L"audio/stream_select/next_select"), SEP, END};
const MenuItemDesc k274[] = {R(0x1C8B, L"audio/channel/both", kAudio, 24, 0), SEP,
                             R(0x1C8C, L"audio/channel/left", kAudio, 24, 1),
                             R(0x1C8D, L"audio/channel/right", kAudio, 24, 2), END};
const MenuItemDesc k275[] = {C(0x1C02, L"audio/volume/increament"), C(0x1C03, L"audio/volume/decreament"), SEP,
                             C(0x1C08, L"audio/volume/mute"), END};
const MenuItemDesc k276[] = {
    C(0x1C04, L"audio/systemvolume/master/increament"), C(0x1C05, L"audio/systemvolume/master/decreament"), SEP,
    C(0x1C06, L"audio/systemvolume/wave/increament"), C(0x1C07, L"audio/systemvolume/wave/decreament"), END};
const MenuItemDesc k277[] = {CB(0x1C09, L"audio/equalizer/use", kAudio, 1), SEP, END};
const MenuItemDesc k278[] = {
    C(0x1E01, L"subtitle/setting"), SEP, CB(0x1E02, L"subtitle/show", kSubtitle, 1),
    C(0x1E04, L"subtitle/loadeditsave"), SEP, R(0x1E08, L"subtitle/output/image", kSubtitle, 0, 0),
    R(0x1E09, L"subtitle/output/evr", kSubtitle, 0, 1), KB(0x1E0A, L"subtitle/output/extvideo", kSubtitle, 4),
    KB(0x1E0B, L"subtitle/output/extvideobysize", kSubtitle, 5), SEP, B(279, L"subtitle/position"),
    B(280, L"subtitle/font"), B(281, L"subtitle/timing"), B(282, L"subtitle/lang"), SEP,
    S(283, L"subtitle/helper"), END};
const MenuItemDesc k279[] = {C(0x1E0C, L"subtitle/position/default"), SEP, C(0x1E0D, L"subtitle/position/up"),
                             C(0x1E0E, L"subtitle/position/down"), C(0x1E0F, L"subtitle/position/left"),
                             C(0x1E10, L"subtitle/position/right"), END};
const MenuItemDesc k280[] = {CB(0x1E12, L"subtitle/font/bold", kSubtitle, 11), SEP,
                             C(0x1E13, L"subtitle/font/sizeIncrease"), C(0x1E14, L"subtitle/font/sizeDecrease"), END};
const MenuItemDesc k281[] = {C(0x1E15, L"subtitle/timing/default"), SEP, C(0x1E16, L"subtitle/timing/moreFast"),
                             C(0x1E17, L"subtitle/timing/moreSlow"), SEP,
                             CB(0x1E18, L"subtitle/timing/save", kGeneral, 0), END};
const MenuItemDesc k282[] = {C(0x1E19, L"subtitle/stream_select/next_select"), SEP, END};
const MenuItemDesc k283[] = {C(0x1E05, L"subtitle/helper/search"), C(0x1E06, L"subtitle/helper/upload"),
                             C(0x1E07, L"subtitle/helper/go_pds"), END};
const MenuItemDesc k284[] = {C(0x1901, L"filter/conf"), END};
const MenuItemDesc k285[] = {
    K(0x2002, L"etc/topmost"), K(0x2001, L"etc/topmost_when_play"), SEP, K(0x2009, L"etc/run_play_complete"),
    D(0x2003, L"etc/finish/play/shutdown"), D(0x2004, L"etc/finish/playlist/shutdown"),
    D(0x2005, L"etc/finish/play/close"), D(0x2006, L"etc/finish/playlist/close"), D(0x200B, L"etc/finish/nop"), SEP,
    K(0x2007, L"etc/open_remember_pos"), K(0x2008, L"etc/show_clock"), SEP, C(0x200A, L"etc/shutdown"), END};
const MenuItemDesc k286[] = {{MenuItemKind::CheckItem, 0x2601, nullptr, -1, -1, 0}, SEP, K(0x2602, L"ravelo/help"),
                             END};
const MenuItemDesc k287[] = {
    C(0x2201, L"view/reset"), SEP, C(0x2203, L"view/incsize"), C(0x2204, L"view/decsize"),
    C(0x2205, L"view/incwidth"), C(0x2206, L"view/decwidth"), C(0x2207, L"view/incheight"),
    C(0x2208, L"view/decheight"), SEP, C(0x2209, L"view/move/center"), SEP, C(0x220A, L"view/move/left"),
    C(0x220B, L"view/move/right"), C(0x220C, L"view/move/up"), C(0x220D, L"view/move/down"), SEP,
    C(0x220E, L"view/move/upleft"), C(0x220F, L"view/move/upright"), C(0x2210, L"view/move/downleft"),
    C(0x2211, L"view/move/downright"), END};
const MenuItemDesc k288[] = {C(0x180D, L"play/skip/set"), C(0x180E, L"play/skip/use"), END};
const MenuItemDesc k289[] = {
    CB(0x4801, L"bookmark/add_silent", kPlay, 14), SEP, C(0x4802, L"bookmark/add"), C(0x4803, L"bookmark/edit"),
    C(0x4804, L"bookmark/del"), C(0x4805, L"bookmark/delAll"), SEP, C(0x4806, L"bookmark/prior"),
    C(0x4807, L"bookmark/next"), CB(0x4808, L"bookmark/showThumbnail", kPlay, 15), END};
const MenuItemDesc k291[] = {C(0x5001, L"history/setting"), SEP, END};
const MenuItemDesc k292[] = {D(0x1CB1, L"audio/output/device/auto"), SEP, END};
const MenuItemDesc k293[] = {
    R(0x1C91, L"audio/output/channel/_100", kSetAudio, 2, 0), R(0x1C92, L"audio/output/channel/_200", kSetAudio, 2, 1),
    R(0x1C93, L"audio/output/channel/_300", kSetAudio, 2, 2), R(0x1C94, L"audio/output/channel/_201", kSetAudio, 2, 3),
    R(0x1C95, L"audio/output/channel/_301", kSetAudio, 2, 4), R(0x1C96, L"audio/output/channel/_202", kSetAudio, 2, 5),
    R(0x1C97, L"audio/output/channel/_302", kSetAudio, 2, 6), R(0x1C98, L"audio/output/channel/_321", kSetAudio, 2, 7),
    R(0x1C99, L"audio/output/channel/_322", kSetAudio, 2, 8), R(0x1C9A, L"audio/output/channel/dolby", kSetAudio, 2, 9),
    R(0x1C9B, L"audio/output/channel/dolby_pro2", kSetAudio, 2, 10), SEP,
    R(0x1C9C, L"audio/output/channel/lfe/_100", kSetAudio, 2, 11),
    R(0x1C9D, L"audio/output/channel/lfe/_200", kSetAudio, 2, 12),
    R(0x1C9E, L"audio/output/channel/lfe/_300", kSetAudio, 2, 13),
    R(0x1C9F, L"audio/output/channel/lfe/_201", kSetAudio, 2, 14),
    R(0x1CA0, L"audio/output/channel/lfe/_301", kSetAudio, 2, 15),
    R(0x1CA1, L"audio/output/channel/lfe/_202", kSetAudio, 2, 16),
    R(0x1CA2, L"audio/output/channel/lfe/_302", kSetAudio, 2, 17),
    R(0x1CA3, L"audio/output/channel/lfe/_321", kSetAudio, 2, 18),
    R(0x1CA4, L"audio/output/channel/lfe/_322", kSetAudio, 2, 19),
    R(0x1CA5, L"audio/output/channel/lfe/dolby", kSetAudio, 2, 20),
    R(0x1CA6, L"audio/output/channel/lfe/dolby_pro2", kSetAudio, 2, 21), SEP,
    R(0x1CA7, L"audio/output/channel/sameasinput", kSetAudio, 2, 22), END};
const MenuItemDesc k294[] = {R(0x1C8E, L"audio/output/method/pcm", kSetAudio, 15, 0),
                             R(0x1C8F, L"audio/output/method/lpcm", kSetAudio, 15, 1),
                             R(0x1C90, L"audio/output/method/opt_ac3", kSetAudio, 15, 2), END};
const MenuItemDesc k295[] = {
    R(0x1CA8, L"audio/output/resample/org", kSetAudio, 4, 0), R(0x1CA9, L"audio/output/resample/_96k", kSetAudio, 4, 1),
    R(0x1CAA, L"audio/output/resample/_48k", kSetAudio, 4, 2), R(0x1CAB, L"audio/output/resample/_44k", kSetAudio, 4, 3),
    R(0x1CAC, L"audio/output/resample/_24k", kSetAudio, 4, 4), R(0x1CAD, L"audio/output/resample/_22k", kSetAudio, 4, 5),
    R(0x1CAE, L"audio/output/resample/_12k", kSetAudio, 4, 6), R(0x1CAF, L"audio/output/resample/_11k", kSetAudio, 4, 7),
    R(0x1CB0, L"audio/output/resample/_8k", kSetAudio, 4, 8), END};
const MenuItemDesc k296[] = {
    PSEP, KD(0x3002, L"prevChapter"), KD(0x3003, L"nextChapter"), BD(297, L"move"), PSEP, BD(427, L"subtitle"),
    BD(428, L"audio"), PSEP, KD(0x3005, L"menu/root"), KD(0x3006, L"menu/title"), KD(0x3007, L"menu/chapter"),
    KD(0x3008, L"menu/audio"), KD(0x3009, L"menu/subtitle"), KD(0x300A, L"menu/angle"), PSEP, KD(0x300B, L"rew1x"),
    KD(0x300C, L"rew2x"), KD(0x300D, L"rew4x"), KD(0x300E, L"rew8x"), PSEP, KD(0x300F, L"ff1x"), KD(0x3010, L"ff2x"),
    KD(0x3011, L"ff4x"), KD(0x3012, L"ff8x"), END};
const MenuItemDesc k429[] = {{MenuItemKind::CodeRadio, 0x2800, nullptr, -1, -1, 0}, END};

const MenuItemDesc* g_table[MenuId::kLast - MenuId::kFirst + 1];
bool g_tableFilled = false;

void Put(int menu, const MenuItemDesc* items)
{
    g_table[menu - MenuId::kFirst] = items;
}

}  // namespace

int CountMenuItems(const MenuItemDesc* items)
{
    int n = 0;
    while (items && items[n].kind != MenuItemKind::End)
        ++n;
    return n;
}

void MenuDescriptor::InitStaticTable()
{
    if (g_tableFilled)
        return;
    g_tableFilled = true;
    const MenuItemDesc* lists[] = {k256, k257, k258, nullptr, k260, k261, k262, k263, k264, k265, k266,
                                   k267, k268, k269, k270, k271, k272, k273, k274, k275, k276, k277,
                                   k278, k279, k280, k281, k282, k283, k284, k285, k286, k287, k288,
                                   k289, nullptr, k291, k292, k293, k294, k295, k296};
    for (int i = 0; i < static_cast<int>(sizeof(lists) / sizeof(lists[0])); ++i)
        Put(MenuId::kFirst + i, lists[i]);
    Put(MenuId::kMonitors, k429);
}

const MenuItemDesc* MenuDescriptor::GetStaticItems(int menu)
{
    InitStaticTable();
    return menu >= MenuId::kFirst && menu <= MenuId::kLast ? g_table[menu - MenuId::kFirst] : nullptr;
}

}  // namespace OvMMPlayer
