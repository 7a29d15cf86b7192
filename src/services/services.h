#pragma once

#include <string>

#include "engine/runtime.h"
#include "services/advertising.h"
#include "services/analytics.h"
#include "services/capped_log.h"
#include "services/catalogue.h"
#include "services/remote_config.h"

namespace services {

struct Addresses {
    /// The folder that configuration, advertisements and voice packs come from.
    std::string services;
    /// Where analytics events are also posted; empty keeps them on the device.
    std::string analytics = {};
};

/// All the services of one run. Their answers reach every instance's `on_answer`.
struct Services {
    Services(engine::Runtime& runtime, const Addresses& addresses)
        : reply([&runtime](Values answer) { runtime.world.post(std::move(answer)); }),
          source(runtime.host, addresses.services),
          crash_log(runtime.host.saves / "crash.log", 128 << 10),
          analytics(runtime.host, addresses.analytics),
          remote_config(source, reply),
          updates(source, reply),
          catalogue(runtime.host, source, reply),
          advertising(runtime, source, reply) {
        runtime.add_overlay(advertising);
    }

    Reply reply;
    Source source;
    CappedLog crash_log;
    Analytics analytics;
    RemoteConfig remote_config;
    Updates updates;
    Catalogue catalogue;
    Advertising advertising;
};

}  // namespace services
