#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "engine/pool.h"
#include "engine/skeleton.h"
#include "engine/sprite.h"
#include "engine/values.h"
#include "host/window.h"

namespace engine {

class Instance;
class World;
using host::Key;

/// A handle to an instance of class `T`; empty by default, and dead once that is destroyed.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(T& instance) : handle_(instance.handle()) {}
    template <class Child>
    Ref(const Ref<Child>& other) requires std::is_base_of_v<T, Child> : handle_(other.handle_) {}

    /// Null unless the instance lives.
    [[nodiscard]] T* get() const {
        T* instance = remains();
        return instance && instance->alive() ? instance : nullptr;
    }
    /// Also finds a destroyed instance, until the end of that frame.
    [[nodiscard]] T* remains() const { return static_cast<T*>(handle_.get()); }
    explicit operator bool() const { return get() != nullptr; }
    void destroy() const {
        if (T* instance = get()) instance->destroy();
    }
    bool operator==(const Ref&) const = default;

private:
    template <class>
    friend class Ref;
    Handle<Instance> handle_;
};

/// Counts frames down and then brings its instance's `on_timer`.
class Timer {
public:
    /// Runs for at least one frame, replacing any earlier setting.
    void start(double frames) {
        left_ = std::max(1, static_cast<int>(frames + tolerance));
        due_ = false;
    }
    void stop() { *this = {}; }
    [[nodiscard]] bool running() const { return left_ > 0 || due_; }
    [[nodiscard]] int frames_left() const { return left_; }

private:
    friend class World;
    int left_ = 0;
    bool due_ = false;
};

/// Straight lines through some points, followed at a steady speed.
class Path {
public:
    enum class AtEnd { stop, reverse };

    Path(std::vector<Vec2> points, double speed, AtEnd at_end);

    /// Goes one frame further; true when that reached the end, which it then stands exactly on.
    bool advance();
    [[nodiscard]] Vec2 position() const;
    [[nodiscard]] AtEnd at_end() const { return at_end_; }
    void turn_round();

private:
    std::vector<Vec2> points_;
    double speed_;
    AtEnd at_end_;
    double length_ = 0;
    double covered_ = 0;
};

/// One thing in a room. A game object derives from it and overrides the events that it needs; the
/// world makes it, and it should do its setting up in `on_create`, not in its constructor.
class Instance {
public:
    static constexpr int timer_count = 12;

    Instance() = default;
    virtual ~Instance() = default;
    Instance(const Instance&) = delete;
    Instance& operator=(const Instance&) = delete;

    virtual void on_create() {}
    /// Comes only from `destroy`. An instance that ends with its room gets `room_end` alone.
    virtual void on_destroy() {}
    virtual void room_start() {}
    virtual void room_end() {}

    virtual void on_answer(const Values& /*answer*/) {}
    virtual void begin_step() {}
    virtual void on_timer(int /*number*/) {}
    virtual void key_held(Key /*key*/) {}
    virtual void key_pressed(Key /*key*/) {}
    virtual void step() {}
    virtual void path_end() {}
    virtual void end_step() {}
    /// The animation has just started over.
    virtual void animation_end() {}
    virtual void user_event(int /*number*/) {}

    /// The touch slots, which the game's touch dispatcher fills.
    virtual void press() {}
    virtual void release() {}
    virtual void global_press() {}
    virtual void global_release() {}
    virtual void back_key() {}

    /// In room units, and only while `visible`.
    virtual void draw(Canvas& canvas) { draw_self(canvas); }
    virtual void draw_end(Canvas& /*canvas*/) {}
    /// Over the finished game picture, in the port's pixels.
    virtual void post_draw(Canvas& /*canvas*/) {}
    virtual void draw_over_screen(Canvas& /*canvas*/) {}

    double x = 0;
    double y = 0;
    /// Where it was created, and where it stood when this frame began.
    Vec2 start_position = {};
    Vec2 previous_position = {};
    /// A smaller depth draws in front.
    double depth = 0;
    Vec2 scale = {1, 1};
    double angle = 0;
    Colour tint = white;
    double alpha = 1;
    bool visible = true;
    /// Moves on into the next room.
    bool persistent = false;
    /// Asks the touch dispatcher for the back key.
    bool track_back_key = false;

    /// A picture stays on its frame; a skeleton moves on by `animation_speed` every frame.
    double frame = 0;
    double animation_speed = 1;
    Costume costume;
    /// The shape for `box` and `covers`, in place of the sprite's own.
    Sprite mask;
    std::array<Timer, timer_count> timer;

    [[nodiscard]] Vec2 position() const { return {x, y}; }
    void set_position(Vec2 position) { x = position.x, y = position.y; }
    void set_scale(double both) { scale = {both, both}; }
    [[nodiscard]] Look look() const { return {position(), scale, angle, tint, alpha}; }

    [[nodiscard]] Sprite sprite() const { return sprite_; }
    /// Another sprite starts at frame 0 of its default animation, in a plain costume.
    void set_sprite(Sprite sprite);
    /// The sprite's size at this scale.
    [[nodiscard]] Vec2 size() const { return sprite_.size() * scale; }
    /// Restarts at frame 0. An animation that the sprite lacks is reported and lasts one frame, so
    /// that whoever waits for its end goes on.
    void set_animation(const std::string& name);
    /// The same in the middle of another animation: the bones glide over instead of snapping.
    void glide_to_animation(const std::string& name);
    /// The name of the animation that plays; empty for a picture.
    [[nodiscard]] std::string_view animation() const;
    /// In frames; 0 when nothing is animated.
    [[nodiscard]] double animation_length() const;

    /// The upright box around its shape as placed, scaled and turned; a skeleton's follows its
    /// pose.
    [[nodiscard]] std::optional<Box> box() const;
    /// Whether the point lies on its exact shape.
    [[nodiscard]] bool covers(Vec2 point) const;

    /// The path sets the position from now on, and its end brings `path_end`.
    void follow(std::vector<Vec2> points, double speed, Path::AtEnd at_end = Path::AtEnd::stop);
    void move_straight(Vec2 to, double speed) { follow({position(), to}, speed); }
    /// Stays where it is, without `path_end`.
    void stop_path() { path_.reset(); }
    [[nodiscard]] bool on_path() const { return path_.has_value(); }

    void draw_self(Canvas& canvas) const;
    /// It gets `on_destroy` and no event after that, but stays readable to the end of the frame.
    void destroy();
    [[nodiscard]] bool alive() const { return alive_; }
    /// Grows with the order of creation.
    [[nodiscard]] int id() const { return id_; }
    /// The name of its class.
    [[nodiscard]] std::string object_name() const;
    [[nodiscard]] Handle<Instance> handle() const { return handle_; }

private:
    friend class World;
    void move_along_path();
    void advance_animation();

    World* world_ = nullptr;
    Handle<Instance> handle_;
    int id_ = 0;
    bool alive_ = true;
    Sprite sprite_;
    std::optional<Path> path_;
};

/// A picture at a depth, with no behaviour of its own.
class Layer : public Instance {
public:
    explicit Layer(Sprite sprite) { set_sprite(sprite); }
};

}  // namespace engine
