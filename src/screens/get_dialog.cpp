/*
 * Turns a dialog's name into its content. Three tables list the buttons, texts and pictures, and
 * the rows whose name matches become parts placed by the layout tables. Dialogs that behave
 * differently are then adjusted, which relies on the frame, locker and close button being there
 * already. A name without rows adds no parts.
 */
#include "frame/sprites.h"
#include "frame/text_sprites.h"
#include "screens/dialog_parts.h"
#include "screens/dlg.h"
#include "screens/lang_control.h"
#include "screens/store_buttons.h"

namespace orbit {
namespace {

enum class Width { usual, long_button };

// The index is a row of the layout table for buttons, not a position within the dialog. Texts and
// pictures index tables of their own, so the same number may appear in each kind.
struct ButtonRow {
    std::string_view dialog;
    int index;
    Width width;
    Text label;
    void (*action)();
    double scale = 1;
};

struct TextRow {
    std::string_view dialog;
    int index;
    Text text;
    double scale = 1;
};

struct PictureRow {
    std::string_view dialog;
    int index;
    const char* path;
    const char* cache_name;
    double scale = 1;
    /// From the dialog's own.
    double depth = -3;
};

// The indexes 0 to 6 are shared out among all the dialogs; a new button that reused one would land
// on the other's position.
constexpr ButtonRow buttons[] = {
    {"no_inet", 3, Width::long_button, Text::ok, close_dialog},
    {"exit", 2, Width::long_button, Text::ok, quit_game},
    {"rate_us", 0, Width::usual, Text::rate_us, open_rate_page},
    {"rate_us", 1, Width::long_button, Text::leave_feedback, send_feedback, 0.8},
    {"start_lang", 4, Width::usual, Text::retry_download, retry_voice_download},
    {"start_lang", 5, Width::usual, Text::start_en_language, start_default_language},
    {"start_lang", 6, Width::usual, Text::select_another_language, choose_another_language},
};

constexpr TextRow texts[] = {
    {"no_inet", 2, Text::no_internet},
    {"exit", 1, Text::exit},
    {"rate_us", 0, Text::like_and_rate, 0.8},
    {"start_lang", 3, Text::no_internet_large},
};

// Both "cooming_soon" pictures use layout row 3 and so share a place. Their depths, 0 and -4 from
// the dialog's, keep them on separate layers.
constexpr PictureRow pictures[] = {
    {"no_inet", 1, "UI/dlg/spr_dlg5_6.png", "no_inet"},
    {"rate_us", 0, "UI/dlg/spr_pic_dlg7_7.png", "spr_dlg_pic", 0.9},
    {"start_lang", 2, "UI/dlg/spr_dlg5_6.png", "no_inet"},
    {"cooming_soon", 3, "menu/mks/coming_soon_pic.png", "spr_cooming_soon", 0.9, 0},
    {"cooming_soon", 3, "menu/mks/coming_soon_text.png", "spr_cooming_soon_txt", 0.9, -4},
};

constexpr Vec2 coming_soon_close_button{910, 70};

template <class Part, class Row>
Part& add_part(const dlg& dialog, const Row& row, const LayoutTable& table, double depth) {
    // A row without a stored position falls back to the dialog's centre. The depth is relative: a
    // text at -2 in a dialog at -100 gets -102.
    auto& part =
        world().create<Part>(table(row.index).value_or(dialog.position()), dialog.depth + depth);
    // The part keeps its row so that the layout tool can write a dragged position back to it.
    part.ind = row.index;
    part.set_scale(row.scale);
    return part;
}

void add_parts(const dlg& dialog) {
    for (const ButtonRow& row : buttons) {
        if (row.dialog != dialog.name) continue;
        auto& button = add_part<dlg_btn>(dialog, row, get_btn_pos, -1);
        button.spr = text_sprite(row.label);
        button.use = row.action;
        if (row.width == Width::long_button) {
            // Replaces the usual sprite that `dlg_btn::on_create()` has set.
            button.set_sprite(loadSprite("UI/dlg/btn_l_size.png", "spr_btn_long"));
        }
    }
    for (const TextRow& row : texts) {
        if (row.dialog != dialog.name) continue;
        auto& text = add_part<dlg_text>(dialog, row, get_text_pos, -2);
        text.set_sprite(text_sprite(row.text));
        text.tint = label_colour;
    }
    for (const PictureRow& row : pictures) {
        if (row.dialog != dialog.name) continue;
        add_part<dlg_pic>(dialog, row, get_pic_pos, row.depth)
            .set_sprite(loadSprite(row.path, row.cache_name));
    }
}

/// Only its own buttons lead out of it.
void insist_on_an_answer(dlg& dialog) {
    // The back key, the close button and the locker can each close a dialog, so all three have to
    // be disabled.
    dialog.track_back_key = false;
    dialog.set_scale(1);
    dialog.ist.destroy();
    // The locker itself stays, but no longer has an object to send `close` to.
    if (screen_locker* locker = dialog.scr.get()) locker->obj = {};
}

}  // namespace

void get_dialog(dlg& dialog) {
    add_parts(dialog);
    if (dialog.name == "start_lang") insist_on_an_answer(dialog);
    if (dialog.name == "cooming_soon") {
        // The window's cross already exists, since this runs a step after the frame was made.
        for (btn_close& cross : world().all<btn_close>())
            cross.set_position(coming_soon_close_button);
    }
}

}  // namespace orbit
