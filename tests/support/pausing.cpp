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
