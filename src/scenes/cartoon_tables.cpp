/*
 * Holds the picture and sound names of the stage cartoons and turns them into what the cartoon
 * room needs. The current stage selects a row; from it come the background, the layer files and
 * the effect names, while the phrases are named from the stage number. The sound names go into
 * queues in the game state, from which `take_first` hands them out one by one. The remaining
 * helpers fill backdrop slots on a layer or replace it with a still.
 */
#include "scenes/cartoon_tables.h"

#include <array>

#include "frame/bg.h"
#include "frame/helpers.h"
#include "frame/sprites.h"
#include "frame/stages.h"

namespace orbit {
namespace {

constexpr const char* launch_site = "background/stage_1-4_bg.png";
constexpr const char* station_inside = "background/food_puzzle_bg.png";
/// The bones of the backdrop slots halve what they hold, and a backdrop must fill the room.
constexpr double backdrop_scale = 2;

/// The endings of the effects' names, which all begin "h" + (stage + 1) + "_action_".
using Effects = std::array<const char*, 7>;
// Entries left out are null, and `get_queue_sfx` skips them, so a list may be shorter than seven.
constexpr Effects one_idle{"enter", "idle", "1", "idle", "out"};
constexpr Effects two_idles{"enter", "idle_1", "1", "idle_2", "out"};

struct Cartoon {
    const char* background;
    std::array<const char*, 3> layers;
    Effects effects;
};

// The row's position is the stage number, counted from 0, so rows must stay in stage order.
// `current_cartoon` indexes without a check and needs a stage from 0 to 11.
constexpr Cartoon cartoons[] = {
    {launch_site, {"stage_1.json"}, two_idles},
    {"background/stage_2_bg.png", {"stage_2.json"}, two_idles},
    {launch_site, {"stage_3.json"}, one_idle},
    {launch_site, {"stage_4.json"}, {"enter", "idle_1", "1", "idle_2", "2", "idle_3", "out"}},
    {space_backdrop_path,
     {"stage_5_0.json", "stage_5_1.json", "stage_5_2.json"},
     {"idle", "idle", "1", "idle", "out"}},
    {launch_site, {"stage_6.json"}, one_idle},
    {"background/stage_7_bg.png", {"stage_7.json"}, one_idle},
    {space_backdrop_path, {"stage_8.json"}, {"enter", "idle_1", "1", "idle_2", "idle_2"}},
    {"background/stage_9_bg.png", {"stage_9.json"}, one_idle},
    {"background/stage_10_bg.png", {"stage_10.json", "stage_10_space.json"}, one_idle},
    {station_inside, {"stage_11.json"}, one_idle},
    {station_inside, {"stage_12.json"}, one_idle},
};

const Cartoon& current_cartoon() {
    return cartoons[game().cur_stage];
}

// File and sound names count stages from 1, the game state from 0: stage 4 gives "5", as in
// "stage_5_0.json".
std::string stage_number() {
    return to_text(game().cur_stage + 1);
}

}  // namespace

std::string cartoon_folder(const std::string& name) {
    return "chapter/" + get_name_chapter(game().cur_chapter) + "/" + name + "/";
}

// Despite its name it also changes the room, by setting the background. Unused layer places are
// null and are left out, so the result's size is the number of layers to create.
std::vector<std::string> get_stage_anim() {
    const std::string background = current_cartoon().background;
    set_background(background, background == space_backdrop_path ? "spr_bg_space" : "spr_bg_act");
    std::vector<std::string> files;
    for (const char* file : current_cartoon().layers) {
        if (file) files.emplace_back(file);
    }
    return files;
}

// An information stage gets three phrases and any other stage one: stage 0, if it is not an
// information stage, adds "hiss_1". Nothing is cleared first, so phrases already waiting are
// played before these.
void get_action_sound() {
    const std::string stem = "hiss_" + stage_number();
    if (!get_info_stage_check()) return game().action_sound.push_back(stem);
    for (const char* line : {"_info_1", "_info_2", "_info_3"})
        game().action_sound.push_back(stem + line);
}

// Clearing first drops effects that an earlier cartoon left unplayed. Stage 0 begins with
// "h1_action_enter", then "h1_action_idle_1" and "h1_action_1".
void get_queue_sfx() {
    game().queue_sfx.clear();
    for (const char* effect : current_cartoon().effects) {
        if (effect) game().queue_sfx.push_back("h" + stage_number() + "_action_" + effect);
    }
}

void attach_backdrop(Instance& layer, const std::string& slot, const std::string& attachment,
                     Sprite picture) {
    layer.costume.attachments[slot] = {attachment, picture, backdrop_scale};
}

// The attachment in the first slot doubles as the mark that the work is done. Repeated calls
// therefore return early and do not load the pictures again; taking that attachment away would let
// the next matching call fill both slots anew.
void change_bg_action(Instance& layer, std::string_view animation, int stage,
                      const std::string& first_slot, const std::string& second_slot,
                      const std::string& first_picture, const std::string& second_picture) {
    if (layer.animation() != animation || game().cur_stage != stage ||
        layer.costume.attachments.contains(first_slot)) {
        return;
    }
    attach_backdrop(layer, second_slot, "BG", loadSprite(second_picture, "spr_bg"));
    attach_backdrop(layer, first_slot, "bgSpace", loadSprite(first_picture, "spr_bg_slot"));
}

// The costume is copied along with the sprite, so backdrops attached to the layer stay visible.
// Speed 0 holds the given frame. The layer is destroyed last, since the still is built from its
// fields.
void leave_still(Instance& layer, double frame) {
    auto& still = world().create<empty>(layer.position(), layer.depth);
    still.set_sprite(layer.sprite());
    still.costume = layer.costume;
    still.frame = frame;
    still.animation_speed = 0;
    layer.destroy();
}

std::string take_first(std::deque<std::string>& queue) {
    if (queue.empty()) return "";
    std::string first = std::move(queue.front());
    queue.pop_front();
    return first;
}

}  // namespace orbit
