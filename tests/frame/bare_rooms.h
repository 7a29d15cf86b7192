#pragma once

#include "frame/mediation.h"
#include "frame/sound.h"
#include "frame/sprites.h"
#include "frame/start.h"
#include "frame/swap_room.h"
#include "frame/touch.h"
#include "frame/view.h"
#include "support/play.h"

namespace orbit {

/// A piece of 100 units square that notes what it is told as "NAME event".
struct Probe : mtObj {
    Probe(Lines& notes, std::string name) : notes(notes), name(std::move(name)) {}

    void on_create() override { mask = builtin_mask("probe", {100, 100}); }
    void press() override { note("press"); }
    void release() override { note("release"); }
    void global_press() override { note("global_press"); }
    void global_release() override { note("global_release"); }
    void back_key() override { note("back"); }
    void key_pressed(Key) override { note("key"); }
    void user_event(int number) override { note(to_text(number)); }
    void note(const std::string& event) { notes.push_back(name + " " + event); }

    Lines& notes;
    std::string name;
};

/// The real game with nothing in its rooms but the dispatcher, so that only the frame acts.
struct BareRooms : Play {
    /// Goes to the main menu, past the logo and the greeting, up to the creation of `mediation`.
    void launch_bare() {
        launch();
        for (int number = 0; number <= int(Room::rm_menu_dev); ++number) {
            world().add_room(number, {"bare", [] {
                                          setup_view();
                                          instance_create<mtPool>({});
                                      }});
        }
        game().current_mod = "en";
        the<start>().on_timer(0);
        step();
        go(Room::rm_menu);
        stop_sound(Sfx::logo_jingle);
        step_until([] { return world().exists<mediation>(); });
        forget();
    }

    static void go(Room to) {
        room_goto_ext(to, Transition::none);
        world().change_room();
    }
    /// Into the pause room and back, as the pause menu does it.
    static void keep_and_pause() {
        world().set_room_persistent(true);
        audio().pause_all();
        room_goto(game().room_next_ = Room::rm_pause);
        world().change_room();
    }
    static void return_to(Room kept) {
        room_goto(kept);
        world().change_room();
        world().set_room_persistent(false);
        audio().resume_all();
    }

    Probe& probe(const std::string& name, Vec2 position = {}, double depth = 0) {
        return world().create<Probe>(position, depth, notes, name);
    }
    Lines take_notes() { return std::exchange(notes, {}); }

    Lines notes;
};

}  // namespace orbit
