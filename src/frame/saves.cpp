/*
 * Supplies the default values of the saved maps and moves state between them and Game.
 * get_setting() is for start-up: it loads the maps, counts the session and the run, settles the
 * install data and the language, and writes the maps back. set_setting() and set_progress() save
 * later changes. Until the maps are loaded they hold only their defaults.
 */
#include "frame/saves.h"

#include <ctime>

#include "frame/helpers.h"
#include "frame/stages.h"

namespace orbit {
namespace {

void add(Values& values, double number, std::initializer_list<const char*> keys) {
    for (const char* key : keys) values.entries[key] = number;
}

std::tm local_time(std::chrono::system_clock::time_point time) {
    const std::time_t since_epoch = std::chrono::system_clock::to_time_t(time);
    std::tm local{};
    // This form fills the caller's own buffer, not one shared by the whole process.
    localtime_r(&since_epoch, &local);
    return local;
}

/// Year, month and day without padding or separators.
std::string install_date_text(std::chrono::system_clock::time_point time) {
    const std::tm local = local_time(time);
    // tm_year counts from 1900 and tm_mon from 0. Month 1 with day 11 and month 11 with day 1 both
    // end in "111", so the text cannot be split back into its parts.
    return to_text(local.tm_year + 1900) + to_text(local.tm_mon + 1) + to_text(local.tm_mday);
}

/// A count from a saved map, safe to use as an `int` whatever the file held.
int count(const SavedMap& map, std::string_view key) {
    // The limit of 1e9 leaves room in an int for the 1 that get_setting() adds. A fraction is cut
    // off: 2.7 gives 2.
    return static_cast<int>(std::clamp(map.number(key), 0.0, 1e9));
}

/// Codes that older devices still report.
constexpr std::pair<std::string_view, const char*> old_codes[] = {{"in", "id"}, {"mo", "ro"}};

std::string install_tag() {
    SavedMap first_version("ver.json", {{"ver", std::string(game_version)}});
    // On a first start the map holds the running version by default and is saved, which gives
    // "inst". The file is not rewritten after that, so once the game is updated, later starts keep
    // giving "reinst".
    if (!first_version.load()) first_version.save();
    return services::is_newer_version(game_version, first_version.text("ver")) ? "reinst" : "inst";
}

}  // namespace

Values setting_defaults() {
    // These values also stand in for keys that a loaded file lacks, so a key added here reads
    // correctly from older files.
    Values values{{"lang", std::string(no_language)}};
    add(values, 1, {"music", "sound"});
    add(values, 0,
        {"mks", "strawberry", "corn", "wheat", "last_mks", "last_strawberry", "last_corn",
         "last_wheat", "rate", "run", "tutor_puzzle", "tutor_gas", "tutor_action", "tutor_wash",
         "tutor_fuel", "tutor_rocket", "tutor_photo", "tutor_cleaner"});
    return values;
}

Values metrica_defaults() {
    Values values;
    // session_num begins at 1 because get_setting() adds to it only when a file was loaded.
    add(values, 1,
        {"session_num", "first_entrance_hint_fuel", "first_entrance_hint_wash",
         "first_entrance_hint_action", "first_entrance_hint_rocket", "first_entrance_hint_parad",
         "first_entrance_hint_photo", "first_entrance_hint_cleaner", "first_shift",
         "first_language_enter", "first_language_tap", "first_language_success"});
    add(values, 0,
        {"first_enter_pc", "first_enter_lang", "first_press_lang", "first_success_lang",
         "first_enter_menu", "first_action_menu", "first_spent_menu", "first_no_inet",
         "first_auto"});
    return values;
}

Values update_defaults() {
    return {{"flexible_start", 0.0}, {"immediate_start", 0.0}, {"last_showFlex", long_ago}};
}

Values story_defaults() {
    // Below the 0.5 that flag() asks for, so show_movie() answers false until a number above that
    // is stored.
    constexpr double undecided = -4;
    Values values;
    add(values, undecided, {"experiment_enable", "movies_enable", "show_movie"});
    return values;
}

Values install_defaults(std::chrono::system_clock::time_point now) {
    return {{"install_date", install_date_text(now)}, {"install_ver", std::string(game_version)}};
}

std::string date_time_text(std::chrono::system_clock::time_point time) {
    const std::tm local = local_time(time);
    char text[32];
    // The text takes 19 characters; strftime() returns that length without the closing zero.
    return {text, std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local)};
}

std::optional<std::string> offered_language(const std::string& code) {
    std::string present = code;
    for (const auto& [old_code, new_code] : old_codes) {
        if (present == old_code) present = new_code;
    }
    const std::vector<std::string> packs = game().services.catalogue.list("./sound/");
    // English needs no entry in the catalogue. An old "in" has become "id" by now and is looked up
    // as that.
    if (present != "en" && std::find(packs.begin(), packs.end(), present) == packs.end()) {
        return std::nullopt;
    }
    return present;
}

void get_setting() {
    Game& state = game();
    state.setting.load();
    if (state.metrica.load())
        state.metrica.set("session_num", count(state.metrica, "session_num") + 1);
    state.updMap.load();
    // store() writes this map at once, so it is not among those saved at the end.
    state.updMap.store("immediate_start", 0);
    state.intro_outro.load();
    state.date_install.load();
    // The defaults name the running version, so only a loaded file can differ here; the date then
    // becomes that of this start.
    if (state.date_install.text("install_ver") != game_version) {
        state.date_install.set("install_ver", std::string(game_version));
        state.date_install.set("install_date", install_date_text(device().now()));
    }
    state.metrica_inst = install_tag();
    sd(state.metrica_inst);

    state.auto_lang = false;
    state.music = state.setting.flag("music");
    state.sound = state.setting.flag("sound");
    // The code becomes part of file paths and names pictures; any other is taken as none chosen.
    state.current_mod =
        offered_language(state.setting.text("lang")).value_or(std::string(no_language));
    state.run_count = count(state.setting, "run") + 1;
    state.setting.set("run", state.run_count);
    // This also creates the files on a first start, so that the next one can load them and count
    // its session.
    for (const SavedMap* map :
         {&state.setting, &state.metrica, &state.intro_outro, &state.date_install}) {
        map->save();
    }
}

void set_setting() {
    Game& state = game();
    state.setting.set("lang", state.current_mod);
    // A bool is stored as 1 or 0, which flag() reads back.
    state.setting.set("sound", state.sound);
    state.setting.set("music", state.music);
    state.setting.save();
}

int get_progress(int chapter) {
    return count(game().setting, get_name_chapter(chapter));
}

void set_progress(int chapter, int level) {
    // Progress only rises: with 3 saved, level 2 changes nothing and writes no file.
    if (level > get_progress(chapter)) game().setting.store(get_name_chapter(chapter), level);
}

bool show_movie() {
    return game().intro_outro.flag("show_movie");
}

}  // namespace orbit
