/*
 * Works out where each bone of a skeleton stands at a given frame, then draws or measures the
 * result. The tracks are gathered into one Motion per bone, a glide may bend these towards the
 * pose of an interrupted animation, and pose() turns them into places and paints from the roots
 * down. Drawing and measuring both start from such a pose, made anew for each call. Lists of
 * motions and poses are indexed as bones_ is.
 */
#include "engine/skeleton.h"

namespace engine {
namespace {

using Channel = Skeleton::Channel;
using Ease = Skeleton::Ease;

constexpr double glide_frames = 8;

// Turns the share of time between two keys into the share of the change. Some eases leave the
// range of 0 to 1: at 0.5, back gives 1 - 0.3375 + 0.425 = 1.0875 and wind gives -0.0875.
double eased(Ease ease, double t) {
    constexpr double pi = std::numbers::pi;
    const double left = 1 - t;
    switch (ease) {
    case Ease::linear: return t;
    case Ease::smooth: return (1 - std::cos(pi * t)) / 2;
    case Ease::in: return t * t;
    case Ease::out: return 1 - left * left;
    case Ease::back: return 1 - 2.7 * left * left * left + 1.7 * left * left;
    case Ease::wind: return 2.7 * t * t * t - 1.7 * t * t;
    case Ease::bounce: return 1 - std::abs(std::cos(2.5 * pi * t * t)) * left * std::sqrt(left);
    case Ease::spring: return 1 - std::cos(3.5 * pi * t) * left * left * left;
    // Nothing of the change shows until the next key is reached, when value_at moves on to it.
    case Ease::step: break;
    }
    return 0;
}

// Needs at least one key, sorted by frame. From value 0 at frame 0 to 20 at frame 10, eased by in,
// frame 5 gives t = 0.5, a share of 0.25 and the value 5.
double value_at(const std::vector<Skeleton::Key>& keys, double time) {
    const auto next = std::upper_bound(keys.begin(), keys.end(), time,
                                       [](double t, const auto& key) { return t < key.frame; });
    if (next == keys.begin()) return next->value;
    const auto& last = next[-1];
    if (next == keys.end()) return last.value;
    // Here last.frame <= time < next->frame, so this never divides by zero, even where two keys
    // share a frame.
    const double t = (time - last.frame) / (next->frame - last.frame);
    return last.value + (next->value - last.value) * eased(next->ease, t);
}

// A bone without a skin is worn with every costume; a costume that names no skin wears "default".
bool is_worn(const std::string& skin, const Costume& costume) {
    if (skin.empty()) return true;
    return costume.skin.empty() ? skin == "default" : skin == costume.skin;
}

}  // namespace

/// What the tracks make of one bone.
struct Skeleton::Motion {
    /// By channel, up to `show`.
    std::array<double, 9> values{0, 0, 0, 1, 1, 1, 1, 1, 1};
    /// How far keys have taken over from the bone's setup alpha.
    double alpha_keyed = 0;
    std::optional<std::size_t> show;

    // Not for show, which has no place in the array.
    double operator[](Channel channel) const { return values[static_cast<int>(channel)]; }
    // Keys replace the setup alpha as far as their weight goes. With a setup of 0.5 and a key of
    // 0.8, full weight gives 0.8 and half weight 0.9 * 0.75 = 0.675.
    [[nodiscard]] double alpha(double setup) const {
        return (*this)[Channel::alpha] * std::lerp(setup, 1.0, alpha_keyed);
    }

    void add(Channel channel, double value, double weight) {
        if (channel == Channel::show) {
            // An index cannot be blended, so a track counts from half weight on, and the last one
            // played wins.
            if (weight >= 0.5) show = static_cast<std::size_t>(std::max(value, 0.0));
            return;
        }
        // Offsets start from 0 and factors from 1: at weight 0.5, an x of 10 adds 5 and an sx of 2
        // multiplies by 1.5.
        double& total = values[static_cast<int>(channel)];
        total =
            channel <= Channel::angle ? total + weight * value : total * (1 + weight * (value - 1));
        if (channel == Channel::alpha) alpha_keyed = std::max(alpha_keyed, weight);
    }

