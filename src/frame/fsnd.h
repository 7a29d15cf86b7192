#pragma once

#include <functional>
#include <string>

#include "frame/game.h"

namespace orbit {

/// A user event to perform when some work has ended; by default nobody's. A target that has gone
/// by then is not called.
class Callback {
public:
    Callback() = default;
    Callback(Instance& cb_obj, int cb_ev)
        : call_([target = Ref<Instance>(cb_obj), cb_ev] {
              if (Instance* instance = target.get()) instance->user_event(cb_ev);
          }) {}

    /// Calls every instance of a class.
    template <class T>
    static Callback to_every(int cb_ev) {
        Callback callback;
        callback.call_ = [cb_ev] {
            for (T& instance : world().all<T>()) instance.user_event(cb_ev);
        };
        return callback;
    }

    void operator()() const {
        if (call_) call_();
    }

private:
    std::function<void()> call_;
};

/// One spoken phrase. It always ends with its callback, also when its file is missing, its playback
/// stalls or the sound is switched off; only a room change (but the pause) cuts it off without.
class fsnd : public Instance {
public:
    enum UserEvent { begin = 0 };

    std::string name;
    /// The file that plays, as "sound/" + language + "/" + file name.
    std::string f_name;
    Callback callback;
    Sound sound;
    /// Frames between the end and the callback.
    int pd = 0;

    void on_create() override;
    void on_destroy() override { sound.stop(); }
    void user_event(int number) override;
    void step() override;
    void on_timer(int) override { finish(); }
    void room_end() override;

private:
    bool play_in(const std::string& language);
    bool has_stalled(double position);
    bool has_ended(double position);
    void finish();

    bool is_set = false;
    bool is_playing = false;
    int z_cnt = 10;
    int kill = 0;
    double pre_pos = 0;
};

/// What a caller keeps of a phrase; by default none.
class Phrase {
public:
    Phrase() = default;
    explicit Phrase(fsnd& phrase) : phrase_(phrase), length_(phrase.sound.length()) {}

    [[nodiscard]] bool playing() const { return phrase_ && phrase_.get()->sound.playing(); }
    /// In seconds; 0 for one that could not be played.
    [[nodiscard]] double length() const { return length_; }

private:
    Ref<fsnd> phrase_;
    double length_ = 0;
};

/// Speaks a phrase in the current language, or in English when that lacks it. When there is no
/// such phrase at all, the callback comes before this returns.
Phrase snd_lfplay(const std::string& name, Callback callback = {});

/// One of the ten praises, and one of the two that suit any deed.
std::string any_praise();
std::string short_praise();
/// One of the four nudges to keep going.
std::string any_nudge();

}  // namespace orbit
