/*
 * Supplies the parts of a feedback line: texts by language path, the on/off word and a label
 * joined to its value.
 */
#include "player/commands/feedback_forms.h"

#include "framework/text/ui_text.h"

namespace OvMMPlayer::Feedback {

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

bool Put(std::wstring& text, const std::wstring& line)
{
    // The caller's text keeps its old content.
    if (line.empty())
        return false;
    text = line;
    return true;
}

}  // namespace OvMMPlayer::Feedback
