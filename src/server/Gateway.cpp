/*
 * Turns one AMF request into one reply. The packet is decoded under limits, each message goes
 * through the method dispatch, and the outcomes are packed in the order the messages came. An
 * understood call that is declined still ends in "/onResult", with errorcode 1 inside; wrong
 * arguments, unknown methods and exceptions end in "/onStatus" as faults. A request that cannot be
 * decoded at all gets one fault addressed to its first message, or plain text when not even that
 * can be read.
 */
#include "server/Gateway.h"

#include <cstdio>

#include "platform/net/amf/AmfLimits.h"
#include "platform/net/amf/AmfPacket.h"
#include "riddle/Arguments.h"
#include "riddle/BatchRequest.h"
#include "riddle/RemoteMethods.h"
#include "server/Catalogue.h"
#include "server/GameStore.h"
#include "server/PublishDocument.h"

namespace server {

namespace amf = platform::amf;

// The store's byte budget counts texts and a fixed overhead, not the encoded packet, so half the
// cap is kept free: 2 MiB doubled is 4 MiB.
static_assert(Gateway::kBatchBytes * 2 <= amf::AmfLimits{}.maxBytes, "a batch must stay well under the game's reply cap");

namespace {

// Arguments of the wrong type or number.
using BadArguments = riddle::WrongArguments;
using riddle::Arguments;

// A view, not a copy: `s` must outlive the span.
std::span<const std::uint8_t> bytesOf(std::string_view s) {
    return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

nlohmann::json success(nlohmann::json data) { return {{"errorcode", 0}, {"data", std::move(data)}}; }
nlohmann::json refusal(const std::string& why) { return {{"errorcode", 1}, {"message", why}}; }

Gateway::Reply plainText(int status, const std::string& text) {
    Gateway::Reply r;
    r.status = status;
    r.contentType = "text/plain";
    r.body = text + "\n";
    return r;
}

// Throws when the packet cannot be written.
Gateway::Reply amfReply(const amf::AmfPacket& packet) {
    Gateway::Reply r;
    auto bytes = amf::encodeReply(packet);
    r.body.assign(bytes.begin(), bytes.end());
    return r;
}

}  // namespace

nlohmann::json Gateway::fault(const std::string& code, const std::string& text) {
    return {{"level", "error"}, {"faultCode", code}, {"faultString", text}, {"faultDetail", ""}};
}

Gateway::Outcome Gateway::invoke(const std::string& method, const nlohmann::json& args) {
    using riddle::RemoteMethods;
    try {
        if (method == RemoteMethods::INIT) return {true, success(store_.counts())};

        if (method == RemoteMethods::GET_TOLVOS) {
            std::string wrong;
            auto request = riddle::BatchRequest::read(args, wrong);
            if (!request) throw BadArguments{wrong};
            if (!isLanguage(request->language)) return {true, refusal("unknown language")};
            if (!isCategory(request->category)) return {true, refusal("unknown category")};
            // One exclusion list serves both kinds of id. `solved` is moved out, so the request
            // must not be asked for it again.
            auto excluded = std::move(request->solved);
            excluded.insert(excluded.end(), request->reported.begin(), request->reported.end());
            return {true, success(store_.riddles(request->language, static_cast<int>(request->category), request->safeMode,
                                                 excluded, kBatchSize, kBatchBytes))};
        }

        if (method == RemoteMethods::GET_MY_TOLVOS) {
            auto ids = Arguments::ids(args, 0, kMaxIdList);
            // Ids past the first kBatchSize are ignored and unknown ones skipped, so the reply can
            // be shorter than the list sent.
            nlohmann::json records = nlohmann::json::array();
            for (std::size_t i = 0; i < ids.size() && i < kBatchSize; ++i)
                if (auto r = store_.creatorRecord(ids[i])) records.push_back(std::move(*r));
            // This refusal carries an empty `data` list, which refusal() would leave out.
            if (records.empty()) return {true, {{"errorcode", 1}, {"message", "no such riddle"}, {"data", records}}};
            return {true, success(std::move(records))};
        }

        if (method == RemoteMethods::PUT_TOLVO) {
            const auto& text = Arguments::text(args, 0);
            // The XML reader would pass over a byte order mark and keep the text behind it.
            if (text.starts_with("\xEF\xBB\xBF")) throw BadArguments{"argument 1 starts with a byte order mark"};
            std::string why;
            auto doc = readPublishDocument(text, why);
            if (!doc) return {true, refusal(why)};
            auto published = store_.publish(*doc);
            if (!published) return {true, refusal("could not store the riddle")};
            return {true, success({{"id", published->id}, {"share", published->share}})};
        }

        // Left unset until a name matches; the last branch returns before it could be read.
        // Arguments are looked at only afterwards, so an unknown method is reported as such
        // whatever came with it.
        GameStore::Counter counter;
        if (method == RemoteMethods::SOLVED_TOLVO)
            counter = GameStore::Counter::Solved;
        else if (method == RemoteMethods::PASSED_TOLVO)
            counter = GameStore::Counter::Passed;
        else if (method == RemoteMethods::REPORT_ABUSE)
            counter = GameStore::Counter::Reported;
        else
            return {false, fault("Server.UnknownMethod", "no method " + method)};
        if (!store_.count(Arguments::integer(args, 0), counter)) return {true, refusal("no such riddle")};
        return {true, {{"errorcode", 0}}};
    } catch (const BadArguments& e) {
        return {false, fault("Server.BadArguments", method + ": " + e.text)};
    } catch (const std::exception& e) {
        // The exception's own text stays in the server's log; the client learns only which method
        // failed.
        std::fprintf(stderr, "tolvo-server: %s failed: %s\n", method.c_str(), e.what());
        return {false, fault("Server.Error", "the server could not answer " + method)};
    }
}

Gateway::Reply Gateway::faultReply(std::string_view request, const std::string& code, const std::string& text,
                                   int statusIfUnknown) {
    // Just enough is read to find where the answer goes: a response of "/1" is answered at
    // "/1/onStatus". Later messages get no answer on this path.
    auto first = amf::peekFirstMessage(bytesOf(request));
    if (!first) return plainText(statusIfUnknown, text);
    amf::AmfPacket out;
    out.messages.push_back({first->response + "/onStatus", "null", fault(code, text)});
    try {
        return amfReply(out);
    } catch (const std::exception&) {
        return plainText(statusIfUnknown, text);
    }
}

Gateway::Reply Gateway::handle(std::string_view request) {
    // Checked before decoding; a body of exactly maxBody_ still passes.
    if (request.size() > maxBody_) return faultReply(request, "Server.RequestTooLarge", "request too large", 413);

    amf::AmfPacket in;
    try {
        amf::AmfLimits limits;
        limits.maxBytes = maxBody_;
        limits.maxDepth = 32;
        // Grows with the body cap: the default of 1 MiB gives 16,777,216.
        limits.maxCost = 16 * maxBody_;
        limits.maxMessages = 16;
        limits.malformedText = amf::MalformedText::Keep;  // the calls judge their texts themselves
        in = amf::decodePacket(bytesOf(request), limits);
    } catch (const std::exception& e) {
        return faultReply(request, "Server.BadRequest", std::string("unreadable request: ") + e.what(), 400);
    }

    amf::AmfPacket out;
    for (const auto& m : in.messages) {
        // A null body counts as a call without arguments; other non-lists become a fault and never
        // reach invoke().
        Outcome o;
        if (m.body.is_array())
            o = invoke(m.target, m.body);
        else if (m.body.is_null())
            o = invoke(m.target, nlohmann::json::array());
        else
            o = {false, fault("Server.BadArguments", m.target + ": the arguments must be a list")};
        // `ok` picks the suffix, so "/2" becomes "/2/onResult" for a refusal too.
        out.messages.push_back({m.response + (o.ok ? "/onResult" : "/onStatus"), "null", std::move(o.value)});
    }
    // The calls have already taken effect here; a failure to encode loses their answers, not their
    // changes in the store.
    try {
        return amfReply(out);
    } catch (const std::exception& e) {
        return plainText(500, std::string("cannot write the reply: ") + e.what());
    }
}

}  // namespace server
