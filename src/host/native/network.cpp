#include <curl/curl.h>
#include <strings.h>
#include <unistd.h>

#include <array>
#include <cstring>
#include <string_view>
#include <utility>
#include <vector>

#include "host/files.h"
#include "host/native/native.h"

namespace host::native {
namespace {

using Clock = std::chrono::steady_clock;
using Multi = std::shared_ptr<CURLM>;

/// Where an address leads, read as the library reads addresses.
struct Address {
    bool is_file = false;
    /// Of a `file:` address: its path with the escapes decoded, the query and fragment left out;
    /// the host part is empty or this machine.
    Path path;
};

/// A `file:` address that names this machine by its own name, such as "file://name/srv/", as the
/// library takes it: with no host, "file:///srv/". Any other address as it stands.
std::string without_own_name(const std::string& url) {
    constexpr std::string_view scheme = "file://";
    std::array<char, 256> name{};
    if (url.size() <= scheme.size() ||
        strncasecmp(url.c_str(), scheme.data(), scheme.size()) != 0 ||
        gethostname(name.data(), name.size() - 1) != 0) {
        return url;
    }
    const std::size_t end = url.find('/', scheme.size());
    const std::string_view host = std::string_view(url).substr(scheme.size(), end - scheme.size());
    if (end == std::string::npos || host.empty() || host.size() != std::strlen(name.data()) ||
        strncasecmp(host.data(), name.data(), host.size()) != 0) {
        return url;
    }
    return "file://" + url.substr(end);
}

std::optional<Address> parse(const std::string& url) {
    const std::unique_ptr<CURLU, void (*)(CURLU*)> parsed(curl_url(), curl_url_cleanup);
    char* scheme = nullptr;
    if (!parsed ||
        curl_url_set(parsed.get(), CURLUPART_URL, without_own_name(url).c_str(),
                     CURLU_GUESS_SCHEME | CURLU_NON_SUPPORT_SCHEME) != CURLUE_OK ||
        curl_url_get(parsed.get(), CURLUPART_SCHEME, &scheme, 0) != CURLUE_OK) {
        return std::nullopt;
    }
    const bool is_file = std::string_view(scheme) == "file";
    curl_free(scheme);
    if (!is_file) return Address{};
    char* path = nullptr;
    if (curl_url_get(parsed.get(), CURLUPART_PATH, &path, CURLU_URLDECODE) != CURLUE_OK) {
        return std::nullopt;
    }
    Address address{true, path};
    curl_free(path);
    return address;
}

/// A `file:` address is read by the game's own reader, which refuses anything but a regular file
/// at once, where the library would wait in its open for the writer of a pipe. Its answer comes
/// from the next poll, as a transfer's would.
struct FileRead {
    Request request;
    Network::Done done;
    /// None for an address that leads nowhere.
    std::optional<Path> path;

    [[nodiscard]] std::optional<std::string> read() const {
        return path ? read_file(*path, request.max_bytes) : std::nullopt;
    }
};

class Transfer {
public:
    /// How long a request may take.
    using Deadline = std::function<std::chrono::milliseconds(const Request&)>;

