#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "frame/helpers.h"
#include "playtest/driver.h"

namespace orbit {

using testing::Contains;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;
using testing::StartsWith;
using Lines = std::vector<std::string>;

/// A folder that goes when the test is over.
struct TempFolder {
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    host::Path path;
};

/// A file as a test reads it back, of whatever size.
std::optional<std::string> read_back(const host::Path& path);

/// The base of tests that play the real game on the real content, in a storage area of their own.
/// A test fails when the game reported a missing picture, phrase, sound or animation.
class Play : public testing::Test {
public:
    Play();
    ~Play() override;

    /// May be changed before `launch`. It starts as an English device that is online.
    Options options;
    /// Lets the game report missing content.
    bool expect_missing_content = false;

    /// Starts a run, in the place of any earlier one, and stops at the first frame of the logo.
    void launch();
    /// Starts a run and waits until the logo and its cross-fade are over.
    void launch_past_logo();
    /// Starts a run in English that goes straight into that room of that stage, with the stage's
    /// later rooms in the queue. The room has just been entered: none of its frames has run, and
    /// `log` and `heard` hold only what entering it did. `prepare` runs just before, to set the
    /// game state.
    void launch_into(Room room, int stage, const std::function<void()>& prepare = {});
    /// Marks every tutorial as played; for `prepare`.
    static void tutorials_done();
    /// Makes the runs use a copy of the assets that lacks the files whose paths start so.
    void remove_assets(const Lines& prefixes);

    Driver& driver() { return *driver_; }
    void step(int frames = 1) { driver_->step(frames); }
    /// Steps until the condition holds and gives the frames that took; throws after `most`.
    int step_until(const std::function<bool()>& done, int most = 3000);
    int step_until_room(Room wanted, int most = 3000);
    /// Down for one frame, and one more frame after lifting.
    void tap(Vec2 at, int finger = 0);
    /// Moves a finger that is down along a straight line, a step a frame.
    void slide(Vec2 from, Vec2 to, int frames = 10, int finger = 0);
    /// Presses, slides and lifts.
    void drag(Vec2 from, Vec2 to, int frames = 10, int finger = 0);
    /// Presses a key and runs its frame.
    void press(Key key);

    /// The oldest instance of a class; throws when there is none.
    template <class T>
    static T& the() {
        T* instance = world().first<T>();
        if (!instance) throw std::runtime_error(std::string("no instance of ") + typeid(T).name());
        return *instance;
    }

    /// The debug console and the sounds started, since the last `forget`.
    Lines& log() { return driver_->log; }
    Lines& heard() { return driver_->heard; }
    /// The analytics events without the prefix, as in `level_1_assemble:{"enter":"1"}`.
    Lines events();
    /// The actions (first keys) of the events at one place, such as "level_1_assemble".
    Lines actions(const std::string& place);
    /// The names of the phrases that were spoken, in whatever language.
    Lines phrases();
    void forget();

    /// What a saved map's file holds now.
    Values saved(const std::string& file_name);
    /// The colour at a point of the room in a `shot`.
    static Colour colour_at(const host::Image& shot, Vec2 point);
    /// Runs a frame. While the environment variable ORBIT_SHOTS names a folder, the frame is also
    /// written there as NAME.png, for whoever wants to look at the game.
    void look(const std::string& name);

private:
    void check_content();

    TempFolder folder_;
    std::unique_ptr<Driver> driver_;
};

}  // namespace orbit
