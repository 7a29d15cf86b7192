/*
 * Puts a closing cross on a window and passes its press on as that window's own event.
 */
#include "screens/btn_close.h"

#include "frame/game.h"
#include "frame/sprites.h"

namespace orbit {

void btn_close::on_create() {
    set_sprite(builtin_sprite("btn_close"));
    // It belongs to the window's corner, not to an edge of the view.
    btn_auto_align = false;
}

void btn_close::act() {
    if (Instance* window = obj.get()) window->user_event(ev);
}

btn_close& add_close_button(Instance& window, int close_event) {
    const Box edges = Box::around(window.position(), window.size());
    auto& button = world().create<btn_close>({edges.right - 22, edges.top + 40}, window.depth - 1);
    button.obj = window;
    button.ev = close_event;
    return button;
}

}  // namespace orbit