    Transfer(Multi multi, Request request, Network::Done done, Deadline deadline)
        : multi_(std::move(multi)),
          request_(std::move(request)),
          done_(std::move(done)),
          deadline_(std::move(deadline)) {
        curl_easy_setopt(easy_, CURLOPT_URL, request_.url.c_str());
        curl_easy_setopt(easy_, CURLOPT_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(easy_, CURLOPT_REDIR_PROTOCOLS_STR,
                         request_.url.starts_with("https:") ? "https" : "http,https");
        curl_easy_setopt(easy_, CURLOPT_FOLLOWLOCATION, 1L);
        curl_easy_setopt(easy_, CURLOPT_MAXREDIRS, 4L);
        curl_easy_setopt(easy_, CURLOPT_FAILONERROR, 1L);
        curl_easy_setopt(easy_, CURLOPT_NOSIGNAL, 1L);
        // Cancelling must not wait for a name lookup that hangs.
        curl_easy_setopt(easy_, CURLOPT_QUICK_EXIT, 1L);
        // Until the answer says how long it is, the longest answer allowed sets the deadline.
        const std::chrono::milliseconds longest = deadline_(request_);
        ends_ = started_ + longest;
        curl_easy_setopt(easy_, CURLOPT_TIMEOUT_MS, static_cast<long>(longest.count()));
        curl_easy_setopt(easy_, CURLOPT_WRITEFUNCTION, receive);
        curl_easy_setopt(easy_, CURLOPT_WRITEDATA, this);
        curl_easy_setopt(easy_, CURLOPT_HEADERFUNCTION, receive_head);
        curl_easy_setopt(easy_, CURLOPT_HEADERDATA, this);
        curl_easy_setopt(easy_, CURLOPT_PRIVATE, this);
        if (request_.body) {
            headers_ = curl_slist_append(nullptr, "Content-Type: application/json");
            headers_ = curl_slist_append(headers_, "Expect:");
            curl_easy_setopt(easy_, CURLOPT_HTTPHEADER, headers_);
            curl_easy_setopt(easy_, CURLOPT_COPYPOSTFIELDS, request_.body->c_str());
        }
        curl_multi_add_handle(multi_.get(), easy_);
    }
    ~Transfer() {
        curl_multi_remove_handle(multi_.get(), easy_);
        curl_easy_cleanup(easy_);
        curl_slist_free_all(headers_);
    }
    Transfer(const Transfer&) = delete;
    Transfer& operator=(const Transfer&) = delete;

    [[nodiscard]] bool answered() const { return !done_; }

    /// Fails the transfer once it has moved no byte, in either direction, for `limit`, or once
    /// it has run past the deadline that the length of its answer gives.
    void watch(Clock::time_point now, Clock::duration limit) {
        const curl_off_t moved = bytes_moved();
        if (moved != moved_) {
            moved_ = moved;
            last_moved_ = now;
        }
        if (now - last_moved_ >= limit || now >= ends_) give_up();
    }

    /// Tells the request how much of the body has come, when that has grown.
    void report() {
        if (!request_.progress || body_.size() <= reported_) return;
        reported_ = body_.size();
        request_.progress(reported_);
    }

    /// The callback may drop this transfer's ticket, so it runs on values of its own.
    void finish(bool succeeded) {
        const Network::Done done = std::exchange(done_, nullptr);
        done(succeeded ? std::optional(std::move(body_)) : std::nullopt);
    }

private:
    void give_up() {
        curl_multi_remove_handle(multi_.get(), easy_);
        finish(false);
    }

    static std::size_t receive(char* bytes, std::size_t, std::size_t count, void* transfer) {
        auto& self = *static_cast<Transfer*>(transfer);
        if (self.body_.size() + count > self.request_.max_bytes) return 0;
        self.body_.append(bytes, count);
        return count;
    }

    /// At the end of the answer's head, which a redirect's head is not, the length that it
    /// announces bounds the deadline; one above the longest allowed fails at once.
    static std::size_t receive_head(char* bytes, std::size_t, std::size_t count, void* transfer) {
        auto& self = *static_cast<Transfer*>(transfer);
        if (std::string_view(bytes, count).find_first_not_of("\r\n") != std::string_view::npos)
            return count;
        long status = 0;
        curl_off_t length = -1;
        curl_easy_getinfo(self.easy_, CURLINFO_RESPONSE_CODE, &status);
        curl_easy_getinfo(self.easy_, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
        if (status < 200 || status > 299 || length < 0) return count;
        if (static_cast<std::size_t>(length) > self.request_.max_bytes) return 0;
        Request announced = self.request_;
        announced.max_bytes = static_cast<std::size_t>(length);
        self.ends_ = std::min(self.ends_, self.started_ + self.deadline_(announced));
        return count;
    }

    /// Headers count: a server that is slow to begin its answer is still answering.
    curl_off_t bytes_moved() const {
        curl_off_t down = 0, up = 0;
        long head = 0;
        curl_easy_getinfo(easy_, CURLINFO_SIZE_DOWNLOAD_T, &down);
        curl_easy_getinfo(easy_, CURLINFO_SIZE_UPLOAD_T, &up);
        curl_easy_getinfo(easy_, CURLINFO_HEADER_SIZE, &head);
        return down + up + head;
    }

    Multi multi_;
    Request request_;
    Network::Done done_;
    Deadline deadline_;
    Clock::time_point started_ = Clock::now();
    Clock::time_point ends_ = started_;
    CURL* easy_ = curl_easy_init();
    curl_slist* headers_ = nullptr;
    std::string body_;
    std::size_t reported_ = 0;
    curl_off_t moved_ = 0;
    Clock::time_point last_moved_ = started_;
};

class CurlNetwork final : public Network {
public:
    CurlNetwork(std::chrono::milliseconds stall_limit, std::size_t slowest_rate)
        : stall_limit_(stall_limit), slowest_rate_(slowest_rate) {}

    Ticket fetch(Request request, Done done) override {
        const std::optional<Address> address = parse(request.url);
        if (!address || address->is_file) {
            auto read = std::make_shared<FileRead>(
                FileRead{std::move(request), std::move(done),
                         address ? std::optional(address->path) : std::nullopt});
            reading_.push_back(read);
            return read;
        }
        if (!multi_) multi_ = Multi(curl_multi_init(), curl_multi_cleanup);
        const auto limit = [stall = stall_limit_, rate = slowest_rate_](const Request& bounded) {
            return deadline(bounded, stall, rate);
        };
        const auto transfer =
            std::make_shared<Transfer>(multi_, std::move(request), std::move(done), limit);
        running_.push_back(transfer);
        return transfer;
    }

    void poll() override {
        // The callbacks may start reads, which are answered at the next poll, and drop tickets,
        // also the ticket of the read that they are told of.
        for (const std::weak_ptr<FileRead>& ticket : std::exchange(reading_, {})) {
            std::shared_ptr<FileRead> read = ticket.lock();
            if (!read) continue;
            std::optional<std::string> body = read->read();
            if (body && !body->empty() && read->request.progress) {
                const auto progress = read->request.progress;
                read.reset();
                progress(body->size());
                if (!(read = ticket.lock())) continue;
            }
            const Done done = std::exchange(read->done, nullptr);
            read.reset();
            done(std::move(body));
        }
        if (!multi_) return;
        int count = 0;
        curl_multi_perform(multi_.get(), &count);
        // Told before the answers, so that a transfer's last bytes are counted before it ends; a
        // callback may drop tickets.
        for (const std::weak_ptr<Transfer>& ticket : std::vector(running_)) {
            const auto transfer = ticket.lock();
            if (transfer && !transfer->answered()) transfer->report();
        }
        while (const CURLMsg* message = curl_multi_info_read(multi_.get(), &count)) {
            char* transfer = nullptr;
            curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &transfer);
            reinterpret_cast<Transfer*>(transfer)->finish(message->data.result == CURLE_OK);
        }
        // An answer may start transfers and drop others.
        const Clock::time_point now = Clock::now();
        for (const std::weak_ptr<Transfer>& ticket : std::exchange(running_, {})) {
            const auto transfer = ticket.lock();
            if (!transfer || transfer->answered()) continue;
            transfer->watch(now, stall_limit_);
            if (!transfer->answered()) running_.push_back(ticket);
        }
    }

private:
    std::chrono::milliseconds stall_limit_;
    std::size_t slowest_rate_;
    Multi multi_;
    std::vector<std::weak_ptr<Transfer>> running_;
    std::vector<std::weak_ptr<FileRead>> reading_;
};

}  // namespace

bool is_readable_address(const std::string& url) {
    return parse(url).has_value();
}

std::unique_ptr<Network> make_network(std::chrono::milliseconds stall_limit,
                                      std::size_t slowest_rate) {
    return std::make_unique<CurlNetwork>(stall_limit, slowest_rate);
}

}  // namespace host::native
