/*
 * Keeps the fixed tables of commands, menu commands and additional keys, and answers lookups in
 * the command table. Two ways of counting run through the lookups: a row index counts every row of
 * the command table, while a position counts only the rows that IsListed lets through. GetRow and
 * FindRow work with row indexes, IndexOfCommand and CommandAt with positions, and the two must not
 * be mixed. The tables are constant and hold no state, so the calls need no order.
 */
#include "player/commands/command_catalog.h"

namespace OvMMPlayer {

namespace {

// Default key, command, name, language path under "//contextmenu/general/";
// the row order is the order of the shortcut lists.
const CommandCatalogRow kRows[] = {
    {0x71, 0x1001, L"mhi_open", L"open"},
    {0x73, 0x1002, L"mhi_close", L"close"},
    {0x1B, 0x1003, L"mhi_minimize", L"minimize"},
    {0x77, 0x1004, L"mhi_list_edit", L"list/edit"},
    {0x74, 0x1005, L"mhi_show_configuration", L"showConfiguration"},
    {0x76, 0x1006, L"mhi_show_control_box", L"showControlbox"},
    {0x08000070, 0x1007, L"mhi_filter_info", L"filterInfo"},
    {0x70, 0x1008, L"mhi_show_about", L"showAbout"},
    {0, 0x1009, L"mhi_visit_homepage", L"visit_homepage"},
    {0x04000073, 0x100A, L"mhi_exit", L"exit"},
    {0x0800004F, 0x1201, L"ohi_open_file", L"open/file"},
    {0x08000055, 0x1202, L"ohi_open_url", L"open/url"},
    {0x08000052, 0x1203, L"ohi_open_folder", L"open/folder"},
    {0x08000050, 0x1204, L"ohi_open_tvmode", L"open/simple_open"},
    {0x0400004F, 0x1205, L"ohi_open_subtitle", L"open/subtitle"},
    {0x04000050, 0x1206, L"ohi_open_subtitle_tvmode", L"open/simple_open_subtitle"},
    {0x08000044, 0x1207, L"ohi_open_dvd", L"open/dvd"},
    {0, 0x1208, L"ohi_open_dvd_file", L"open/dvdFile"},
    {0x0A000042, 0x1209, L"ohi_open_bda", L"open/bda"},
    {0x0A000057, 0x120A, L"ohi_open_wdm", L"open/wdm"},
    {0, 0x1601, L"shi_screen_ratio_use_aspect_ratio", L"screen/ratio/use_aspect_ratio"},
    {0, 0x1602, L"shi_screen_ratio_dont_use_aspect_ratio", L"screen/ratio/dont_use_aspect_ratio"},
    {0x08000075, 0x1603, L"shi_screen_ratio_media_default", L"screen/ratio/default"},
    {0x08000076, 0x1604, L"shi_screen_ratio_ratio_4x3", L"screen/ratio/ratio4x3"},
    {0x08000077, 0x1605, L"shi_screen_ratio_ratio_16x9", L"screen/ratio/ratio16x9"},
    {0x08000078, 0x1606, L"shi_screen_ratio_ratio_185x100", L"screen/ratio/ratio185x100"},
    {0x08000079, 0x1607, L"shi_screen_ratio_ratio_235x100", L"screen/ratio/ratio235x100"},
    {0x0800007A, 0x1608, L"shi_screen_ratio_ratio_manual", L"screen/ratio/ratioManual"},
    {0x31, 0x1609, L"shi_screen_video_size_default", L"screen/videoSize/default"},
    {0x32, 0x160A, L"shi_screen_video_size_half", L"screen/videoSize/half"},
    {0x33, 0x160B, L"shi_screen_video_size_size1x", L"screen/videoSize/size1x"},
    {0x34, 0x160C, L"shi_screen_video_size_size15", L"screen/videoSize/size15"},
    {0x35, 0x160D, L"shi_screen_video_size_double", L"screen/videoSize/double"},
    {0x36, 0x160E, L"shi_screen_video_size_maximize", L"screen/videoSize/maximize"},
    {0x37, 0x160F, L"shi_screen_video_size_fit_init", L"screen/videoSize/fit_init"},
    {0x01200000, 0x1610, L"shi_screen_video_size_fit", L"screen/videoSize/fit"},
    {0xD, 0x1611, L"shi_screen_full", L"screen/full"},
    {0x0C00000D, 0x1612, L"shi_screen_full_keep_ar", L"screen/full_crop"},
    {0x0400000D, 0x1613, L"shi_screen_full2", L"screen/full2"},
    {0x0800000D, 0x1614, L"shi_screen_naked", L"screen/naked"},
    {0x0200000D, 0x1615, L"shi_screen_maximize", L"screen/maximize"},
    {0, 0x1616, L"shi_screen_video_size_tracking", L"screen/videoSize/tracking"},
    {0x5A, 0x1801, L"phi_play_speed_default", L"play/speed/default"},
    {0x43, 0x1802, L"phi_play_speed_fast", L"play/speed/fast"},
    {0x58, 0x1803, L"phi_play_speed_slow", L"play/speed/slow"},
    {0x20, 0x1804, L"phi_play_play", L"play/play"},
    {0x08000020, 0x1805, L"phi_play_stop", L"play/stop"},
    {0x21, 0x1806, L"phi_play_prev", L"play/prev"},
    {0x22, 0x1807, L"phi_play_next", L"play/next"},
    {0xDC, 0x1808, L"phi_play_clear_repeat_all", L"play/repeat/clearall"},
    {0xDB, 0x1809, L"phi_play_set_repeat_begin", L"play/repeat/set/begin"},
    {0xDD, 0x180A, L"phi_play_set_repeat_end", L"play/repeat/set/end"},
    {0x020000DB, 0x180B, L"phi_play_clear_repeat_begin", L"play/repeat/clear/begin"},
    {0x020000DD, 0x180C, L"phi_play_clear_repeat_end", L"play/repeat/clear/end"},
    {0xDE, 0x180D, L"phi_play_set_skip", L"play/skip/set"},
    {0x020000DE, 0x180E, L"phi_play_use_skip", L"play/skip/use"},
    {0x57, 0x180F, L"phi_play_say_again", L"play/repeat/say_again"},
    {0x46, 0x1810, L"phi_play_frame_step_forward", L"play/frameStep/forward"},
    {0x44, 0x1811, L"phi_play_frame_step_backward", L"play/frameStep/backward"},
    {0, 0x1812, L"phi_play_keep_tempo", L"play/keepTempo"},
    {0x8, 0x1813, L"phi_play_seek_begin", L"play/seek/begin"},
    {0x02000008, 0x1814, L"phi_play_seek_end", L"play/seek/end"},
    {0, 0x1815, L"phi_play_seek_random", L"play/seek/random"},
    {0x25, 0x1816, L"phi_play_seek_prev_1", L"play/seek/left"},
    {0x27, 0x1817, L"phi_play_seek_next_1", L"play/seek/right"},
    {0x02000025, 0x1818, L"phi_play_seek_prev_2", L"play/seek/left"},
    {0x02000027, 0x1819, L"phi_play_seek_next_2", L"play/seek/right"},
    {0x08000025, 0x181A, L"phi_play_seek_prev_3", L"play/seek/left"},
    {0x08000027, 0x181B, L"phi_play_seek_next_3", L"play/seek/right"},
    {0x0C000025, 0x181C, L"phi_play_seek_prev_4", L"play/seek/left"},
    {0x0C000027, 0x181D, L"phi_play_seek_next_4", L"play/seek/right"},
    {0x0C000056, 0x1A01, L"vhi_video_setting", L"video/setting"},
    {0x0C000050, 0x1A02, L"vhi_video_pixel_shader", L"video/pixelshader"},
    {0x08000042, 0x1A03, L"vhi_video_smooth", L"video/smooth"},
    {0x08000053, 0x1A04, L"vhi_video_sharpen", L"video/sharpen"},
    {0x0800004B, 0x1A05, L"vhi_video_deblock", L"video/deblock"},
    {0x08000049, 0x1A06, L"vhi_video_deinterlace", L"video/deinterlace"},
    {0x08000041, 0x1A07, L"vhi_video_denoise", L"video/denoise"},
    {0x0800004E, 0x1A08, L"vhi_video_noise", L"video/noise"},
    {0x0800004C, 0x1A09, L"vhi_video_auto_level", L"video/autolevel"},
    {0x08000048, 0x1A0A, L"vhi_video_flip_input", L"video/flip/input"},
    {0x08000058, 0x1A0B, L"vhi_video_flip_mirror", L"video/flip/mirror"},
    {0x51, 0x1A0C, L"vhi_video_adjust_default", L"video/adjust/default"},
    {0x45, 0x1A0D, L"vhi_video_adjust_brightness_increament", L"video/adjust/brightness/increament"},
    {0x52, 0x1A0E, L"vhi_video_adjust_brightness_decreament", L"video/adjust/brightness/decreament"},
    {0x54, 0x1A0F, L"vhi_video_adjust_contrast_increament", L"video/adjust/contrast/increament"},
    {0x59, 0x1A10, L"vhi_video_adjust_contrast_decreament", L"video/adjust/contrast/decreament"},
    {0x55, 0x1A11, L"vhi_video_adjust_saturation_increament", L"video/adjust/saturation/increament"},
    {0x49, 0x1A12, L"vhi_video_adjust_saturation_decreament", L"video/adjust/saturation/decreament"},
    {0x4F, 0x1A13, L"vhi_video_adjust_colorize_increament", L"video/adjust/colorize/increament"},
    {0x50, 0x1A14, L"vhi_video_adjust_colorize_decreament", L"video/adjust/colorize/decreament"},
    {0, 0x1A15, L"vhi_video_adjust_hw_overlay", L"video/adjust/use_hw_overlay"},
    {0x08000043, 0x1A16, L"vhi_video_capture_clipboard", L"video/capture/clipboard"},
    {0x08000045, 0x1A17, L"vhi_video_capture_file", L"video/capture/file"},
    {0x08000047, 0x1A18, L"vhi_video_capture_adv", L"video/capture/adv"},
    {0x08000046, 0x1A19, L"vhi_video_open_capture_folder", L"video/capture/open_folder"},
    {0x0A000053, 0x1A1A, L"vhi_video_snap_shot", L"video/snap_shot"},
    {0, 0x1A1B, L"vhi_video_color_noise", L"video/color_noise"},
    {0x0C000041, 0x1C01, L"ahi_setting", L"audio/setting"},
    {0x26, 0x1C02, L"ahi_audio_volume_increament", L"audio/volume/increament"},
    {0x28, 0x1C03, L"ahi_audio_volume_decreament", L"audio/volume/decreament"},
    {0x09010000, 0x1C04, L"ahi_audio_mvolume_increament", L"audio/systemvolume/master/increament"},
    {0x09020000, 0x1C05, L"ahi_audio_mvolume_decreament", L"audio/systemvolume/master/decreament"},
    {0x03010000, 0x1C06, L"ahi_audio_wvolume_increament", L"audio/systemvolume/wave/increament"},
    {0x03020000, 0x1C07, L"ahi_audio_wvolume_decreament", L"audio/systemvolume/wave/decreament"},
    {0x4D, 0x1C08, L"ahi_audio_volume_mute", L"audio/volume/mute"},
    {0x02000045, 0x1C09, L"ahi_audio_equalizer_use", L"audio/equalizer/use"},
    {0x0200004E, 0x1C0A, L"ahi_audio_normalize_use", L"audio/normalize/use"},
    {0x02000046, 0x1C0B, L"ahi_audio_freeverb_use", L"audio/freeverb/use"},
    {0x02000043, 0x1C0C, L"ahi_audio_echo_use", L"audio/echo/use"},
    {0x020000BE, 0x1C0D, L"ahi_audio_delay_ff", L"audio/delay/ff"},
    {0x020000BC, 0x1C0E, L"ahi_audio_delay_rew", L"audio/delay/rew"},
    {0x020000BF, 0x1C0F, L"ahi_audio_delay_def", L"audio/delay/def"},
    {0x0200004C, 0x1C10, L"ahi_audio_stream_next_select", L"audio/stream_select/next_select"},
    {0, 0x1C8E, L"ahi_audio_output_method_pcm", L"audio/output/method/pcm"},
    {0, 0x1C8F, L"ahi_audio_output_method_lpcm", L"audio/output/method/lpcm"},
    {0, 0x1C90, L"ahi_audio_output_method_opt_ac3", L"audio/output/method/opt_ac3"},
    {0, 0x1C91, L"ahi_audio_output_channel_100", L"audio/output/channel/_100"},
    {0, 0x1C92, L"ahi_audio_output_channel_200", L"audio/output/channel/_200"},
    {0, 0x1C93, L"ahi_audio_output_channel_300", L"audio/output/channel/_300"},
    {0, 0x1C94, L"ahi_audio_output_channel_201", L"audio/output/channel/_201"},
    {0, 0x1C95, L"ahi_audio_output_channel_301", L"audio/output/channel/_301"},
    {0, 0x1C96, L"ahi_audio_output_channel_202", L"audio/output/channel/_202"},
    {0, 0x1C97, L"ahi_audio_output_channel_302", L"audio/output/channel/_302"},
    {0, 0x1C98, L"ahi_audio_output_channel_321", L"audio/output/channel/_321"},
    {0, 0x1C99, L"ahi_audio_output_channel_322", L"audio/output/channel/_322"},
    {0, 0x1C9A, L"ahi_audio_output_channel_dolby", L"audio/output/channel/dolby"},
    {0, 0x1C9B, L"ahi_audio_output_channel_dolby_pro2", L"audio/output/channel/dolby_pro2"},
    {0, 0x1C9C, L"ahi_audio_output_channel_100_lfe", L"audio/output/channel/lfe/_100"},
    {0, 0x1C9D, L"ahi_audio_output_channel_200_lfe", L"audio/output/channel/lfe/_200"},
    {0, 0x1C9E, L"ahi_audio_output_channel_300_lfe", L"audio/output/channel/lfe/_300"},
    {0, 0x1C9F, L"ahi_audio_output_channel_201_lfe", L"audio/output/channel/lfe/_201"},
    {0, 0x1CA0, L"ahi_audio_output_channel_301_lfe", L"audio/output/channel/lfe/_301"},
    {0, 0x1CA1, L"ahi_audio_output_channel_202_lfe", L"audio/output/channel/lfe/_202"},
    {0, 0x1CA2, L"ahi_audio_output_channel_302_lfe", L"audio/output/channel/lfe/_302"},
    {0, 0x1CA3, L"ahi_audio_output_channel_321_lfe", L"audio/output/channel/lfe/_321"},
    {0, 0x1CA4, L"ahi_audio_output_channel_322_lfe", L"audio/output/channel/lfe/_322"},
    {0, 0x1CA5, L"ahi_audio_output_channel_dolby_lfe", L"audio/output/channel/lfe/dolby"},
    {0, 0x1CA6, L"ahi_audio_output_channel_dolby_pro2_lfe", L"audio/output/channel/lfe/dolby_pro2"},
    {0, 0x1CA7, L"ahi_audio_output_channel_same_as_input", L"audio/output/channel/sameasinput"},
    {0, 0x1CA8, L"ahi_audio_output_resample_org", L"audio/output/resample/org"},
    {0, 0x1CA9, L"ahi_audio_output_resample_96k", L"audio/output/resample/_96k"},
    {0, 0x1CAA, L"ahi_audio_output_resample_48k", L"audio/output/resample/_48k"},
    {0, 0x1CAB, L"ahi_audio_output_resample_44k", L"audio/output/resample/_44k"},
    {0, 0x1CAC, L"ahi_audio_output_resample_24k", L"audio/output/resample/_24k"},
    {0, 0x1CAD, L"ahi_audio_output_resample_22k", L"audio/output/resample/_22k"},
    {0, 0x1CAE, L"ahi_audio_output_resample_12k", L"audio/output/resample/_12k"},
    {0, 0x1CAF, L"ahi_audio_output_resample_11k", L"audio/output/resample/_11k"},
    {0, 0x1CB0, L"ahi_audio_output_resample_8k", L"audio/output/resample/_8k"},
    {0, 0x1CB1, L"ahi_audio_output_device_auto", L"audio/output/device/auto"},
    {0x0C000053, 0x1E01, L"sthi_setting", L"subtitle/setting"},
    {0x04000048, 0x1E02, L"sthi_subtitle_show", L"subtitle/show"},
    {0x04000045, 0x1E03, L"sthi_subtitle_explorer", L"subtitle/explorer"},
    {0, 0x1E04, L"sthi_subtitle_loadeditsave", L"subtitle/loadeditsave"},
    {0, 0x1E05, L"sthi_subtitle_search", L"subtitle/helper/search"},
    {0, 0x1E06, L"sthi_subtitle_upload", L"subtitle/helper/upload"},
    {0, 0x1E07, L"sthi_subtitle_go_pds", L"subtitle/helper/go_pds"},
    {0x04000049, 0x1E08, L"sthi_subtitle_output_image", L"subtitle/output/image"},
    {0x04000056, 0x1E09, L"sthi_subtitle_output_evr", L"subtitle/output/evr"},
    {0x04000031, 0x1E0A, L"sthi_subtitle_out_of_video", L"subtitle/output/extvideo"},
    {0x04000032, 0x1E0B, L"sthi_subtitle_out_of_video_by_size", L"subtitle/output/extvideobysize"},
    {0x04000024, 0x1E0C, L"sthi_subtitle_position_default", L"subtitle/position/default"},
    {0x04000026, 0x1E0D, L"sthi_subtitle_position_up", L"subtitle/position/up"},
    {0x04000028, 0x1E0E, L"sthi_subtitle_position_down", L"subtitle/position/down"},
    {0x04000025, 0x1E0F, L"sthi_subtitle_position_left", L"subtitle/position/left"},
    {0x04000027, 0x1E10, L"sthi_subtitle_position_right", L"subtitle/position/right"},
    {0, 0x1E11, L"sthi_subtitle_font_auto", L"subtitle/font/auto"},
    {0x04000042, 0x1E12, L"sthi_subtitle_font_bold", L"subtitle/font/bold"},
    {0x04000021, 0x1E13, L"sthi_subtitle_font_size_increase", L"subtitle/font/sizeIncrease"},
    {0x04000022, 0x1E14, L"sthi_subtitle_font_size_decrease", L"subtitle/font/sizeDecrease"},
    {0xBF, 0x1E15, L"sthi_subtitle_timing_default", L"subtitle/timing/default"},
    {0xBE, 0x1E16, L"sthi_subtitle_timing_more_fast", L"subtitle/timing/moreFast"},
    {0xBC, 0x1E17, L"sthi_subtitle_timing_more_slow", L"subtitle/timing/moreSlow"},
    {0x040000BF, 0x1E18, L"sthi_subtitle_timing_save", L"subtitle/timing/save"},
    {0x0400004C, 0x1E19, L"sthi_subtitle_lang_next_select", L"subtitle/stream_select/next_select"},
    {0x08000046, 0x1901, L"fhi_conf_filter", L"filter/conf"},
    {0x08000054, 0x2001, L"ehi_always_on_top_when_play", L"etc/topmost_when_play"},
    {0x08000057, 0x2002, L"ehi_always_on_top", L"etc/topmost"},
    {0x0800005A, 0x2003, L"ehi_shutdown_play_finished", L"etc/finish/play/shutdown"},
    {0, 0x2004, L"ehi_shutdown_playlist_finished", L"etc/finish/playlist/shutdown"},
    {0x08000051, 0x2005, L"ehi_close_play_finished", L"etc/finish/play/close"},
    {0, 0x2006, L"ehi_close_playlist_finished", L"etc/finish/playlist/close"},
    {0, 0x2007, L"ehi_open_remember_position", L"etc/open_remember_pos"},
    {0x0A000054, 0x2008, L"ehi_show_clock", L"etc/show_clock"},
    {0, 0x2009, L"ehi_run_play_complete", L"etc/run_play_complete"},
    {0, 0x200A, L"ehi_shutdown", L"etc/shutdown"},
    {0, 0x200B, L"ehi_nop_play_finished", L"etc/finish/nop"},
    {0x0A00004F, 0x2601, L"oshi_start_stop", L"ravelo/start_stop"},
    {0, 0x2602, L"oshi_help", L"ravelo/help"},
    {0x65, 0x2201, L"vphi_view_reset", L"view/reset"},
    {0x08000065, 0x2202, L"vphi_view_preset", L"view/preset"},
    {0x6B, 0x2203, L"vphi_view_incsize", L"view/incsize"},
    {0x6D, 0x2204, L"vphi_view_decsize", L"view/decsize"},
    {0x08000066, 0x2205, L"vphi_view_incwidth", L"view/incwidth"},
    {0x08000064, 0x2206, L"vphi_view_decwidth", L"view/decwidth"},
    {0x08000068, 0x2207, L"vphi_view_incheight", L"view/incheight"},
    {0x08000062, 0x2208, L"vphi_view_decheight", L"view/decheight"},
    {0x0C000065, 0x2209, L"vphi_panscan_center", L"view/move/center"},
    {0x64, 0x220A, L"vphi_panscan_moveleft", L"view/move/left"},
    {0x66, 0x220B, L"vphi_panscan_moveright", L"view/move/right"},
    {0x68, 0x220C, L"vphi_panscan_moveup", L"view/move/up"},
    {0x62, 0x220D, L"vphi_panscan_movedown", L"view/move/down"},
    {0x67, 0x220E, L"vphi_panscan_moveupleft", L"view/move/upleft"},
    {0x69, 0x220F, L"vphi_panscan_moveupright", L"view/move/upright"},
    {0x61, 0x2210, L"vphi_panscan_movedownleft", L"view/move/downleft"},
    {0x63, 0x2211, L"vphi_panscan_movedownright", L"view/move/downright"},
    {0x0C000064, 0x2212, L"vphi_panscan_movehorz_begin", L"view/move/horz_begin"},
    {0x0C000066, 0x2213, L"vphi_panscan_movehorz_end", L"view/move/horz_end"},
    {0x0C000068, 0x2214, L"vphi_panscan_movevert_begin", L"view/move/vert_begin"},
    {0x0C000062, 0x2215, L"vphi_panscan_movevert_end", L"view/move/vert_end"},
    {0, 0x4801, L"bmhi_add_silent", L"bookmark/add_silent"},
    {0x4E, 0x4802, L"bmhi_add", L"bookmark/add"},
    {0, 0x4803, L"bmhi_edit", L"bookmark/edit"},
    {0, 0x4804, L"bmhi_del", L"bookmark/del"},
    {0, 0x4805, L"bmhi_del_all", L"bookmark/delAll"},
    {0x08000021, 0x4806, L"bmhi_prior", L"bookmark/prior"},
    {0x08000022, 0x4807, L"bmhi_next", L"bookmark/next"},
    {0, 0x4808, L"bmhi_show_thumbnail", L"bookmark/showThumbnail"},
};

// GetRow and FindRow trust kCount as the length of the table, and callers of GetTable have nothing
// else to go by. Adding or removing a row without changing kCount stops the build here instead of
// leaving a row out of reach or reading past the end. The check covers the number of rows only: a
// command entered twice would still build, and FindRow would then return the first of the two.
static_assert(sizeof(kRows) / sizeof(kRows[0]) == CommandCatalog::kCount);

// Commands that stand for whole menus. They use the same row type, but the language path is null,
// so code that handles both tables must check it before building a path. The rows are not in
// numeric order, since 259 comes after 283, and the numbers have gaps, so a row can't be found by
// subtracting 256. FindRow does not search this table: it returns -1 for 257.
const CommandCatalogRow kMenuCommands[] = {
    {0, 256, L"mk_main", nullptr},
    {0x47, 257, L"mk_open", nullptr},
    {0, 258, L"mk_open_mode", nullptr},
    {0, 260, L"mk_screen", nullptr},
    {0x56, 261, L"mk_screen_ratio", nullptr},
    {0, 262, L"mk_play", nullptr},
    {0, 263, L"mk_play_speed", nullptr},
    {0, 264, L"mk_play_repeat", nullptr},
    {0, 265, L"mk_video", nullptr},
    {0, 266, L"mk_video_flip", nullptr},
    {0, 267, L"mk_video_adjust", nullptr},
    {0, 268, L"mk_video_bright", nullptr},
    {0, 269, L"mk_video_contrast", nullptr},
    {0, 270, L"mk_video_saturation", nullptr},
    {0, 271, L"mk_video_colorize", nullptr},
    {0, 272, L"mk_audio", nullptr},
    {0x41, 273, L"mk_audio_switch", nullptr},
    {0x48, 274, L"mk_audio_channel", nullptr},
    {0, 275, L"mk_audio_volume", nullptr},
    {0, 276, L"mk_audio_system_volume", nullptr},
    {0x4C, 277, L"mk_audio_equalizer", nullptr},
    {0, 278, L"mk_subtitle", nullptr},
    {0, 279, L"mk_subtitle_pos", nullptr},
    {0, 280, L"mk_subtitle_font", nullptr},
    {0, 281, L"mk_subtitle_timing", nullptr},
    {0x53, 282, L"mk_subtitle_lang", nullptr},
    {0, 283, L"mk_subtitle_helper", nullptr},
    {0x4B, 259, L"mk_skin", nullptr},
    {0, 285, L"mk_etc", nullptr},
    {0, 286, L"mk_onscreen", nullptr},
    {0x42, 289, L"mk_bookmark", nullptr},
};
// Guards the length that callers of GetMenuCommands have to use, as that function returns only a
// pointer.
static_assert(sizeof(kMenuCommands) / sizeof(kMenuCommands[0]) == CommandCatalog::kMenuCommandCount);

// Further default keys, on top of the one each row above can carry. A command may appear more than
// once: 0x1C02 has 0x26 in its row and gets 0x01010000 and 0xAF here. Code that looks for the keys
// of a command must therefore read this table to its end and not stop at the first match. The last
// entry's command, 291, is in neither table above, so a lookup of its row finds nothing.
const DefaultKey kExtraKeys[] = {
    {0x01010000, 0x1C02}, {0x01020000, 0x1C03}, {0x01800000, 0x1611}, {0x08000026, 0x1C04}, {0x08000028, 0x1C05},
    {0x02000026, 0x1C06}, {0x02000028, 0x1C07}, {0x09, 0x1007},       {0x04000058, 0x100A}, {0xAF, 0x1C02},
    {0xAE, 0x1C03},       {0xAD, 0x1C08},       {0x2C, 0x1A16},       {0xA6, 0x1816},       {0xA7, 0x1817},
    {0xB3, 0x1804},       {0xB2, 0x1805},       {0xB0, 0x1817},       {0xB1, 0x1816},       {0xAA, 0x1E05},
    {0xAC, 0x1009},       {0x72, 0x1205},       {0x7B, 291},  // the recent-files menu
};
// The table has no end marker, so this count is the only bound a loop over it has.
static_assert(sizeof(kExtraKeys) / sizeof(kExtraKeys[0]) == CommandCatalog::kExtraKeyCount);

}  // namespace

// The number of all rows, including those that IsListed rejects. It bounds row indexes for GetRow
// and loops over GetTable. It is too large as the length of a shortcut list, because 11 of the
// rows have no position there; a loop over positions can instead run until CommandAt returns -1.
int CommandCatalog::GetCount()
{
    return kCount;
}

// Points at the first of kCount rows. The table is static and constant, so the pointer stays valid
// for the whole run and nobody has to free it.
const CommandCatalogRow* CommandCatalog::GetTable()
{
    return kRows;
}

// Points at kMenuCommandCount rows; kCount does not apply to this table.
const CommandCatalogRow* CommandCatalog::GetMenuCommands()
{
    return kMenuCommands;
}

// Points at kExtraKeyCount entries. They hold only a key and a command, so a name or language path
// has to be looked up through FindRow and GetRow, which can fail for a command without a row.
const DefaultKey* CommandCatalog::GetExtraKeys()
{
    return kExtraKeys;
}

// Takes a row index, such as FindRow returns, and not a position from IndexOfCommand. An index
// outside the table gives null, and since that includes -1, the result of a failed FindRow can be
// passed straight in and only the final pointer needs checking.
const CommandCatalogRow* CommandCatalog::GetRow(int index)
{
    return index >= 0 && index < kCount ? &kRows[index] : nullptr;
}

// Finds unlisted commands too, unlike IndexOfCommand: 0x1812 has row index 59 here but no position
// there. The search goes row by row because the table is not sorted by command; 0x1901 follows
// 0x1E19, and 0x2601 comes before 0x2201. A binary search would miss rows.
int CommandCatalog::FindRow(int command)
{
    for (int i = 0; i < kCount; ++i)
        if (kRows[i].command == command)
            return i;
    return -1;
}

// Tells whether a command may appear in the shortcut lists. It checks only against the exceptions,
// so it returns true for a number that no row has, and it can't be used to test whether a command
// exists; FindRow does that. IndexOfCommand and CommandAt both leave out rows by this one rule,
// which is what keeps their positions in agreement.
bool CommandCatalog::IsListed(int command)
{
    // Eleven of these thirteen have a row in the table, while 0x1C11 and 0x3001 have none and so
    // do not affect any position. Adding a command that has a row moves every later listed command
    // down by one position, which matters to any code that has kept a position as a number.
    static const int kUnlisted[] = {0x1812, 0x1814, 0x1815, 0x1C11, 0x1E03, 0x1E04, 0x1E11,
                                    0x2202, 0x2212, 0x2213, 0x2214, 0x2215, 0x3001};
    for (int id : kUnlisted)
        if (id == command)
            return false;
    return true;
}

// Gives the place of a command in the shortcut lists, counted from 0 over the listed rows. Up to
// 0x1811 it equals the row index, 58 for that command. Then the gaps begin: 0x1813 is row 60 but
// position 59, because 0x1812 is left out, and 0x1816 is row 63 but position 60, because 0x1814
// and 0x1815 are left out as well. CommandAt turns the position back into the command.
int CommandCatalog::IndexOfCommand(int command)
{
    int position = 0;
    for (const CommandCatalogRow& row : kRows) {
        // This test has to come before the comparison. An unlisted command is then never matched
        // and gets -1, although it has a row; the other way round it would be given the position
        // of the next listed command.
        if (!IsListed(row.command))
            continue;
        if (row.command == command)
            return position;
        // Reached only for a listed row that did not match, so the counter holds the number of
        // listed rows already passed.
        ++position;
    }
    // Means either that the command has no row or that it is unlisted; FindRow tells the two
    // apart.
    return -1;
}

// The inverse of IndexOfCommand: position 59 gives 0x1813 and position 60 gives 0x1816. For every
// listed command, passing its position here returns the same command. Both functions must skip the
// same rows in the same order, so a change to the walk in one has to be made in the other too.
int CommandCatalog::CommandAt(int position)
{
    // A failed IndexOfCommand can be passed on as it is and comes back as -1. The walk would give
    // the same answer, since its counter starts at 0 and only rises, but it would go through the
    // whole table first.
    if (position < 0)
        return -1;
    int at = 0;
    for (const CommandCatalogRow& row : kRows) {
        if (!IsListed(row.command))
            continue;
        // Compared before the counter is raised, so position 0 is the first listed row, 0x1001.
        if (at == position)
            return row.command;
        ++at;
    }
    // The position lies past the last listed row. No command in the table is negative, so -1 can't
    // be mistaken for one.
    return -1;
}

}  // namespace OvMMPlayer
