#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/Object.h"
#include "platform/net/RemotingConnection.h"

namespace testing_support {

// A scripted connection: calls are recorded, and the test decides how and
// when each ends. Like the real one, a call ends at most once and outcomes
// for an owner that is gone are dropped.
class FakeConnection : public platform::RemotingConnection {
public:
    struct Call {
        CallId id = 0;
        std::string method;
        nlohmann::json args;
        platform::WeakRef owner;
        bool hasOwner = false;
        Handler onResult;
        Handler onFault;
        bool ended = false;
    };

    CallId call(const std::string& method, const nlohmann::json& args, const platform::Object* owner, Handler onResult,
                Handler onFault) override {
        Call c;
        c.id = ++nextId_;
        c.method = method;
        c.args = args;
        c.owner = platform::WeakRef(owner);
        c.hasOwner = owner != nullptr;
        c.onResult = std::move(onResult);
        c.onFault = std::move(onFault);
        calls_.push_back(std::move(c));
        return calls_.back().id;
    }

    std::size_t pendingCalls() const override {
        std::size_t n = 0;
        for (const auto& c : calls_) n += !c.ended;
        return n;
    }

    const std::vector<Call>& calls() const { return calls_; }
    // Indexes of the calls to `method`, in order; only the pending ones when asked.
    std::vector<std::size_t> callsTo(const std::string& method, bool pendingOnly = false) const {
        std::vector<std::size_t> out;
        for (std::size_t i = 0; i < calls_.size(); ++i)
            if (calls_[i].method == method && (!pendingOnly || !calls_[i].ended)) out.push_back(i);
        return out;
    }

    // Ends call `i` with a result (or a fault); false when it had ended already.
    bool respond(std::size_t i, const nlohmann::json& result) { return end(i, result, false); }
    bool fail(std::size_t i, const nlohmann::json& fault) { return end(i, fault, true); }
    // Delivers an outcome even to an ended call: a late or doubled answer.
    void deliverLate(std::size_t i, const nlohmann::json& result) {
        auto& c = calls_.at(i);
        auto pin = c.owner.pin();
        if (c.hasOwner && !pin) return;
        Handler h = c.onResult;
        if (h) h(result);
    }

    void sendStatus(const std::string& level) {
        platform::NetStatusEvent e({{"level", level}, {"code", "NetConnection.Call.Failed"}});
        dispatchEvent(e);
    }
    void sendError(const std::string& type, const std::string& text) {
        platform::NetErrorEvent e(type, text);
        dispatchEvent(e);
    }

    static nlohmann::json ok(nlohmann::json data) { return {{"errorcode", 0}, {"data", std::move(data)}}; }

private:
    bool end(std::size_t i, const nlohmann::json& value, bool fault) {
        auto& c = calls_.at(i);
        if (c.ended) return false;
        c.ended = true;
        auto pin = c.owner.pin();
        if (c.hasOwner && !pin) return true;
        // A handler may make new calls, which can move the call list.
        Handler h = fault ? c.onFault : c.onResult;
        if (h) h(value);
        return true;
    }

    std::vector<Call> calls_;
    CallId nextId_ = 0;
};

}  // namespace testing_support
