/*
 * Offers the languages in a grid and carries a voice download through to the change of language. A
 * started download removes the grid and sets `load`, which switches the drawing to the progress
 * bar. Service answers then update the bar, adopt the pending language or rebuild the grid after a
 * failure. At the first launch the device's language is tried without waiting for a tap.
 */
#include "screens/lang_control.h"

#include "frame/analytics.h"
#include "frame/helpers.h"
#include "frame/saves.h"
#include "frame/sprites.h"
#include "frame/swap_room.h"
#include "screens/dlg.h"
#include "screens/lang_buttons.h"

namespace orbit {
namespace {

using services::Catalogue;

constexpr double network_check_period = seconds(5);
constexpr Vec2 grid_corner{145, 170};
constexpr Vec2 grid_cell{245, 90};
constexpr int grid_rows = 5;
constexpr double scenery_dimming = 0.6;
constexpr Vec2 empty_bar_centre{512, 288};
constexpr Vec2 full_bar_centre{507, 288};

bool contains(const std::vector<std::string>& codes, const std::string& code) {
    return std::find(codes.begin(), codes.end(), code) != codes.end();
}

std::vector<std::string> voice_packs() {
    return game().services.catalogue.list("./sound/");
}

bool has_voices(const std::string& code) {
    // English counts as present without asking the catalogue, so it can be adopted offline.
    return code == "en" || game().services.catalogue.state("sound/" + code) == Catalogue::ready;
}

void show_network_toasts() {
    for (dlg& dialog : world().all<dlg>()) dialog.show_network_toast();
}

// With these flags at 0, `report_language()` uses its plain "language_" names.
void clear_first_language_flags() {
    for (const char* flag :
         {"first_language_enter", "first_language_tap", "first_language_success"}) {
        game().metrica.set(flag, 0);
    }
    game().metrica.save();
}

}  // namespace

void lang_control::on_create() {
    // The list has to be filled first: both the grid and `offers()` read it.
    lang_list = voice_packs();
    user_event(build_grid);
    spr_bar = loadSprite("lang/progress_full.png", "spr_bar");
    spr_back = loadSprite("lang/progress_empty.png", "spr_back");
    timer[check_network].start(network_check_period);
    // This comes after the grid is built, because a download that starts here must remove it.
    if (first_launch()) begin_first_launch();
}

void lang_control::begin_first_launch() {
    // English needs no connection. For another language an offline device gets the dialog if that
    // language is offered; if not, the grid simply stays open for a choice.
    if (device().online() || device().language() == "en") {
        follow_device_language();
        clear_first_language_flags();
    } else if (offers(device().language())) {
        open_dialog("start_lang");
        Place("language_menu").send("first_enter");
    }
}

void lang_control::follow_device_language() {
    const std::string code = device().language();
    if (code == "en") {
        game().hello = true;
        adopt_language(code);
    } else if (offers(code) && start_download(code)) {
        game().auto_lang = true;
        // A retry comes from the "start_lang" dialog, which would otherwise stay on top of the
        // progress bar. If the download is refused, the dialog and the grid remain.
        close_dialog();
    }
}

bool lang_control::offers(const std::string& code) const {
    return contains(lang_list, code);
}

void lang_control::user_event(int) {
    // The grid is also rebuilt after a failed download, so old buttons go first to avoid doubles.
    world().destroy_all<btn_lang>();
    // The test keeps "en" from being added again at each rebuild.
    if (!offers("en")) lang_list.emplace_back("en");
    // The grid starts with the suggested language at the first launch, and with the current one
    // later.
    const std::string first = first_launch() ? get_lang(device().language()) : game().current_mod;
    int cell = 0;
    for (const std::string& code : grid_order(first)) {
        // Cells fill column by column: cell 7 is in column 1, row 2, at (390, 350).
        const Vec2 place = grid_corner + grid_cell * Vec2(cell / grid_rows, cell % grid_rows);
        auto& button = instance_create<btn_lang>(place, code);
        button.online = device().online();
        button.sel = code == game().current_mod;
        button.blink = first_launch() && code == first;
        button.download = !has_voices(code);
        ++cell;
    }
}

std::vector<std::string> lang_control::grid_order(const std::string& first) const {
    std::vector<std::string> order{first};
    // Languages with voices come before those still to be fetched, each group in list order. For
    // the list de, fr, en with fr first and only en present, the order is fr, en, de.
    for (const bool present : {true, false}) {
        for (const std::string& code : lang_list) {
            if (!contains(order, code) && has_voices(code) == present) order.push_back(code);
        }
    }
    return order;
}

void lang_control::on_timer(int) {
    for (btn_lang& button : world().all<btn_lang>()) button.online = device().online();
    // Starting the timer again keeps the check going.
    timer[check_network].start(network_check_period);
}

bool lang_control::start_download(const std::string& code) {
    const std::string reply = game().services.catalogue.download("sound/" + code);
    dlog(reply);
    // A refusal returns before anything is changed, so the grid and any pending language stay as
    // they were.
    if (reply != Catalogue::started) return false;
    pending_loc = code;
    load = true;
    world().destroy_all<btn_lang>();
    return true;
}

void lang_control::on_answer(const Values& answer) {
    // Cleared before the answer is examined, so only progress news leaves it set. `btn_loc_back`
    // reads it to choose between the grid and the menu.
    download = false;
    if (answer.text("id") != "remote_assets") return;
    const std::optional<std::string> status = answer.text("status");
    if (status == "complete") download_complete();
    if (status == "error") download_failed();
    if (status == "download") {
        // A missing size becomes 0, which `draw_progress()` takes as no progress.
        dl_size = answer.number("total_size").value_or(0);
        dl = answer.number("downloaded_size").value_or(0);
        download = true;
    }
}

void lang_control::download_complete() {
    report_language("success", pending_loc);
    // Only a download started here changes the language. Taking the flag also keeps a repeated
    // completion from adopting it twice.
    if (!std::exchange(load, false)) return;
    dl = 0;
    game().hello = true;
    adopt_language(pending_loc);
}

void lang_control::download_failed() {
    dl = 0;
    // While this is set the progress bar is drawn, so it must be cleared for the rebuilt grid to
    // be seen as usual.
    load = false;
    user_event(build_grid);
    if (!first_launch()) {
        open_dialog("no_inet");
    } else if (offers(device().language())) {
        open_dialog("start_lang");
        // The toast is shown through the open dialogs, so the dialog has to be opened first.
        show_network_toasts();
    }
}

void lang_control::draw(Canvas& canvas) {
    if (load) return draw_progress(canvas);
    // The scenery would flicker through the gaps of the grid.
    canvas.rectangle(canvas.view(), {screen_locker::shade, scenery_dimming});
}

void lang_control::draw_progress(Canvas& canvas) const {
    spr_back.draw_at(canvas, empty_bar_centre);
    const double share = dl_size > 0 ? dl / dl_size : 0;
    // The width follows the empty bar but is capped at the full one. With widths of 500 and 490,
    // half a download shows 250 and a complete one 490.
    const double width = std::min(spr_back.width() * share, spr_bar.width());
    if (width > 0) {
        spr_bar.draw_part(canvas, {.position = full_bar_centre}, {0, 0, width, spr_bar.height()});
    }
}

bool first_launch() {
    return game().current_mod == no_language;
}

std::string get_lang(const std::string& device_code) {
    return offered_language(device_code).value_or("en");
}

void adopt_language(const std::string& code) {
    game().current_mod = code;
    // The settings are saved after the new code is in place; from then on `first_launch()` is
    // false.
    set_setting();
    room_goto_ext(Room::rm_menu, Transition::fade);
}

void report_language(const std::string& deed, const std::string& code) {
    const std::string first_time = "first_language_" + deed;
    Place("language_menu")
        .send(game().metrica.take(first_time) ? first_time : "language_" + deed, code);
}

void report_language_room() {
    Place("language_menu").send("enter");
}

void retry_voice_download() {
    lang_control* control = world().first<lang_control>();
    if (!control) return;
    if (device().online()) return control->follow_device_language();
    // Still offline, the dialog stays open for another try and the parent gets only the toast.
    show_network_toasts();
}

void start_default_language() {
    adopt_language("en");
}

void choose_another_language() {
    // The grid was built before the dialog opened, so closing it is enough to offer the other
    // languages.
    close_dialog();
}

}  // namespace orbit
