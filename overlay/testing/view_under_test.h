// An in-game player window whose commands are recorded instead of sent.
#pragma once

#include "overlay/view/xelo_view.h"

#include <string>
#include <vector>

class ViewUnderTest : public XeloView {
public:
    ViewUnderTest() : XeloView(nullptr) {}
    std::vector<std::wstring> sent;

protected:
    bool SendText(const std::wstring& element) override
    {
        sent.push_back(element);
        return true;
    }
};

inline KW::System::Net::XMLElement Element(const char* name,
                                           std::initializer_list<std::pair<const char*, const char*>> attributes = {})
{
    KW::System::Net::XMLElement element;
    element.name = name;
    for (const auto& [key, value] : attributes)
        element.AddAttribute(key, value);
    return element;
}
