/*
 * Runs the game for a test, frame by frame, in a temporary storage folder. A launch builds a
 * driver from `options`, the touch and key helpers feed that driver and step it, and the readers
 * pick events, phrases, saved values and pixels out of what the run left behind. The log is shared
 * by these readers and by the content check, which therefore runs before a log is cleared or its
 * driver replaced, and once more when the test ends.
 */
#include "support/play.h"

#include <dlfcn.h>
#include <link.h>

#include <cstdlib>

#include "frame/analytics.h"
#include "frame/saves.h"
#include "frame/stages.h"
#include "frame/start.h"
#include "frame/swap_room.h"

namespace orbit {
namespace {

/// Keeps every library that is loaded now in memory to the end of the process. The graphics driver
/// holds on to some memory until it is unloaded, and the leak check at exit can only tell whose it
/// is, and pass over it, while the driver is still there to be named.
void keep_loaded_libraries() {
    dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t, void*) {
            // The main program is listed with an empty name and needs no pinning. RTLD_NOLOAD
            // loads nothing new; it only lets RTLD_NODELETE be added to a library that is already
            // in memory.
            if (info->dlpi_name && *info->dlpi_name)
                dlopen(info->dlpi_name, RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE);
            // Any other value would end the walk over the libraries early.
            return 0;
        },
        nullptr);
}

}  // namespace

namespace fs = std::filesystem;

TempFolder::TempFolder() {
    std::string pattern = (fs::temp_directory_path() / "orbit-crew-XXXXXX").string();
    // mkdtemp replaces the six X characters in place, so `pattern` holds the real folder name
    // afterwards.
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary folder");
    path = pattern;
}

TempFolder::~TempFolder() {
    std::error_code ignored;
    // The overload with an error code keeps a failed removal from throwing out of the destructor.
    fs::remove_all(path, ignored);
}

std::optional<std::string> read_back(const host::Path& path) {
    // The second argument is 2^30, which is 1 GiB.
    return host::read_file(path, std::size_t{1} << 30);
}

Play::Play() {
    options.saves = folder_.path / "saves";
    options.language = "en";
    fs::create_directories(options.saves);
}

Play::~Play() {
    check_content();
}

void Play::launch() {
    check_content();
    // The old run is destroyed before the new one is built, so two runs never use the storage
    // folder at once.
    driver_.reset();
    driver_ = std::make_unique<Driver>(options);
    keep_loaded_libraries();
}

void Play::launch_past_logo() {
    launch();
    step_until([] { return room() != Room::rm_start && !world().exists<swap_room>(); });
}

void Play::launch_into(Room wanted, int stage, const std::function<void()>& prepare) {
    launch();
    game().current_mod = "en";
    set_setting();
    the<start>().animation_end();
    step_until([] { return room() == Room::rm_menu && !world().exists<swap_room>(); });

    game().cur_stage = stage;
    std::deque<Room> rooms = get_minigame_pos();
    while (!rooms.empty() && rooms.front() != wanted) rooms.pop_front();
    // The wanted room goes too, as it is entered directly below. With rooms A, B, C and B wanted,
    // only C stays in the queue; a room that is not in the list leaves the queue empty.
    if (!rooms.empty()) rooms.pop_front();
    game().minigame_pos = rooms;
    if (prepare) prepare();
    // Clears what the launch and `prepare` logged, so that only the entry into the room is
    // recorded from here on.
    forget();
    room_goto_ext(wanted, Transition::none);
    // Makes the change now instead of in a later frame, so the caller gets the room before its
    // first frame.
    world().change_room();
}

void Play::tutorials_done() {
    for (const char* name :
         {"puzzle", "gas", "action", "wash", "fuel", "rocket", "photo", "cleaner"}) {
        game().setting.set(std::string("tutor_") + name, 1);
    }
}

void Play::remove_assets(const Lines& prefixes) {
    const host::Path copy = folder_.path / "assets";
    for (const auto& entry : fs::recursive_directory_iterator(options.assets)) {
        const std::string path = entry.path().lexically_relative(options.assets).string();
        const auto matches = [&](const std::string& prefix) { return path.starts_with(prefix); };
        // A prefix is compared with the path relative to the assets folder, so it must not begin
        // with that folder.
        if (!entry.is_regular_file() || std::any_of(prefixes.begin(), prefixes.end(), matches))
            continue;
        fs::create_directories((copy / path).parent_path());
        fs::create_symlink(entry.path(), copy / path);
    }
    // Set only after the loop, which still reads the original folder through `options.assets`. A
    // run that is already going is not affected; the next launch picks the copy up.
    options.assets = copy;
    expect_missing_content = true;
}

