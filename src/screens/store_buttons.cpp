/*
 * Draws two labelled buttons that lead to store pages, and opens the rating and feedback
 * addresses. Both buttons go through visit_store(), which opens the page only when the device is
 * online and otherwise shows the "no_inet" dialog.
 */
#include "screens/store_buttons.h"

#include "frame/build_settings.h"
#include "frame/game.h"
#include "frame/sprites.h"
#include "frame/text_sprites.h"
#include "screens/dlg.h"

namespace orbit {
namespace {

constexpr Vec2 other_games_label_offset{-30, 5};

void open_developer_page() {
    const bool ios = device().system() == host::System::ios;
    device().open_url(ios ? build_settings::ios_developer_page
                          : build_settings::android_developer_page);
}

void visit_store(void (*open_page)()) {
    if (device().online()) return open_page();
    open_dialog("no_inet");
}

}  // namespace

void btnOther::on_create() {
    set_sprite(builtin_sprite("btnOther"));
}

void btnOther::draw(Canvas& canvas) {
    draw_self(canvas);
    text_sprite(Text::other_games)
        .draw(canvas, {.position = position() + other_games_label_offset, .colour = col});
}

void btnOther::act() {
    visit_store(open_developer_page);
}

void rate_it::on_create() {
    set_sprite(builtin_sprite("rate_it"));
}

void rate_it::draw(Canvas& canvas) {
    draw_self(canvas);
    text_sprite(Text::rate_us).draw(canvas, {.position = position(), .colour = col});
}

void rate_it::act() {
    visit_store(open_rate_page);
}

// Makes no check for a connection itself; rate_it gets one from visit_store(). The mark is stored
// once the page is asked for, whether or not a rating follows.
void open_rate_page() {
    close_dialog();
    device().open_url(std::string(build_settings::android_app_link) + build_settings::package_id);
    game().setting.store("rate", 1);
}

void send_feedback() {
    close_dialog();
    device().open_url(build_settings::feedback_address);
}

}  // namespace orbit
