#pragma once
// Texts protected with the Windows data-protection API for the current user
// on this machine, kept as hexadecimal text.
#include <string>

namespace OvMMPlayer::Option {

// Empty on failure.
std::wstring ProtectText(const std::wstring& text);
// False when the text is not a protected text of this user.
bool UnprotectText(const std::wstring& stored, std::wstring& text);

}  // namespace OvMMPlayer::Option
