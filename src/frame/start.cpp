#include "frame/start.h"

#include "frame/analytics.h"
#include "frame/app_controller.h"
#include "frame/helpers.h"
#include "frame/saves.h"
#include "frame/sound.h"
#include "frame/swap_room.h"
#include "host/files.h"

namespace orbit {
namespace {

constexpr int hold = 0;
constexpr double first_desktop_frame = 120;

}  // namespace

void startupset() {
    runtime().randomize();
    runtime().host.window->keep_awake();
    game().project_directory = get_project_dir();
    // Files that are written only now and then, such as `ver.json` and `garage.png`, leave their
    // cut-short temporaries until the next start, not until their next write. Only the names of
    // the game's own files: the storage area may be any folder.
    for (const char* name : {"setting.json", "metrica.json", "upd.map", "intro_outro.json",
                             "install_date.json", "ver.json", "garage.png"}) {
        host::clear_cut_short(runtime().host.saves / name);
    }
    get_setting();
    send_event(Place("date_install").name, {game().date_install.text("install_date")});
}

std::string get_project_dir() {
    const host::Path folder = (runtime().host.assets / "../../src/screens").lexically_normal();
    std::error_code missing;
    return on_windows() && std::filesystem::is_directory(folder, missing) ? folder.string() : "";
}

void start::on_create() {
    startupset();
    logo_ = runtime().sprites.load("builtin/start.json");
    set_sprite(logo_);
    if (on_windows()) {
        frame = first_desktop_frame;
    } else {
        snd(Sfx::logo_jingle);
    }
    Place("logo").send("start");
    if (!logo_) animation_end();
}

void start::animation_end() {
    animation_speed = 0;
    frame = animation_length() - 1;
    timer[hold].start(seconds(1));
    Place("logo").send("end");
}

void start::on_timer(int) {
    logo_ = {};
    instance_create<app_controller>({1, 1});
    room_goto_ext(game().current_mod == no_language ? Room::rm_langSel : Room::rm_menu,
                  Transition::fade);
}

void start::draw(Canvas& canvas) {
    canvas.clear(white);
    draw_self(canvas);
}

}  // namespace orbit
