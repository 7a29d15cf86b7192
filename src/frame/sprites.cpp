/*
 * Loads pictures and skeletons on first use and lends them out from two stores. The room cache is
 * a pair of parallel lists, `load_res_name` and `load_res`, which `loadSprite` fills and `FreeRes`
 * empties; `builtin_sprites` is a map that `FreeRes` leaves alone. A failed load goes through
 * `sprite_load_failed`, which shows a message and lends the placeholder instead.
 */
#include "frame/sprites.h"

#include "frame/game.h"

namespace orbit {

Sprite loadSprite(const std::string& path, const std::string& name) {
    // The name alone decides a hit: when it is cached, `path` is not looked at.
    if (const Sprite cached = cached_sprite(name)) return cached;
    OwnedSprite loaded = runtime().sprites.load(path);
    if (!loaded) return sprite_load_failed(path);
    // Both lists must grow together, since `cached_sprite` uses a name's index to find its sprite.
    // A failed load adds to neither, so the next call tries the file again.
    game().load_res_name.push_back(name);
    return game().load_res.emplace_back(std::move(loaded));
}

Sprite cached_sprite(std::string_view name) {
    const auto& names = game().load_res_name;
    const auto found = std::find(names.begin(), names.end(), name);
    return found == names.end() ? Sprite() : game().load_res[found - names.begin()];
}

void FreeRes() {
    game().load_res.clear();
    game().load_res_name.clear();
}

Sprite get_garage_anim(const std::string& vehicle) {
    return loadSprite("garage/" + vehicle + ".json", "spr_garage_ts");
}

std::string contour_path(const std::string& vehicle) {
    return "transport/" + vehicle + "/" + vehicle + "_kontur.png";
}

Sprite builtin_sprite(const std::string& name, int frames) {
    OwnedSprite& sprite = game().builtin_sprites[name];
    if (sprite) return sprite;
    const std::string stem = "builtin/" + name;
    sprite = frames > 1 ? runtime().sprites.load_frames(stem, frames)
                        : runtime().sprites.load(stem + ".png");
    return sprite ? sprite : sprite_load_failed(stem + ".png");
}

Sprite builtin_mask(const std::string& name, Vec2 size) {
    // Masks share this map with the built-in pictures, so a mask must not take a picture's name.
    // `size` counts only on the first call for a name.
    OwnedSprite& sprite = game().builtin_sprites[name];
    if (!sprite) sprite = runtime().sprites.rectangle(name, size);
    return sprite;
}

Sprite sprite_load_failed(const std::string& path) {
    runtime().notices.message_box("sprite load error: " + path);
    return placeholder_sprite();
}

Sprite placeholder_sprite() {
    OwnedSprite& sprite = game().builtin_sprites["placeholder"];
    // This loads directly because `builtin_sprite` answers a failure by way of this function, and
    // the two would call each other without end.
    if (!sprite) sprite = runtime().sprites.load("builtin/placeholder.png");
    // Even then the game must have something with a size to touch.
    if (!sprite) sprite = runtime().sprites.rectangle("placeholder", {100, 100});
    return sprite;
}

empty& create_obj_sprite(const std::string& name, const std::string& path, Vec2 position,
                         double depth) {
    auto& picture = world().create<empty>(position, depth);
    picture.set_sprite(loadSprite(path, name));
    return picture;
}

}  // namespace orbit
