// HLSL of the resizer shaders and of the output-level colour shader.
#pragma once

#include <string>

constexpr int kResizerShaderId = 275;
constexpr int kOutputLevelShaderId = 246;

// A "SHADER" resource of the program when it has one, else the built-in text
// of that identifier; empty for an unknown one.
std::string LoadShaderSource(int id);
