#include "puzzles/puzle_mks_control.h"

#include "frame/bg.h"
#include "frame/sprites.h"

namespace orbit {
namespace {

/// The cutlery needs no warming.
constexpr int unlit_key = 1;
constexpr double lamp_gap = 15;
constexpr Vec2 panel_start{room_width - 110, -room_height};

bool has_food() {
    return game().cur_stage == food_stage;
}

}  // namespace

void puzle_mks_control::on_create() {
    InfoPuzzleControl::on_create();
    set_background("background/food_puzzle_bg.png", "food_bg");
    lay_out<puzle_mks_el, puzle_mks_part>(*this, shuffled_part_numbers(puzzl_name));
    if (has_food()) create_lamps();
    greet();
    wait_for_hint();
    assembly().send("enter");
}

void puzle_mks_control::on_assembled() {
    stop_hints();
    if (!has_food()) return complete_soon();
    // Nothing is left to take from the bar while the panel is worked, so it goes.
    bar_hide = true;
    instance_create<pult>(panel_start, *this);
}

std::string puzle_mks_control::picture_path(const std::string& prefix, int number) const {
    return folder() + prefix + puzzl_name + "_" + to_text(number) + "_0.png";
}

void puzle_mks_control::on_complete() {
    if (auto* panel = world().first<pult>()) panel->stop_hints();
    snd_lfplay(any_praise(), {*this, praise_ended});
}

void puzle_mks_control::report_exit() {
    InfoPuzzleControl::report_exit();
    if (world().exists<pult>()) warming().send("exit");
}

void puzle_mks_control::create_lamps() {
    for (const PuzzleSlot& slot : world().all<PuzzleSlot>()) {
        if (slot.ind == unlit_key) continue;
        const Vec2 below(0, std::floor(slot.sprite().height() / 2) + lamp_gap);
        // One of the slots' pictures is the whole tray, which would hide a lamp behind them.
        auto& light = world().create<lamp>(slot.position() + below, slot.depth - 1);
        light.set_sprite(loadSprite(folder() + "lamp.json", "spr_lamp_off"));
        light.set_animation("idle_0");
        lamp_list.emplace_back(light);
    }
}

void puzle_mks_part::on_placed() {
    std::erase(control_.puzzle_part_list, Ref<PuzzlePart>(*this));
    if (control_.puzzle_part_list.empty()) control_.on_assembled();
    close_bar();
}

}  // namespace orbit
