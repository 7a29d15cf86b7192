/*
 * Loads the menu's animation and takes a depth one below the background's, if there is one.
 */
#include "screens/menu_bg.h"

#include "frame/bg.h"
#include "frame/game.h"
#include "frame/sprites.h"

namespace orbit {

void menu_bg::on_create() {
    set_sprite(loadSprite("background/animation_bg/main_menu.json", "anm_bg"));
    if (const bg* background = world().first<bg>()) depth = background->depth - 1;
}

}  // namespace orbit
