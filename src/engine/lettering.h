#pragma once

#include <map>
#include <string>
#include <tuple>

#include "engine/sprite.h"
#include "host/host.h"

namespace engine {

/// Turns text into white, centred sprites. Sizes and widths are in units.
class Lettering {
public:
    Lettering(host::Typesetter& typesetter, Sprites& sprites)
        : typesetter_(typesetter), sprites_(sprites) {}

    /// A sprite named after its text, with lines no wider than `wrap` where it is above 0 and the
    /// words allow.
    OwnedSprite make(const std::string& text, double size, double wrap = 0);
    /// The same from a small cache, for a text that is drawn anew every frame. Draw it at once:
    /// a later call may free it.
    Sprite get(const std::string& text, double size, double wrap = 0);

private:
    host::Typesetter& typesetter_;
    Sprites& sprites_;
    std::map<std::tuple<std::string, double, double>, OwnedSprite> cache_;
};

}  // namespace engine
