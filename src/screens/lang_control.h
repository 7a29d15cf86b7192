#pragma once

#include <string>
#include <vector>

#include "frame/basics.h"

namespace orbit {

/// Runs the language room: shows the grid of languages, or the progress of a voice pack's download.
/// At the first launch it goes by the device's language where it can.
class lang_control : public Instance {
public:
    enum UserEvent { build_grid = 0 };

    /// The codes of the languages that have voices.
    std::vector<std::string> lang_list;
    /// A download that was started here is running, and its language.
    bool load = false;
    std::string pending_loc;
    /// How much has arrived, of how much.
    double dl = 0;
    double dl_size = 100;
    /// The last answer of any service was news of a download's progress.
    bool download = false;

    void on_create() override;
    void on_timer(int) override;
    void user_event(int) override;
    void on_answer(const Values& answer) override;
    void draw(Canvas& canvas) override;

    /// Asks for a voice pack; true, with the grid gone, when its download has begun.
    bool start_download(const std::string& code);
    /// Takes English as it is, or starts on the pack of another device language that has one.
    void follow_device_language();

private:
    enum TimerNumber { check_network = 0 };

    [[nodiscard]] bool offers(const std::string& code) const;
    [[nodiscard]] std::vector<std::string> grid_order(const std::string& first) const;
    void begin_first_launch();
    void download_complete();
    void download_failed();
    void draw_progress(Canvas& canvas) const;

    Sprite spr_bar;
    Sprite spr_back;
};

/// No language has been chosen yet.
bool first_launch();
/// The language to suggest on a device with that language code; English for one without voices.
std::string get_lang(const std::string& device_code);
/// Saves the language and goes to the main menu.
void adopt_language(const std::string& code);
/// Reports "language_" + `deed`, as "first_language_" + `deed` while that flag of `metrica` is set.
void report_language(const std::string& deed, const std::string& code);

/// The creation code of `rm_langSel`.
void report_language_room();

/// The three buttons of the "start_lang" dialog.
void retry_voice_download();
void start_default_language();
void choose_another_language();

}  // namespace orbit
