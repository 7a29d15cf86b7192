// What page/main.js calls: the browser owns the loop and asks for each frame.

#include <emscripten/bind.h>
#include <emscripten/html5.h>

#include "app/application.h"
#include "host/web/web.h"

namespace {

using emscripten::val;

std::unique_ptr<orbit::Application> application;
/// The sounds and voice files that were started last, the oldest first.
std::vector<std::string> heard;

void note_sound(const std::string& name) {
    constexpr std::size_t remembered = 20;
    if (heard.size() == remembered) heard.erase(heard.begin());
    heard.push_back(name);
}

/// Takes over the WebGL 2 context that the page has made; it serves every run of the game.
bool open_graphics() {
    EmscriptenWebGLContextAttributes attributes;
    emscripten_webgl_init_context_attributes(&attributes);
    attributes.majorVersion = 2;
    const auto context = emscripten_webgl_create_context("#game", &attributes);
    return context > 0 && emscripten_webgl_make_context_current(context) == 0;
}

void start(const std::string& assets, const std::string& saves, const std::string& services,
           const std::string& analytics) {
    host::Host host{.assets = assets,
                    .saves = saves,
                    .window = host::web::open_window(),
                    .device = host::web::make_device(),
                    .typesetter = host::web::make_typesetter(),
                    .network = host::web::make_network(),
                    .mixer = host::Mixer::open_default()};
    const auto seed = static_cast<std::uint64_t>(host.device->now().time_since_epoch().count());
    application = std::make_unique<orbit::Application>(
        std::move(host), services::Addresses{services, analytics}, seed);
    application->runtime.audio.on_start = note_sound;
}

/// False once the game has ended; it can then be started again.
bool frame() {
    application->frame();
    if (application->runtime.ended()) application.reset();
    return application != nullptr;
}

/// The room and what is in it, for tests and the console; null while no game runs. Boxes are in
/// the canvas's pixels.
val list() {
    if (!application) return val::null();
    engine::Runtime& runtime = application->runtime;
    const engine::Transform to_window = runtime.screen.window_to_room().inverse();
    const auto describe = [&](const engine::Box& room_box) {
        const engine::Box box = to_window(room_box);
        return val::array(std::vector{box.left, box.top, box.right, box.bottom});
    };
    val instances = val::array();
    for (const engine::Instance& instance : runtime.world.all()) {
        val entry = val::object();
        entry.set("id", instance.id());
        entry.set("object", instance.object_name());
        entry.set("x", to_window(instance.position()).x);
        entry.set("y", to_window(instance.position()).y);
        entry.set("visible", instance.visible);
        entry.set("box", instance.box() ? describe(*instance.box()) : val::null());
        entry.set("sprite", instance.sprite().name());
        instances.call<void>("push", entry);
    }
    val listing = val::object();
    listing.set("frame", runtime.frames());
    listing.set("room", runtime.world.room_name());
    listing.set("heard", val::array(heard));
    listing.set("instances", instances);
    return listing;
}

}  // namespace

EMSCRIPTEN_BINDINGS(orbit_crew) {
    emscripten::constant("framesASecond", engine::frames_a_second);
    emscripten::function("openGraphics", open_graphics);
    emscripten::function("start", start);
    emscripten::function("frame", frame);
    emscripten::function("list", list);
}
