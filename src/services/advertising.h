#pragma once

#include <string>

#include "engine/runtime.h"
#include "services/source.h"

namespace services {

/// Loads the pictures that "ads.json" names and shows them over the game: a banner in the top left
/// corner and a full-screen interstitial. Its answers carry "id": "advertising", a "type" ("banner"
/// or "inter"), an "action" ("load", "show", "close" or "click") and "sta" (1 for success).
class Advertising : public engine::Overlay {
public:
    static constexpr std::string_view id = "advertising";

    Advertising(engine::Runtime& runtime, Source& source, Reply reply);

    /// The key goes with the request for "ads.json", for servers that tell applications apart.
    void initialise(std::string key) { key_ = std::move(key); }

    /// In display pixels.
    [[nodiscard]] engine::Vec2 banner_size() const;
    void add_banner() { load(banner_); }
    void remove_banner();
    void set_banner_visible(bool visible) { banner_visible_ = visible; }
    [[nodiscard]] bool banner_loaded() const { return bool(banner_.picture); }
    [[nodiscard]] bool banner_on_display() const { return banner_loaded() && banner_visible_; }

    void load_interstitial() { load(interstitial_); }
    /// It closes at a tap on its button, at the back key, or by itself after five seconds.
    void show_interstitial();
    [[nodiscard]] bool interstitial_on_display() const { return interstitial_frames_ > 0; }

    void advance() override;
    void draw(engine::Canvas& canvas) override;
    bool take_touch(engine::Vec2 point) override;
    bool take_back_key() override;

private:
    struct Slot {
        /// Its "type" in answers and its key in "ads.json".
        const char* type;
        const char* key;
        engine::OwnedSprite picture = {};
        host::Network::Ticket loading = {};
    };

    void load(Slot& slot);
    void load_picture(Slot& slot, const std::string& name);
    void answer(const Slot& slot, const char* action, bool succeeded);
    void close_interstitial();
    [[nodiscard]] engine::Box close_button() const;

    engine::Runtime& runtime_;
    Source& source_;
    Reply reply_;
    std::string key_;
    Slot banner_{"banner", "banner"};
    Slot interstitial_{"inter", "interstitial"};
    bool banner_visible_ = false;
    double interstitial_frames_ = 0;
    engine::OwnedSprite close_picture_;
};

}  // namespace services
