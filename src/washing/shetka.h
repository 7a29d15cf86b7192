#pragma once

#include "engine/particles.h"
#include "washing/wash_tool.h"

namespace orbit {

/// The rotating brush. Dragged to the left it scrubs the dirt into soap; dragged back it rinses
/// the soap off, rolls out and starts the finale.
class shetka : public RailTool {
public:
    static constexpr double home_x = 814;

    /// It has turned at the left end.
    bool kastil = false;
    /// The rinse is finished, and presses are ignored.
    bool finish_brush = false;
    /// The turn has not been reported yet.
    bool anl_check = true;
    /// A hint hand has ended since the last press.
    bool anl_shetka = false;

    void on_create() override;
    void press() override;
    void global_release() override;
    void path_end() override;

    void notice_hand_gone() override { anl_shetka = true; }
    Sound begin_demonstration() override;

private:
    void work(wash_ts& vehicle) override;
    void animate(const std::string& name);
    void report_turn();
    void turn(wash_ts& vehicle);
    void finish(wash_ts& vehicle);
    void scrub(wash_ts& vehicle);

    Ref<engine::ParticleSystem> splashes_;
};

/// The half of the brush that runs behind the vehicle, trailing the front half.
class shetka_zad : public Instance {
public:
    enum UserEvent { leave = 0 };

    static constexpr double home_x = 784;

    void on_create() override;
    void step() override;
    void user_event(int number) override;
};

}  // namespace orbit
