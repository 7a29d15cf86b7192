/*
 * Opens an SDL window with an OpenGL ES 3 context and turns SDL's events into the game's own. The
 * video subsystem starts first, then the window, then the context, and a failure on the way is
 * thrown as `Unavailable`. Each poll drains SDL's queue through one translator, which reports the
 * left mouse button and fingers alike as touches, in pixels of the drawable area. The table of
 * fingers lasts from poll to poll, so that a finger keeps its number until it is lifted or the
 * window is hidden.
 */
#include <SDL.h>
#include <malloc.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <string>

#include "host/native/native.h"

namespace host::native {
namespace {

/// Blocks larger than this come straight from the system and go back to it when freed.
constexpr int largest_heap_block = 128 * 1024;

// Several keycodes may lead to one `Key`, as both shift keys do. A keycode that is not listed
// produces no event.
constexpr std::pair<SDL_Keycode, Key> keys[] = {
    {SDLK_ESCAPE, Key::back},
    {SDLK_AC_BACK, Key::back},
    {SDLK_SPACE, Key::space},
    {SDLK_TAB, Key::tab},
    {SDLK_HOME, Key::home},
    {SDLK_END, Key::end},
    {SDLK_PAGEUP, Key::page_up},
    {SDLK_DELETE, Key::del},
    {SDLK_LALT, Key::alt},
    {SDLK_RALT, Key::alt},
    {SDLK_LCTRL, Key::ctrl},
    {SDLK_RCTRL, Key::ctrl},
    {SDLK_LSHIFT, Key::shift},
    {SDLK_RSHIFT, Key::shift},
    {SDLK_KP_PLUS, Key::keypad_plus},
    {SDLK_KP_MINUS, Key::keypad_minus},
    {SDLK_KP_MULTIPLY, Key::keypad_times},
    {SDLK_KP_PERIOD, Key::keypad_dot},
};

std::optional<Key> key_of(SDL_Keycode code) {
    for (const auto& [known, key] : keys) {
        if (known == code) return key;
    }
    return std::nullopt;
}

/// Whether a Wayland display could be reached at all. Without a runtime folder the Wayland client
/// library prints a line of its own when SDL merely looks for a display.
bool wayland_reachable() {
    // An absolute path in WAYLAND_DISPLAY names the socket by itself; a plain name such as
    // "wayland-0" is looked up in the runtime folder.
    const char* display = std::getenv("WAYLAND_DISPLAY");
    const char* folder = std::getenv("XDG_RUNTIME_DIR");
    return (display && display[0] == '/') || (folder && folder[0] != '\0');
}

/// The drivers that SDL would try by itself, less Wayland.
std::string drivers_but_wayland() {
    // SDL takes the hint as a list parted by commas: of x11, wayland, offscreen and dummy, only
    // "x11" is left.
    std::string drivers;
    for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i) {
        const std::string_view name = SDL_GetVideoDriver(i);
        if (name == "wayland" || name == "offscreen" || name == "dummy") continue;
        drivers += (drivers.empty() ? "" : ",") + std::string(name);
    }
    return drivers;
}

/// SDL's video subsystem, for as long as this lives.
struct Video {
    explicit Video(WindowMode mode) {
        if (mode == WindowMode::offscreen) {
            // The override priority wins even over a driver chosen in the environment, which a
            // plain `SDL_SetHint` would not.
            SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
            // Without SDL's own handlers an interrupt ends the process as usual, where SDL would
            // turn it into a quit event.
            SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        }
        // Failing without a display must stay one line.
        const bool narrowed = mode != WindowMode::offscreen && !SDL_GetHint(SDL_HINT_VIDEODRIVER) &&
                              !wayland_reachable();
        if (narrowed) SDL_SetHint(SDL_HINT_VIDEODRIVER, drivers_but_wayland().c_str());
        // Otherwise SDL would also send each touch as mouse events, and one tap could be reported
        // twice.
        SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
        // The click that brings the window to the front also counts as a click in the game.
        SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
        // The screensaver stays allowed until `keep_awake` is called.
        SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            throw Unavailable(narrowed ? "no display to open a window on"
                                       : std::string("no display: ") + SDL_GetError());
        }
        // SDL falls back to its offscreen driver by itself, which would play to nobody.
        if (std::string_view(SDL_GetCurrentVideoDriver()) == "offscreen" &&
            !SDL_GetHint(SDL_HINT_VIDEODRIVER)) {
            // A constructor that throws never reaches its destructor, so the subsystem has to be
            // shut down here.
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
            throw Unavailable("no display to open a window on");
        }
    }
    ~Video() { SDL_QuitSubSystem(SDL_INIT_VIDEO); }
};

