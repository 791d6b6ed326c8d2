#include "framework/text/xml_escape.h"

#include <gtest/gtest.h>

TEST(XmlEscape, MarkupCharactersBecomeEntities)
{
    const std::pair<const wchar_t*, const wchar_t*> cases[] = {
        {L"plain \uC548\uB155.avi", L"plain \uC548\uB155.avi"},
        {L"Don't.avi", L"Don&apos;t.avi"},
        {L"a' b='c", L"a&apos; b=&apos;c"},
        {L"<x/>&\"", L"&lt;x/&gt;&amp;&quot;"},
        {L"&amp;", L"&amp;amp;"},
        {L"", L""},
    };
    for (const auto& [in, out] : cases)
        EXPECT_STREQ(XmlEscape(in).GetString(), out);
    EXPECT_STREQ(XmlEscape(nullptr).GetString(), L"");
}
