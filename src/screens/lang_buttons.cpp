/*
 * Lets the player pick a language and leave the language room. A tap on a language whose voices
 * are present adopts it at once; otherwise the button asks `lang_control` for the download. The
 * flags that `lang_control` sets on a button when it builds the grid decide its badges, greying
 * and glow.
 */
#include "screens/lang_buttons.h"

#include "frame/analytics.h"
#include "frame/game.h"
#include "frame/sprites.h"
#include "frame/swap_room.h"
#include "screens/dlg.h"
#include "screens/lang_control.h"

namespace orbit {
namespace {

constexpr Colour hl_color = Colour::hex(0xC0C0C0);
constexpr double glow_speed = 0.06;
constexpr Vec2 glow_offsets[] = {{4, 4}, {4, -4}, {-4, 4}, {-4, -4}};
constexpr Vec2 badge_offset{80, 0};

/// A picture's shape in the flat colour of its tint.
constexpr Shader shd_colf{.name = "shd_colf", .fragment = "return v_colour * texel(v_uv).a;"};

// Weights the channels by their brightness to the eye. The weights add up to 1, so white stays
// white, while pure green becomes a grey of 0.587. Alpha is kept.
constexpr Shader shd_desaturateL{
    .name = "shd_desaturateL",
    .fragment = R"(
        vec4 colour = texel(v_uv) * v_colour;
        return vec4(vec3(dot(colour.rgb, vec3(0.299, 0.587, 0.114))), colour.a);)",
};

}  // namespace

std::string language_picture_path(const std::string& code) {
    return "lang/spr_lang_" + code + ".png";
}

void btn_lang::on_create() {
    btn_auto_align = false;
    set_sprite(loadSprite(language_picture_path(locale), "spr_lang_" + locale));
    no_network_badge_ = loadSprite("lang/spr_no_wifi.png", "wifi");
    check_mark_ = loadSprite("lang/spr_check.png", "spr_sel");
    download_badge_ = loadSprite("lang/spr_download.png", "spr_download");
}

void btn_lang::press() {
    btn::press();
    // A tap is a choice by hand, so it withdraws the flag that `follow_device_language()` raises.
    game().auto_lang = false;
}

void btn_lang::act() {
    lang_control* control = world().first<lang_control>();
    if (!download) {
        // The greeting flag is raised only when the language really changes, so this must be
        // compared before `adopt_language()` overwrites the current one.
        if (game().current_mod != locale) game().hello = true;
        adopt_language(locale);
    } else if (!device().online() || !control || !control->start_download(locale)) {
        // Being offline, having no control in the room and a refused download all end in the same
        // dialog.
        open_dialog("no_inet");
    }
    report_language("tap", locale);
}

void btn_lang::draw(Canvas& canvas) {
    if (blink) draw_glow(canvas);
    if (online || !download) return draw_with_badges(canvas);
    // The shader stays in use until `grey` goes out of scope, so the badges below turn grey too.
    const auto grey = canvas.use(shd_desaturateL);
    draw_with_badges(canvas);
    no_network_badge_.draw(canvas, {.position = position(), .scale = {0.7, 0.7}});
}

void btn_lang::draw_glow(Canvas& canvas) {
    hl_alpha += glow_speed;
    // Subtracting 2 keeps the overshoot, so 2.04 goes on from 0.04. The opacity is the distance
    // from 1: 0.5 gives 0.5, 1 gives 0 and 1.5 gives 0.5 again, which makes a smooth pulse.
    if (hl_alpha > 2) hl_alpha -= 2;
    const auto flat = canvas.use(shd_colf);
    for (const Vec2 offset : glow_offsets) {
        sprite().draw(canvas, {.position = position() + offset,
                               .scale = scale,
                               .colour = hl_color,
                               .alpha = std::abs(hl_alpha - 1)});
    }
}

void btn_lang::draw_with_badges(Canvas& canvas) const {
    draw_self(canvas);
    const Look badge{.position = position() + badge_offset, .scale = scale};
    if (sel) check_mark_.draw(canvas, badge);
    if (download) download_badge_.draw(canvas, badge);
}

void btn_loc_back::on_create() {
    btnBack::on_create();
    if (first_launch()) alpha = 0.3;
}

void btn_loc_back::act() {
    // With no language chosen there is nothing to go back to; the faded look from `on_create()`
    // shows this.
    if (first_launch()) return;
    game().services.catalogue.cancel();
    const lang_control* control = world().first<lang_control>();
    // While progress news is coming in, the language room is entered afresh, which brings back the
    // grid that the download had removed. Otherwise the button leads to the menu.
    room_goto_ext(control && control->download ? Room::rm_langSel : Room::rm_menu,
                  Transition::fade);
    Place("language_menu").send("tap_back");
}

}  // namespace orbit
