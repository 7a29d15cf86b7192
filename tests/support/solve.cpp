/*
 * Finishes whole mini-games by handing each room to the solver written for it. A chapter is the
 * same step repeated: note the room, solve it, and look at which room the game has moved on to,
 * until that is the menu.
 */
#include "support/solve.h"

#include "frame/mediation.h"
#include "support/menus.h"
#include "support/solve_fuelling.h"
#include "support/solve_puzzles.h"
#include "support/solve_scenes.h"
#include "support/solve_washing.h"

namespace orbit {

void solve_room(Play& play) {
    switch (room()) {
    case Room::rm_puzzle: solve_puzzle(play); break;
    case Room::rm_gas: solve_fuel_station(play); break;
    case Room::rm_pistol: solve_pistol_game(play); break;
    case Room::rm_canister: solve_canister_game(play); break;
    case Room::rm_action_lvl: solve_cartoon(play); break;
    case Room::rm_wash: solve_wash(play); break;
    case Room::rm_cleaner: solve_cleaner(play); break;
    case Room::rm_rocket_control: solve_rocket_course(play); break;
    case Room::rm_photos: solve_photo_game(play); break;
    case Room::rm_parad: solve_parade(play); break;
    default: throw std::runtime_error("no game to finish in " + world().room_name());
    }
    // Goes on at once when no stage-complete screen is showing, and otherwise allows it 400
    // frames.
    play.step_until([] { return !game().wiring.stage_complete_showing(); }, 400);
}

void wait_for_an_interstitial(Play& play) {
    play.step_until([] {
        const mediation* ads = world().first<mediation>();
        // The object may not exist yet, which counts as still waiting.
        return ads && ads->int_load;
    });
}

std::vector<Room> play_chapter(Play& play) {
    start_stage_from_menu(play, 0);
    std::vector<Room> played;
    while (room() != Room::rm_menu) {
        // Noted before solving, since solving may leave the room. A room without a solver ends the
        // loop by the throw in `solve_room`.
        played.push_back(room());
        solve_room(play);
    }
    return played;
}

}  // namespace orbit
