/*
 * Fills in the functions through which the game opens dialogs and the stage's end, and asks what
 * is showing. The lambdas call world() when they are used, not when they are made, as
 * make_wiring() runs before the game is constructed.
 */
#include "app/wiring.h"

#include "frame/helpers.h"
#include "puzzles/pult.h"
#include "scenes/win_end.h"
#include "screens/dlg.h"
#include "screens/menu_bg.h"

namespace orbit {

Wiring make_wiring() {
    Wiring wiring;

    wiring.open_dialog = open_dialog;
    wiring.dialog_open = [] { return world().exists<dlg>(); };
    wiring.create_menu_bg = [](Vec2 place) { instance_create<menu_bg>(place); };
    wiring.button_frozen = [] {
        // first() gives a null pointer when no button matches.
        return world().first<btn>([](const btn& button) { return button.btn_frozen; }) != nullptr;
    };

    wiring.show_stage_complete = [] {
        // A second one would go on a second time, past the next stage.
        if (!world().exists<win_end>()) instance_create<win_end>(room_centre);
    };
    wiring.stage_complete_showing = [] { return world().exists<win_end>(); };

    wiring.food_warming = [] { return world().exists<pult>(); };

    return wiring;
}

}  // namespace orbit
