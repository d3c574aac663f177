/*
 * Splits at the first 'x' and accepts a half only when std::stoi consumes all of it, so
 * "640x480px" fails. The outputs may already be changed when the result is false.
 */
#include "SizeArgument.h"

#include <exception>

bool ParseSizeArgument(const std::string& text, int minSide, int maxSide, int& width, int& height) {
    const size_t x = text.find('x');
    if (x == std::string::npos)
        return false;
    try {
        size_t used = 0;
        width = std::stoi(text.substr(0, x), &used);
        if (used != x)
            return false;
        height = std::stoi(text.substr(x + 1), &used);
        if (used != text.size() - x - 1)
            return false;
    } catch (const std::exception&) {
        return false;
    }
    return width >= minSide && height >= minSide && width <= maxSide && height <= maxSide;
}
