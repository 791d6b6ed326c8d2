#include "overlay/texts/overlay_text_ids.h"

namespace {

const OverlayTextDefinition kTexts[] = {
    {0x20005384, L"menu/popup/open", L"열기"},
    {0x20005385, L"menu/popup/play", L"재생"},
    {0x20005386, L"menu/popup/subtitle", L"자막"},
    {0x20005387, L"menu/popup/skin", L"스킨 설정"},
    {0x20005388, L"menu/item/open/file", L"파일 열기"},
    {0x20005389, L"menu/item/open/url", L"URL 열기"},
    {0x2000538A, L"menu/item/open/folder", L"폴더 열기"},
    {0x2000538B, L"menu/item/open/subtitle", L"자막 열기"},
    {0x2000538C, L"menu/item/open/bda", L"BDA(디지털 TV) 장치"},
    {0x2000538D, L"menu/item/open/wdm", L"WDM(아날로그 TV) 장치"},
    {0x2000538E, L"menu/item/open/dvd", L"DVD 기본 장치"},
    {0x2000538F, L"menu/item/open/ifo", L"DVD 파일(.IFO)"},
    {0x20005390, L"menu/item/keep_frame", L"프레임 제거/유지"},
    {0x20005391, L"menu/item/fit_screen", L"영상 비율에 맞추기"},
    {0x20005392, L"menu/item/preference", L"환경설정"},
    {0x20005393, L"menu/item/close_file", L"닫기"},
    {0x20005394, L"menu/item/play/play", L"재생/일시정지"},
    {0x20005395, L"menu/item/play/stop", L"정지"},
    {0x20005396, L"menu/item/subtitle/show", L"자막 보이기"},
    {0x20005397, L"menu/item/subtitle/font_size_up", L"자막 크게"},
    {0x20005398, L"menu/item/subtitle/font_size_down", L"자막 작게"},
    {0x20005399, L"menu/item/subtitle/slower", L"자막 느리게"},
    {0x2000539A, L"menu/item/subtitle/faster", L"자막 빠르게"},
    {0x2000539B, L"menu/item/subtitle/select_lang", L"언어 선택"},
    {0x2000539C, L"menu/item/exit", L"종료"},
    {0x2000539D, nullptr, L"-- 정의안됨 --"},
    {0x2000539E, L"private/open_media_file", L"미디어 파일 열기"},
    {0x2000539F, L"private/open_subtitle_file", L"자막 파일 열기"},
    {0x200053A0, nullptr, L"-- 정의안됨 --"},
    {0x200053A1, nullptr, L"-- 정의안됨 --"},
    {0x200053A2, L"commctrl/file_dlg/title", L"파일열기"},
    {0x200053A3, L"commctrl/file_dlg/cur_folder", L"현재 폴더 :"},
    {0x200053A4, L"commctrl/file_dlg/btn_go_upper", L"상위"},
    {0x200053A5, L"commctrl/file_dlg/btn_go_root", L"루트"},
    {0x200053A6, L"common/open", L"열기"},
    {0x200053A7, L"common/local_drive", L"로컬 디스크"},
    {0x200053A8, L"option/title", L"환경 설정"},
    {0x200053A9, L"option/reset", L"초기화"},
    {0x200053AA, L"option/general/title", L"일반"},
    {0x200053AB, L"option/playback/title", L"재생"},
    {0x200053AC, L"option/subtitle/title", L"자막"},
    {0x200053AD, L"common/ok", L"확인"},
    {0x200053AE, L"common/cancel", L"취소"},
    {0x200053AF, L"common/close", L"닫기"},
    {0x200053B0, L"menu/item/show_frame", L"프레임 보이기"},
    {0x200053B1, L"menu/item/hide_frame", L"프레임 감추기"},
    {0x200053B2, L"option/general/set_general", L"기본설정"},
    {0x200053B3, L"option/general/set_shortcut", L"단축키 설정"},
    {0x200053B4, L"option/general/set_skin", L"스킨"},
    {0x200053B5, L"option/general/show_cursor", L"커서 항상 보이기"},
    {0x200053B6, L"option/general/pass_event", L"대상 프로그램에 이벤트 전달하기"},
    {0x200053B7, L"option/general/remember_window_pos", L"윈도우 위치 기억"},
    {0x200053B8, L"option/general/remember_last_folder", L"마지막으로 불러왔던 폴더 기억"},
    {0x200053B9, L"option/general/skin_list", L"스킨 목록: "},
    {0x200053BA, L"option/general/lang_file", L"Language File: "},
    {0x200053BB, L"option/general/show_frame", L"프레임 유지"},
    {0x200053BC, L"option/subtitle/show", L"자막 보이기"},
    {0x200053BD, L"option/subtitle/general", L"기본설정"},
    {0x200053BE, L"private/option_general_shortcut", L"단축키 설정"},
    {0x200053BF, L"private/url_input_dialog", L"주소 열기"},
    {0x200053C0, L"private/url_input_address", L"주소"},
    {0x200053C1, L"private/url_input_category", L"분류"},
    {0x200053C2, L"private/url_input_refresh", L"새로고침"},
    {0x200053C3, L"private/url_input_open_address_folder", L"주소저장 폴더 열기"},
    {0x200053C4, L"private/url_input_name", L"이름"},
    {0x200053C5, L"etc/error/not_ready", L"장치가 준비되지 않았습니다."},
    {0x200053C6, L"etc/error/access_denied", L"액세스가 거부되었습니다."},
    {0x200053C7, L"etc/error/unknown", L"알수없는 에러"},
};

static_assert(sizeof(kTexts) / sizeof(kTexts[0]) == kLastOverlayTextId - kFirstOverlayTextId + 1);

}  // namespace

const OverlayTextDefinition* OverlayTextDefinitions(int* count)
{
    *count = static_cast<int>(sizeof(kTexts) / sizeof(kTexts[0]));
    return kTexts;
}
