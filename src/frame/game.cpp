#include "frame/game.h"

#include "frame/saves.h"
#include "frame/sprites.h"

namespace orbit {
namespace {

Game* current = nullptr;

}  // namespace

Game::Game(engine::Runtime& runtime, services::Services& services, Wiring wiring)
    : runtime(runtime),
      services(services),
      wiring(std::move(wiring)),
      setting("setting.json", setting_defaults()),
      metrica("metrica.json", metrica_defaults()),
      updMap("upd.map", update_defaults()),
      intro_outro("intro_outro.json", story_defaults()),
      date_install("install_date.json", install_defaults(runtime.host.device->now())) {
    current = this;
    // A picture whose file turns out to be damaged only when it is decoded.
    runtime.sprites.on_failure = sprite_load_failed;
}

Game::~Game() {
    runtime.sprites.on_failure = {};
    current = nullptr;
}

Game& game() {
    return *current;
}

}  // namespace orbit
