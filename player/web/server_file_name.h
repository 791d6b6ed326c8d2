#pragma once
// A file name chosen by a server, made safe to create in a folder of ours.
#include <string>

namespace OvMMPlayer::Web {

// The last path component of the name, or empty when it is refused: empty,
// "." or "..", with ":", a control or another character Windows refuses in
// names, or a device name (CON, NUL, COM1, ...), with or without extension.
std::wstring SafeServerFileName(const std::wstring& name);

// folder + name when the full path stays inside the folder; else empty.
std::wstring PathInsideFolder(const std::wstring& folder, const std::wstring& name);

}  // namespace OvMMPlayer::Web
