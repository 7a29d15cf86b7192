#pragma once

#include <string>

#include "frame/basics.h"

namespace orbit {

/// The sprite cached under that name, loading `path` first when there is none. A file that cannot
/// be loaded is reported and gives the placeholder. The cache owns the sprite until `FreeRes`.
Sprite loadSprite(const std::string& path, const std::string& name);
/// What the cache holds under that name; empty when it holds nothing.
Sprite cached_sprite(std::string_view name);
/// Frees every cached sprite.
void FreeRes();

/// The vehicle's skeleton; a room has one cache slot for it, whichever vehicle asks first.
Sprite get_garage_anim(const std::string& vehicle);
std::string contour_path(const std::string& vehicle);

/// A picture of the build, "builtin/NAME.png" or its numbered frames, kept for the whole run.
Sprite builtin_sprite(const std::string& name, int frames = 1);
/// An invisible touch rectangle about its centre, kept for the whole run.
Sprite builtin_mask(const std::string& name, Vec2 size);
Sprite placeholder_sprite();
/// Reports a picture or skeleton that cannot be shown and gives the placeholder for it.
Sprite sprite_load_failed(const std::string& path);

/// Only shows its sprite.
class empty : public Instance {};

empty& create_obj_sprite(const std::string& name, const std::string& path, Vec2 position,
                         double depth = 99);

}  // namespace orbit
