/*
 * Runs the network services against a local web server, a plain folder and a scripted network, and
 * checks what they answer and what they leave in the storage area. Services::connect() powers the
 * rig on, installs the network, builds the client on the new runtime and creates a Listener that
 * collects the answers. Tests then ask for something and step frames until an answer arrives. Many
 * of them plant faults, links, pipes or damaged files first, and look afterwards at the requests
 * the server saw and the files on disk. The last test exercises the capped log by itself.
 */
#include <sys/stat.h>

#include <nlohmann/json.hpp>

#include "support/http_server.h"
#include "support/planted.h"
#include "support/rig.h"

namespace orbit {
namespace {

namespace fs = std::filesystem;
using Fault = HttpServer::Fault;
using nlohmann::json;
using services::Catalogue;

// The ways of misbehaving that one test tries in turn. Fault::slow is not among them; other tests
// use it to hold a file back.
constexpr Fault faults[] = {Fault::error,   Fault::garbage,          Fault::too_much, Fault::cut,
                            Fault::corrupt, Fault::redirect_to_file, Fault::stall};

// Collects the services' answers in the order in which they come. Services::answer() clears the
// list before it waits, so afterwards it holds the messages since that call, progress included.
struct Listener : Instance {
    void on_answer(const Values& answer) override { answers.push_back(answer); }
    std::vector<Values> answers;
};

/// Serves a folder a piece at a time, a piece a poll for each transfer, telling each piece as it
/// comes. The file that is `cut_off` stops halfway and fails, as a line that drops does.
struct PieceByPieceNetwork : host::Network {
    static constexpr std::string_view base = "http://pieces/";

    PieceByPieceNetwork(host::Path folder, std::size_t piece)
        : folder(std::move(folder)), piece(piece) {}

    Ticket fetch(host::Request request, Done done) override {
        // The caller gets the only owning pointer and the transfer keeps a weak one, so dropping
        // the ticket is what cancels a transfer.
        auto ticket = std::make_shared<int>();
        Transfer transfer{
            .done = std::move(done), .progress = std::move(request.progress), .ticket = ticket};
        if (request.url.starts_with(base)) {
            const std::string path = request.url.substr(base.size());
            // Contents set in `served` take precedence over the folder's file of the same name. An
            // address outside the base gets no body and fails at the next poll.
            transfer.body = served.contains(path) ? served[path] : read_back(folder / path);
            transfer.ends = transfer.body ? transfer.body->size() : 0;
            if (path == cut_off) transfer.ends /= 2;
        }
        transfers.push_back(std::move(transfer));
        return ticket;
    }
    void poll() override {
        std::vector<Transfer> moving;
        // The callbacks may call fetch(), which appends to `transfers`; working on a list of its
        // own keeps the loop valid. Unfinished transfers are put back for the next poll.
        moving.swap(transfers);
        for (Transfer& transfer : moving) {
            if (transfer.ticket.expired()) continue;
            if (transfer.body && transfer.arrived < transfer.ends) {
                // With pieces of 1000 a body of 2500 bytes is told as 1000, 2000 and 2500.
                transfer.arrived = std::min(transfer.arrived + piece, transfer.ends);
                if (transfer.progress) transfer.progress(transfer.arrived);
                // The progress callback may itself have dropped the ticket, after which neither
                // another piece nor an answer may follow.
                if (transfer.ticket.expired()) continue;
            }
            if (transfer.arrived < transfer.ends) {
                transfers.push_back(std::move(transfer));
            } else {
                // The answer comes in the same poll as the last piece. A file cut to half its size
                // ends short of its body and answers with nothing; an empty file answers at once,
                // without progress.
                const bool whole = transfer.body && transfer.ends == transfer.body->size();
                transfer.done(whole ? transfer.body : std::nullopt);
            }
        }
    }

