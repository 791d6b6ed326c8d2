#pragma once
// The capture and snapshot options of page Video, read and written.
#include <string>

namespace OvMMPlayer {
namespace Option {
class Page;
}

Option::Page* GetVideoPage();
int ReadVideoNumber(int value, int fallback);
std::wstring ReadVideoText(int value, const wchar_t* fallback);

}  // namespace OvMMPlayer