class SdlWindow final : public Window {
public:
    // SDL reads these attributes when it creates the window and the context, so they must be set
    // before both. If this throws, the members already built, `video_` among them, are still
    // destroyed.
    SdlWindow(Size size, WindowMode mode) : video_(mode) {
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
        for (auto channel : {SDL_GL_RED_SIZE, SDL_GL_GREEN_SIZE, SDL_GL_BLUE_SIZE}) {
            SDL_GL_SetAttribute(channel, 8);
        }
        Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
        // This kind of fullscreen keeps the desktop's resolution, so the size asked for does not
        // set the display mode.
        if (mode == WindowMode::fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
        window_.reset(SDL_CreateWindow("Orbit Crew", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                       size.width, size.height, flags));
        if (window_) context_.reset(SDL_GL_CreateContext(window_.get()));
        // One check covers both steps, since the context stays null when there is no window.
        if (!context_) throw Unavailable(std::string("no OpenGL ES 3: ") + SDL_GetError());
        // The frame loop keeps its own time.
        SDL_GL_SetSwapInterval(0);
    }

    [[nodiscard]] Size size() const override {
        Size size;
        SDL_GL_GetDrawableSize(window_.get(), &size.width, &size.height);
        return size;
    }

    // One pixel a point counts as 160 dpi; a window 1280 points wide with 2560 pixels to draw on
    // gives 320.
    [[nodiscard]] double dpi() const override { return 160 * pixels_a_point(); }

    std::vector<Event> poll() override {
        // The caller gets a copy of the list, so clearing it here does not touch what an earlier
        // poll returned.
        events_.clear();
        for (SDL_Event event; SDL_PollEvent(&event);) translate(event);
        return events_;
    }

    void present() override { SDL_GL_SwapWindow(window_.get()); }
    void keep_awake() override { SDL_DisableScreenSaver(); }

private:
    using Phase = TouchEvent::Phase;

    [[nodiscard]] double pixels_a_point() const {
        int points = 0;
        SDL_GetWindowSize(window_.get(), &points, nullptr);
        // A width of zero points falls back to a scale of 1 instead of dividing by zero.
        return points > 0 ? static_cast<double>(size().width) / points : 1;
    }

    void translate(const SDL_Event& event) {
        switch (event.type) {
        case SDL_QUIT: events_.emplace_back(QuitEvent{}); break;
        case SDL_FINGERDOWN: touch(Phase::down, event.tfinger); break;
        case SDL_FINGERMOTION: touch(Phase::move, event.tfinger); break;
        case SDL_FINGERUP: touch(Phase::up, event.tfinger); break;
        // Motion is passed on whether or not a button is held, so a move may come without a down
        // before it.
        case SDL_MOUSEMOTION: mouse(Phase::move, event.motion.x, event.motion.y); break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (event.button.button != SDL_BUTTON_LEFT) break;
            mouse(event.button.state == SDL_PRESSED ? Phase::down : Phase::up, event.button.x,
                  event.button.y);
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            // Repeats are dropped, so a key held down gives one press and, later, one release.
            if (const auto key = key_of(event.key.keysym.sym); key && !event.key.repeat) {
                events_.emplace_back(KeyEvent{*key, event.key.state == SDL_PRESSED});
            }
            break;
        case SDL_WINDOWEVENT: visibility(event.window.event); break;
        default: break;
        }
    }

    void visibility(Uint8 change) {
        if (change == SDL_WINDOWEVENT_MINIMIZED || change == SDL_WINDOWEVENT_HIDDEN) {
            // No up event is sent for the fingers forgotten here. Their later moves and lifts
            // match no entry, so `touch` drops them.
            fingers_ = {};
            events_.emplace_back(SuspendEvent{true});
        } else if (change == SDL_WINDOWEVENT_RESTORED || change == SDL_WINDOWEVENT_SHOWN ||
                   change == SDL_WINDOWEVENT_MAXIMIZED) {
            events_.emplace_back(SuspendEvent{false});
        }
    }

    void mouse(Phase phase, int x, int y) {
        // The mouse reports as finger 0, so it is ignored while a real finger holds that number.
        if (fingers_[0]) return;
        // SDL gives the mouse in points, so at two pixels a point x = 100 becomes 200.
        events_.emplace_back(TouchEvent{phase, 0, x * pixels_a_point(), y * pixels_a_point()});
    }

    /// A new touch takes the lowest free finger number; a sixth one is ignored.
    void touch(Phase phase, const SDL_TouchFingerEvent& event) {
        // A down looks for the first empty place, a move or an up for the finger's own. With
        // fingers 0 and 1 down, lifting 0 leaves 1 as it is, and the next touch becomes 0.
        const auto place = std::find_if(fingers_.begin(), fingers_.end(), [&](const auto& id) {
            return phase == Phase::down ? !id : id == event.fingerId;
        });
        if (place == fingers_.end()) return;
        *place = phase == Phase::up ? std::nullopt : std::optional(event.fingerId);
        // SDL gives finger positions as fractions of the window: 0.5 across 2560 pixels is 1280.
        // The number comes from the place in the array, so it still holds after an up has emptied
        // that place.
        events_.emplace_back(TouchEvent{phase, static_cast<int>(place - fingers_.begin()),
                                        event.x * size().width, event.y * size().height});
    }

    // Members are destroyed from the last to the first, so the context goes before the window and
    // the window before the video subsystem. Keep these three in this order.
    Video video_;
    std::unique_ptr<SDL_Window, void (*)(SDL_Window*)> window_{nullptr, SDL_DestroyWindow};
    std::unique_ptr<void, void (*)(void*)> context_{nullptr, SDL_GL_DeleteContext};
    // The index is the finger number the game sees; the value is SDL's id, or nothing while the
    // number is free.
    std::array<std::optional<SDL_FingerID>, max_fingers> fingers_;
    std::vector<Event> events_;
};

}  // namespace

std::unique_ptr<Window> open_window(Size size, WindowMode mode) {
    // Pictures and their textures come and go with the rooms, megabytes at a time. Left to itself
    // the allocator would raise this bound as they are freed, and keep what a room let go of.
    mallopt(M_MMAP_THRESHOLD, largest_heap_block);
    return std::make_unique<SdlWindow>(size, mode);
}

// "Escape" gives `Key::back`. "F5" is a key to SDL but is not in the table, so it gives an outer
// value with nothing inside.
std::optional<std::optional<Key>> key_named(const std::string& name) {
    const SDL_Keycode code = SDL_GetKeyFromName(name.c_str());
    if (code == SDLK_UNKNOWN) return std::nullopt;
    return std::make_optional(key_of(code));
}

}  // namespace host::native
