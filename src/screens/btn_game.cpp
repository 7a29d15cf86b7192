/*
 * Handles one picture of the menu's carousel, from touch to drawing. While held, it feeds the
 * finger's movement to the carousel frame by frame; on release, a touch that stayed close to its
 * start counts as a tap, and the button's state decides what that does. `lock`, `active` and
 * `current` are only read here and must be set from outside. Drawing also has effects: it plays
 * the tick and sets `next_lvl`, which `start_stage` later reports.
 */
#include "screens/btn_game.h"

#include "frame/analytics.h"
#include "frame/drawing.h"
#include "frame/game.h"
#include "frame/saves.h"
#include "frame/sound.h"
#include "frame/sprites.h"
#include "frame/stages.h"
#include "frame/swap_room.h"
#include "screens/captcha_dialog.h"
#include "screens/dlg.h"
#include "screens/menu_carousel.h"

namespace orbit {
namespace {

// A drag of 125 units turns the carousel by one button.
constexpr double buttons_a_unit = 0.008;
constexpr double farthest_tap = 12;
constexpr int solid_alpha = 180;
constexpr Vec2 playable_reach{264, 344};

constexpr Box shown_area{-50, -30, 1074, 600};
constexpr double fading_border = 80;
constexpr Vec2 stage_frame_offset{-3, 2};
constexpr Vec2 coming_soon_frame_offset{4, -3};
constexpr Vec2 frost_offset{3, -2};
constexpr double frost_alpha = 0.6;
constexpr double arrow_height = 120;
constexpr double pulse_period = 50;

int progress() {
    return get_progress(game().cur_chapter);
}

Sprite chapter_picture(const std::string& file, const std::string& cache_name) {
    return loadSprite("menu/" + get_name_chapter(game().cur_chapter) + "/" + file + ".png",
                      cache_name);
}

/// Moves the origin from the centre halfway to the centre of what is solid.
void balance(Sprite picture) {
    const Vec2 centre = picture.size() / 2.0;
    // Set first so that the bounds are measured from the centre. If the solid part of a picture
    // 200 wide is centred 10 to the right of the middle, the origin ends at 105.
    picture.set_origin(centre);
    picture.set_origin(centre + picture.bounds(solid_alpha).centre() / 2.0);
}

void announce_more_stages() {
    if (world().exists<dlg>()) return;
    open_dialog("cooming_soon")
        .set_sprite(chapter_picture("coming_soon_frame", "coming_soon_frame"));
    Place("main_menu").send("coming_soon");
}

}  // namespace

btn_game::btn_game(int index, menu_carousel& carousel) : ind(index), carousel_(carousel) {}

void btn_game::on_create() {
    intro_check = ind == 0;
    // Stages count from 0, so with 12 of them the pictures 0 to 11 are stages and 12 is this one.
    cooming_soon = ind == get_stages_cnt(game().cur_chapter);
    load_pictures();
}

void btn_game::load_pictures() {
    set_sprite(chapter_picture("spr_btngame_" + to_text(ind), "spr_btn_game_" + to_text(ind)));
    balance(sprite());
    s_fmask = loadSprite("menu/spr_btn_game_fa.png", "spr_btn_game_blur");
    s_play = loadSprite("menu/spr_btn_game_play_0.png", "spr_btn_game_play");
    if (cooming_soon) {
        s_act_frame = chapter_picture("spr_btngame1_frame_1_cooming_soon", "spr_btn_cooming_act");
    } else if (is_info_stage(ind)) {
        s_act_frame = chapter_picture("spr_btngame1_frame_info", "spr_btn_info_act");
    } else {
        s_act_frame = chapter_picture("spr_btngame1_frame_1", "spr_btn_game_act");
    }
}

void btn_game::press() {
    // Also when a second finger takes over, or the carousel would leap by the gap between the two.
    finger_before_ = mt_mouse;
    menu_carousel* carousel = carousel_.get();
    // A wide view reaches the places where buttons are parked unseen.
    if (md || !visible || !carousel) return;
    // Drops any journey under way, which would otherwise pull against the finger.
    carousel->move_to.reset();
    carousel->md = md = click = true;
    press_point_ = mt_mouse;
}

void btn_game::step() {
    // The play icon hangs over the picture's lower edge, and is the first thing that a child taps.
    const bool playable = active && !lock && !cooming_soon;
    mask = playable ? builtin_mask("btn_game_playable", playable_reach) : Sprite();

    menu_carousel* carousel = carousel_.get();
    if (!md || !carousel) return;
    // The movement since the last frame, not since the press. A finger going left gives a positive
    // value.
    carousel->d_pos = (finger_before_.x - mt_mouse.x) * buttons_a_unit;
    finger_before_ = mt_mouse;
    // Not restored within the touch: a finger that strays and comes back is still dragging.
    if (strayed()) click = false;
}

bool btn_game::strayed() const {
    return glm::distance(mt_mouse, press_point_) > farthest_tap;
}

void btn_game::global_release() {
    menu_carousel* carousel = carousel_.get();
    if (!md || !carousel) return;
    // Let go before the tap is judged, so that the carousel is released even when a window covers
    // it.
    carousel->md = md = false;
    // A quick flick may do all its moving in the frame in which it ends.
    if (strayed()) click = false;
    // A finger lifted behind a window that opened while it was down, or cancelled by the system,
    // chooses nothing.
    const bool covered = world().exists<captcha_dialog>() || world().exists<dlg>();
    if (click && !covered && !runtime().suspended()) tapped(*carousel);
}

void btn_game::tapped(menu_carousel& carousel) {
    // The order of the cases matters. A locked picture sends the carousel back to the child's
    // progress even when it stands at the top, and an open one has to reach the top before a tap
    // can start it or announce more stages.
    if (lock) {
        carousel.move_to = progress();
        if (active) Place("main_menu").send("action+2");
    } else if (!active) {
        carousel.move_to = ind;
    } else if (cooming_soon) {
        announce_more_stages();
    } else {
        start_stage();
    }
}

void btn_game::start_stage() {
    snd(Sfx::click);
    // Stored before the calls below choose the minigame position and the next room.
    game().cur_stage = ind;
    game().setting.set("last_" + get_name_chapter(game().cur_chapter), ind);
    set_setting();
    Place("main_menu").send(next_lvl ? "action+0" : "action+1");
    if (intro_check) game().intro = true;
    game().minigame_pos = get_minigame_pos();
    room_goto_ext(take_next_room(), Transition::slide);
}

void btn_game::draw(Canvas& canvas) {
    tick_on_reaching_the_top();
    const auto fading =
        canvas.use(shd_rectCutOutSmooth, {{"v_rect", shown_area}, {"f_border", fading_border}});
    draw_self(canvas);
    if (active) {
        s_act_frame.draw(canvas,
                         look_at(cooming_soon ? coming_soon_frame_offset : stage_frame_offset));
    }
    // A locked picture ends here, without play icon or arrow, and leaves `next_lvl` as it was.
    if (lock) {
        Look frost = look_at(frost_offset);
        frost.alpha *= frost_alpha;
        return s_fmask.draw(canvas, frost);
    }
    if (cooming_soon) return;
    if (active) draw_play_icon(canvas);
    if (current) {
        builtin_sprite("spr_cur_arrow")
            .draw(canvas, {.position = {x, y - arrow_height * scale.y}, .scale = {0.8, 0.8}});
        next_lvl = true;
    }
}

void btn_game::tick_on_reaching_the_top() {
    // `snap_played` starts as true, so a button that is already at the top when first drawn makes
    // no sound. After that it holds the state at the last draw, and one arrival gives one tick.
    if (active && !snap_played) snd(Sfx::carousel_tick);
    snap_played = active;
}

void btn_game::draw_play_icon(Canvas& canvas) {
    const double phase = std::fmod(ph, pulse_period) / pulse_period;
    // The pulse runs from 0.92 up to 1.1 and back. The sine is 0 at both ends of the period, so
    // the wrap does not show.
    const double pulse = 0.92 + 0.18 * std::sin(phase * std::numbers::pi);
    // The phase moves on with each draw, faster while the icon is large; one pulse takes about 64
    // draws.
    ph += 0.76 * pulse;
    s_play.draw(canvas, {.position = position(), .scale = scale * pulse});
}

Look btn_game::look_at(Vec2 offset) const {
    return {.position = position() + offset, .scale = scale, .alpha = alpha};
}

}  // namespace orbit
