/*
 * Names and sends the game's analytics events, and counts the seconds spent in a room. What a
 * Place sends gets the session number added and goes through `send_event`, which nests the values
 * as JSON, reports them and, if the event log is on, appends them to a text file. `Analytic` works
 * apart from this, on a one-second timer that it starts again itself.
 */
#include "frame/analytics.h"

#include "frame/helpers.h"
#include "frame/saves.h"

namespace orbit {
namespace {

constexpr int next_second = 0;
constexpr int bucket_bounds[] = {11, 21, 31, 41, 51, 91, 121, 181, 241, 301};

// Builds from the last value outward, so a, b, c become {"a":{"b":"c"}}. A single value has
// nothing to hold and becomes a key with an empty text, {"a":""}.
std::string parameter_text(const std::vector<std::string>& values) {
    using services::json_quoted;
    if (values.empty()) return "";
    if (values.size() == 1) return "{" + json_quoted(values[0]) + ":\"\"}";
    std::string text = json_quoted(values.back());
    for (auto key = values.rbegin() + 1; key != values.rend(); ++key) {
        text = "{" + json_quoted(*key) + ":" + text + "}";
    }
    return text;
}

void append_to_event_log(const std::string& name, const std::vector<std::string>& values) {
    std::string line = "\n" + name + " ";
    for (const std::string& value : values) line += value + " ";
    if (!host::append_file(runtime().host.saves / "log_analitika.txt", line)) {
        sd("save failed: log_analitika.txt");
    }
}

const char* cartoon_suffix() {
    // The intro is tested first and wins if both marks are set.
    if (show_movie() && game().intro) return "_intro_story";
    if (show_movie() && game().outro) return "_outro_story";
    return "_target_action";
}

}  // namespace

std::string event_prefix() {
    return game().metrica_inst + "_" + std::string(game_version);
}

std::string session_num() {
    return to_text(game().metrica.number("session_num"));
}

void send_event(const std::string& name, const std::vector<std::string>& values) {
    sd("Sending event:");
    const std::string parameters = parameter_text(values);
    game().services.analytics.report(name, parameters);
    sd(std::to_string(values.size() + 1));
    sd("$$ " + name + (values.empty() ? "" : ":" + parameters));
    if (game().event_log_save) append_to_event_log(name, values);
}

Place Place::level(const std::string& game_suffix) {
    // `cur_stage` counts from 0, so stage 0 with "_car_wash" is "level_1_car_wash".
    return Place("level_" + to_text(game().cur_stage + 1) + game_suffix);
}

void Place::send(const std::string& action) const {
    send_event(name, {action, session_num()});
}

void Place::send(const std::string& action, const std::string& value) const {
    send_event(name, {action, value, session_num()});
}

void Place::send_once(const std::string& action, const std::string& flag) const {
    if (game().metrica.take(flag)) send(action);
}

std::optional<std::string> game_suffix() {
    switch (room()) {
    case Room::rm_puzzle: return game().wiring.food_warming() ? "_food_warming" : "_assemble";
    case Room::rm_gas: return fuel_station_suffix();
    case Room::rm_wash: return "_car_wash";
    case Room::rm_action_lvl: return cartoon_suffix();
    case Room::rm_rocket_control: return "_spaceship_course";
    case Room::rm_photos: return "_picture";
    case Room::rm_cleaner: return "_vacuum_cleaning";
    case Room::rm_parad: return "_parade";
    default: return std::nullopt;
    }
}

std::string fuel_station_suffix() {
    return "_fuel_station_" + to_text(game().combination_num) + "_" + game().color;
}

void Analytic::room_start() {
    // Entering the pause leaves the count and the timer as they are.
    if (room() == Room::rm_pause) return;
    time = bucket = bucket_pre = 0;
    timer[next_second].start(seconds(1));
}

void Analytic::on_timer(int) {
    if (room() != Room::rm_pause) ++time;
    // Started again in the pause too; only the adding stops there.
    timer[next_second].start(seconds(1));
}

void Analytic::step() {
    // Kept before the new value is worked out, so the two differ only in the step that crosses a
    // bound.
    bucket_pre = bucket;
    // Counts the bounds already passed: 45 seconds is above 11, 21, 31 and 41, which gives 4. A
    // time equal to a bound has not passed it.
    bucket = static_cast<int>(std::count_if(std::begin(bucket_bounds), std::end(bucket_bounds),
                                            [&](int bound) { return time > bound; }));
}

}  // namespace orbit
