#pragma once

#include <deque>
#include <string>

#include "host/host.h"
#include "services/capped_log.h"

namespace services {

/// A text as a JSON string, quotes included.
std::string json_quoted(const std::string& text);

/// Keeps usage events in "analytics.log", a JSON object a line, and also posts each, in order,
/// when it is given an address. Nothing in them identifies the child or the device.
class Analytics {
public:
    Analytics(host::Host& host, std::string url);

    /// `parameters` is a JSON text, or empty.
    void report(const std::string& name, const std::string& parameters = {});

private:
    void post_next();

    host::Host& host_;
    std::string url_;
    CappedLog log_;
    std::deque<std::string> waiting_;
    host::Network::Ticket posting_;
};

}  // namespace services
