/*
 * Steps the application frame by frame against an off-screen host whose device and mixer are
 * replaced, which gives it a virtual clock and a log kept in memory. Input goes straight to the
 * runtime, ahead of the frame that acts on it. Each frame moves the clock, runs the game, draws if
 * asked and reports its times.
 */
#include "playtest/driver.h"

#include <chrono>
#include <ctime>

namespace orbit {
namespace {

using std::chrono::system_clock;

/// The game reports and saves dates, which must not change a run's answers from one day, or one
/// time zone, to another.
constexpr std::chrono::year_month_day first_day{std::chrono::year(2026), std::chrono::March,
                                                std::chrono::day(2)};

/// The local midnight that begins the first day.
system_clock::time_point start_of_first_day() {
    std::tm local{};
    // std::tm counts years from 1900 and months from 0, so 2026 becomes 126 and March becomes 2.
    local.tm_year = static_cast<int>(first_day.year()) - 1900;
    local.tm_mon = static_cast<int>(static_cast<unsigned>(first_day.month())) - 1;
    local.tm_mday = static_cast<int>(static_cast<unsigned>(first_day.day()));
    // A negative flag lets mktime work out whether daylight saving applies on that date.
    local.tm_isdst = -1;
    return system_clock::from_time_t(std::mktime(&local));
}

}  // namespace

class Driver::VirtualDevice final : public host::native::Desktop {
public:
    VirtualDevice(const Options& options, std::vector<std::string>& log)
        : Desktop(options.system, options.language, options.offline), log_(log) {}

    [[nodiscard]] system_clock::time_point now() const override { return now_; }
    void open_url(const std::string& url) override { print("open: " + url); }
    void print(std::string_view line) override { log_.emplace_back(line); }

    // Whole microseconds: at 60 frames a second, for example, a frame is 16,666 and 60 of them
    // make 999,960.
    void pass_frame() { now_ += std::chrono::microseconds(1'000'000 / engine::frames_a_second); }

private:
    std::vector<std::string>& log_;
    system_clock::time_point now_ = start_of_first_day();
};

Driver::Driver(const Options& options) : draw_(options.draw) {
    host::Host host = make_host(options, host::native::WindowMode::offscreen);
    // The plain pointers are kept to reach the device and mixer after the host has moved into the
    // application.
    host.device.reset(device_ = new VirtualDevice(options, log));
    host.mixer.reset(mixer_ = new host::native::LoopbackMixer(engine::frames_a_second));
    application_ = std::make_unique<Application>(std::move(host), options.addresses, options.seed);

    // The start room has already been entered.
    engine::Audio& audio = application_->runtime.audio;
    // Sounds begun while the application was built came before the callback below was set, so they
    // are taken from the audio's list.
    for (const Sound sound : audio.sounds()) heard.push_back(sound.name());
    audio.on_start = [this](const std::string& name) { heard.push_back(name); };
}

void Driver::step(int frames) {
    for (int i = 0; i < frames && !ended(); ++i) run_frame(draw_);
}

void Driver::touch(host::TouchEvent::Phase phase, int finger, Vec2 at) {
    // Kept in room units so that up() can lift the finger where it last was; at() throws for a
    // finger out of range.
    fingers_.at(finger) = at;
    const Vec2 pixel = application_->runtime.screen.window_to_room().inverse()(at);
    application_->runtime.handle(host::TouchEvent{phase, finger, pixel.x, pixel.y});
}

void Driver::key(Key key) {
    application_->runtime.handle(host::KeyEvent{key, true});
    application_->runtime.handle(host::KeyEvent{key, false});
}

void Driver::set_suspended(bool suspended) {
    application_->runtime.handle(host::SuspendEvent{suspended});
}

void Driver::set_offline(bool offline) {
    device_->set_offline(offline);
}

host::Image Driver::shot() {
    run_frame(true);
    return application_->runtime.screen.read();
}

void Driver::run_frame(bool rasterise) {
    const Stopwatch watch;
    engine::Runtime& runtime = application_->runtime;
    device_->pass_frame();
    runtime.run_frame();
    // Taken before the drawing, so that total_ms less this is the cost of rasterising.
    const double logic_ms = watch.ms();
    if (rasterise) {
        runtime.screen.render();
        runtime.graphics.finish();
    }
    const double total_ms = watch.ms();
    longest_frame_ms = std::max(longest_frame_ms, total_ms);
    if (on_frame) on_frame({logic_ms, total_ms, mixer_->mixing_ms()});
}

}  // namespace orbit
