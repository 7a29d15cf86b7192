/*
 * Checks the order and timing of what the world delivers to its instances: events, timers, room
 * changes, paths, touches and drawing. Spies write each event they receive into one shared list,
 * and may run an action on it that changes the world in the middle of a frame. A test sets up
 * spies, steps some frames and compares the list, usually filtered down to the events that matter
 * to it.
 */
#include "engine/particles.h"
#include "support/rig.h"

namespace orbit {
namespace {

using engine::Path;
using Phase = host::TouchEvent::Phase;

/// Notes each of its events as "NAME event", and may act on some.
struct Spy : Instance {
    Spy(Lines& notes, std::string name) : notes(notes), name(std::move(name)) {}

    void on_create() override { note("create"); }
    void on_destroy() override { note("destroy"); }
    void room_start() override { note("start"); }
    void room_end() override { note("end"); }
    void on_answer(const Values&) override { note("answer"); }
    void begin_step() override { note("begin"); }
    void on_timer(int number) override { note("timer" + to_text(number)); }
    void key_held(Key) override { note("held"); }
    void key_pressed(Key) override { note("pressed"); }
    void step() override { note("step"); }
    void path_end() override { note("path"); }
    void end_step() override { note("end_step"); }
    void animation_end() override { note("animation"); }
    void draw(Canvas&) override { note("draw"); }
    void draw_end(Canvas&) override { note("draw_end"); }
    void post_draw(Canvas&) override { note("post"); }
    void draw_over_screen(Canvas&) override { note("over"); }

    // The note is written before the action runs, so whatever the action causes is listed after
    // it. Looking the event up first keeps the map from creating an empty function, which would
    // throw when called.
    void note(const std::string& event) {
        notes.push_back(name + " " + event);
        if (on.contains(event)) on[event]();
    }

    // A reference to the fixture's list, shared by its spies, so the order between instances is
    // kept as well.
    Lines& notes;
    std::string name;
    // Keyed by the event alone, such as "step", without the spy's name.
    std::map<std::string, std::function<void()>> on;
};

struct World : Rig {
    Spy& spy(const std::string& name, double depth = 0) {
        return world.create<Spy>({0, 0}, depth, notes, name);
    }
    /// The notes of these events only, which are then all forgotten.
    Lines take(const Lines& events) {
        Lines found = std::exchange(notes, {});
        // The event is what follows the first space, so a spy's name must not contain one. Whole
        // words are compared: asking for "end" does not bring "end_step".
        std::erase_if(found, [&](const std::string& note) {
            return std::count(events.begin(), events.end(), note.substr(note.find(' ') + 1)) == 0;
        });
        return found;
    }
    void touch(Phase phase, int finger, double x = 0) {
        runtime->handle(host::TouchEvent{phase, finger, x, 0});
    }

