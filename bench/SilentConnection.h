#pragma once

#include <cstddef>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/net/RemotingConnection.h"

// A gateway that takes every call and never answers: what the benchmark
// measures stays as it set it up.
class SilentConnection : public platform::RemotingConnection {
public:
    CallId call(const std::string&, const nlohmann::json&, const platform::Object*, Handler, Handler) override {
        return ++n_;
    }
    std::size_t pendingCalls() const override { return 0; }

private:
    CallId n_ = 0;
};
