#pragma once

#include "engine/particles.h"
#include "washing/hanging_hose.h"
#include "washing/wash_tool.h"

namespace orbit {

/// The foam gun. It sprays while it is held, flies home when it is let go, and is sent out of
/// sight when the brush comes.
class gwash_pistol : public WashTool {
public:
    enum UserEvent { leave = 1 };

    /// The foam phase is over.
    bool finish = false;
    /// It has been sent away.
    bool hide = false;
    /// A hint hand has ended since the last press.
    bool anl_pistol = false;
    Sound soap_s;

    void on_create() override;
    void step() override;
    void end_step() override;
    void press() override;
    void global_release() override;
    void user_event(int number) override;
    void path_end() override;
    void draw(Canvas&) override {}
    void draw_end(Canvas& canvas) override;

    void notice_hand() override;
    void notice_hand_gone() override { anl_pistol = true; }
    Sound begin_demonstration() override;

private:
    void spray();
    void fly_off();

    Bobbing bobbing_;
    Ref<hose_wash> hose_;
    Ref<engine::ParticleSystem> droplets_;
};

/// The unseen hit area of the gun's spray. It foams the vehicle and ends the foam phase.
class g2_foamTriangle : public Instance {
public:
    void on_create() override;
    void end_step() override;
};

}  // namespace orbit
