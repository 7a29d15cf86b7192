/*
 * Moves the instances of a room through each frame and from room to room. update() delivers the
 * events in a fixed order and lets a requested room change happen after each of them, so later
 * events reach the new room. Dead instances are passed over in drawing but stay in memory until
 * end_frame(), because lists of plain pointers may still name them. Cached selections are dropped
 * when instances are adopted, leave or are removed.
 */
#include "engine/world.h"

#include <utility>

namespace engine {

World::~World() = default;

void World::restart_room() {
    // With this cleared, leave_room() sets none of the room's instances aside, so enter_room()
    // runs the layout again.
    room_persistent_ = false;
    go_to(room_);
}

Instance& World::adopt(std::unique_ptr<Instance> owned, Vec2 position, double depth) {
    Instance& instance = *owned;
    instance.world_ = this;
    instance.id_ = ++last_id_;
    instance.handle_ = pool_.add(std::move(owned));
    instance.set_position(position);
    instance.start_position = instance.previous_position = position;
    instance.depth = depth;
    instances_.push_back(&instance);
    selections_.clear();
    // Last, so that the instance already has its handle, its position and its place in the list
    // when its own code runs.
    instance.on_create();
    return instance;
}

std::shared_ptr<const World::List> World::select(Test test) {
    auto& selection = selections_[test];
    // Each test is run over the instances once, until the cache is cleared. A caller's shared
    // pointer keeps its list alive even if that happens while it is looping.
    if (!selection) {
        List list;
        for (Instance* instance : instances_) {
            if (test(instance)) list.push_back(instance);
        }
        selection = std::make_shared<const List>(std::move(list));
    }
    return selection;
}

template <class Event>
void World::deliver(Event event) {
    for (Instance& instance : all()) std::invoke(event, instance);
    change_room();
}

void World::update(const Input& input) {
    change_room();
    for (Instance& instance : all()) instance.previous_position = instance.position();
    // The list is emptied first, so an answer that arrives during delivery waits for the next
    // update.
    for (const Values& answer : std::exchange(answers_, {})) {
        deliver([&](Instance& instance) { instance.on_answer(answer); });
    }
    deliver(&Instance::begin_step);
    run_timers();
    for (const Key key : input.held_keys()) {
        deliver([&](Instance& instance) { instance.key_held(key); });
    }
    for (const Key key : std::set(input.pressed_keys())) {
        deliver([&](Instance& instance) { instance.key_pressed(key); });
    }
    deliver(&Instance::step);
    deliver(&Instance::move_along_path);
    deliver(&Instance::end_step);
    deliver(&Instance::advance_animation);
}

void World::run_timers() {
    // All count down first, so that a timer set by another's event waits its full time.
    bool any_due = false;
    for (Instance& instance : all()) {
        for (Timer& timer : instance.timer) {
            // A timer set to 3 falls due on the third countdown; one at 0 or below is idle.
            if (timer.left_ > 0 && --timer.left_ == 0) timer.due_ = true;
            // One may still be due from the frame in which its room was left and kept.
            any_due = any_due || timer.due_;
        }
    }
    for (int number = 0; any_due && number < Instance::timer_count; ++number) {
        deliver([&](Instance& instance) {
            // The mark is cleared before the event.
            if (std::exchange(instance.timer[number].due_, false)) instance.on_timer(number);
        });
    }
}

void World::draw(Canvas& canvas) {
    draw_pass(canvas, &Instance::draw);
    draw_pass(canvas, &Instance::draw_end);
}

void World::draw_over(Canvas& canvas) {
    draw_pass(canvas, &Instance::post_draw);
    draw_pass(canvas, &Instance::draw_over_screen);
}

void World::draw_pass(Canvas& canvas, void (Instance::*event)(Canvas&)) {
    // Kept from pass to pass, so that its storage is made once.
    List& order = draw_order_;
    order.assign(instances_.begin(), instances_.end());
    // Greater depths are drawn first, and so lie behind. Equal depths keep their order in the
    // list, which a plain sort could shuffle from frame to frame.
    std::stable_sort(order.begin(), order.end(),
                     [](const Instance* a, const Instance* b) { return a->depth > b->depth; });
    for (Instance* instance : order) {
        if (instance->alive_ && instance->visible) (instance->*event)(canvas);
    }
}

void World::end_frame() {
    const auto dead =
        std::stable_partition(instances_.begin(), instances_.end(),
                              [](const Instance* instance) { return instance->alive_; });
    departed_.insert(departed_.end(), dead, instances_.end());
    instances_.erase(dead, instances_.end());
    if (!departed_.empty()) selections_.clear();
    for (const Instance* instance : std::exchange(departed_, {})) instance->handle().remove();
}

void World::change_room() {
    while (next_room_) {
        leave_room();
        if (on_leave) on_leave();
        // The request is cleared before the room is entered, so one made by the new room's own
        // code survives and takes the loop round again.
        enter_room(*std::exchange(next_room_, std::nullopt));
    }
}

void World::leave_room() {
    for (Instance& instance : all()) instance.room_end();
    // This makes an entry even when no instance will be kept, and enter_room() takes that entry as
    // the sign not to lay the room out again.
    if (room_persistent_) kept_rooms_[room_].clear();
    for (Instance* instance : std::exchange(instances_, {})) {
        if (instance->alive_ && instance->persistent) {
            instances_.push_back(instance);
        } else if (instance->alive_ && room_persistent_) {
            kept_rooms_[room_].push_back(instance);
        } else {
            instance->alive_ = false;
            departed_.push_back(instance);
        }
    }
    selections_.clear();
}

void World::enter_room(int number) {
    const RoomPlan& plan = rooms_.at(number);
    room_ = number;
    const auto kept = kept_rooms_.extract(number);
    room_persistent_ = !kept.empty();
    if (kept) {
        instances_.insert(instances_.end(), kept.mapped().begin(), kept.mapped().end());
        // Restores the order of creation: a persistent instance 2 that came along and kept ones 1
        // and 3 become 1, 2, 3.
        std::sort(instances_.begin(), instances_.end(),
                  [](const Instance* a, const Instance* b) { return a->id_ < b->id_; });
    } else {
        plan.layout();
        if (plan.creation_code) plan.creation_code();
    }
    for (Instance& instance : all()) instance.room_start();
}

}  // namespace engine