    // `ends` is the byte at which the transfer stops, and `arrived` never exceeds it. They differ
    // from the body's size only for the file that is cut off.
    struct Transfer {
        std::optional<std::string> body = {};
        std::size_t ends = 0;
        std::size_t arrived = 0;
        Done done;
        std::function<void(std::size_t)> progress;
        std::weak_ptr<void> ticket;
    };
    host::Path folder;
    std::size_t piece;
    std::map<std::string, std::string> served;
    std::string cut_off;
    std::vector<Transfer> transfers;
};

// Members are built in order and destroyed in reverse: the server needs `bundled` before it, and
// the client goes before the server and the rig that it works with.
struct Services : Rig {
    void connect(const std::string& url, const std::string& analytics = "",
                 std::unique_ptr<host::Network> network = nullptr) {
        // The old client was built on the runtime, so it is let go before the rig is powered on
        // again.
        client.reset();
        power_on(true);
        // The limits are read here, so a test has to set stall_limit and slowest_rate before it
        // calls connect(). A network that is passed in ignores both.
        host.network =
            network ? std::move(network) : host::native::make_network(stall_limit, slowest_rate);
        client.emplace(*runtime, services::Addresses{url, analytics});
        // The world owns the listener. The pointer is set anew at each connect(), as the former
        // one belongs to the former world.
        listener = &runtime->world.create<Listener>({}, 0);
    }
    void wait(const std::function<bool()>& done) {
        wait_for(done, [&] { step(); });
    }
    /// The next answer that is more than a download's progress.
    Values answer() {
        auto& answers = listener->answers;
        // Whatever came before this call is thrown away, so it has to follow the request directly,
        // with no step between them that could bring the answer.
        answers.clear();
        wait([&] { return !answers.empty() && answers.back().text("status") != "download"; });
        return answers.back();
    }
    bool fetch_configuration() {
        // The text pairs names with defaults: intro_on falls back to 7 and local to 3 when no
        // configuration can be fetched.
        client->remote_config.initialise("intro_on;7;local;3");
        return answer().number("fetch") == 1;
    }
    bool load_banner() {
        client->advertising.add_banner();
        const bool loaded = answer().number("sta") == 1;
        // The state that the service reports must agree with the answer it has just sent, after
        // failures too.
        EXPECT_EQ(client->advertising.banner_loaded(), loaded);
        return loaded;
    }
    bool download() {
        EXPECT_EQ(client->catalogue.download("sound/fr"), Catalogue::started);
        return answer().text("status") == "complete";
    }
    bool pack_ready() { return client->catalogue.state("sound/fr") == Catalogue::ready; }
    Lines stored_packs() {
        Lines names;
        // The iterator throws when the folder is missing, so the sound folder has to exist when
        // this is called, even if it is empty.
        for (const auto& entry : fs::directory_iterator(host.saves / "sound"))
            names.push_back(entry.path().filename());
        return names;
    }
    /// The bundled listing of French, with only its first few files.
    json small_listing() {
        json listing = json::parse(*read_back(bundled / "sound/fr.json"));
        for (json& language : listing["languages"]) {
            if (language["code"] != "fr") continue;
            // Six files are left, which is where the count of five in the tests that hold one file
            // back comes from.
            language["files"].erase(language["files"].begin() + 6, language["files"].end());
            return {{"languages", json::array({language})}};
        }
        return {};
    }

    /// Starts the download of the small listing's pack and waits until all of its files but the
    /// one that the server holds back lie in the folder beside the pack's place.
    void download_all_but_one() {
        server.serve("sound/fr.json", small_listing().dump());
        server.fail(Fault::slow, "sound/fr/" + held_back);
        connect(server.url());
        // A failed ASSERT leaves this helper only; the calling test goes on.
        ASSERT_EQ(client->catalogue.download("sound/fr"), Catalogue::started);
        const auto files = [&] {
            // The folder does not exist until the download makes it. With an error code the
            // iterator is then an end iterator, so the count is 0 instead of an exception.
            std::error_code missing;
            return std::distance(fs::directory_iterator(part(), missing), {});
        };
        wait([&] { return files() == 5; });
    }

