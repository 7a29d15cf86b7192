#pragma once

#include <variant>
#include <vector>

namespace host {

inline constexpr int max_fingers = 5;

/// The keys that the game knows. `back` is the device's back key.
enum class Key {
    back,
    space,
    tab,
    home,
    end,
    page_up,
    del,
    alt,
    ctrl,
    shift,
    keypad_plus,
    keypad_minus,
    keypad_times,
    keypad_dot,
};

/// A finger, 0 to 4, in window pixels. The mouse is finger 0 and also moves while it is up.
struct TouchEvent {
    enum class Phase { down, move, up };
    Phase phase;
    int finger;
    double x;
    double y;
};

struct KeyEvent {
    Key key;
    bool down;
};

/// The window was minimised or the page hidden, or it came back.
struct SuspendEvent {
    bool suspended;
};

struct QuitEvent {};

using Event = std::variant<TouchEvent, KeyEvent, SuspendEvent, QuitEvent>;

struct Size {
    int width = 0;
    int height = 0;
    bool operator==(const Size&) const = default;
};

/// Where the game is shown and touched. Its OpenGL ES 3 context is current while it lives.
class Window {
public:
    virtual ~Window() = default;

    /// In pixels.
    [[nodiscard]] virtual Size size() const = 0;
    /// Pixels an inch, as a phone counts them: 160 is one pixel to a density-independent unit.
    [[nodiscard]] virtual double dpi() const = 0;
    /// What has happened since the last call, in order.
    virtual std::vector<Event> poll() = 0;
    /// Shows what has been drawn.
    virtual void present() = 0;
    /// Keeps the screen from dimming for the rest of the run.
    virtual void keep_awake() = 0;
};

}  // namespace host