    /// In place, size and angle, turning the shorter way.
    void lean_towards(const Motion& other, double share) {
        for (const Channel channel :
             {Channel::x, Channel::y, Channel::angle, Channel::sx, Channel::sy}) {
            // From 350 to 10 degrees the gap is -340, which the remainder turns into 20.
            const double gap = other[channel] - (*this)[channel];
            values[static_cast<int>(channel)] +=
                share * (channel == Channel::angle ? std::remainder(gap, 360) : gap);
        }
    }
};

void Skeleton::play(const Layer& layer, double time, double weight, std::vector<Motion>& motions) {
    if (time < layer.from || time >= layer.to) return;
    // Fades are measured on the enclosing clock, so they come before time is changed. An infinite
    // from or to leaves the weight whole.
    if (layer.fade_in > 0) weight *= std::min(1.0, (time - layer.from) / layer.fade_in);
    if (layer.fade_out > 0) weight *= std::min(1.0, (layer.to - time) / layer.fade_out);
    // With start 10, speed 2 and period 30, time 30 becomes 40 and then 10. As floor rounds down,
    // a negative time also lands within the period: -10 becomes 20.
    time = (time - layer.start) * layer.speed;
    if (layer.period > 0) time -= std::floor(time / layer.period) * layer.period;
    // Inner layers run on this layer's clock and under its weight. Its own tracks come after them
    // and so have the last word on show.
    for (const auto& inner : layer.layers) play(inner, time, weight, motions);
    for (const auto& track : layer.tracks) {
        motions[track.bone].add(track.channel, value_at(track.keys, time), weight);
    }
}

void Skeleton::glide(const Interruption& from, double frame, std::vector<Motion>& motions) const {
    const Animation* animation = find(from.animation);
    if (!animation || frame >= glide_frames) return;
    std::vector<Motion> before(bones_.size());
    play(animation->motion, from.frame, 1, before);
    // The old pose stands still while its share falls as the square of what is left: 1 at frame 0,
    // 0.25 at frame 4, 0 at frame 8.
    const double share = 1 - eased(Ease::out, frame / glide_frames);
    std::vector<bool> hidden(bones_.size());
    for (std::size_t i = 0; i < bones_.size(); ++i) {
        const Bone& bone = bones_[i];
        // What was hidden has no place to come from.
        hidden[i] = (bone.parent && hidden[*bone.parent]) || before[i].alpha(bone.alpha) <= 0;
        if (!hidden[i]) motions[i].lean_towards(before[i], share);
    }
}

struct Skeleton::Posed {
    Transform place;
    /// Alpha 0 for a bone that does not show.
    Paint paint{white, 0};
    std::optional<std::size_t> show;
    /// The nearest ancestor that has a window.
    std::optional<std::size_t> window;
    // Points into the costume, which has to outlive the pose.
    const Attachment* attachment = nullptr;

