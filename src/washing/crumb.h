#pragma once

#include "frame/basics.h"

namespace orbit {

/// A crumb that floats in the station until the airflow comes near and draws it in.
class crumb : public Instance {
public:
    /// It is being sucked in.
    bool clear = false;

    void on_create() override;
    void on_timer(int) override;
    void step() override;
    void path_end() override;
    void on_destroy() override;
};

}  // namespace orbit
