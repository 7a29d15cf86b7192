/*
 * Plays three fuelling rooms by touch. Each solver hands one move to a shared loop, which offers
 * it again and again until the room's key piece is gone or the stage-complete screen shows. A move
 * therefore reads the state afresh and does nothing while no touch would help.
 */
#include "support/solve_fuelling.h"

#include "fuelling/fuel_canister.h"
#include "fuelling/fuel_controller.h"
#include "fuelling/g3_machine.h"
#include "fuelling/g3_pump.h"
#include "fuelling/gfuel_pistol.h"
#include "fuelling/tapper.h"

namespace orbit {
namespace {

/// Offers `move` every frame for as long as the room with a `Piece` in it is being played.
template <class Piece>
void play_out(Play& play, const std::function<void()>& move) {
    const Ref<Piece> piece = Play::the<Piece>();
    const auto over = [&] { return !piece || game().wiring.stage_complete_showing(); };
    play.step_until([&] {
        // A move runs frames of its own and may end the room, so the end is tested again after it.
        if (!over()) move();
        return over();
    });
}

}  // namespace

void drop_at_filler(Play& play, const g3_gun& gun, Vec2 miss) {
    // The drag is relative, since the finger holds the gun's middle and not its nozzle: with the
    // nozzle at (100, 50) and the filler at (300, 80), the finger travels (200, 30).
    const Vec2 way = Play::the<g3_machine>().filler() + miss - gun.nozzle();
    play.drag(gun.position(), gun.position() + way);
}

void solve_fuel_station(Play& play) {
    play_out<g3_machine>(play, [&] {
        const g3_gun& gun = *right_gun();
        const g3_pump* pump = world().first<g3_pump>();
        if (!gun.busy && !gun.on_path()) {
            drop_at_filler(play, gun);
        } else if (pump && pump->act && !pump->busy && Play::the<g3_station>().f_max < 1) {
            play.tap(pump->box()->centre());
        }
    });
}

void solve_pistol_game(Play& play) {
    play_out<gfuel_pistol>(play, [&] {
        const auto& pistol = Play::the<gfuel_pistol>();
        if (pistol.busy) return play.tap(Play::the<tapper>().box()->centre());
        const Vec2 grip = pistol.box()->centre();
        play.drag(grip, grip + pistol.filler() - pistol.position());
    });
}

void solve_canister_game(Play& play) {
    play_out<fuel_controller>(play, [&] {
        const fuel_canister* canister = world().first<fuel_canister>();
        if (canister && !canister->is_used) play.drag(canister->position(), canister->pour_point());
    });
}

}  // namespace orbit
