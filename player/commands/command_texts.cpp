/*
 * Builds feedback lines from texts looked up by language path, and replaces the caller's string
 * only when there is a line to show.
 */
#include "player/commands/command_texts.h"

#include "framework/text/ui_text.h"

namespace OvMMPlayer::CommandText {

std::wstring Text(const wchar_t* path)
{
    return GetUiText(path).GetString();
}

std::wstring OnOff(bool on)
{
    return Text(on ? L"//common/on" : L"//common/off");
}

std::wstring LabelValue(const std::wstring& label, const std::wstring& value)
{
    return label + L" : " + value;
}

std::wstring LabelNumber(const std::wstring& label, int number)
{
    return LabelValue(label, std::to_wstring(number));
}

bool Put(std::wstring& out, const std::wstring& line)
{
    // A line from LabelValue is never empty, because its separator remains.
    if (line.empty())
        return false;
    out = line;
    return true;
}

}  // namespace OvMMPlayer::CommandText