    // The base class is built first, so the runtime exists when this reference is bound.
    engine::World& world = runtime->world;
    Lines notes;
};

TEST_F(World, AFrameDeliversItsEventsInOrder) {
    const OwnedSprite logo = runtime->sprites.load("builtin/start.json");
    Spy& a = spy("a");
    a.set_sprite(logo);
    // One frame short of the end, so that the first step completes the animation.
    a.frame = a.animation_length() - 1;
    // Both timers fall due on the first step, 0.2 being rounded up to a whole one. They come by
    // number, not in the order they were started.
    a.timer[7].start(1);
    a.timer[2].start(0.2);
    // The distance of 1 is less than the speed of 5, so the path ends within the same step.
    a.move_straight({1, 0}, 5);
    world.post({});
    runtime->handle(host::KeyEvent{Key::space, true});
    step();
    EXPECT_THAT(notes, ElementsAre("a create", "a answer", "a begin", "a timer2", "a timer7",
                                   "a held", "a pressed", "a step", "a path", "a end_step",
                                   "a animation", "a draw", "a draw_end", "a post", "a over"));
    notes.clear();
    step();
    // The key is still down, so it stays held but is not pressed again. Timers, the path and the
    // answer do not repeat.
    EXPECT_THAT(take({"held", "pressed", "timer2", "path", "answer"}), ElementsAre("a held"));
}

TEST_F(World, StepsGoByCreationAndDrawingByDepthThenCreation) {
    // A greater depth is drawn earlier and so lies behind: b at 5, then a and c at -1 in order of
    // creation. An invisible instance still steps.
    spy("a", -1), spy("b", 5), spy("c", -1);
    spy("hidden").visible = false;
    step();
    EXPECT_THAT(take({"step", "draw"}), ElementsAre("a step", "b step", "c step", "hidden step",
                                                    "b draw", "a draw", "c draw"));
}

TEST_F(World, ATimerThatAnotherSetsWaitsItsFullTimeAndOneThatItStopsNeverComes) {
    Spy& a = spy("a");
    for (const int number : {0, 1, 2}) a.timer[number].start(2);
    // Runs on step 2, when timers 1 and 2 are due as well. Timer 1 must not lose a frame in the
    // step that sets it, so it comes on step 2 + 3 = 5; counting at once would bring it on step 4.
    a.on["timer0"] = [&] { a.timer[1].start(3), a.timer[2].stop(); };
    step(4);
    EXPECT_THAT(take({"timer0", "timer1", "timer2"}), ElementsAre("a timer0"));
    step();
    EXPECT_THAT(take({"timer1"}), ElementsAre("a timer1"));
}

TEST_F(World, ARoomChangesOnceTheEventHasBeenDeliveredAndBeforeAnythingIsDrawn) {
    world.add_room(1, {"second", [&] { spy("placed"); }, [&] { notes.push_back("room create"); }});
    spy("a").on["step"] = [&] { world.go_to(1); };
    spy("lasting").persistent = true;
    // Forgets the creation of the two spies, which would otherwise appear among the room's events.
    notes.clear();
    step();
    // The second spy still gets its step after the first has asked for the change. Leaving a room
    // sends "end" but no "destroy", and the new room is drawn in that same frame.
    EXPECT_THAT(
        take({"step", "end", "destroy", "create", "start", "draw"}),
        ElementsAre("a step", "lasting step", "a end", "lasting end", "placed create",
                    "room create", "lasting start", "placed start", "lasting draw", "placed draw"));
}

TEST_F(World, AKeptRoomStandsStillAndLosesNoTimerThatWasDueAsItWasLeft) {
    world.add_room(1, {"pause", [] {}});
    Spy& a = spy("a");
    a.timer[0].start(1), a.timer[1].start(1), a.timer[2].start(4);
    // Timer 1 is due in the same frame but has not been delivered when the room is left. It has to
    // wait in the kept room and come on the return.
    a.on["timer0"] = [&] { world.set_room_persistent(true), world.go_to(1); };
    step(20);
    // Instances of a kept room cannot be found from another room, though they still exist and the
    // reference stays good.
    EXPECT_FALSE(world.exists<Spy>());

    notes.clear();
    world.go_to(0);
    step();
    EXPECT_THAT(take({"create", "start", "timer1", "timer2"}), ElementsAre("a start", "a timer1"));
    // Of its 4 frames one passed before leaving and one after returning. The 20 steps in between,
    // spent almost wholly in the other room, took nothing from it.
    EXPECT_EQ(a.timer[2].frames_left(), 2);

    // Restarting throws the instances away even though the room had been kept.
    world.restart_room();
    step();
    EXPECT_FALSE(world.exists<Spy>());
}

TEST_F(World, ADestroyedInstanceGetsNoMoreEventsAndItsHandleNeverFindsASuccessor) {
    Spy& a = spy("a");
    const Ref<Spy> b = spy("b");
    // The second spy is destroyed before its own turn, so it gets no step, and destroying it twice
    // sends one event.
    a.on["step"] = [&] { b.destroy(), b.destroy(); };
    // What is left of a destroyed instance can still be read until the frame is over.
    a.on["draw"] = [&] { EXPECT_EQ(b.remains()->name, "b"); };
    step();
    EXPECT_THAT(take({"step", "destroy", "draw"}), ElementsAre("a step", "b destroy", "a draw"));

    const Ref<Spy> successor = spy("c");
    // The handle is stale by now, so this must do nothing, even if the new spy has taken the old
    // one's place.
    b.destroy();
    EXPECT_EQ(b.remains(), nullptr);
    EXPECT_TRUE(successor);
}

TEST_F(World, QueriesIncludeChildrenAndFollowCreationAndDestruction) {
    struct Child : Spy {
        using Spy::Spy;
    };
    Spy& parent = spy("parent");
    // Counted before the child exists and again afterwards, so that a stored answer that is not
    // renewed would be noticed.
    EXPECT_EQ(world.count<Spy>(), 1);
    const Spy& child = world.create<Child>({10, 0}, 0, notes, "child");
    EXPECT_EQ(world.count<Spy>(), 2);
    EXPECT_EQ(world.count<Child>(), 1);
    // From x = 6 the child at 10 is 4 away and the parent at 0 is 6 away.
    EXPECT_EQ(world.nearest<Spy>({6, 0}), &child);
    parent.destroy();
    EXPECT_EQ(world.first<Spy>(), &child);
}

TEST_F(World, APathKeepsItsSpeedRoundCornersAndEndsExactlyOnItsLastPoint) {
    Spy& once = spy("once");
    Spy& shuttle = spy("shuttle");
    once.follow({{0, 0}, {3, 0}, {3, 4.1}}, 2);
    shuttle.follow({{0, 0}, {1, 0}}, 0.1, Path::AtEnd::reverse);
    step(2);
    // Two steps of 2 make 4 units: 3 to the corner and 1 beyond it. Stopping at the corner would
    // lose that last unit.
    EXPECT_EQ(once.position(), Vec2(3, 1));
    step(8);
    // The length of 7.1 is no multiple of the speed, so the last step must be cut short. The
    // comparison is exact.
    EXPECT_EQ(once.position(), Vec2(3, 4.1));
    // Ten steps of 0.1 must give exactly 1 in spite of rounding, and the way back exactly 0.
    EXPECT_EQ(shuttle.position(), Vec2(1, 0));
    step(10);
    EXPECT_EQ(shuttle.position(), Vec2(0, 0));
    step(5);
    shuttle.stop_path();
    step(10);
    EXPECT_NEAR(shuttle.x, 0.5, 1e-9);
    // The reversing path reports both of its turns, while a path that is stopped reports nothing.
    EXPECT_THAT(take({"path"}), ElementsAre("once path", "shuttle path", "shuttle path"));
}

TEST_F(World, ATapWithinOneFrameIsSeenGoingDownAndThenUp) {
    // The lift arrives before any step has seen the finger down. It is held back with its position
    // for the next frame, or the tap would never be noticed.
    touch(Phase::down, 4, 10), touch(Phase::up, 4, 12), touch(Phase::down, 5);
    const engine::Finger& finger = runtime->input.finger(4);
    step();
    EXPECT_TRUE(finger.went_down && !finger.went_up && finger.position.x == 10);
    step();
    EXPECT_TRUE(!finger.went_down && finger.went_up && finger.position.x == 12);
}

TEST_F(World, SuspendingLiftsTheFingersInOneLastFrame) {
    Lines seen;
    spy("a").on["step"] = [&] {
        seen.push_back(std::string(runtime->suspended() ? "suspended" : "running") +
                       (runtime->input.finger(1).went_up ? ", lifted" : ""));
    };
    touch(Phase::down, 1);
    step();
    runtime->handle(host::SuspendEvent{true});
    // Of these ten steps one reaches the spy, with the finger reported as lifted, so that nothing
    // stays grabbed during the pause.
    step(10);
    runtime->handle(host::SuspendEvent{false});
    step();
    EXPECT_THAT(seen, ElementsAre("running", "suspended, lifted", "running"));
}

TEST_F(World, ParticlesLiveTheirTimeAndDropsFallUntilTheyAreErased) {
    auto& sparks = world.create<engine::ParticleSystem>({0, 0}, 0, runtime->random);
    sparks.burst({.min_life = 3, .max_life = 5}, {0, 0}, {9, 9}, 50);
    // The shortest life is 3 and the longest 5, so all 50 are there after 2 steps and none after
    // 5.
    step(2);
    EXPECT_EQ(sparks.count(), 50U);
    step(3);
    EXPECT_EQ(sparks.count(), 0U);

    engine::Liquid water(2, {0, 1});
    for (const double x : {0, 10, 20}) water.add({{x, 0}});
    water.step(), water.step();
    water.erase({-1, 2, 1, 4});
    ASSERT_EQ(water.drops().size(), 1U);
    // The pull is added to the speed before the drop moves, so two steps give 1 + 2 = 3.
    EXPECT_EQ(water.drops()[0].position, Vec2(10, 3));
}

}  // namespace
}  // namespace orbit
