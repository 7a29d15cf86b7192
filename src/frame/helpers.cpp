/*
 * Small functions that the game's objects share: debug output, angle and wrap-around arithmetic,
 * lenient number reading and random name picking.
 */
#include "frame/helpers.h"

#include <cstdlib>
#include <iterator>

namespace orbit {
namespace {

bool is_digit(char c) {
    return c >= '0' && c <= '9';
}

}  // namespace

void sd(std::string_view line) {
    device().print(line);
}

void dlog(std::string_view line) {
    sd(line);
    game().services.crash_log.add(line);
}

void dlog(double number) {
    dlog(to_text(number));
}

double get_angle(double angle, double target, double step) {
    angle = std::fmod(angle, 360);
    if (angle < 0) angle += 360;
    // remainder() gives the shortest difference, so 350 and 10 are 20 apart, not 340.
    if (std::abs(std::remainder(angle - target, 360)) < step) return target;
    // The sine is positive when the shorter way is upward: from 350 toward 10 in steps of 5 gives
    // 355.
    return angle + step * sign(std::sin(engine::radians(target - angle)));
}

double safe_real(std::string_view text) {
    std::string kept;
    // Of several marks in a row only the first is kept, until the next digit: "--5" reads as -5
    // and "12abc.5" as 12.5.
    bool mark_since_digit = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (is_digit(c)) {
            kept += c;
            mark_since_digit = false;
        } else if (equals_to_oneof(c, '+', '-', '.', 'e') &&
                   !std::exchange(mark_since_digit, true)) {
            if (c != 'e' || i > 0) kept += c;
        }
    }
    return std::strtod(kept.c_str(), nullptr);
}

double wrap(double v, double max) {
    // With a max of 9, 12 gives 2 and -1 gives 8.
    return std::fmod(v, max + 1) + (v < 0 ? max : 0);
}

std::string digits_of(std::string_view name) {
    std::string digits;
    std::copy_if(name.begin(), name.end(), std::back_inserter(digits), is_digit);
    return digits;
}

std::string one_of(const std::string& stem, int count) {
    return stem + to_text(chance().whole(1, count));
}

}  // namespace orbit
