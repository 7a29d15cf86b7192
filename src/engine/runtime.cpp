/*
 * Wires the engine's parts to one host and drives them frame by frame. Events between frames only
 * queue input or set flags; run_frame then advances overlays, shares out input, updates the world,
 * and records the room before the overlays. Overlays are drawn from first to last and offered
 * input from last to first, so the topmost has first claim.
 */
#include "engine/runtime.h"

namespace engine {

Runtime::Runtime(host::Host& host, std::uint64_t seed)
    : host(host),
      random(seed),
      sprites(host.assets),
      screen(*host.window, graphics, sprites),
      lettering(*host.typesetter, sprites),
      notices(*host.device, lettering),
      audio(*host.mixer, host.assets / "sfx"),
      world([&host](const std::string& line) { host.device->print(line); }),
      started_(host.device->now()) {
    audio.on_unknown = [this](const std::string& name) { world.report("unknown sound: " + name); };
    // The room that was left must not keep its pictures while the next one loads its own.
    world.on_leave = [this] { screen.forget_game_picture(); };
}

void Runtime::handle(const host::Event& event) {
    if (const auto* touch = std::get_if<host::TouchEvent>(&event)) input.queue(*touch);
    if (const auto* key = std::get_if<host::KeyEvent>(&event)) input.queue(*key);
    if (std::holds_alternative<host::QuitEvent>(event)) end_game();
    if (const auto* change = std::get_if<host::SuspendEvent>(&event)) {
        suspended_ = change->suspended;
        // Drops input in progress, as its end may not arrive while the game is suspended.
        if (suspended_) input.cancel();
    }
}

void Runtime::run_frame() {
    // The first frame after a suspension still runs in full and puts the mixer to sleep at its
    // end; later ones stop here until the game resumes.
    if (ended_ || (suspended_ && asleep_)) return;
    if (asleep_) host.mixer->set_suspended(asleep_ = false);

    ++frames_;
    host.network->poll();
    for (Overlay* overlay : overlays_) overlay->advance();
    take_input();
    world.update(input);

    world.draw(screen.begin_room());
    Canvas& over = screen.begin_overlay();
    world.draw_over(over);
    for (Overlay* overlay : overlays_) overlay->draw(over);

    audio.advance();
    world.end_frame();
    if (suspended_) host.mixer->set_suspended(asleep_ = true);
}

void Runtime::take_input() {
    // Stops at the first overlay that takes the input, so those beneath are not asked.
    const auto any_overlay = [&](auto takes) {
        return std::any_of(overlays_.rbegin(), overlays_.rend(), takes);
    };
    input.begin_frame(screen.window_to_room(), [&](Vec2 pixel) {
        // Overlays work in the port's pixels, while the game gets its touches in room units.
        const Vec2 point = screen.window_to_port()(pixel);
        return any_overlay([&](Overlay* overlay) { return overlay->take_touch(point); });
    });
    if (input.pressed_keys().contains(Key::back) &&
        any_overlay([](Overlay* overlay) { return overlay->take_back_key(); })) {
        // Removes the press before the world's update can see it.
        input.take_press(Key::back);
    }
}

void Runtime::randomize() {
    const auto lasted = host.device->now() - started_;
    // Dividing by one microsecond turns the duration into a plain count, whatever the clock's own
    // tick.
    random.mix(static_cast<std::uint64_t>(lasted / std::chrono::microseconds(1)));
}

}  // namespace engine
