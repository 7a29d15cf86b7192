/*
 * Pushes buttons by touch and goes through the pause room to continue, replay or leave. Each way
 * out opens the pause first if needed, then pushes its own button and waits for the effect.
 */
#include "support/pausing.h"

#include "screens/pause_buttons.h"

namespace orbit {
namespace {

template <class Button>
void pause_and_push(Play& play) {
    if (room() != Room::rm_pause) open_pause(play);
    push<Button>(play);
}

}  // namespace

void push(Play& play, btn* button) {
    if (!button) throw std::runtime_error("there is no such button");
    // Taken before the tap, because the button may be gone when the wait looks at it.
    const Ref<btn> pushed = *button;
    const Room before = room();
    play.tap(button->position(), spare_finger);
    // A change of room, the end of the button or its unfreezing each count as having acted; 20
    // frames without one of them throw.
    play.step_until([&] { return room() != before || !pushed || !pushed.get()->btn_frozen; }, 20);
}

void open_pause(Play& play) {
    push<PauseBtn>(play);
    if (room() != Room::rm_pause) throw std::runtime_error("the pause did not open");
}

void pause_and_continue(Play& play) {
    pause_and_push<pBack>(play);
}

void pause_and_replay(Play& play) {
    pause_and_push<pRetry>(play);
}

void pause_and_go_home(Play& play) {
    pause_and_push<pHome>(play);
}

}  // namespace orbit
