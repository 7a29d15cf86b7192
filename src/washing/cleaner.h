#pragma once

#include "frame/dragging.h"

namespace orbit {

/// The vacuum cleaner's nozzle. It sucks while it is held and flies home when it is let go.
class cleaner : public Draggable {
public:
    static constexpr double nozzle_depth = -100;

    /// It has risen into place.
    bool show_cleaner = false;
    /// The next press is the first.
    bool start_clean = true;
    /// The first visit's demonstration has ended since the last press.
    bool anl_cleaner = false;

    void on_create() override;
    void step() override;
    void end_step() override;
    void press() override;
    void global_release() override;

    /// Where the air is drawn in.
    [[nodiscard]] Vec2 mouth() const { return position() + Vec2(-25, 63 - size().y); }
    void start_sucking();
    /// Moves off to the right for good.
    void leave();

private:
    void rise();

    Bobbing bobbing_;
    Vec2 banner_size_ = {};
};

/// The air that streams into the nozzle, with its hum. Crumbs are drawn in only while there is one.
class airflow_ts : public Instance {
public:
    Sound snd_cleaner;

    void on_create() override;
    void step() override;
    void end_step() override;
    void on_destroy() override { snd_cleaner.stop(); }
    void room_end() override;
};

}  // namespace orbit
