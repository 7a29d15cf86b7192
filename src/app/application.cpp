/*
 * Builds the game on a host and enters its first room; after that, each frame() hands the window's
 * waiting events to the runtime, runs one step and, unless the game is suspended, draws and shows
 * the result.
 */
#include "app/application.h"

#include "app/rooms.h"
#include "app/wiring.h"
#include "frame/swap_room.h"

namespace orbit {

Application::Application(host::Host given, const services::Addresses& addresses, std::uint64_t seed)
    : host(std::move(given)),
      runtime(host, seed),
      services(runtime, addresses),
      game(runtime, services, make_wiring()) {
    add_rooms(runtime.world);
    room_goto(Room::rm_start);
    runtime.world.change_room();
}

void Application::frame() {
    for (const host::Event& event : host.window->poll()) runtime.handle(event);
    runtime.run_frame();
    if (runtime.suspended()) return;
    runtime.screen.render();
    host.window->present();
}

}  // namespace orbit
