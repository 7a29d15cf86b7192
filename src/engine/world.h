#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/input.h"
#include "engine/instance.h"

namespace engine {

struct RoomPlan {
    std::string name;
    /// Creates the room's placed instances.
    std::function<void()> layout;
    /// Runs after them and before every room start; may be empty.
    std::function<void()> creation_code = {};
};

/// The instances of a class and its children that existed when it was asked for, in creation
/// order. Walking it passes over those that have been destroyed since. Keep it within one event.
template <class T>
class Instances {
public:
    using List = std::vector<Instance*>;

    class Iterator {
    public:
        Iterator(List::const_iterator at, List::const_iterator end) : at_(at), end_(end) { skip(); }
        T& operator*() const { return static_cast<T&>(**at_); }
        Iterator& operator++() {
            ++at_;
            skip();
            return *this;
        }
        bool operator==(const Iterator&) const = default;

    private:
        void skip() {
            while (at_ != end_ && !(*at_)->alive()) ++at_;
        }
        List::const_iterator at_, end_;
    };

    explicit Instances(std::shared_ptr<const List> list) : list_(std::move(list)) {}
    [[nodiscard]] Iterator begin() const { return {list_->begin(), list_->end()}; }
    [[nodiscard]] Iterator end() const { return {list_->end(), list_->end()}; }

private:
    std::shared_ptr<const List> list_;
};

/// Owns the instances of the current room, delivers their events and changes rooms.
class World {
public:
    /// `report` gets a line for each fault of the content that an instance meets.
    explicit World(std::function<void(const std::string&)> report) : report(std::move(report)) {}
    ~World();

    void add_room(int number, RoomPlan plan) { rooms_[number] = std::move(plan); }
    /// The change is made once the event being delivered has reached every instance.
    void go_to(int number) { next_room_ = number; }
    /// Calls off a change that has been asked for.
    void stay() { next_room_.reset(); }
    /// Builds the current room afresh.
    void restart_room();
    [[nodiscard]] int room() const { return room_; }
    [[nodiscard]] const std::string& room_name() const { return rooms_.at(room_).name; }
    [[nodiscard]] bool changing_room() const { return next_room_.has_value(); }
    /// A persistent room keeps its instances when it is left, and they go on when it is entered
    /// again. The mark stays until it is taken off.
    void set_room_persistent(bool persistent) { room_persistent_ = persistent; }
    [[nodiscard]] bool room_persistent() const { return room_persistent_; }

    /// Makes an instance from the constructor's arguments and runs its creation, in which it may
    /// already destroy itself. The reference is good to the end of the frame.
    template <class T, class... Arguments>
    T& create(Vec2 position, double depth, Arguments&&... arguments) {
        return static_cast<T&>(
            adopt(std::make_unique<T>(std::forward<Arguments>(arguments)...), position, depth));
    }

    template <class T = Instance>
    [[nodiscard]] Instances<T> all() {
        return Instances<T>(select(
            [](const Instance* instance) { return dynamic_cast<const T*>(instance) != nullptr; }));
    }
    /// The oldest one that fits; null when there is none.
    template <class T, class Test>
    [[nodiscard]] T* first(Test fits) {
        for (T& instance : all<T>()) {
            if (fits(instance)) return &instance;
        }
        return nullptr;
    }
    template <class T>
    [[nodiscard]] T* first() {
        return first<T>([](const T&) { return true; });
    }
    template <class T>
    [[nodiscard]] bool exists() {
        return first<T>() != nullptr;
    }
    template <class T>
    [[nodiscard]] int count() {
        int count = 0;
        for ([[maybe_unused]] T& instance : all<T>()) ++count;
        return count;
    }
    /// The oldest wins a tie.
    template <class T>
    [[nodiscard]] T* nearest(Vec2 to) {
        T* best = nullptr;
        for (T& instance : all<T>()) {
            const auto distance = [&](T& other) { return glm::distance(other.position(), to); };
            if (!best || distance(instance) < distance(*best)) best = &instance;
        }
        return best;
    }
    template <class T>
    void destroy_all() {
        for (T& instance : all<T>()) instance.destroy();
    }

    /// Queues a service's answer for the start of the next frame.
    void post(Values answer) { answers_.push_back(std::move(answer)); }

    /// A frame's events up to the animation ends.
    void update(const Input& input);
    /// The draw and draw-end events, back to front.
    void draw(Canvas& canvas);
    /// The post-draw and over-screen events.
    void draw_over(Canvas& canvas);
    /// Frees the instances that were destroyed.
    void end_frame();
    /// Carries out a change that has been asked for, and any that the new room asks for at once.
    void change_room();

    const std::function<void(const std::string&)> report;
    /// Runs when a room has been left, before the next one is entered.
    std::function<void()> on_leave;

private:
    using List = std::vector<Instance*>;
    using Test = bool (*)(const Instance*);

    Instance& adopt(std::unique_ptr<Instance> instance, Vec2 position, double depth);
    std::shared_ptr<const List> select(Test test);
    template <class Event>
    void deliver(Event event);
    void draw_pass(Canvas& canvas, void (Instance::*event)(Canvas&));
    void run_timers();
    void leave_room();
    void enter_room(int number);

    Pool<Instance> pool_;
    /// In creation order.
    List instances_;
    /// Those of the pass being drawn, by depth.
    List draw_order_;
    /// Answers to queries, good until `instances_` changes.
    std::map<Test, std::shared_ptr<const List>> selections_;
    /// Those that ended with a room during this frame.
    List departed_;
    std::map<int, List> kept_rooms_;
    std::map<int, RoomPlan> rooms_;
    std::vector<Values> answers_;
    int room_ = -1;
    std::optional<int> next_room_;
    bool room_persistent_ = false;
    int last_id_ = 0;
};

}  // namespace engine
