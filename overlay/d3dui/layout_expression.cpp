#include "overlay/d3dui/layout_expression.h"

#include <cstdint>
#include <cwchar>
#include <vector>

int LayoutExpression::Priority(wchar_t c)
{
    switch (c) {
    case L'%': case L'*': case L'/': return 3;
    case L'(': case L')': return 1;
    case L'+': case L'-': return 4;
    default: return 0;
    }
}

bool LayoutExpression::IsOperator(const std::wstring& token)
{
    return token.size() == 1 && std::wcschr(L"()*/%+-", token[0]) != nullptr;
}

bool LayoutExpression::ToPostfix(Tokens& postfix, const std::wstring& text)
{
    std::vector<wchar_t> ops;
    for (size_t i = 0; i < text.size();) {
        wchar_t c = text[i];
        if (c >= L'0' && c <= L'9') {
            size_t end = i;
            while (end < text.size() && text[end] >= L'0' && text[end] <= L'9')
                ++end;
            postfix.push_back(text.substr(i, end - i));
            i = end;
            continue;
        }
        ++i;
        if (c == L')') {
            for (;;) {
                if (ops.empty())
                    return false;
                wchar_t t = ops.back();
                ops.pop_back();
                if (t == L'(')
                    break;
                postfix.push_back(std::wstring(1, t));
            }
            continue;
        }
        while (!ops.empty()) {
            wchar_t t = ops.back();
            if (Priority(c) < Priority(t) || t == L'(')
                break;
            postfix.push_back(std::wstring(1, t));
            ops.pop_back();
        }
        ops.push_back(c);
    }
    while (!ops.empty()) {
        postfix.push_back(std::wstring(1, ops.back()));
        ops.pop_back();
    }
    return true;
}

namespace {

// 32-bit signed arithmetic that wraps instead of trapping. A zero divisor
// gives 0 so the layout goes on with some integer.
int32_t Apply(wchar_t op, int32_t l, int32_t r)
{
    uint32_t ul = static_cast<uint32_t>(l), ur = static_cast<uint32_t>(r);
    switch (op) {
    case L'+': return static_cast<int32_t>(ul + ur);
    case L'-': return static_cast<int32_t>(ul - ur);
    case L'*': return static_cast<int32_t>(ul * ur);
    case L'/':
        if (r == 0) return 0;
        if (l == INT32_MIN && r == -1) return INT32_MIN;
        return l / r;
    default:
        if (r == 0) return 0;
        if (l == INT32_MIN && r == -1) return 0;
        return l % r;
    }
}

}  // namespace

bool LayoutExpression::Evaluate(Tokens& postfix, const std::wstring& text, int* result)
{
    postfix.clear();
    if (!ToPostfix(postfix, text) || postfix.empty())
        return false;
    std::vector<int32_t> values;
    for (const std::wstring& token : postfix) {
        if (!IsOperator(token)) {
            values.push_back(static_cast<int32_t>(std::wcstol(token.c_str(), nullptr, 10)));
            continue;
        }
        if (values.size() < 2)
            continue;
        wchar_t op = token[0];
        if (op == L'(' || op == L')')
            return false;
        int32_t r = values.back();
        values.pop_back();
        int32_t l = values.back();
        values.pop_back();
        values.push_back(Apply(op, l, r));
    }
    if (values.empty())
        return false;
    *result = values.back();
    values.pop_back();
    return values.empty();
}
