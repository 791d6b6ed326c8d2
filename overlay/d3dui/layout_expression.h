// Integer formulas of the widgets' layout ("#" already replaced by the
// parent's size): a priority conversion to postfix, then a stack evaluation.
#pragma once

#include <list>
#include <string>

class LayoutExpression {
public:
    using Tokens = std::list<std::wstring>;

    // True when exactly one value was left; the result is written whenever a
    // value was left at all.
    static bool Evaluate(Tokens& postfix, const std::wstring& text, int* result);
    // False for a ")" without its "(".
    static bool ToPostfix(Tokens& postfix, const std::wstring& text);
    static int Priority(wchar_t c);
    static bool IsOperator(const std::wstring& token);
};
