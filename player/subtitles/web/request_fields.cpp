#include "player/subtitles/web/request_fields.h"

#include <cwctype>

#include "framework/files/media_hash.h"
#include "framework/text/delimited_text.h"

namespace OvMMPlayer::SubtitleWeb {

std::vector<std::wstring> SplitFields(const std::wstring& text)
{
    std::vector<std::wstring> fields;
    DelimitedText split(L"\n");
    if (text.empty() || split.Split(text.c_str()) != 0)
        return fields;
    for (int i = 0; i < split.GetCount(); ++i)
        fields.emplace_back(split.GetPart(i).GetString());
    return fields;
}

std::wstring JoinFields(std::initializer_list<std::wstring> fields)
{
    std::wstring text;
    bool first = true;
    for (const std::wstring& field : fields) {
        if (!first)
            text += L'\n';
        text += field;
        first = false;
    }
    return text;
}

std::wstring UpperFileHash(const std::wstring& path)
{
    MD5Context context;
    MD5Init(&context);
    if (!HashFileRange(&context, path.c_str(), 0, -1))
        return {};
    std::wstring hash;
    for (const char* c = context.hex; *c; ++c)
        hash += static_cast<wchar_t>(std::towupper(static_cast<unsigned char>(*c)));
    return hash;
}

}  // namespace OvMMPlayer::SubtitleWeb
