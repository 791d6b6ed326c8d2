#pragma once
// Skin positions and sizes: small arithmetic expressions in which "#" stands
// for the parent's size. They are evaluated here, never run as script code:
// numbers, "#", + - * / %, unary minus and parentheses; integer division
// truncates, a float result is cut toward zero, anything else gives 0.
#include <windows.h>

int EvaluateSkinExpression(const wchar_t* expression, int parentSize);
// {X, Y, X + W, Y + H}: X and W against the width, Y and H against the height.
RECT ComputeSkinRect(const wchar_t* x, const wchar_t* y, const wchar_t* w, const wchar_t* h, int parentWidth,
                     int parentHeight);
