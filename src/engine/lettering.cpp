/*
 * Paints text at baked_density times its size and wraps it as a sprite, either owned by the caller
 * or kept in the cache.
 */
#include "engine/lettering.h"

namespace engine {

OwnedSprite Lettering::make(const std::string& text, double size, double wrap) {
    Image image = typesetter_.paint(text, size * baked_density, wrap * baked_density);
    premultiply(image);
    return sprites_.from_image(text, std::move(image), baked_density);
}

Sprite Lettering::get(const std::string& text, double size, double wrap) {
    constexpr std::size_t most_cached = 64;
    // Checked before inserting, so 65 entries fit; the next call drops them all, even for a cached
    // text.
    if (cache_.size() > most_cached) cache_.clear();
    OwnedSprite& sprite = cache_[{text, size, wrap}];
    if (!sprite) sprite = make(text, size, wrap);
    return sprite;
}

}  // namespace engine
