/*
 * Drives banners and interstitials through timers, room events and the service's answers. A loaded
 * banner is shown in the rooms of ads_list and hidden elsewhere. An interstitial is loaded ahead
 * and shown on request if ads are on, one is loaded and the last is long enough ago. Its end
 * reaches end_interstitial(), which tells the requester and starts the next round. A failed load
 * is retried after 15 seconds.
 */
#include "frame/mediation.h"

#include "frame/analytics.h"
#include "frame/build_settings.h"
#include "frame/helpers.h"

namespace orbit {
namespace {

constexpr double retry_delay = seconds(15);
constexpr Colour glow_colour = Colour::hex(0xE9FFA6);

services::Advertising& service() {
    return game().services.advertising;
}

bool is_banner_room(Room candidate) {
    const auto& rooms = game().ads_list;
    return std::find(rooms.begin(), rooms.end(), candidate) != rooms.end();
}

/// A solid border round the banner, and a band that fades outward with its corners cut off.
std::vector<engine::Vertex> glow_strip(Vec2 banner) {
    // For a banner 640 wide, h is 2: the solid border reaches 2 beyond the banner and the band
    // another 10, with each corner cut between 5 and 10.
    const double h = banner.x / 320;
    const double s = 5 * h;
    const double m = s / 2;
    const auto [l, t, r, b] = Box{-h, -h, banner.x + h, banner.y + h};
    const auto in = [](double x, double y) { return engine::Vertex({x, y}, {}, {glow_colour, 1}); };
    const auto out = [](double x, double y) {
        return engine::Vertex({x, y}, {}, {glow_colour, 0.2});
    };
    // The first four vertices fill the rectangle. Repeating (l, t) adds triangles without area
    // that lead into the band, which runs round from the top; the last vertex repeats its first
    // outer corner to close it.
    return {in(r, b),         in(l, b),          in(r, t), in(l, t),
            in(l, t),         out(r + m, t - s), in(r, t), out(r + s, t - m),
            in(r, t + 1),     out(r + s, b + m), in(r, b), out(r + m, b + s),
            in(r - 1, b),     out(l - m, b + s), in(l, b), out(l - s, b + m),
            in(l, b - 1),     out(l - s, t - m), in(l, t), out(l - m, t - s),
            out(r + m, t - s)};
}

}  // namespace

void mediation::on_create() {
    persistent = true;
    game().ads_list = {Room::rm_puzzle, Room::rm_cleaner,        Room::rm_gas,
                       Room::rm_photos, Room::rm_rocket_control, Room::rm_wash};
    service().initialise(device().system() == host::System::ios ? build_settings::ad_key_ios
                                                                : build_settings::ad_key);
    timer[add_banner].start(seconds(5));
    timer[load_interstitial].start(seconds(30));
    // With no previous room, room_start() treats a first banner room as newly entered.
    game().room_pre = game().room_next_ = Room::none;
}

void mediation::on_timer(int number) {
    switch (number) {
    case add_banner: service().add_banner(); break;
    case place_banner:
        if (!game().ad) break;
        if (service().banner_loaded()) {
            set_banner_position(room());
        } else if (!timer[add_banner].running()) {
            // None is loaded and no request is pending, so one is made almost at once; a
            // successful answer starts place_banner again.
            timer[add_banner].start(1);
        }
        break;
    case remove_banner:
        service().remove_banner();
        sd("REMOVE BANNER");
        break;
    case load_interstitial:
        if (!int_load) service().load_interstitial();
        break;
    case allow_interstitial: time_inter = true; break;
    }
}

void mediation::on_answer(const Values& answer) {
    if (answer.text("id") != services::Advertising::id) return;
    const std::string action = answer.text("action").value_or("");
    // A missing status counts as 0, which means failure for a load or a show.
    const double status = answer.number("sta").value_or(0);
    if (answer.text("type") == "inter") on_interstitial_answer(action, status);
    if (answer.text("type") == "banner") on_banner_answer(action, status);
}

void mediation::on_interstitial_answer(const std::string& action, double status) {
    if (action == "load") {
        int_load = status != 0;
        if (!int_load) timer[load_interstitial].start(retry_delay);
    }
    // A failed show and a close are handled alike, so the requester goes on in both cases.
    if ((action == "show" && status == 0) || (action == "close" && status == 1)) end_interstitial();
}

void mediation::on_banner_answer(const std::string& action, double status) {
    if (action == "load" && status == 1) timer[place_banner].start(10);
    if (action == "load" && status != 1) timer[add_banner].start(retry_delay);
    if (action == "click" && is_banner_room(room())) Place::level(*game_suffix()).send("adv_click");
}

void mediation::user_event(int number) {
    switch (number) {
    case hide_banner:
        // Only hidden at first, so that a return within 25 seconds can show the same banner;
        // show_banner stops the removal.
        service().set_banner_visible(false);
        timer[remove_banner].start(seconds(25));
        sd("SET BANNER VIS 0");
        break;
    case show_banner:
        service().set_banner_visible(true);
        timer[remove_banner].stop();
        sd("SET BANNER VIS 1");
        break;
    case request_interstitial:
        // The requester gets no event here, nor when no interstitial is loaded; its own fallback
        // timer has to take it further.
        if (!game().ad || !time_inter) break;
        if (!int_load) return load_interstitial_soon();
        audio().pause_all();
        service().show_interstitial();
        break;
    }
}

void mediation::room_start() {
    // Between two banner rooms room_end() has already kept the banner on. Coming from any other
    // room, it is placed after 40 frames.
    if (!is_banner_room(game().room_pre) && is_banner_room(room())) timer[place_banner].start(40);
}

void mediation::room_end() {
    game().room_pre = room();
    // The banner stays only when both rooms show it, so going to the pause hides it too.
    if (!is_banner_room(room()) || !is_banner_room(game().room_next_))
        return user_event(hide_banner);
    if (game().ad) set_banner_position(game().room_next_);
}

void mediation::draw_over_screen(Canvas& canvas) {
    if (service().banner_on_display()) canvas.strip(glow_strip(service().banner_size()));
}

void mediation::set_banner_position(Room for_room) {
    if (is_banner_room(for_room)) user_event(show_banner);
}

void mediation::load_interstitial_soon() {
    timer[load_interstitial].start(seconds(2));
}

void mediation::give_up_waiting() {
    cb_obj = {};
    audio().resume_all();
}

void mediation::end_interstitial() {
    if (Instance* requester = cb_obj.get()) {
        // Stopped before the event is sent, or the requester could go on twice.
        requester->timer[requester_fallback].stop();
        requester->user_event(cb_ev);
        give_up_waiting();
    } else if (room() != Room::rm_pause) {
        audio().resume_all();
    }
    // The next one is requested after 2 seconds but may not be shown for 30, even when this one
    // failed to show.
    time_inter = int_load = false;
    load_interstitial_soon();
    timer[allow_interstitial].start(seconds(30));
}

}  // namespace orbit