    // Also decides whether the children show, since an attachment stands in for them too.
    [[nodiscard]] bool shows_own_content() const { return paint.alpha > 0 && !attachment; }
};

const Skeleton::Animation* Skeleton::find(std::string_view name) const {
    for (const Animation& animation : animations_) {
        if (name.empty() || animation.name == name) return &animation;
    }
    return nullptr;
}

std::vector<Skeleton::Posed> Skeleton::pose(const Animation* animation, const Costume& costume,
                                            double frame, const Transform& place,
                                            Paint paint) const {
    std::vector<Motion> motions(bones_.size());
    if (animation) play(animation->motion, frame, 1, motions);
    if (costume.interrupted) glide(*costume.interrupted, frame, motions);

    Posed outside;
    outside.place = place;
    outside.paint = paint;
    std::vector<Posed> pose(bones_.size());
    for (std::size_t i = 0; i < bones_.size(); ++i) {
        const Bone& bone = bones_[i];
        const Posed& parent = bone.parent ? pose[*bone.parent] : outside;
        // A bone skipped here keeps alpha 0, so its descendants are skipped in their turn. A
        // switch set to 7 lets only bone 7 through among its children.
        if (!parent.shows_own_content() || parent.show.value_or(i) != i ||
            !is_worn(bone.skin, costume)) {
            continue;
        }
        const Motion& motion = motions[i];
        const auto turn = costume.turns.find(bone.name);
        const double angle =
            motion[Channel::angle] + (turn == costume.turns.end() ? 0 : turn->second);
        Transform local =
            bone.rest * Transform::of({0, 0}, {motion[Channel::sx], motion[Channel::sy]}, angle);
        // Added after the product, so the shift runs along the parent's axes and is not turned or
        // scaled by the bone itself.
        local.e += motion[Channel::x];
        local.f += motion[Channel::y];
        const double alpha = motion.alpha(bone.alpha);

        Posed& posed = pose[i];
        posed.place = parent.place * local;
        posed.paint = {parent.paint.colour *
                           Colour{motion[Channel::r], motion[Channel::g], motion[Channel::b]},
                       parent.paint.alpha * std::clamp(alpha, 0.0, 1.0)};
        posed.show = bone.show && motion.show ? motion.show : bone.show;
        // A bone's own window does not clip the bone's own pieces.
        posed.window =
            bone.parent && !bones_[*bone.parent].window.empty() ? bone.parent : parent.window;
        if (const auto tint = costume.tints.find(bone.name); tint != costume.tints.end()) {
            posed.paint.colour = posed.paint.colour * tint->second;
        }
        if (const auto given = costume.attachments.find(bone.name);
            given != costume.attachments.end()) {
            posed.attachment = &given->second;
        }
    }
    return pose;
}

void Skeleton::draw(Canvas& canvas, const Costume& costume, double frame, const Look& look) const {
    const std::vector<Posed> pose = this->pose(find(costume.animation), costume, frame,
                                               look.transform(), {look.colour, look.alpha});
    std::vector<std::vector<Vec2>> windows;
    std::optional<std::size_t> innermost_window;
    std::size_t next_piece = 0;
    const auto draw_pieces_up_to = [&](std::size_t end) {
        for (; next_piece < end; ++next_piece) {
            const Piece& piece = pieces_[next_piece];
            const Posed& posed = pose[piece.bone];
            if (!posed.shows_own_content()) continue;
            // Pieces in a row under the same window reuse the list. Otherwise it is rebuilt by
            // climbing from the innermost window to the outermost.
            if (posed.window != innermost_window) {
                innermost_window = posed.window;
                windows.clear();
                for (auto bone = posed.window; bone; bone = pose[*bone].window) {
                    for (Vec2& corner : windows.emplace_back(bones_[*bone].window)) {
                        corner = pose[*bone].place(corner);
                    }
                }
            }
            canvas.region(regions_[piece.region], posed.place * piece.place, posed.paint,
                          {0, 0, 1, 1}, windows);
        }
    };
    for (std::size_t i = 0; i < bones_.size(); ++i) {
        const Attachment* attachment = pose[i].attachment;
        if (!attachment) continue;
        // An attachment takes its slot's turn in the drawing order: if it is the only one and
        // first_piece is 5, pieces 0 to 4 lie beneath it and the others above.
        draw_pieces_up_to(bones_[i].first_piece);
        attachment->sprite.draw_mapped(
            canvas, pose[i].place * Transform::of({0, 0}, Vec2(attachment->scale)), pose[i].paint);
    }
    draw_pieces_up_to(pieces_.size());
}

// Attachments add nothing to the box, and neither do the pieces they stand in for.
Box Skeleton::bounds(const Costume& costume, double frame, const Transform& place) const {
    return bounds(pose(find(costume.animation), costume, frame, place, {}));
}

// No animation plays and the costume is empty, so this measures the default skin at rest.
Box Skeleton::setup_bounds() const {
    return bounds(pose(nullptr, {}, 0, {}, {}));
}

Box Skeleton::bounds(const std::vector<Posed>& pose) const {
    Box box;
    for (const Piece& piece : pieces_) {
        const Posed& posed = pose[piece.bone];
        // What lies behind a window is no larger than the frame that is drawn around it.
        if (!posed.shows_own_content() || posed.window) continue;
        box = box.joined((posed.place * piece.place)(Box{0, 0, 1, 1}));
    }
    return box;
}

}  // namespace engine
