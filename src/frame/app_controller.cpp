/*
 * Looks after what outlasts a single room: texts, remote configuration, music, greetings and the
 * memory of update prompts. Creation loads the texts, sets the configuration defaults and starts
 * timers, one of which applies the story switches; a later answer from the configuration service
 * starts that timer again. Each room start chooses the music, and entering the main menu can also
 * bring a rating offer and a spoken greeting, both of which depend on `first_start`.
 */
#include "frame/app_controller.h"

#include "frame/analytics.h"
#include "frame/drawing.h"
#include "frame/fsnd.h"
#include "frame/helpers.h"
#include "frame/mediation.h"
#include "frame/saves.h"
#include "frame/sound.h"
#include "frame/stages.h"
#include "frame/text_sprites.h"

namespace orbit {
namespace {

using enum Room;

constexpr const char* configuration_defaults =
    "priority_update;0;Auto_puzzle;1;intro_ab_test;0;intro_on;1";
constexpr int starts_between_rate_offers = 3;

// The menu-like rooms swap the action music for the menu's, and the others do the reverse.
// `rm_start` and `rm_pause` only stop the menu music, so action music that is already playing goes
// on through the pause.
void choose_music() {
    if (equals_to_oneof(room(), rm_parad, rm_langSel, rm_canister, rm_menu, rm_parental,
                        rm_menu_dev)) {
        keep_music_playing(Sfx::menu_snd);
        stop_sound(Sfx::actions_snd);
        return;
    }
    stop_sound(Sfx::menu_snd);
    if (!equals_to_oneof(room(), rm_start, rm_pause)) keep_music_playing(Sfx::actions_snd);
}

void apply_story_switches() {
    const services::RemoteConfig& remote = game().services.remote_config;
    SavedMap& stories = game().intro_outro;
    stories.set("experiment_enable", remote.number("intro_ab_test"));
    stories.set("movies_enable", remote.number("intro_on"));
    if (stories.flag("experiment_enable")) {
        // A value below 0 means that no group has been drawn yet. Once 0 or 1 is stored it is
        // kept, so applying the configuration again does not move a player to the other group,
        // though the event is sent each time.
        const bool undecided = stories.number("show_movie") < 0;
        if (undecided) stories.set("show_movie", chance().whole(0, 1));
        send_event(event_prefix() + "_a_b_tests_events_intro",
                   {"a_b_tests_variable", to_text(stories.number("show_movie"))});
    } else {
        // Without the experiment the remote switch decides and overwrites any group drawn earlier.
        stories.set("show_movie", stories.number("movies_enable"));
    }
    stories.save();
    sd("Ab test: " + to_text(stories.number("experiment_enable")));
    sd("Enable intro: " + to_text(stories.number("movies_enable")));
}

// Closing an immediate prompt sets a mark; closing a flexible one notes the time and adds one to
// its count. The answer that this is the last version resets all three, and any other event
// changes nothing.
void record_update_answer(const std::string& event) {
    SavedMap& updates = game().updMap;
    if (event == "Immediate_close") updates.set("immediate_start", 1);
    if (event == "Flexible_close") {
        updates.set("last_showFlex", date_time_text(device().now()));
        updates.store("flexible_start", updates.number("flexible_start") + 1);
    }
    if (event == "Last_ver") {
        dlog("last version!");
        updates.set("immediate_start", 0);
        updates.set("last_showFlex", long_ago);
        updates.store("flexible_start", 0);
    }
}

void offer_rating() {
    // On iOS the system is asked whatever the "rate" flag says; elsewhere a set flag keeps the
    // dialog away.
    if (device().system() == host::System::ios) return device().request_review();
    if (!game().setting.flag("rate")) game().wiring.open_dialog("rate_us");
}

void draw_coordinates(Canvas& canvas) {
    constexpr Vec2 size{180, 100};
    constexpr double brd = 4;
    const Vec2 pointer = runtime().input.pointer();
    const Box box = Box{brd, brd, size.x - 2 * brd, size.y - 2 * brd}.moved(pointer);
    canvas.rectangle(box, {black, 0.4});
    canvas.outline(box, {black});
    draw_text_outline_t(canvas, pointer + 9.0,
                        "x:" + to_text(pointer.x) + "#y:" + to_text(pointer.y), white, black, 0.6,
                        0);
}

void draw_sound_list(Canvas& canvas) {
    // In `rm_action_lvl` finished sounds are not weeded out here, so they stay in view.
    if (room() != rm_action_lvl) {
        std::erase_if(game().sound_list, [](Sound sound) { return !sound.playing(); });
    }
    Vec2 place(room_centre.x - 150, 100);
    for (const Sound sound : game().sound_list) {
        const Sprite name = runtime().lettering.get(sound.name(), font0);
        // `place` is the top left corner of a name; adding half the size lines the names up on the
        // left whatever their length.
        name.draw(canvas, {place + name.size() / 2.0, Vec2(1), 0, white});
        place.y += 30;
    }
}

}  // namespace

void app_controller::on_create() {
    persistent = true;
    instance_create<Analytic>({1, 1});
    depth = -200;
    game().room_pre = none;
    timer[start_advertising].start(seconds(1));
    // The texts must be loaded before the sprites are built from them.
    texts.qel_loc_text(game().current_mod);
    build_text_sprites(texts);
    game().services.remote_config.initialise(configuration_defaults);
    game().services.updates.check(std::string(game_version));
    // Applies what is known so far without waiting for the service; `on_answer` starts the same
    // timer when fetched values arrive.
    timer[apply_configuration].start(1);
}

void app_controller::on_timer(int number) {
    // No update prompt has a priority yet, so `offer_update` finds nothing to offer.
    if (number == start_advertising) instance_create<mediation>({1, 1});
    if (number == apply_configuration) apply_story_switches();
}

void app_controller::room_start() {
    choose_music();
    if (room() == rm_menu) enter_menu();
    // Only a return from the language choice can have changed the language, so the texts and their
    // sprites are renewed just then, in that order.
    if (game().room_pre == rm_langSel) {
        texts.qel_change_loc(game().current_mod);
        build_text_sprites(texts);
    }
}

void app_controller::enter_menu() {
    timer[offer_update].start(10);
    // Offered at most once a run, on the first arrival from `rm_start`, and only when the run
    // count divides by 3, as in runs 3, 6 and 9.
    if (first_start && game().room_pre == rm_start &&
        game().run_count % starts_between_rate_offers == 0) {
        offer_rating();
    }
    if (first_start || game().hello) greet();
    // Cleared last, because the rating test and `greet` both read `first_start`.
    first_start = game().hello = false;
}

void app_controller::greet() {
    const bool newcomer =
        get_progress(game().cur_chapter) == 0 && game().metrica.number("session_num") == 1;
    // A newcomer, in the first session and with no progress in the chapter, hears "hello" with
    // `greet_chapter` as its follow-up, which `user_event` answers with the chapter's own line.
    // Later greetings are picked at random and have no follow-up.
    if (first_start && newcomer) {
        snd_lfplay("hello", {*this, greet_chapter});
    } else {
        snd_lfplay(chance().choose({"hello", "gc_hi_long_time_ago"}));
    }
}

void app_controller::room_end() {
    game().sound_list.clear();
}

void app_controller::user_event(int number) {
    if (number == greet_chapter) snd_lfplay("gc_" + get_name_chapter(game().cur_chapter));
}

void app_controller::on_answer(const Values& answer) {
    // An answer without an event becomes an empty text, which matches none of the cases.
    if (answer.text("id") == "Update") record_update_answer(answer.text("event").value_or(""));
    // A missing "fetch" counts as 0, so the switches are applied again only when the answer
    // reports a fetch.
    if (answer.text("id") == "remote_config" && answer.number("fetch").value_or(0) != 0) {
        timer[apply_configuration].start(1);
    }
}

void app_controller::draw_end(Canvas& canvas) {
    if (showCoords) draw_coordinates(canvas);
    draw_sound_list(canvas);
}

void app_controller::key_pressed(Key key) {
    // These keys act on Windows alone; the end key turns the pointer readout of `draw_end` on and
    // off.
    if (!on_windows()) return;
    if (key == Key::end) showCoords = !showCoords;
    if (key == Key::page_up) set_next_lvl(game().cur_stage + 1);
    if (key == Key::alt) game().wiring.open_dialog("start_lang");
}

}  // namespace orbit
