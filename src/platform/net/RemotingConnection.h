#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/core/EventDispatcher.h"

namespace platform {

// Connection-wide status event: `info` holds at least {"level", "code"}.
class NetStatusEvent : public Event {
public:
    static constexpr const char* NET_STATUS = "netStatus";
    explicit NetStatusEvent(nlohmann::json info) : Event(NET_STATUS), info_(std::move(info)) {}
    const nlohmann::json& info() const { return info_; }
    std::string level() const { return info_.value("level", std::string{}); }

private:
    nlohmann::json info_;
};

// The three error-event kinds a connection can send besides its status.
class NetErrorEvent : public Event {
public:
    static constexpr const char* IO_ERROR = "ioError";
    static constexpr const char* SECURITY_ERROR = "securityError";
    static constexpr const char* ASYNC_ERROR = "asyncError";
    NetErrorEvent(const std::string& type, std::string text) : Event(type), text_(std::move(text)) {}
    const std::string& text() const { return text_; }

private:
    std::string text_;
};

// A remote-procedure connection to the game server's gateway. Calls are
// asynchronous: each call ends exactly once, through onResult or onFault,
// on the scheduler's thread and never inside call(); outcomes of a call whose
// owner is gone are dropped. Transport failures also send a status event of
// level "error".
class RemotingConnection : public EventDispatcher {
public:
    using Handler = std::function<void(const nlohmann::json&)>;
    using CallId = std::uint64_t;

    ~RemotingConnection() override = default;

    // `args` is a JSON array of positional arguments. `owner` ties the
    // handlers to its lifetime (null: untied).
    virtual CallId call(const std::string& method, const nlohmann::json& args, const Object* owner, Handler onResult,
                        Handler onFault) = 0;

    // Calls not yet ended.
    virtual std::size_t pendingCalls() const = 0;
};

// The one rule for a successful read result: `errorcode` is the number 0 or the text "0".
bool isSuccess(const nlohmann::json& result);

}  // namespace platform