    [[nodiscard]] host::Path part() const { return host.saves / "sound/fr.part"; }
    const std::string held_back = "gc_come_again.ogg";
    std::chrono::milliseconds stall_limit = host::stall_limit;
    std::size_t slowest_rate = host::slowest_rate;
    /// For the tests that wait for a stopped server to be given up on.
    static constexpr std::chrono::seconds short_stall_limit{1};
    const host::Path bundled = host::native::program_folder() / "services";
    HttpServer server{bundled};
    std::optional<services::Services> client;
    Listener* listener = nullptr;
};

TEST_F(Services, AFolderAndAWebServerServeAlike) {
    // The server's address is tried with and without a closing slash, so joining it with a file's
    // name must work for both.
    for (const std::string& url : {Options::file_url(bundled), server.url(), server.url() + "/"}) {
        SCOPED_TRACE(url);
        connect(url);
        EXPECT_TRUE(fetch_configuration());
        EXPECT_EQ(client->remote_config.number("intro_on"), 1);
        EXPECT_EQ(client->remote_config.number("local"), 3);
        EXPECT_TRUE(load_banner());
        client->updates.check("1.0.12");
        EXPECT_EQ(answer().text("event"), "Last_ver");

        // The pack of the previous round has to go, or this address could pass without delivering
        // a single voice file.
        fs::remove_all(host.saves / "sound");
        EXPECT_FALSE(pack_ready());
        ASSERT_TRUE(download());
        EXPECT_TRUE(pack_ready());
        EXPECT_EQ(read_back(host.saves / "sound/fr/hello.ogg"),
                  read_back(bundled / "sound/fr/hello.ogg"));
        // The last answer is the completion, so the one before it is the final progress message,
        // where the downloaded size must have reached the total.
        const Values& last_progress = listener->answers.rbegin()[1];
        EXPECT_GT(last_progress.number("downloaded_size"),
                  listener->answers[0].number("downloaded_size"));
        EXPECT_EQ(last_progress.number("downloaded_size"), last_progress.number("total_size"));
    }
}

TEST_F(Services, WithoutAServerEachServiceAnswersWithItsFailure) {
    // An address where nothing answers, a server that lacks the files, and a folder that does not
    // exist.
    for (const std::string& url : {std::string(HttpServer::down), server.url() + "/elsewhere",
                                   Options::file_url(folder.path / "nothing")}) {
        SCOPED_TRACE(url);
        connect(url);
        EXPECT_FALSE(fetch_configuration());
        EXPECT_EQ(client->remote_config.number("intro_on"), 7);
        EXPECT_FALSE(load_banner());
        EXPECT_FALSE(download());
        EXPECT_THAT(stored_packs(), IsEmpty());
    }
}

TEST_F(Services, NothingIsTakenFromAServerThatMisbehaves) {
    server.serve("sound/fr.json", small_listing().dump());
    stall_limit = short_stall_limit;
    connect(server.url());
    ASSERT_TRUE(download());
    // An older recording of the same size: the pack is whole, and the listing asks for a newer one.
    const host::Path older = host.saves / "sound/fr/gc_come_again.ogg";
    std::string older_bytes = *read_back(older);
    // Flipping one bit keeps the size, and pack_ready() stays true below, so readiness does not
    // notice the difference. A download does, and asks for the file again.
    older_bytes[older_bytes.size() / 2] ^= 1;
    ASSERT_TRUE(host::replace_file(older, older_bytes));
    for (const Fault fault : faults) {
        SCOPED_TRACE(int(fault));
        server.fail(fault);
        EXPECT_FALSE(fetch_configuration());
        EXPECT_FALSE(load_banner());
        EXPECT_FALSE(download());

        // Only the picture's folder fails now; the list that names it still arrives, so the
        // failure has to be noticed at the second request.
        server.fail(fault, "ads/");
        EXPECT_FALSE(load_banner());
        server.fail(fault, "sound/fr/gc_come_again");
        EXPECT_FALSE(download());
        EXPECT_TRUE(pack_ready());
        // The file on disk is still the old one to the byte, so a failed transfer neither
        // truncates nor partly overwrites what it was meant to replace.
        EXPECT_EQ(read_back(older), older_bytes);
    }
}

TEST_F(Services, FramesGoOnWhileAServerSaysNothingUntilTheTransferTimesOut) {
    server.fail(Fault::slow);
    stall_limit = short_stall_limit;
    connect(server.url());
    // Empty means not answered yet, and false means answered without a body. The check after the
    // single step relies on the first, the last check on the second.
    std::optional<bool> succeeded;
    const auto ticket = host.network->fetch({server.url() + "/config.json", 999},
                                            [&](auto body) { succeeded = body.has_value(); });
    step();
    EXPECT_FALSE(succeeded);
    wait([&] { return succeeded.has_value(); });
    EXPECT_EQ(succeeded, false);
}

// A folder's file is read as the network library reads its addresses, and what is not a regular
// file is refused at once, even a pipe whose writer would come at last.
TEST_F(Services, AFileAddressIsAnsweredFromThePollAndNothingButARegularFileIsRead) {
    connect(server.url());
    const host::Path files = folder.path / "a folder";
    fs::create_directories(files);
    ASSERT_TRUE(host::write_file(files / "plain file", "bytes"));
    const ServedPipe pipe(files / "pipe", "bytes");
    fs::create_symlink(files / "pipe", files / "link");
    const std::string base = Options::file_url(files) + "/";
    const std::string plain = base + "plain%20file";
    // The address without its scheme, so that a host name can be put in front of the same path.
    const std::string far = plain.substr(std::string_view("file://").size());
    const std::pair<std::string, std::optional<std::string>> cases[] = {
        {plain, "bytes"},
        {"file://localhost" + far, "bytes"},
        {plain + "?query#fragment", "bytes"},
        {"file://elsewhere" + far, std::nullopt},
        {base + "nothing", std::nullopt},
        {base + "pipe", std::nullopt},
        {base + "link", std::nullopt},
        {base, std::nullopt},
        {base + "plain%00file", std::nullopt},
    };
    for (const auto& [url, body] : cases) {
        SCOPED_TRACE(url);
        // The outer optional tells whether an answer came, the inner one whether it brought a
        // body; a refusal is an answer with an empty inner value.
        std::optional<std::optional<std::string>> answer;
        std::vector<std::size_t> progress;
        const auto ticket =
            host.network->fetch({.url = url,
                                 .max_bytes = 99,
                                 .progress = [&](auto bytes) { progress.push_back(bytes); }},
                                [&](auto got) { answer = got; });
        // Even a refusal must not come from inside fetch(), where the caller does not hold its
        // ticket yet.
        EXPECT_FALSE(answer);
        host.network->poll();
        EXPECT_EQ(answer, std::optional<std::optional<std::string>>(body));
        // The five bytes of the file are told in one piece, and a refused address tells no
        // progress.
        EXPECT_EQ(progress, body ? std::vector<std::size_t>{5} : std::vector<std::size_t>{});
    }

    std::optional<std::string> answer;
    const auto answered = [&](std::size_t max_bytes) {
        answer.reset();
        // The ticket has to stay alive across the poll, or the transfer would be dropped and both
        // checks below would see no body.
        auto ticket = host.network->fetch({plain, max_bytes}, [&](auto got) { answer = got; });
        host.network->poll();
        return answer.has_value();
    };
    // The limit includes its own value: five bytes pass a limit of five and are refused at four.
    EXPECT_TRUE(answered(5));
    EXPECT_FALSE(answered(4));
    // A dropped ticket is never answered.
    auto dropped = host.network->fetch({plain, 99}, [&](auto got) { answer = got; });
    answer.reset();
    dropped.reset();
    host.network->poll();
    EXPECT_FALSE(answer);
}

TEST_F(Services, ASlowLineThatKeepsMovingBringsThePackWhole) {
    server.serve("sound/fr.json", small_listing().dump());
    server.trickle(8 << 10, "sound/");
    stall_limit = short_stall_limit;
    connect(server.url());
    const auto began = std::chrono::steady_clock::now();
    ASSERT_TRUE(download());
    // The download lasts more than three stall limits and still succeeds, so the limit applies to
    // silence on the line and not to the whole transfer.
    EXPECT_GT(std::chrono::steady_clock::now() - began, 3 * stall_limit);
    EXPECT_TRUE(pack_ready());
    EXPECT_EQ(read_back(host.saves / "sound/fr/coming_soon.ogg"),
              read_back(bundled / "sound/fr/coming_soon.ogg"));
}

TEST_F(Services, ATransferIsGivenUpAtADeadlineThatGrowsWithItsSize) {
    using namespace std::chrono;
    const std::string file(1000, '#');
    server.serve("config.json", file);
    stall_limit = milliseconds(400);
    slowest_rate = 1000;
    connect(server.url());
    const host::Request request{server.url() + "/config.json", file.size()};
    // The test reckons the deadline from the request with the same function and limits that the
    // network was given, so it holds no figure of its own.
    const milliseconds deadline = host::deadline(request, stall_limit, slowest_rate);

    struct Line {
        std::size_t bytes_a_second;
        bool arrives;
    };
    // Both keep moving; the slow one would need four seconds and the other more than the stall
    // limit.
    for (const auto [bytes_a_second, arrives] : {Line{250, false}, Line{1500, true}}) {
        SCOPED_TRACE(bytes_a_second);
        server.trickle(bytes_a_second, "config.json");
        std::optional<std::optional<std::string>> answer;
        const auto began = steady_clock::now();
        const auto ticket = host.network->fetch(request, [&](auto body) { answer = body; });
        wait([&] { return answer.has_value(); });
        const auto took = steady_clock::now() - began;
        EXPECT_EQ(answer->has_value(), arrives);
        if (arrives) {
            // The comparison is made outside the macro's arguments, so a failure does not print a
            // thousand characters twice.
            EXPECT_TRUE(**answer == file);
            EXPECT_GT(took, stall_limit);
        } else {
            // Not before its time, which the transfer's clock keeps to the millisecond or so.
            EXPECT_GT(took, deadline - milliseconds(100));
        }
    }
}

TEST_F(Services, ATransferIsGivenUpByTheLengthThatItsAnswerAnnounces) {
    using namespace std::chrono;
    stall_limit = milliseconds(400);
    slowest_rate = 1000;
    connect(server.url());
    constexpr std::size_t most = 2000;
    const auto deadline = [&](std::size_t bytes) {
        return host::deadline({.max_bytes = bytes}, stall_limit, slowest_rate);
    };

    struct Answer {
        std::size_t length;
        bool announced;
        milliseconds earliest, latest;
    };
    // A byte every tenth of a second never stalls, and would take twenty seconds or more.
    for (const auto [length, announced, earliest, latest] : {
             Answer{200, true, deadline(200) - milliseconds(100),
                    deadline(200) + milliseconds(500)},
             Answer{200, false, deadline(most) - milliseconds(100), minutes(1)},
             Answer{3000, true, milliseconds(0), stall_limit},
         }) {
        SCOPED_TRACE(testing::Message() << length << (announced ? " announced" : " unannounced"));
        server.serve("config.json", std::string(length, '#'));
        server.drip(milliseconds(100), announced, "config.json");
        std::optional<std::optional<std::string>> answer;
        const auto began = steady_clock::now();
        const auto ticket = host.network->fetch({server.url() + "/config.json", most},
                                                [&](auto body) { answer = body; });
        wait([&] { return answer.has_value(); });
        const auto took = steady_clock::now() - began;
        EXPECT_FALSE(answer->has_value());
        EXPECT_GT(took, earliest);
        EXPECT_LT(took, latest);
    }
}

TEST_F(Services, ATransferTellsHowMuchHasComeUntilItIsAnsweredOrDropped) {
    using namespace std::chrono;
    const std::string file(20'000, '#');
    server.serve("config.json", file);
    // 20,000 bytes at 40,000 a second take about half a second, enough for several progress
    // messages.
    server.trickle(40'000, "config.json");
    connect(server.url());
    host::Request request{server.url() + "/config.json", file.size()};
    std::vector<std::size_t> told;
    request.progress = [&](std::size_t size) { told.push_back(size); };
    std::optional<std::optional<std::string>> answer;
    const auto answered = [&](auto body) { answer = body; };
    {
        const auto ticket = host.network->fetch(request, answered);
        wait([&] { return answer.has_value(); });
        ASSERT_TRUE(*answer == file);
        const std::size_t before_the_answer = told.size();
        step(5);
        EXPECT_EQ(told.size(), before_the_answer);
        EXPECT_GT(told.size(), 3);
        // The search looks for a neighbour that is not larger than the one before it; finding none
        // means that the sizes strictly grow.
        EXPECT_EQ(std::adjacent_find(told.begin(), told.end(), std::greater_equal()), told.end());
        EXPECT_EQ(told.back(), file.size());
    }

    // Whichever is told first drops both tickets, and neither is told again nor answered.
    told.clear();
    answer.reset();
    host::Network::Ticket first, second;
    request.progress = [&](std::size_t size) {
        told.push_back(size);
        // The callback drops the ticket of the very transfer that is calling it, along with the
        // other one, so the network must cope with both vanishing in the middle of its work.
        first.reset();
        second.reset();
    };
    first = host.network->fetch(request, answered);
    second = host.network->fetch(request, answered);
    wait([&] { return !told.empty(); });
    // One second is about twice what a transfer needs here, so a message or answer that still came
    // would show up.
    for (const auto until = steady_clock::now() + std::chrono::seconds(1);
         steady_clock::now() < until;)
        step();
    EXPECT_EQ(told.size(), 1);
    EXPECT_FALSE(answer);
}

TEST_F(Services, APackOnALineThatKeepsUpTheSlowestRateComesThoughItsFilesShareIt) {
    server.serve("sound/fr.json", small_listing().dump());
    // Each of the four files that come at once gets half of the slowest rate, so that the line
    // as a whole carries twice that rate; the largest file takes longer than its own size at the
    // slowest rate would allow.
    slowest_rate = 32 << 10;
    server.trickle(slowest_rate / 2, "sound/fr/");
    stall_limit = std::chrono::milliseconds(400);
    connect(server.url());
    ASSERT_TRUE(download());
    EXPECT_TRUE(pack_ready());
}

TEST_F(Services, TheProgressCountsEachByteOnceFromTheFirstPiecesOn) {
    const json listing = small_listing();
    const json& files = listing["languages"][0]["files"];
    std::size_t total = 0;
    for (const json& file : files) total += file["size"].get<std::size_t>();
    auto network = std::make_unique<PieceByPieceNetwork>(bundled, 1000);
    // The network moves into the rig below; the reference stays usable because the object itself
    // does not move, but only until the next connect().
    PieceByPieceNetwork& line = *network;
    line.served["sound/fr.json"] = listing.dump();
    // The fifth of the six files stops halfway, so the first download fails after other bytes have
    // arrived.
    line.cut_off = "sound/fr/" + files[4]["name"].get<std::string>();
    connect(std::string(PieceByPieceNetwork::base), "", std::move(network));

    // Each download's progress, until its end.
    const auto progress_of_a_download = [&](const std::string& end) {
        EXPECT_EQ(client->catalogue.download("sound/fr"), Catalogue::started);
        EXPECT_EQ(answer().text("status"), end);
        std::vector<double> sizes;
        for (const Values& message : listener->answers) {
            if (message.text("status") != "download") continue;
            EXPECT_EQ(message.number("total_size"), total);
            sizes.push_back(message.number("downloaded_size").value_or(-1));
        }
        // With less_equal, two equal neighbours count as unsorted too, so this demands sizes that
        // strictly grow.
        EXPECT_TRUE(std::is_sorted(sizes.begin(), sizes.end(), std::less_equal<>()));
        return sizes;
    };
    const std::vector<double> cut_off = progress_of_a_download("error");
    ASSERT_FALSE(cut_off.empty());
    // Four files share the line, and the first message comes with their first pieces.
    EXPECT_LE(cut_off.front(), 4 * 1000);
    EXPECT_LT(cut_off.back(), total);

    // What the failed download left on disk is what the retry must count from its first message
    // on, without fetching those bytes again.
    std::size_t kept = 0;
    for (const auto& entry : fs::directory_iterator(host.saves / "sound/fr.part"))
        kept += fs::file_size(entry.path());
    ASSERT_GT(kept, 0);
    line.cut_off.clear();
    const std::vector<double> retried = progress_of_a_download("complete");
    ASSERT_FALSE(retried.empty());
    EXPECT_EQ(retried.front(), kept);
    EXPECT_EQ(retried.back(), total);
    EXPECT_TRUE(pack_ready());
}

TEST_F(Services, OfflineNothingIsAskedForAndTheLanguagesAreStillKnown) {
    online = false;
    // The analytics address is the same server, so the empty request list at the end covers the
    // reported event as well as the configuration and the pack.
    connect(server.url(), server.url());
    client->analytics.report("event");
    EXPECT_FALSE(fetch_configuration());
    EXPECT_NE(client->catalogue.download("sound/fr"), Catalogue::started);
    EXPECT_THAT(client->catalogue.list("./sound/"), testing::IsSupersetOf({"ar", "fr", "zh"}));
    EXPECT_THAT(server.requests(), IsEmpty());
}

TEST_F(Services, ANewerVersionIsNotReportedAsTheLast) {
    connect(Options::file_url(bundled));
    // As text 1.0.9 sorts after 1.0.12, for which the first test gets Last_ver, so a comparison by
    // characters would report it as the last version too.
    client->updates.check("1.0.9");
    step(10);
    EXPECT_THAT(listener->answers, IsEmpty());
}

TEST_F(Services, AnAdvertisementMayNotNameAPathOrUnpackToAHugePicture) {
    connect(server.url());
    // 2000 x 2000 pixels of four bytes make 16,000,000 bytes. As they are all zero the PNG is
    // small, so a limit on the download's size alone would let it through.
    server.serve("ads/banner.png",
                 host::encode_png({2000, 2000, std::vector<std::uint8_t>(16'000'000)}));
    EXPECT_FALSE(load_banner());
    for (const char* list :
         {R"({"banner": "../ads/interstitial.png"})", R"({"banner": 1})", "[]"}) {
        server.serve("ads.json", list);
        EXPECT_FALSE(load_banner()) << list;
        // The last request is still the one for the list, so no picture was asked for under a name
        // that was refused.
        EXPECT_EQ(server.requests().back().target, "ads.json");
    }
}

TEST_F(Services, AnIndexThatIsAmissFetchesNoFile) {
    // Each entry spoils one field of an otherwise good listing. Among the names are a path that
    // climbs out of the folder, pack.json, which a finished pack keeps for itself, and the name of
    // another file in the listing.
    connect(server.url());
    const std::pair<std::string, json> changes[] = {
        {"/code", "de"},
        {"/files", 1},
        {"/files/1/name", "../../setting.ogg"},
        {"/files/1/name", "pack.json"},
        {"/files/1/name", "coming_soon.ogg"},
        {"/files/1/size", -1},
        {"/files/1/size", 1LL << 40},
        {"/files/1/size", services::max_voice_bytes + 1},
        {"/files/1/xxh64", nullptr},
    };
    for (const auto& [place, value] : changes) {
        json listing = small_listing();
        listing[json::json_pointer("/languages/0" + place)] = value;
        server.serve("sound/fr.json", listing.dump());
        EXPECT_FALSE(download()) << place << " = " << value;
    }
    // One request for each change means that the listing was fetched and no voice file after it.
    EXPECT_EQ(server.requests().size(), std::size(changes));
    EXPECT_NE(client->catalogue.download("sound/../x"), Catalogue::started);
}

TEST_F(Services, APackIsReadyOnlyWhileAllOfItLiesInItsPlaceAndADownloadFetchesOnlyWhatIsNotWhole) {
    server.serve("sound/fr.json", small_listing().dump());
    server.fail(Fault::slow, "sound/fr/gc_come_again");
    connect(server.url());
    client->catalogue.download("sound/fr");
    const host::Path part = host.saves / "sound/fr.part";
    const auto kept = [&] {
        Lines names;
        for (const auto& entry : fs::directory_iterator(part))
            names.push_back(entry.path().filename());
        std::sort(names.begin(), names.end());
        return names;
    };
    // kept() throws while the folder is missing, so its existence is tested first. Five is all but
    // the held-back file.
    wait([&] { return fs::exists(part) && kept().size() == 5; });
    EXPECT_FALSE(fs::exists(host.saves / "sound/fr"));
    client->catalogue.cancel();
    EXPECT_THAT(stored_packs(), ElementsAre("fr.part"));

    // Of what the cancelled download left, a damaged file, a link to a good copy and a pipe are
    // fetched again.
    const Lines left = kept();
    std::string damaged = *read_back(part / left[0]);
    // The size stays the same, so only a look at the contents can tell that this file is damaged.
    damaged[damaged.size() / 2] ^= 1;
    ASSERT_TRUE(host::replace_file(part / left[0], damaged));
    fs::remove(part / left[1]);
    // The link leads to the right bytes, so a check that followed it would accept it; the pack
    // must hold files of its own instead.
    fs::create_symlink(bundled / "sound/fr" / left[1], part / left[1]);
    fs::remove(part / left[2]);
    // Opening a pipe for reading normally blocks until somebody writes to it, so a plain attempt
    // to check this file would hang.
    ASSERT_EQ(mkfifo((part / left[2]).c_str(), 0644), 0);
    const auto requested_by = [&](const std::function<void()>& action) {
        const std::size_t before = server.requests().size();
        action();
        Lines targets;
        for (std::size_t i = before; i < server.requests().size(); ++i)
            targets.push_back(server.requests()[i].target);
        // Several files are fetched at once and their order is not fixed, so the targets are
        // sorted before they are compared.
        std::sort(targets.begin(), targets.end());
        return targets;
    };
    server.fail(Fault::none);
    // The listing, the three spoilt files and the held-back one are requested; left[3] and left[4]
    // were whole and must not appear.
    EXPECT_THAT(requested_by([&] { ASSERT_TRUE(download()); }),
                ElementsAre("sound/fr.json", "sound/fr/" + left[0], "sound/fr/" + left[1],
                            "sound/fr/" + left[2], "sound/fr/gc_come_again.ogg"));
    EXPECT_TRUE(pack_ready());
    EXPECT_FALSE(fs::is_symlink(host.saves / "sound/fr" / left[1]));

    // A pack that lost a file takes the others from its place.
    fs::resize_file(host.saves / "sound/fr/coming_soon.ogg", 10);
    EXPECT_FALSE(pack_ready());
    EXPECT_THAT(requested_by([&] { ASSERT_TRUE(download()); }),
                ElementsAre("sound/fr.json", "sound/fr/coming_soon.ogg"));
    EXPECT_TRUE(pack_ready());
    EXPECT_EQ(read_back(host.saves / "sound/fr/coming_soon.ogg"),
              read_back(bundled / "sound/fr/coming_soon.ogg"));
    // Neither the download's folder nor a set-aside old pack may remain once the new one is in
    // place.
    EXPECT_THAT(stored_packs(), ElementsAre("fr"));

    // A whole pack needs no file.
    EXPECT_THAT(requested_by([&] { ASSERT_TRUE(download()); }), ElementsAre("sound/fr.json"));
}

TEST_F(Services, APackIsNeverWrittenThroughALinkInTheStorageArea) {
    server.serve("sound/fr.json", small_listing().dump());
    const TempFolder outside;
    const auto outside_files = [&] {
        Lines names;
        // The recursive iterator does not enter linked folders, so the list holds what really lies
        // in the outside folder. It compares names, not contents.
        for (const auto& entry : fs::recursive_directory_iterator(outside.path))
            names.push_back(fs::relative(entry.path(), outside.path));
        std::sort(names.begin(), names.end());
        return names;
    };
    // What a download beside the pack's place would clear away, if it followed the link.
    fs::create_directories(outside.path / "fr.part");
    ASSERT_TRUE(host::write_file(outside.path / "fr.part/not_the_game's", ""));
    const Lines before = outside_files();

    // The folder of all packs, and then the place of one pack, of its download and of an old one.
    fs::create_symlink(outside.path, host.saves / "sound");
    connect(server.url());
    ASSERT_TRUE(download());
    // remove_all() on a link removes the link and not what it points to, so clearing these names
    // leaves the outside folder alone.
    for (const char* name : {"fr", "fr.part", "fr.old"}) {
        fs::remove_all(host.saves / "sound" / name);
        fs::create_symlink(outside.path, host.saves / "sound" / name);
    }
    ASSERT_TRUE(download());

    EXPECT_EQ(outside_files(), before);
    EXPECT_FALSE(fs::is_symlink(host.saves / "sound"));
    EXPECT_FALSE(fs::is_symlink(host.saves / "sound/fr"));
    EXPECT_TRUE(pack_ready());
}

TEST_F(Services, APackMovesIntoPlaceOnlyFromTheFolderThatItsDownloadMade) {
    const TempFolder outside;
    download_all_but_one();
    // The folder is taken away, and a link to another one put at its name.
    fs::rename(part(), outside.path / "taken");
    fs::create_directory(outside.path / "pointed to");
    fs::create_symlink(outside.path / "pointed to", part());
    server.fail(Fault::none);

    EXPECT_EQ(answer().text("status"), "error");
    EXPECT_TRUE(fs::is_empty(outside.path / "pointed to"));
    // symlink_status() looks at the entry itself, so even a link that leads nowhere would count as
    // something put at the pack's place.
    EXPECT_FALSE(fs::exists(fs::symlink_status(host.saves / "sound/fr")));
    EXPECT_FALSE(pack_ready());
}

TEST_F(Services, WhateverButAFolderStandsAtTheDownloadsPlaceGivesWayAtTheFirstTry) {
    server.serve("sound/fr.json", small_listing().dump());
    connect(server.url());
    fs::create_directories(host.saves / "sound");
    ASSERT_TRUE(host::write_file(part(), "a file"));
    EXPECT_TRUE(download());
    EXPECT_TRUE(pack_ready());

    fs::remove_all(host.saves / "sound");
    fs::create_directories(host.saves / "sound");
    const PlantedPipe pipe(part());
    EXPECT_TRUE(download());
    // The download must remove the pipe and not write into it; a pipe that was opened as if it
    // were the target would have taken bytes.
    EXPECT_EQ(pipe.bytes_written(), 0U);
    EXPECT_TRUE(pack_ready());

    // And at the place of the folder of all packs.
    fs::remove_all(host.saves / "sound");
    ASSERT_TRUE(host::write_file(host.saves / "sound", "a file"));
    EXPECT_TRUE(download());
    EXPECT_TRUE(pack_ready());
}

TEST_F(Services, AnOldPackIsClearedAwayOnlyInTheFolderThatTheDownloadHolds) {
    const TempFolder outside;
    // This stands where clearing an old pack would strike if the download looked up the path again
    // after the link was put there.
    fs::create_directories(outside.path / "fr.old");
    ASSERT_TRUE(host::write_file(outside.path / "fr.old/not_the_game's", "kept"));
    download_all_but_one();
    // The folder of all packs is taken away, and a link to another one put at its name.
    fs::rename(host.saves / "sound", outside.path / "taken");
    fs::create_symlink(outside.path, host.saves / "sound");
    server.fail(Fault::none);

    // Unlike an exchange of the pack's own folder, this one does not spoil the download: it goes
    // on in the folder it holds, which now lies under `taken`, and finishes the pack there.
    EXPECT_EQ(answer().text("status"), "complete");
    EXPECT_EQ(read_back(outside.path / "fr.old/not_the_game's"), "kept");
    EXPECT_TRUE(fs::exists(outside.path / "taken/fr/pack.json"));
    EXPECT_FALSE(fs::exists(outside.path / "taken/fr.old"));
}

TEST_F(Services, APipeAtAPackFileHoldsNothingUpAndTheFileTakesItsPlace) {
    download_all_but_one();
    // The pipe lies at the name of the one file still to come, so the download meets it when it
    // stores that file.
    const PlantedPipe pipe(part() / held_back);
    server.fail(Fault::none);

    EXPECT_EQ(answer().text("status"), "complete");
    EXPECT_EQ(pipe.bytes_written(), 0U);
    EXPECT_TRUE(pack_ready());
    EXPECT_EQ(read_back(host.saves / "sound/fr" / held_back),
              read_back(bundled / "sound/fr" / held_back));
}

TEST_F(Services, EventsAreKeptAndPostedInOrderWhateverTheServerAnswers) {
    // The parameters are embedded as an object and not as quoted text, and a quotation mark in a
    // name is escaped.
    const Lines sent = {R"({"name":"a"})", R"({"name":"b","parameters":{"x":"1"}})",
                        R"({"name":"c\""})"};
    // The answers to the posts are useless, yet the next event must still go out, and none may be
    // posted twice.
    server.fail(Fault::garbage);
    connect(server.url(), server.url() + "/events");
    client->analytics.report("a");
    client->analytics.report("b", R"({"x":"1"})");
    client->analytics.report("c\"");
    wait([&] { return server.requests().size() == sent.size(); });
    Lines posted;
    for (const auto& request : server.requests()) {
        EXPECT_EQ(request.method + " " + request.target, "POST events");
        posted.push_back(request.body);
    }
    EXPECT_EQ(posted, sent);
    EXPECT_EQ(read_back(host.saves / "analytics.log"),
              sent[0] + "\n" + sent[1] + "\n" + sent[2] + "\n");
}

TEST(CappedLog, AFullFileIsSetAsideAlsoAcrossRuns) {
    const TempFolder folder;
    const host::Path file = folder.path / "log";
    for (const char* line : {"one", "two", "three", "four", "a line that is too long"}) {
        // A new log for every line stands for a new run, so the size has to be taken from the
        // file. "one" and "two" fill 8 of 12 bytes and "three" would make 14, so they are set
        // aside. "three" and "four" fill 11 and are set aside in turn, replacing the older file.
        // The last line is cut to 11 characters, which with its line end make 12.
        services::CappedLog(file, 12).add(line);
    }
    EXPECT_EQ(read_back(folder.path / "log.old"), "three\nfour\n");
    EXPECT_EQ(read_back(file), "a line that\n");
}

}  // namespace
}  // namespace orbit
