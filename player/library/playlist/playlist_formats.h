#pragma once
// The playlist's file formats apart from the window: the ASX text as the
// playlist writes it, its safe replacement of the old file, and PLS text.
#include <string>
#include <utility>
#include <vector>

namespace OvMMPlayer {

struct PlayListEntry;

// The five XML special characters as entities.
std::wstring EscapeXmlText(const std::wstring& text);
// The ASX document of the entries as UTF-8 bytes (CR LF lines, no BOM);
// paths go through MakePortablePath.
std::string MakeAsxDocument(const std::vector<const PlayListEntry*>& entries);
// Writes a temporary file beside path and moves it over path, so a failed
// write leaves the old file as it was.
bool ReplaceFileBytes(const std::wstring& path, const std::string& bytes);
// An address scheme that a remote playlist may list: http, https, mms or ftp.
bool IsNetworkReference(const std::wstring& href);

// PLS entries in order: the file and its title (may be empty). Lines of
// 1025 or more characters and lines that do not parse are skipped.
// False (and nothing) for a text without lines.
bool ParsePlsText(const std::wstring& text, std::vector<std::pair<std::wstring, std::wstring>>& entries);

}  // namespace OvMMPlayer
