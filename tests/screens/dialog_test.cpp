/*
 * Opens dialogs by name and checks how they close, what their buttons do and whether their texts
 * fit in each language. LayoutTool adds the layout mode: Tab starts it, drags move the parts, and
 * Home writes their positions into the .layout sources under project_directory. Those sources are
 * a temporary copy, and the tables built into the program keep their old values.
 */
#include <filesystem>

#include "frame/app_controller.h"
#include "frame/build_settings.h"
#include "frame/start.h"
#include "frame/text_sprites.h"
#include "screens/dialog_parts.h"
#include "screens/dlg.h"
#include "screens/gated_buttons.h"
#include "screens/store_buttons.h"
#include "support/menus.h"

namespace orbit {
namespace {

// Lies to the left of a dialog; (170, 300) is already inside.
constexpr Vec2 outside{20, 300};

class Dialogs : public Play {
protected:
    void show(const std::string& name) {
        open_dialog(name);
        // One step lets the parts appear before a test counts or pushes them.
        step();
    }
    // Counts the screen_locker and ornaments as well, so 0 means that closing left nothing behind.
    static int pieces() {
        return world().count<dlg>() + world().count<screen_locker>() + world().count<btn_close>() +
               world().count<dlg_btn>() + world().count<DialogOrnament>();
    }
};

TEST_F(Dialogs, EachWayOutClosesEveryDialogAndATapInsideClosesNone) {
    launch_into_menu(*this);
    const std::function<void()> ways_out[] = {
        [&] { press(Key::back); },
        [&] { tap(outside); },
        [&] { push<btn_close>(*this); },
        [&] { push_dialog_button(*this, "Ok"); },
    };
    for (const auto& leave : ways_out) {
        show("no_inet");
        // An unknown name still opens a dialog. It lies over the first one, and each way out has
        // to clear both, from 9 pieces to 0.
        show("no such dialog");
        EXPECT_EQ(pieces(), 9);
        for (const Vec2 inside : {Vec2(512, 222), Vec2(512, 298), Vec2(170, 300)}) tap(inside);
        EXPECT_EQ(pieces(), 9);
        leave();
        EXPECT_EQ(pieces(), 0);
        // With a dialog open the back key closes it and must not go on to offer the exit.
        EXPECT_EQ(room(), Room::rm_menu);
    }
}

TEST_F(Dialogs, TheBackKeyOffersToExitAndTheGameEndsAfterItsGoodbye) {
    const struct { bool sound, phrases; } cases[] = {{true, true}, {false, true}, {true, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(to_text(c.sound) + to_text(c.phrases));
        // This case has to stay last, because nothing in the loop puts the files back.
        if (!c.phrases) remove_assets({"sound/en/gc_bye_bye", "sound/en/gc_come_again"});
        launch_into_menu(*this);
        game().sound = c.sound;
        press(Key::back);
        EXPECT_EQ(open_dialog_name(), "exit");
        step();
        forget();
        push_dialog_button(*this, "Ok");
        if (!c.phrases) {
            // Without a phrase to wait for, the game ends within the push itself.
            EXPECT_TRUE(driver().ended());
            continue;
        }
        // With the sound switched off the goodbye is still started, and the game still waits for
        // it. After 5 frames it runs on, and it must end within 150 more.
        step(5);
        EXPECT_THAT(phrases(), ElementsAre(testing::AnyOf("gc_bye_bye", "gc_come_again")));
        EXPECT_FALSE(driver().ended());
        step_until([&] { return driver().ended(); }, 150);
    }
}

TEST_F(Dialogs, EveryThirdStartAsksForARatingUntilOneIsGiven) {
    Lines offers;
    for (int run = 1; run <= 9; ++run) {
        launch_past_logo();
        if (open_dialog_name() != "rate_us") continue;
        // The offer comes in runs 3 and 6. Feedback in run 3 does not count as a rating, so run 6
        // asks again; "Rate us" does count, so run 9 stays silent.
        push_dialog_button(*this, offers.empty() ? "Leave feedback" : "Rate us");
        EXPECT_EQ(pieces(), 0);
        // The last log line is the address just opened, and the number of the run is put before
        // it.
        offers.push_back(to_text(run) + " " + log().back());
    }
    EXPECT_THAT(offers, ElementsAre(std::string("3 open: ") + build_settings::feedback_address,
                                    std::string("6 open: ") + build_settings::android_app_link +
                                        build_settings::package_id));
}

TEST_F(Dialogs, EveryTextFitsItsPlaceInEveryLanguage) {
    launch_into(Room::rm_parental, 0);
    Lines codes = game().services.catalogue.list("./sound/");
    codes.emplace_back("en");
    // The margin is taken off on both sides: a ground 200 wide with a margin of 42 leaves 200 - 84
    // = 116 for the label. The lower limit of 10 catches a label that came out empty.
    const auto fits = [](Sprite label, const Instance& ground, Vec2 margin) {
        const Vec2 room_for_it = ground.box()->size() - 2.0 * margin;
        EXPECT_GT(label.width(), 10);
        EXPECT_LE(label.bounds().width(), room_for_it.x) << label.name();
        EXPECT_LE(label.bounds().height(), room_for_it.y) << label.name();
    };
    for (const std::string& code : codes) {
        the<app_controller>().texts.qel_change_loc(code);
        // The sprites are drawn from the texts, so the language has to change first and the labels
        // may be fetched only afterwards.
        build_text_sprites(the<app_controller>().texts);
        look("corner_" + code);
        fits(text_sprite(Text::rate_us), the<rate_it>(), {12, 12});
        fits(text_sprite(Text::other_games), the<btnOther>(), {42, 10});
        for (const std::string name : {"no_inet", "exit", "rate_us", "start_lang"}) {
            show(name);
            look(name + "_" + code);
            for (const dlg_btn& button : world().all<dlg_btn>()) {
                fits(button.spr, button, {12, 10});
                EXPECT_LT(the<dlg_text>().box()->bottom, button.box()->top) << name << code;
            }
            // Closed before the next one opens, so that the<dlg_text>() finds the text of the
            // dialog being measured.
            close_dialog();
        }
    }
}

class LayoutTool : public Dialogs {
protected:
    // Copies the scripts into the temporary project, so that Home changes the copy and not the
    // real sources. The first launch is always as windows; the system under test applies from the
    // second. project_directory belongs to the running game and has to be set after that launch.
    void open_in(host::System system, const std::string& name) {
        options.system = host::System::windows;
        launch();
        std::filesystem::copy(host::Path(get_project_dir()) / "scripts", project.path / "scripts",
                              std::filesystem::copy_options::recursive);
        options.system = system;
        launch_into_menu(*this);
        game().project_directory = project.path.string();
        show(name);
    }
    host::Path file_of(const LayoutTable& table) const {
        return project.path / "scripts" / table.name / (std::string(table.name) + ".layout");
    }
    // A missing file reads as empty text, so a comparison fails instead of the test breaking off.
    std::string written(const LayoutTable& table) const {
        return read_back(file_of(table)).value_or("");
    }

    TempFolder project;
};

TEST_F(LayoutTool, PartsAreDraggedSnappedAndWrittenForTheNextBuild) {
    open_in(host::System::windows, "rate_us");
    press(Key::tab);
    forget();
    const auto move_by = [&](Instance& part, Vec2 by) {
        const Vec2 before = part.position();
        // The drag takes hold 5 units away from the part's position, so the part must move by the
        // finger's distance and not jump to the finger.
        drag(before + 5.0, before + 5.0 + by);
        return glm::round(part.position() - before);
    };
    // Small shifts are snapped away: the button ignores 9 but follows 11, the text ignores 14, and
    // the picture follows 16. Each axis is snapped by itself, so the button keeps its -40 while
    // the 9 is dropped.
    EXPECT_EQ(move_by(the<dlg_btn>(), {-40, 9}), Vec2(-40, 0));
    EXPECT_EQ(move_by(the<dlg_btn>(), {0, 11}), Vec2(0, 11));
    EXPECT_EQ(move_by(the<dlg_text>(), {14, -20}), Vec2(0, -20));
    EXPECT_EQ(move_by(the<dlg_pic>(), {16, 0}), Vec2(16, 0));
    step(20);
    // Twenty steps outlast a press, so the silence shows that dragging a button did not push it.
    EXPECT_THAT(heard(), IsEmpty());

    press(Key::home);
    // The two drags add up: 330 - 40 = 290 and 417.5 + 11 = 428.5. The rest of the source must
    // stay as it was, character for character.
    const std::string old_row = "\tcase \"0\": return [330,417.5];";
    const std::string new_row = "\tcase \"0\": return [290,428.5];";
    std::string expected = get_btn_pos.source;
    expected.replace(expected.find(old_row), old_row.size(), new_row);
    EXPECT_EQ(written(get_btn_pos), expected);
    EXPECT_THAT(log(), Contains("save: " + new_row));
    // The written files are read back as tables, as the next build would see them. The picture's
    // 528 is 512 + 16.
    EXPECT_EQ((LayoutTable{"", written(get_text_pos).c_str()}(0)), Vec2(512, 312.5));
    EXPECT_EQ((LayoutTable{"", written(get_pic_pos).c_str()}(0)), Vec2(528, 199.5));
    // The table of the running program still gives the old place, and a row that does not exist
    // gives nullopt.
    EXPECT_EQ(get_btn_pos(0), Vec2(330, 417.5));
    EXPECT_EQ(get_btn_pos(7), std::nullopt);
}

TEST_F(LayoutTool, APlayersRunHasNoLayoutModeAndNothingIsWrittenWithoutASource) {
    open_in(host::System::android, "no_inet");
    press(Key::tab);
    drag({512, 298}, {300, 300});
    // Tab had no effect here, so the drag leaves the text in its place.
    EXPECT_EQ(the<dlg_text>().position(), Vec2(512, 298.5));

    std::filesystem::remove(file_of(get_pic_pos));
    forget();
    press(Key::home);
    // Home works without the layout mode. It logs the row of the text, number 2 for no_inet, but
    // must neither log nor create anything for the picture, whose source is gone.
    EXPECT_THAT(log(), ElementsAre("save: \tcase \"2\": return [512,298.5];"));
    EXPECT_FALSE(std::filesystem::exists(file_of(get_pic_pos)));

    // Without a project directory Home has nowhere to write and does nothing.
    game().project_directory.clear();
    forget();
    press(Key::home);
    EXPECT_THAT(log(), IsEmpty());
}

}  // namespace
}  // namespace orbit
