#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "riddle/BatchRequest.h"

namespace server {

class GameStore;

// The remoting gateway: an AMF request packet in, an AMF reply packet out.
// Every message of the request gets an answer: "/n/onResult" with the
// call's result, or "/n/onStatus" with a fault for an unknown method or
// arguments of the wrong type. Nothing a client sends makes it throw.
class Gateway {
public:
    static constexpr std::size_t kDefaultMaxBody = 1u << 20;
    static constexpr int kBatchSize = 50;  // riddles per "Main/get_tolvos"
    // A batch's size at most, well under the game's 4 MiB reply cap: fewer riddles when they are big.
    static constexpr std::size_t kBatchBytes = 2u << 20;
    static constexpr std::size_t kMaxIdList = riddle::BatchRequest::MAX_IDS;

    struct Reply {
        int status = 200;
        std::string contentType = "application/x-amf";
        std::string body;
    };
    struct Outcome {
        bool ok = true;  // false: a fault
        nlohmann::json value;
    };

    explicit Gateway(GameStore& store, std::size_t maxBody = kDefaultMaxBody) : store_(store), maxBody_(maxBody) {}

    Reply handle(std::string_view request);
    // One call by method name and argument list.
    Outcome invoke(const std::string& method, const nlohmann::json& args);

    static nlohmann::json fault(const std::string& code, const std::string& text);

private:
    Reply faultReply(std::string_view request, const std::string& code, const std::string& text, int statusIfUnknown);

    GameStore& store_;
    std::size_t maxBody_;
};

}  // namespace server
