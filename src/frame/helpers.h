#pragma once

#include <string>
#include <string_view>

#include "frame/game.h"

namespace orbit {

/// Creates an instance at depth -1, passing any further arguments to its constructor.
template <class T, class... Arguments>
T& instance_create(Vec2 position, Arguments&&... arguments) {
    return world().create<T>(position, -1, std::forward<Arguments>(arguments)...);
}

/// Starts, or stops, the timer `number` of every instance of `T`.
template <class T>
void start_timer_of_every(int number, double frames) {
    for (T& instance : world().all<T>()) instance.timer[number].start(frames);
}
template <class T>
void stop_timer_of_every(int number) {
    for (T& instance : world().all<T>()) instance.timer[number].stop();
}

/// A line of the debug console.
void sd(std::string_view line = {});
/// Each value as a line of the debug console and of the crash log.
void dlog(std::string_view line);
void dlog(double number);
template <class First, class Second, class... More>
void dlog(const First& first, const Second& second, const More&... more) {
    dlog(first);
    dlog(second, more...);
}

/// Where `v` lies between `a` and `b`, from 0 to 1.
constexpr double lecf(double a, double b, double v) {
    return v <= a ? 0 : v >= b ? 1 : (v - a) / (b - a);
}

template <class T, class... Candidates>
constexpr bool equals_to_oneof(const T& value, const Candidates&... candidates) {
    return ((value == candidates) || ...);
}

/// The angle, brought into 0 to 360, turned by `step` the shorter way toward the target; the target
/// itself once that is less than a step away.
double get_angle(double angle, double target, double step);

/// Reads a number leniently, dropping whatever cannot belong to one; 0 when nothing is left.
double safe_real(std::string_view text);

/// The remainder of `v` by `max` + 1, counted down from `max` for a negative `v`.
double wrap(double v, double max);

/// The digits of a name, in order: "g4_truck_blue" gives "4".
std::string digits_of(std::string_view name);

/// `stem` followed by a random whole number from 1 to `count`.
std::string one_of(const std::string& stem, int count);

}  // namespace orbit
