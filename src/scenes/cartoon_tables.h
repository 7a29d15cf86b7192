#pragma once

#include <deque>
#include <string>
#include <vector>

#include "frame/basics.h"

namespace orbit {

/// The folder of the chapter's cartoon of that name, such as "stage_3" or "intro", with its slash.
std::string cartoon_folder(const std::string& name);

/// Sets the current stage's background and gives its layers' file names, back to front.
std::vector<std::string> get_stage_anim();
/// Appends the stage's phrases to `action_sound`.
void get_action_sound();
/// Refills `queue_sfx`: the entrance, and then an idle loop and an action for each tap.
void get_queue_sfx();

/// Shows a backdrop picture in a slot of a skeleton whose bone halves it again.
void attach_backdrop(Instance& layer, const std::string& slot, const std::string& attachment,
                     Sprite picture);

/// While the layer plays that animation on that stage, fills its two backdrop slots, once.
void change_bg_action(Instance& layer, std::string_view animation, int stage,
                      const std::string& first_slot, const std::string& second_slot,
                      const std::string& first_picture, const std::string& second_picture);

/// Destroys a layer but leaves a still of it at that frame, so that the room is not left bare for
/// the transition or the congratulation that follows.
void leave_still(Instance& layer, double frame);

/// Takes the first name out of a queue; empty when there is none.
std::string take_first(std::deque<std::string>& queue);

}  // namespace orbit
