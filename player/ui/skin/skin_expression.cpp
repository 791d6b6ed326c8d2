/*
 * Computes skin positions with a recursive descent parser and builds rectangles from them. Sum
 * calls Product, Product calls Unary and Unary calls Primary, so the deeper method binds tighter,
 * and Primary goes back to Sum for a parenthesis. Values are 64-bit integers until a decimal point
 * makes them floats. Bad input throws BadExpression, which EvaluateSkinExpression turns into 0.
 */
#include "player/ui/skin/skin_expression.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cwchar>
#include <cwctype>

namespace {

// isFloat tells which of i and f counts; the other stays zero.
struct Number {
    bool isFloat = false;
    int64_t i = 0;
    double f = 0;
    double AsFloat() const { return isFloat ? f : static_cast<double>(i); }
};

struct BadExpression {};

// Each "(" and unary "-" costs a frame of the caller's stack: a skin may nest this deep, no more.
constexpr int kMaxDepth = 32;
constexpr size_t kMaxLength = 256;

class Parser {
public:
    // The text is not copied: it must outlive the parser and end in a null character.
    Parser(const wchar_t* text, int size) : p_(text), size_(size) {}

    Number Parse()
    {
        Number value = Sum();
        Skip();
        // Text left over makes the whole expression bad: "3 4" stops at the 4 and gives 0.
        if (*p_)
            throw BadExpression{};
        return value;
    }

private:
    void Skip()
    {
        while (*p_ && std::iswspace(*p_))
            ++p_;
    }

    bool Take(wchar_t c)
    {
        // Blanks are consumed even when the character does not match, so the caller then looks at
        // a non-blank one.
        Skip();
        if (*p_ != c)
            return false;
        ++p_;
        return true;
    }

    Number Sum()
    {
        Number left = Product();
        // Looping, not recursing, groups from the left: 10-1-1 is (10-1)-1 = 8.
        for (;;) {
            if (Take(L'+'))
                left = Apply(L'+', left, Product());
            else if (Take(L'-'))
                left = Apply(L'-', left, Product());
            else
                return left;
        }
    }

    Number Product()
    {
        Number left = Unary();
        for (;;) {
            Skip();
            const wchar_t op = *p_;
            if (op != L'*' && op != L'/' && op != L'%')
                return left;
            ++p_;
            left = Apply(op, left, Unary());
        }
    }

    // Counts one level for as long as it lives: level 32 passes, level 33 throws. A throwing
    // constructor runs no destructor, so the count stays raised, but the parser is given up by
    // then.
    struct Nesting {
        explicit Nesting(int& depth) : depth_(depth)
        {
            if (++depth_ > kMaxDepth)
                throw BadExpression{};
        }
        ~Nesting() { --depth_; }
        int& depth_;
    };

    Number Unary()
    {
        if (Take(L'-')) {
            Nesting nested(depth_);
            Number value = Unary();
            // The positive counterpart of INT64_MIN does not fit in 64 bits.
            if (!value.isFloat && value.i == INT64_MIN)
                throw BadExpression{};
            value.i = -value.i;
            value.f = -value.f;
            return value;
        }
        return Primary();
    }

    Number Primary()
    {
        Skip();
        if (Take(L'(')) {
            Nesting nested(depth_);
            Number value = Sum();
            if (!Take(L')'))
                throw BadExpression{};
            return value;
        }
        Number value;
        if (*p_ == L'#') {
            ++p_;
            // An integer, so "#/3" against 100 gives 33, not a fraction.
            value.i = size_;
            return value;
        }
        if (!std::iswdigit(*p_) && *p_ != L'.')
            throw BadExpression{};
        const wchar_t* start = p_;
        while (std::iswdigit(*p_))
            ++p_;
        if (*p_ == L'.') {
            ++p_;
            while (std::iswdigit(*p_))
                ++p_;
            // A lone "." has no digit on either side.
            if (p_ - start == 1)
                throw BadExpression{};
            value.isFloat = true;
            // Exponents are not part of the syntax: in "1.5e3" p_ stops at the e, and Parse
            // refuses the rest.
            value.f = std::wcstod(start, nullptr);
        } else {
            errno = 0;
            value.i = std::wcstoll(start, nullptr, 10);
            if (errno == ERANGE)
                throw BadExpression{};
        }
        return value;
    }

    static Number Apply(wchar_t op, const Number& a, const Number& b)
    {
        Number r;
        // One float operand is enough: 7/2.0 is 3.5 while 7/2 is 3.
        if (a.isFloat || b.isFloat) {
            r.isFloat = true;
            const double x = a.AsFloat(), y = b.AsFloat();
            switch (op) {
            case L'+': r.f = x + y; break;
            case L'-': r.f = x - y; break;
            case L'*': r.f = x * y; break;
            case L'/': r.f = x / y; break;
            default: r.f = std::fmod(x, y); break;
            }
            // Float division by zero gives infinity or NaN and is refused here, as is a result too
            // large for a double.
            if (!std::isfinite(r.f))
                throw BadExpression{};
            return r;
        }
        // Overflow, a zero divisor and INT64_MIN / -1 (which traps) give no value.
        bool overflow = false;
        switch (op) {
        case L'+': overflow = __builtin_add_overflow(a.i, b.i, &r.i); break;
        case L'-': overflow = __builtin_sub_overflow(a.i, b.i, &r.i); break;
        case L'*': overflow = __builtin_mul_overflow(a.i, b.i, &r.i); break;
        default:
            // Product passes only *, / and %, so the default case means / or %.
            if (b.i == 0 || (a.i == INT64_MIN && b.i == -1))
                throw BadExpression{};
            r.i = op == L'/' ? a.i / b.i : a.i % b.i;
            break;
        }
        if (overflow)
            throw BadExpression{};
        return r;
    }

    const wchar_t* p_;
    int size_;
    int depth_ = 0;
};

}  // namespace

int EvaluateSkinExpression(const wchar_t* expression, int parentSize)
{
    if (!expression || !*expression || std::wcslen(expression) > kMaxLength)
        return 0;
    try {
        const Number value = Parser(expression, parentSize).Parse();
        if (!value.isFloat)
            return static_cast<int>(value.i);
        // These bounds allow what truncates into an int: 2147483647.9 becomes 2147483647. Casting
        // a value beyond them would be undefined.
        if (value.f >= 2147483648.0 || value.f <= -2147483649.0)
            return 0;
        return static_cast<int>(std::trunc(value.f));
    } catch (const BadExpression&) {
        return 0;
    }
}

RECT ComputeSkinRect(const wchar_t* x, const wchar_t* y, const wchar_t* w, const wchar_t* h, int parentWidth,
                     int parentHeight)
{
    const int left = EvaluateSkinExpression(x, parentWidth);
    const int top = EvaluateSkinExpression(y, parentHeight);
    return RECT{left, top, left + EvaluateSkinExpression(w, parentWidth),
                top + EvaluateSkinExpression(h, parentHeight)};
}

void StoreSkinExpressions(std::wstring (&area)[4], const wchar_t* x, const wchar_t* y, const wchar_t* w,
                          const wchar_t* h, size_t maxLength)
{
    const wchar_t* values[4] = {x, y, w, h};
    // Null is stored as an empty expression, which evaluates to 0.
    for (int i = 0; i < 4; ++i)
        area[i] = values[i] ? values[i] : L"";
    for (const std::wstring& e : area)
        if (e.size() > maxLength) {
            for (std::wstring& cleared : area)
                cleared.clear();
            return;
        }
}
