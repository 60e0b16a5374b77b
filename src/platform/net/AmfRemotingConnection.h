#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Scheduler.h"
#include "platform/net/RemotingConnection.h"
#include "platform/net/amf/AmfLimits.h"

namespace platform {

// AMF remoting over HTTP POST (libcurl multi). One request per call, many
// in flight. The transfers are polled on every frame tick of the scheduler
// (Network phase), so every outcome arrives on the scheduler's thread and
// never inside call().
//
// Every call ends exactly once: its result ("/n/onResult"), its fault
// ("/n/onStatus", or a fault made here for a failed transport, an unreadable
// reply or a time-out). A failed transport or an unreadable reply also sends
// a status event of level "error", after the call's fault. The fault made
// here is the same object as that event's info: {level, code, description}.
class AmfRemotingConnection : public RemotingConnection {
public:
    // Status codes of the faults and events made here.
    static constexpr const char* CALL_FAILED = "NetConnection.Call.Failed";
    static constexpr const char* CALL_BAD_VERSION = "NetConnection.Call.BadVersion";
    static constexpr const char* CALL_PROHIBITED = "NetConnection.Call.Prohibited";

    // A web host plus the gateway's path on it ("http://host", "/gw" -> "http://host/gw");
    // a host without a scheme gets "http://".
    static std::string gatewayUrlForHost(std::string host, std::string_view path);

    explicit AmfRemotingConnection(std::string gatewayUrl = {}, Scheduler& scheduler = Scheduler::main());
    ~AmfRemotingConnection() override;

    // Records the endpoint; no request is sent.
    void connect(std::string gatewayUrl) { url_ = std::move(gatewayUrl); }
    const std::string& gatewayUrl() const { return url_; }

    // Connect and total time-outs in milliseconds of the scheduler's clock;
    // curl gets the same values as a wall-clock backstop. Calls already
    // pending keep the values they were made with.
    void setTimeouts(double connectMs, double totalMs);
    double connectTimeout() const { return connectMs_; }
    double totalTimeout() const { return totalMs_; }

    void setLimits(const amf::AmfLimits& limits) { limits_ = limits; }
    // The name the requests give themselves (none by default); the application's.
    void setUserAgent(std::string agent) { userAgent_ = std::move(agent); }
    const std::string& userAgent() const { return userAgent_; }
    const amf::AmfLimits& limits() const { return limits_; }

    CallId call(const std::string& method, const nlohmann::json& args, const Object* owner, Handler onResult,
                Handler onFault) override;
    std::size_t pendingCalls() const override { return pending_.size(); }

    // Ends every pending call without an outcome.
    void close();

private:
    struct Pending;
    struct Outcome;

    void poll();
    Outcome finish(Pending& p, int curlCode);
    Outcome failure(Pending& p, const char* code, std::string description, bool statusEvent = true);
    void release(Pending& p);
    void deliver(std::vector<Outcome>& outcomes);

    Scheduler& scheduler_;
    std::string url_;
    std::string userAgent_;
    double connectMs_ = 5000;
    double totalMs_ = 10000;
    amf::AmfLimits limits_;
    void* multi_ = nullptr;  // CURLM*
    Scheduler::TaskId frameHandler_ = 0;
    CallId nextId_ = 1;
    int nextResponse_ = 1;
    std::map<CallId, std::unique_ptr<Pending>> pending_;
};

}  // namespace platform
