#pragma once
// Skin positions and sizes: small arithmetic expressions in which "#" stands
// for the parent's size. They are evaluated here, never run as script code:
// numbers, "#", + - * / %, unary minus and parentheses; integer division
// truncates, a float result is cut toward zero, anything else gives 0.
#include <windows.h>

#include <string>

int EvaluateSkinExpression(const wchar_t* expression, int parentSize);
// {X, Y, X + W, Y + H}: X and W against the width, Y and H against the height.
RECT ComputeSkinRect(const wchar_t* x, const wchar_t* y, const wchar_t* w, const wchar_t* h, int parentWidth,
                     int parentHeight);
// Keeps the four expressions of an area, or clears all four when one is longer than
// maxLength (the area then follows its window).
void StoreSkinExpressions(std::wstring (&area)[4], const wchar_t* x, const wchar_t* y, const wchar_t* w,
                          const wchar_t* h, size_t maxLength);
