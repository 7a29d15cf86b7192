/*
 * Covers the page's canvas and input as a `Window`. `poll` first fits the canvas, which refreshes
 * the dimensions that `size` reports, then takes the input the page has gathered and translates
 * it, in order, into events. None of them is a `QuitEvent`.
 */
#include "host/web/web.h"

namespace host::web {
namespace {

using emscripten::val;
using Phase = TouchEvent::Phase;

Event translate(const val& event) {
    const auto type = event["type"].as<std::string>();
    if (type == "suspend") return SuspendEvent{event["suspended"].as<bool>()};
    if (type == "back") return KeyEvent{Key::back, event["down"].as<bool>()};
    // Whatever is neither handled above nor `down` or `move` ends the touch, so an unknown type
    // lifts the finger instead of leaving it pressed.
    const Phase phase = type == "down" ? Phase::down : type == "move" ? Phase::move : Phase::up;
    return TouchEvent{phase, event["finger"].as<int>(), event["x"].as<double>(),
                      event["y"].as<double>()};
}

class CanvasWindow final : public Window {
public:
    // `size` has to be right before the first `poll`.
    CanvasWindow() { fit(); }

    [[nodiscard]] Size size() const override { return size_; }
    // A density of 3 gives 480.
    [[nodiscard]] double dpi() const override { return 160 * screen_["density"].as<double>(); }

    std::vector<Event> poll() override {
        // Resizing clears the canvas, so it is only done right before a frame is drawn.
        fit();
        std::vector<Event> events;
        for (const val& event : emscripten::vecFromJSArray<val>(input_.call<val>("take"))) {
            events.push_back(translate(event));
        }
        return events;
    }

    /// The browser shows the canvas by itself once the frame has returned.
    void present() override {}
    void keep_awake() override { screen_.call<void>("keepAwake"); }

private:
    void fit() {
        const val size = screen_.call<val>("fit");
        size_ = {size["width"].as<int>(), size["height"].as<int>()};
    }

    val screen_ = page("screen");
    val input_ = page("input");
    Size size_;
};

}  // namespace

std::unique_ptr<Window> open_window() {
    return std::make_unique<CanvasWindow>();
}

}  // namespace host::web
