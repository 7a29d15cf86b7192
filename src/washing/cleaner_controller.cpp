/*
 * Sets up the vacuum game and decides when it hints and when it ends. Creation places the nozzle
 * and the crumbs, and step() then waits until no crumb exists and runs the ending once. Idle hints
 * go through one timer: step() arms it while busy is false, and the hint hand clears busy when it
 * is done.
 */
#include "washing/cleaner_controller.h"

#include "frame/bg.h"
#include "frame/fsnd.h"
#include "frame/helpers.h"
#include "frame/sprites.h"
#include "frame/stages.h"
#include "washing/cleaner.h"
#include "washing/cleaner_help.h"
#include "washing/crumb.h"

namespace orbit {
namespace {

constexpr int crumb_kinds = 17;

Vec2 any_crumb_place() {
    return Vec2{chance().whole(220, 760), chance().whole(100, 475)};
}

}  // namespace

void cleaner_controller::on_create() {
    set_background("background/stage_11_bg.png", "cleaner_bg");
    instance_create<cleaner>({900, 320});
    active = cleaner_tutorial_done();
    scatter_crumbs();
    const Phrase opening = snd_lfplay("ph_lets_wash_iss_" + to_text(game().cur_stage + 1));
    // finish() clears this again, which keeps the ending from running in each later step without
    // crumbs.
    check = true;
    // On a first visit step() arms no hint, so the first hand is timed here, half a second after
    // the opening phrase.
    if (!cleaner_tutorial_done()) timer[hint].start(seconds(opening.length() + 0.5));
    vacuum_cleaning().send("enter");
}

void cleaner_controller::scatter_crumbs() {
    for (int kind = 1; kind <= crumb_kinds; ++kind) {
        const std::string piece = "piece_" + to_text(kind);
        crumbs_img.push_back(
            loadSprite("minigames/game_cleaner/crumbs/" + piece + ".png", "spr_" + piece));
    }
    for (int i = 0; i < crumbs_cnt; ++i) {
        Vec2 place = any_crumb_place();
        // A place already taken is drawn once more, and the second draw is kept as it comes.
        if (std::count(crumbs_pos.begin(), crumbs_pos.end(), place) > 0) place = any_crumb_place();
        crumbs_pos.push_back(place);
        // The pictures piece_1 to piece_17 lie at indexes 0 to 16.
        instance_create<crumb>(place).set_sprite(crumbs_img[chance().whole(0, crumb_kinds - 1)]);
    }
}

void cleaner_controller::step() {
    if (check && !world().exists<crumb>()) finish();
    const auto* nozzle = world().first<cleaner>();
    if (busy || !nozzle || nozzle->md || !cleaner_tutorial_done()) return;
    busy = true;
    timer[hint].start(hint_delay());
}

void cleaner_controller::finish() {
    check = false;
    // leave() clears md, after which a release would no longer remove the airflow, so it has to go
    // here.
    world().destroy_all<airflow_ts>();
    snd_lfplay(short_praise());
    for (cleaner& nozzle : world().all<cleaner>()) nozzle.leave();
    vacuum_cleaning().send("exit");
    timer[go_on].start(seconds(1) + 10);
}

void cleaner_controller::on_timer(int number) {
    if (number == go_on) return advance_stage();
    // Once the crumbs are gone there is nothing left to hint at.
    const auto* nozzle = world().first<cleaner>();
    if (nozzle && check) instance_create<cleaner_help>(nozzle->position());
}

void cleaner_controller::key_pressed(Key key) {
    // With the flag reset, the next hint hand runs as on a first visit, and step() arms no idle
    // hint until that hand has stored the flag again.
    if (key == Key::space) game().setting.set("tutor_cleaner", 0);
}

Place vacuum_cleaning() {
    return Place::level("_vacuum_cleaning");
}

bool cleaner_tutorial_done() {
    return game().setting.flag("tutor_cleaner");
}

}  // namespace orbit
