#pragma once

#include <string>
#include <vector>

#include "frame/fsnd.h"

namespace orbit {

/// Queues the due story's phrases, sets its timing and gives its skeletons' file names.
std::vector<std::string> get_intro_outro();
/// Sends an action at the place of the story that is playing.
void intro_outro_metrica(const std::string& action);

/// Plays the intro or the outro story, which the child only watches, and goes on after it.
class video_controller : public Instance {
public:
    enum TimerNumber { the_end = 0 };

    std::vector<std::string> anim_arr;
    std::string sound_name;
    Phrase intro_snd;

    void on_create() override;
    void on_timer(int) override;

    void speak_next_line(Callback when_spoken);
};

/// The story's skeleton. It keeps the time between the lines and changes its scene with them.
class stage_video : public Instance {
public:
    enum UserEvent { change_scene = 0, line_ended = 1 };

    /// The controller outlives it.
    explicit stage_video(video_controller& controller) : controller_(controller) {}

    /// The scene: it plays "action_N" and then loops "idle_N".
    int cnt = 0;
    /// The number of gaps between lines that are over.
    int sound_num = 0;

    void on_create() override;
    void user_event(int number) override;
    void on_timer(int number) override;
    void step() override;
    void animation_end() override;

private:
    enum TimerNumber { gap_over = 0, next_line = 1 };

    void start_gap();
    void end_gap();
    void speak();
    void report_scene();

    video_controller& controller_;
    /// A line is being spoken, and the gap after it has not begun.
    bool snd_is_play = true;
    /// The outro's first gap, which no line follows, is over; its scene waits for an animation end.
    bool check_skip = false;
    bool skip_anm = false;
    int metrica_cnt = 0;
};

}  // namespace orbit
