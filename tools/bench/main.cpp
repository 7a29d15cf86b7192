// Plays every room at 1280x720 with each frame drawn and finished, and prints what that cost.
//
//     bench [CHAPTERS]    how many times to play the chapter; three shows whether memory grows
//
// Sound is mixed into memory here, on the game's thread, where a sound card's thread would mix it:
// the frame times include that mixing, and the logic's share is shown without it, beside it.

#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <numeric>

#include "frame/sprites.h"
#include "frame/swap_room.h"
#include "frame/touch.h"
#include "support/pausing.h"
#include "support/solve.h"

namespace orbit {
namespace {

using Samples = std::vector<double>;

double mean(const Samples& samples) {
    return std::accumulate(samples.begin(), samples.end(), 0.0) /
           std::max(1.0, double(samples.size()));
}

double percentile(Samples samples, double share) {
    if (samples.empty()) return 0;
    std::sort(samples.begin(), samples.end());
    return samples[static_cast<std::size_t>(share * double(samples.size() - 1))];
}

double resident_mb() {
    double pages = 0;
    std::ifstream("/proc/self/statm") >> pages >> pages;
    return pages * double(sysconf(_SC_PAGESIZE)) / 1e6;
}

double peak_mb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) * 1024 / 1e6;
}

class Bench : public Play {
public:
    explicit Bench(int chapters) : chapters_(chapters) {}

    void TestBody() override {
        const double start_ms = time_to_first_frame();
        options.draw = true;
        launch();
        driver().on_frame = [this](const Driver::FrameCost& cost) { record(cost); };
        step_until_room(Room::rm_menu);

        Samples memory;
        for (int chapter = 0; chapter < chapters_; ++chapter) {
            play_chapter(*this);
            step(60);
            forget();
            memory.push_back(resident_mb());
        }
        play_side_rooms();
        print_rooms();
        std::printf("\nprocess start to first frame: %.0f ms\n", start_ms);
        std::printf("peak memory: %.0f MB; in the menu after each chapter:", peak_mb());
        for (const double megabytes : memory) std::printf(" %.0f", megabytes);
        std::printf(" MB\n");
    }

private:
    struct RoomCosts {
        Samples frames, logic, mixing, entries;
    };

    /// Of the playtest program beside this one.
    [[nodiscard]] double time_to_first_frame() const {
        const TempFolder saves;
        setenv("PLAYTEST", (host::native::program_folder() / "playtest").c_str(), 1);
        setenv("SAVES", saves.path.c_str(), 1);
        const Stopwatch watch;
        const std::unique_ptr<FILE, int (*)(FILE*)> answers(
            popen(R"(echo step 1 | "$PLAYTEST" --draw --saves "$SAVES")", "r"), pclose);
        if (!answers || std::fgetc(answers.get()) == EOF)
            throw std::runtime_error("playtest failed");
        return watch.ms();
    }

    void record(const Driver::FrameCost& cost) {
        RoomCosts& costs = rooms_[world().room_name()];
        const mtPool* dispatcher = world().first<mtPool>();
        const int visit = dispatcher ? dispatcher->id() : 0;
        if (std::exchange(visit_, visit) != visit) {
            costs.entries.push_back(cost.total_ms);
            return;
        }
        costs.frames.push_back(cost.total_ms);
        // The game's own work; the mixing that stands in for a sound card is shown beside it.
        costs.logic.push_back(cost.logic_ms - cost.mixing_ms);
        costs.mixing.push_back(cost.mixing_ms);
        // Taken all along the way, so that it meets the same machine as the rooms do.
        if (runtime().frames() % 50 == 0) measure_floor();
    }

    /// A frame that draws one backdrop and shows it.
    void measure_floor() {
        if (!backdrop_) backdrop_ = runtime().sprites.load("background/puzzle_bg.png");
        const Stopwatch watch;
        engine::Screen screen(*runtime().host.window, runtime().graphics, runtime().sprites);
        screen.set_view(runtime().screen.camera(), options.size);
        backdrop_.draw_at(screen.begin_room(), room_centre);
        screen.begin_overlay();
        screen.render();
        runtime().graphics.finish();
        floor_.push_back(watch.ms());
    }

    void play_side_rooms() {
        game().cur_stage = 0;
        for (const Room side :
             {Room::rm_langSel, Room::rm_parental, Room::rm_menu_dev, Room::rm_menu}) {
            room_goto_ext(side, Transition::fade);
            step(300);
        }
        for (const Room side : {Room::rm_canister, Room::rm_pistol}) {
            game().minigame_pos = {Room::rm_puzzle};
            room_goto_ext(side, Transition::fade);
            step();
            solve_room(*this);
        }
        step(30);
        open_pause(*this);
        step(300);
    }

    void print_rooms() {
        const double floor = mean(floor_);
        std::printf("floor: %.2f ms a frame\n\n", floor);
        std::printf(
            "| room              | frames | mean ms | x floor | 99%% ms | logic ms | "
            "mixing ms | enter ms |\n");
        std::printf(
            "|-------------------|-------:|--------:|--------:|-------:|---------:|"
            "----------:|---------:|\n");
        for (const auto& [name, costs] : rooms_) {
            std::printf("| %-17s | %6zu | %7.2f | %7.2f | %6.1f | %8.3f | %9.3f | %8.0f |\n",
                        name.c_str(), costs.frames.size(), mean(costs.frames),
                        mean(costs.frames) / floor, percentile(costs.frames, 0.99),
                        mean(costs.logic), mean(costs.mixing), percentile(costs.entries, 1));
        }
    }

    int chapters_;
    std::map<std::string, RoomCosts> rooms_;
    Samples floor_;
    OwnedSprite backdrop_;
    /// Every visit to a room has a touch dispatcher of its own; this is the last frame's.
    int visit_ = 0;
};

}  // namespace
}  // namespace orbit

int main(int argc, char** argv) {
    const int chapters = argc > 1 ? std::atoi(argv[1]) : 1;
    if (argc > 2 || chapters < 1) {
        std::fprintf(stderr, "usage: bench [CHAPTERS]\n");
        return 2;
    }
    orbit::Bench(chapters).TestBody();
    return 0;
}
