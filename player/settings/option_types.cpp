#include "player/settings/option_types.h"

namespace OvMMPlayer::Option {

const wchar_t* GetValueTypeName(int typeCode) {
  static const wchar_t* const kWords[] = {L"string", L"boolean", L"integer", L"color",
                                          L"percent", L"group", L"range"};
  if (typeCode < kTypeString || typeCode > kTypeRange) return nullptr;
  return kWords[typeCode - kTypeString];
}

const wchar_t* GetControlKindName(int kind) {
  static const wchar_t* const kWords[] = {L"check",  L"radio", L"button", L"",      L"combo",
                                          L"groupbox", L"text", L"edit",  L"slider", L"spin",
                                          L"page"};
  if (kind < 0 || kind > kCtrlPage) return L"";
  return kWords[kind];
}

}  // namespace OvMMPlayer::Option