int Play::step_until(const std::function<bool()>& done, int most) {
    int frames = 0;
    // The condition is tested before each frame, so one that already holds costs no frame and
    // gives 0. It is also tested after the last allowed frame, before the throw.
    for (; !done(); ++frames) {
        if (frames == most) {
            throw std::runtime_error("still waiting after " + std::to_string(most) + " frames in " +
                                     world().room_name());
        }
        step();
    }
    return frames;
}

int Play::step_until_room(Room wanted, int most) {
    return step_until([wanted] { return room() == wanted; }, most);
}

void Play::tap(Vec2 at, int finger) {
    drag(at, at, 0, finger);
}

void Play::slide(Vec2 from, Vec2 to, int frames, int finger) {
    for (int i = 1; i <= frames; ++i) {
        // The first step already moves and the last lands exactly on `to`: with 10 frames the
        // finger stands at 0.1, 0.2 and so on up to 1.0 of the way. With 0 frames nothing moves,
        // which is how `tap` uses `drag`.
        driver_->move(finger, glm::mix(from, to, double(i) / frames));
        step();
    }
}

void Play::drag(Vec2 from, Vec2 to, int frames, int finger) {
    driver_->down(finger, from);
    step();
    slide(from, to, frames, finger);
    driver_->up(finger);
    step();
}

void Play::press(Key key) {
    driver_->key(key);
    step();
}

Lines Play::events() {
    const std::string prefix = "$$ " + event_prefix() + "+";
    Lines found;
    for (const std::string& line : log()) {
        // A line that carries the current prefix loses all of it; another event line loses only
        // its "$$ " and so shows that its prefix differs.
        if (line.starts_with("$$ "))
            found.push_back(line.substr(line.starts_with(prefix) ? prefix.size() : 3));
    }
    return found;
}

Lines Play::actions(const std::string& place) {
    const std::string head = place + ":{\"";
    Lines found;
    for (const std::string& event : events()) {
        if (!event.starts_with(head)) continue;
        // `head` ends behind the opening quote of the first key, so the text up to the next quote
        // is the action: level_1_assemble:{"enter":"1"} gives enter.
        found.push_back(event.substr(head.size(), event.find('"', head.size()) - head.size()));
    }
    return found;
}

Lines Play::phrases() {
    Lines found;
    for (const std::string& sound : heard()) {
        if (sound.starts_with("sound/")) found.push_back(host::Path(sound).stem().string());
    }
    return found;
}

void Play::forget() {
    check_content();
    log().clear();
    heard().clear();
}

Values Play::saved(const std::string& file_name) {
    // A file that cannot be read or unsealed gives empty values instead of an error.
    return unseal(read_back(options.saves / file_name).value_or("")).value_or(Values());
}

Colour Play::colour_at(const host::Image& shot, Vec2 point) {
    const Vec2 pixel = runtime().screen.window_to_room().inverse()(point);
    // Four bytes a pixel, row by row: pixel (3, 2) of a picture 100 wide starts at (2 * 100 + 3) *
    // 4 = 812.
    const std::size_t index = (std::size_t(pixel.y) * shot.width + std::size_t(pixel.x)) * 4;
    return {shot.rgba.at(index) / 255.0, shot.rgba[index + 1] / 255.0,
            shot.rgba[index + 2] / 255.0};
}

void Play::look(const std::string& name) {
    const char* folder = std::getenv("ORBIT_SHOTS");
    if (!folder) return step();
    fs::create_directories(folder);
    EXPECT_TRUE(
        host::write_file(host::Path(folder) / (name + ".png"), host::encode_png(driver_->shot())));
}

void Play::check_content() {
    // Before the first launch there is no driver, and so no log to look through.
    if (!driver_ || expect_missing_content) return;
    for (const std::string& line : log()) {
        for (const char* fault :
             {"sprite load error", "missing phrase", "unknown sound", "unknown animation"}) {
            EXPECT_FALSE(line.starts_with(fault)) << line;
        }
    }
}

}  // namespace orbit
