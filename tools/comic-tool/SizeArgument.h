#pragma once
// Reads a size argument of the form "WxH" (for example "640x480"), both sides within [minSide, maxSide].
#include <string>

bool ParseSizeArgument(const std::string& text, int minSide, int maxSide, int& width, int& height);
