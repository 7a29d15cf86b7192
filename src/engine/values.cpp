/*
 * Prints a number with two decimals, then trims zeros: 2.50 becomes 2.5.
 */
#include "engine/values.h"

#include <cstdio>

namespace engine {

std::string to_text(double number) {
    char digits[512];
    std::snprintf(digits, sizeof digits, "%.2f", number);
    std::string text = digits;
    if (text.find('.') == std::string::npos) return text;
    text.erase(text.find_last_not_of('0') + 1);
    if (text.back() == '.') text.pop_back();
    // Rounding -0.001 gives -0.00, which trims to -0.
    return text == "-0" ? "0" : text;
}

}  // namespace engine
