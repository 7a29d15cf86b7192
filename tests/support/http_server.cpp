/*
 * Serves files from a folder over loopback HTTP and can spoil its answers on demand. One thread
 * accepts connections and gives each its own thread, which reads one request, records it, picks
 * the fault in force and answers. The fault settings, the replaced bodies and the request log are
 * shared under one mutex; a change of fault wakes the conversations that are being held back. The
 * destructor relies on that to release them before it joins their threads.
 */
#include "support/http_server.h"

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <optional>
#include <sstream>
#include <stdexcept>

namespace orbit {
namespace {

using Fault = HttpServer::Fault;

/// More than any file of the services folder.
constexpr std::size_t max_served_bytes = 256 << 20;

// Loops because send may take only part of the bytes. A false result means the client is gone;
// MSG_NOSIGNAL turns that into an error instead of a SIGPIPE that would end the process.
bool send_all(int socket, std::string_view bytes) {
    while (!bytes.empty()) {
        const auto sent = send(socket, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (sent <= 0) return false;
        bytes.remove_prefix(sent);
    }
    return true;
}

// Gathers pieces until the blank line and then the announced body have arrived. With
// "Content-Length: 10" and 4 body bytes so far, it reads on. A connection that ends early gives no
// request.
std::optional<HttpServer::Request> receive(int socket) {
    constexpr std::string_view blank_line = "\r\n\r\n", length_field = "Content-Length: ";
    std::string text;
    for (char piece[4096];;) {
        const auto count = recv(socket, piece, sizeof piece, 0);
        if (count <= 0) return std::nullopt;
        text.append(piece, count);
        const std::size_t head = text.find(blank_line);
        if (head == std::string::npos) continue;
        HttpServer::Request request{.body = text.substr(head + blank_line.size())};
        const std::size_t field = text.find(length_field);
        // A missing field yields npos, which is never below head, so such a request counts as
        // complete without a body. The comparison also ignores the same words inside a body.
        if (field < head &&
            request.body.size() < std::stoul(text.substr(field + length_field.size()))) {
            continue;
        }
        std::istringstream(text) >> request.method >> request.target;
        // Drops the leading slash: appending an absolute path to the folder would replace the
        // folder.
        request.target.erase(0, 1);
        return request;
    }
}

/// How a fault that sends slowly goes about it.
struct Pace {
    std::size_t bytes_a_second;
    std::chrono::milliseconds drip_pause;
    /// When the rate is shared by all answers: waits until the line may carry that many bytes.
    std::function<void(std::size_t)> shared_line;
};

// An absent body means 404, except for the two faults tested before it, which apply to missing
// files too.
void respond(int socket, Fault fault, const Pace& pace, std::optional<std::string> body,
             const host::Path& file) {
    const auto head = [&](const std::string& status) {
        return "HTTP/1.1 " + status + "\r\nConnection: close\r\nContent-Length: " +
               std::to_string(body.value_or("").size()) + "\r\n\r\n";
    };
    if (fault == Fault::garbage) {
        send_all(socket, std::string(999, '\x93') + "\r\n\r\n");
    } else if (fault == Fault::too_much) {
        // Without a Content-Length the client cannot tell where the body ends; the spaces go on
        // until it hangs up.
        send_all(socket, "HTTP/1.1 200 OK\r\n\r\n" + body.value_or(""));
        while (send_all(socket, std::string(1 << 16, ' '))) continue;
    } else if (!body) {
        send_all(socket, head("404 Not Found"));
    } else if (fault == Fault::redirect_to_file) {
        send_all(socket, head("302 Found\r\nLocation: file://" + file.string()) + *body);
    } else if (fault == Fault::trickle) {
        // Aims at a hundred pieces a second, of at least one byte. At 50,000 bytes a second a
        // piece is 500 bytes and the pause 10 ms; at 50 it is 1 byte and 20 ms.
        const std::size_t piece = std::max<std::size_t>(pace.bytes_a_second / 100, 1);
        const auto pause = std::chrono::microseconds(1'000'000 * piece / pace.bytes_a_second);
        bool sending = send_all(socket, head("200 OK"));
        for (std::size_t sent = 0; sending && sent < body->size(); sent += piece) {
            if (pace.shared_line) {
                pace.shared_line(std::min(piece, body->size() - sent));
            } else {
                std::this_thread::sleep_for(pause);
            }
            sending = send_all(socket, std::string_view(*body).substr(sent, piece));
        }
    } else if (fault == Fault::drip || fault == Fault::drip_unannounced) {
        bool sending =
            send_all(socket, fault == Fault::drip ? head("200 OK")
                                                  : "HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n");
        for (std::size_t sent = 0; sending && sent < body->size(); ++sent) {
            std::this_thread::sleep_for(pace.drip_pause);
            sending = send_all(socket, std::string_view(*body).substr(sent, 1));
        }
    } else {
        // Flips one bit of the middle byte, so the length still matches and only the content
        // differs.
        if (fault == Fault::corrupt && !body->empty()) (*body)[body->size() / 2] ^= '\x80';
        // The head still announces the full length: of a 10-byte body, 5 bytes follow. The two
        // faults differ in converse, which keeps a stalled connection open.
        const bool half = fault == Fault::cut || fault == Fault::stall;
        const std::string status = fault == Fault::error         ? "500 Broken"
                                   : fault == Fault::unavailable ? "503 Unavailable"
                                                                 : "200 OK";
        send_all(socket, head(status) + body->substr(0, half ? body->size() / 2 : body->size()));
    }
}

}  // namespace

HttpServer::HttpServer(host::Path folder)
    : folder_(std::move(folder)), listener_(socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0)) {
    setenv("no_proxy", "127.0.0.1", 1);
    // The port stays zero, so the system picks a free one and getsockname reads it back.
    sockaddr_in address{.sin_family = AF_INET, .sin_addr = {htonl(INADDR_LOOPBACK)}};
    auto* generic = reinterpret_cast<sockaddr*>(&address);
    socklen_t size = sizeof address;
    if (bind(listener_, generic, size) || listen(listener_, SOMAXCONN) ||
        getsockname(listener_, generic, &size)) {
        throw std::runtime_error("cannot listen on loopback");
    }
    port_ = ntohs(address.sin_port);
    accepting_ = std::thread([this] {
        for (int socket; (socket = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC)) >= 0;) {
            sockets_.push_back(socket);
            conversations_.emplace_back([this, socket] {
                converse(socket);
                // Ends the answer for the client but keeps the descriptor, so its number cannot be
                // reused before the destructor has dealt with it.
                shutdown(socket, SHUT_RDWR);
            });
        }
    });
}

