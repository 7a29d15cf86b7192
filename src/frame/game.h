#pragma once

#include <array>
#include <deque>
#include <map>
#include <string>
#include <vector>

#include "frame/basics.h"
#include "frame/saved_map.h"
#include "frame/wiring.h"
#include "services/services.h"

namespace orbit {

/// The language code that stands for "not chosen yet".
inline constexpr std::string_view no_language = "XX";

/// The state that the whole game shares, with its start-up values. There is one at a time, and
/// `game()` is the way to it.
struct Game {
    Game(engine::Runtime& runtime, services::Services& services, Wiring wiring);
    ~Game();
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    engine::Runtime& runtime;
    services::Services& services;
    const Wiring wiring;

    // Where the child is.
    int cur_chapter = 0;
    int cur_stage = 0;
    /// The rooms of this stage that are still to come.
    std::deque<Room> minigame_pos;
    /// The room left last, and the room being entered.
    Room room_pre = Room::none;
    Room room_next_ = Room::none;
    /// A story is due or playing.
    bool intro = false;
    bool outro = false;

    // The saved maps, and what start-up takes from them.
    SavedMap setting;
    SavedMap metrica;
    SavedMap updMap;
    SavedMap intro_outro;
    SavedMap date_install;
    std::string metrica_inst = "inst";
    std::string current_mod{no_language};
    bool sound = true;
    bool music = true;
    int run_count = 0;

    // Switches.
    bool ad = true;
    /// Puzzle parts snap while they are dragged rather than when they are let go.
    bool auto_puzzle = true;
    /// Analytics events are also written to "log_analitika.txt".
    bool event_log_save = false;
    /// The kind of update prompt to offer.
    std::optional<int> priority;
    /// Seconds without progress before a hint.
    double help_timer = 8;

    // Notes from one object to another.
    /// The child has just acted, so a hint that is under way is not wanted any more.
    bool help_destr = false;
    /// The next main menu greets the child; plays "gc_again_iss"; plays "coming_soon".
    bool hello = false;
    bool kostyl = false;
    bool cooming_soon = false;
    /// The last stage was left for the menu from its last room.
    bool skip_last = false;
    /// The tutorial hand has just placed a puzzle part.
    bool after_tutor = false;
    /// A voice pack was asked for by the device's language, not by a tap.
    bool auto_lang = false;

    // The view in room units, and the shown picture in pixels.
    double view_x = 0, view_y = 0, view_x_2 = room_width, view_y_2 = room_height;
    double game_width = room_width, game_height = room_height;
    double display_w = room_width, display_h = room_height;
    double deltaH = 0;

    // Sprites.
    /// The cached sprites in the order of loading, and their cache names.
    std::deque<OwnedSprite> load_res;
    std::deque<std::string> load_res_name;
    std::map<std::string, OwnedSprite, std::less<>> builtin_sprites;
    std::array<OwnedSprite, 21> spr_text;

    // Sound.
    std::deque<Sound> sound_session;
    /// Shown by the debug overlay.
    std::vector<Sound> sound_list;
    /// Effects and phrases that the cartoons play in turn.
    std::deque<std::string> queue_sfx;
    std::deque<std::string> action_sound;
    /// The stories' pauses in seconds, and their further delays in frames.
    std::vector<double> time_between_snd;
    std::vector<int> time_snd_offset;

    /// The rooms that show the banner.
    std::vector<Room> ads_list;
    std::optional<Vec2> rocket_stand_pos;
    /// Where the dialog layout tool finds its sources; empty when there are none.
    std::string project_directory;

    // The fuel station.
    std::string color = "white";
    int combination_num = -1;
    bool is_rocket_fuel = false;
    bool first_tutor = false;
    bool g3_tutorial_on = false;
    /// By colour name: the next visit shows the second arrangement of the guns.
    std::map<std::string, bool, std::less<>> g3_fuel_colour_order;
    double scale_for_banner = 0;
};

Game& game();

inline engine::Runtime& runtime() {
    return game().runtime;
}
inline engine::World& world() {
    return runtime().world;
}
inline engine::Audio& audio() {
    return runtime().audio;
}
inline engine::Random& chance() {
    return runtime().random;
}
inline host::Device& device() {
    return *runtime().host.device;
}
inline Room room() {
    return static_cast<Room>(world().room());
}

/// Whether this is the developer's desktop run.
inline bool on_windows() {
    return device().system() == host::System::windows;
}

/// Whether a room that is ending is only being kept for the pause menu.
inline bool kept_for_pause() {
    return world().room_persistent();
}

/// The frames without progress before a hint.
inline double hint_delay() {
    return seconds(game().help_timer);
}

}  // namespace orbit