HttpServer::~HttpServer() {
    // The order matters. Stopping the accepting thread first means both vectors no longer grow;
    // clearing the fault and shutting the sockets down then frees conversations that wait, receive
    // or send, so the joins can finish.
    shutdown(listener_, SHUT_RDWR);
    accepting_.join();
    fail(Fault::none);
    for (const int socket : sockets_) shutdown(socket, SHUT_RDWR);
    for (std::thread& conversation : conversations_) conversation.join();
    for (const int socket : sockets_) close(socket);
    close(listener_);
}

void HttpServer::fail(Fault fault, std::string prefix, std::size_t after) {
    const std::lock_guard lock(mutex_);
    fault_ = fault;
    faulty_prefix_ = std::move(prefix);
    healthy_answers_ = after;
    // Counting starts afresh with each call, so the healthy answers are those given after it.
    answered_ = 0;
    changed_.notify_all();
}

void HttpServer::trickle(std::size_t bytes_a_second, std::string prefix, bool shared) {
    const std::lock_guard lock(mutex_);
    bytes_a_second_ = bytes_a_second;
    shared_rate_ = shared;
    line_free_ = std::chrono::steady_clock::now();
    fault_ = Fault::trickle;
    faulty_prefix_ = std::move(prefix);
    healthy_answers_ = answered_ = 0;
    changed_.notify_all();
}

// Books a slot on the line shared by all answers. At 50,000 bytes a second, 1,000 bytes move the
// next free moment on by 20 ms.
void HttpServer::take_turn(std::size_t bytes) {
    using namespace std::chrono;
    std::unique_lock lock(mutex_);
    const auto turn = std::max(line_free_, steady_clock::now());
    line_free_ = turn + microseconds(1'000'000 * bytes / bytes_a_second_);
    // Sleeping without the lock lets other conversations book their turns meanwhile.
    lock.unlock();
    std::this_thread::sleep_until(turn);
}

void HttpServer::serve(const std::string& path, std::string bytes) {
    const std::lock_guard lock(mutex_);
    replaced_[path] = std::move(bytes);
}

void HttpServer::drip(std::chrono::milliseconds pause, bool announced, std::string prefix) {
    const std::lock_guard lock(mutex_);
    drip_pause_ = pause;
    fault_ = announced ? Fault::drip : Fault::drip_unannounced;
    faulty_prefix_ = std::move(prefix);
    healthy_answers_ = answered_ = 0;
    changed_.notify_all();
}

std::vector<HttpServer::Request> HttpServer::requests() const {
    const std::lock_guard lock(mutex_);
    return requests_;
}

void HttpServer::converse(int socket) {
    const std::optional<Request> request = receive(socket);
    if (!request) return;
    const std::string path = request->target.substr(0, request->target.find('?'));
    std::unique_lock lock(mutex_);
    // Recorded before any waiting, so requests() shows a request that is still held back.
    requests_.push_back(*request);
    // Only paths with the prefix are counted. With 2 healthy answers, the first two matching
    // requests succeed and the third meets the fault.
    const bool healthy = path.starts_with(faulty_prefix_) && answered_++ < healthy_answers_;
    const auto current = [&] {
        return path.starts_with(faulty_prefix_) && !healthy ? fault_ : Fault::none;
    };
    // A slow answer waits here until the settings change, then follows whichever fault applies by
    // then.
    changed_.wait(lock, [&] { return current() != Fault::slow; });
    const Fault fault = current();
    auto body = replaced_.contains(path) ? replaced_[path]
                                         : host::read_file(folder_ / path, max_served_bytes);
    // Copied under the lock, because the answer is sent without it and the settings may change
    // meanwhile.
    Pace pace{bytes_a_second_, drip_pause_, {}};
    if (shared_rate_) pace.shared_line = [this](std::size_t bytes) { take_turn(bytes); };
    lock.unlock();

    // A POST gets an empty body, so it succeeds even where no file exists.
    respond(socket, fault, pace, request->method == "POST" ? "" : body, folder_ / path);
    lock.lock();
    // Returning would shut the connection down, so a stalled one stays here until another fault is
    // set.
    changed_.wait(lock, [&] { return fault != Fault::stall || current() != Fault::stall; });
}

void wait_for(const std::function<bool()>& done, const std::function<void()>& frame) {
    using namespace std::chrono;
    // The condition is tested before the time limit, so one that already holds returns at once
    // without running a frame.
    for (const auto limit = steady_clock::now() + minutes(1); !done(); frame()) {
        if (steady_clock::now() > limit) throw std::runtime_error("still waiting after a minute");
        std::this_thread::sleep_for(microseconds(500));
    }
}

}  // namespace orbit
