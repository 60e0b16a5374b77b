/*
 * Sends each remoting call as its own HTTP POST and matches the reply to its handlers by a
 * response number. call() encodes the arguments, sets up a curl transfer and files it in pending_;
 * poll(), run by the scheduler, drives the transfers, applies the time-outs and gathers the
 * outcomes. Handlers and events run only in deliver(), after poll() has finished with pending_,
 * because a handler may start calls, close the connection or destroy it. A problem found in call()
 * is stored and takes the same route.
 */
#include "platform/net/AmfRemotingConnection.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <limits>
#include <mutex>
#include <optional>

#include "platform/core/Trace.h"
#include "platform/net/amf/AmfError.h"
#include "platform/net/amf/AmfPacket.h"

namespace platform {

namespace {
// Only the address is used, as part of the frame callback's key.
int pollKey;

void globalInit() {
    // curl's global setup has to precede its other calls and is needed once per process, however
    // many connections are made.
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// Loopback never goes through a proxy, whatever the environment says.
const std::string& noProxyList() {
    static const std::string list = [] {
        std::string l = "localhost,127.0.0.1,::1";
        for (const char* name : {"no_proxy", "NO_PROXY"}) {
            if (const char* v = std::getenv(name); v && *v) {
                l += ",";
                l += v;
                break;
            }
        }
        return l;
    }();
    return list;
}

bool allowedScheme(const std::string& url) {
    std::string head = url.substr(0, 8);
    std::transform(head.begin(), head.end(), head.begin(), [](unsigned char c) { return std::tolower(c); });
    return head.rfind("http://", 0) == 0 || head.rfind("https://", 0) == 0;
}

std::string msText(double ms) { return std::to_string(static_cast<long long>(ms)) + " ms"; }
}  // namespace

// The end of one call, detached from its Pending so that the transfer can be freed before any
// handler runs.
struct AmfRemotingConnection::Outcome {
    Handler handler;
    WeakRef owner;
    // Tells a call made without an owner, whose handler always runs, from one whose owner has
    // since gone.
    bool hasOwner = false;
    nlohmann::json value;
    std::optional<nlohmann::json> status;
    std::optional<std::pair<std::string, std::string>> errorEvent;
};

// One call in flight. curl holds raw pointers to this object, its request bytes and its error
// buffer, so it must stay at one address until release() has freed the handle.
struct AmfRemotingConnection::Pending {
    CallId id = 0;
    // The number in the request's response address; finish() looks for it in the reply.
    int n = 0;
    WeakRef owner;
    bool hasOwner = false;
    Handler onResult;
    Handler onFault;
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    std::vector<std::uint8_t> request;
    std::string reply;
    std::size_t maxReply = 0;
    bool overflow = false;
    double started = 0;
    double connectMs = 0;
    double totalMs = 0;
    // Set when the call failed before any transfer; reported at the next poll.
    const char* earlyCode = nullptr;
    std::string earlyText;
    bool earlySecurity = false;
    char error[CURL_ERROR_SIZE] = {};

    // An outcome for `handler`, dropped later if this call's owner is gone.
    Outcome outcome(const Handler& handler, nlohmann::json value) const {
        Outcome o;
        o.handler = handler;
        o.owner = owner;
        o.hasOwner = hasOwner;
        o.value = std::move(value);
        return o;
    }

    static std::size_t onData(char* data, std::size_t size, std::size_t count, void* self) {
        auto* p = static_cast<Pending*>(self);
        std::size_t n = size * count;
        // Taking fewer bytes than offered makes curl fail the transfer. With a limit of 10 and 8
        // bytes stored, 2 more fit and 3 more end it; the flag lets finish() name the cause.
        if (p->reply.size() + n > p->maxReply) {
            p->overflow = true;
            return 0;  // aborts the transfer
        }
        p->reply.append(data, n);
        return n;
    }
};

// Trailing slashes are stripped and one is put back only before a path that lacks its own, so an
// empty path leaves the host bare.
std::string AmfRemotingConnection::gatewayUrlForHost(std::string host, std::string_view path) {
    while (!host.empty() && host.back() == '/') host.pop_back();
    if (host.find("://") == std::string::npos) host = "http://" + host;
    if (!path.empty() && path.front() != '/') host += '/';
    return host.append(path);
}

AmfRemotingConnection::AmfRemotingConnection(std::string gatewayUrl, Scheduler& scheduler)
    : scheduler_(scheduler), url_(std::move(gatewayUrl)) {
    globalInit();
    multi_ = curl_multi_init();
    frameHandler_ = scheduler_.addFrameHandler(
        Scheduler::Phase::Network, Callback::keyed(this, &pollKey, [this] { poll(); }),
        [this] { return pending_.empty() ? std::numeric_limits<double>::infinity() : 0.0; });
}

AmfRemotingConnection::~AmfRemotingConnection() {
    // Transfers leave the multi handle before it is cleaned up, and the frame handler, which
    // captures `this`, goes before the object does.
    close();
    scheduler_.removeFrameHandler(frameHandler_);
    if (multi_) curl_multi_cleanup(static_cast<CURLM*>(multi_));
}

void AmfRemotingConnection::setTimeouts(double connectMs, double totalMs) {
    // Zero, negative and NaN values leave the current setting as it is; the two are judged
    // separately.
    if (connectMs > 0) connectMs_ = connectMs;
    if (totalMs > 0) totalMs_ = totalMs;
}

// Frees curl's side of a call. The easy handle leaves the multi handle before its cleanup, and the
// headers go last because the handle refers to them. Cleared pointers make a second call harmless.
void AmfRemotingConnection::release(Pending& p) {
    if (p.easy) {
        curl_multi_remove_handle(static_cast<CURLM*>(multi_), p.easy);
        curl_easy_cleanup(p.easy);
        p.easy = nullptr;
    }
    if (p.headers) {
        curl_slist_free_all(p.headers);
        p.headers = nullptr;
    }
}

void AmfRemotingConnection::close() {
    for (auto& [id, p] : pending_) release(*p);
    pending_.clear();
}

RemotingConnection::CallId AmfRemotingConnection::call(const std::string& method, const nlohmann::json& args,
                                                       const Object* owner, Handler onResult, Handler onFault) {
    auto p = std::make_unique<Pending>();
    p->id = nextId_++;
    p->n = nextResponse_++;
    p->owner = WeakRef(owner);
    p->hasOwner = owner != nullptr;
    p->onResult = std::move(onResult);
    p->onFault = std::move(onFault);
    p->started = scheduler_.now();
    p->connectMs = connectMs_;
    p->totalMs = totalMs_;
    p->maxReply = limits_.maxBytes;
    const auto id = p->id;

    // The message body is always a list: an array is taken as the arguments, null becomes [], and
    // a single value such as 5 becomes [5].
    nlohmann::json list = args.is_array() ? args : args.is_null() ? nlohmann::json::array() : nlohmann::json::array({args});
    try {
        amf::AmfPacket packet;
        // The response address is "/" and the number, so call 3 sends "/3" and is answered at
        // "/3/onResult" or "/3/onStatus".
        packet.messages.push_back({method, std::string("/").append(std::to_string(p->n)), std::move(list)});
        p->request = amf::encodeRequest(packet);
    } catch (const amf::AmfError& e) {
        p->earlyCode = CALL_FAILED;
        p->earlyText = std::string("cannot write the request: ") + e.what();
    }

    // The first problem found is kept; an encoding error is not overwritten by one about the
    // address.
    if (!p->earlyCode && url_.empty()) {
        p->earlyCode = CALL_FAILED;
        p->earlyText = "no gateway address set";
    } else if (!p->earlyCode && !allowedScheme(url_)) {
        p->earlyCode = CALL_PROHIBITED;
        p->earlyText = "gateway address must be http or https: " + url_;
        p->earlySecurity = true;
    }

    if (!p->earlyCode) {
        p->easy = curl_easy_init();
        CURL* e = p->easy;
        if (e) {
            p->headers = curl_slist_append(p->headers, "Content-Type: application/x-amf");
            // An empty value removes the "Expect: 100-continue" header curl may add, which can
            // hold back the body while it waits for the server.
            p->headers = curl_slist_append(p->headers, "Expect:");
            curl_easy_setopt(e, CURLOPT_URL, url_.c_str());
            curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
            curl_easy_setopt(e, CURLOPT_NOPROXY, noProxyList().c_str());
            curl_easy_setopt(e, CURLOPT_POST, 1L);
            // curl does not copy these bytes; they stay in the Pending. The size is given
            // explicitly because binary data may contain zero bytes.
            curl_easy_setopt(e, CURLOPT_POSTFIELDS, reinterpret_cast<const char*>(p->request.data()));
            curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(p->request.size()));
            curl_easy_setopt(e, CURLOPT_HTTPHEADER, p->headers);
            if (!userAgent_.empty()) curl_easy_setopt(e, CURLOPT_USERAGENT, userAgent_.c_str());
            // Keeps curl from using signals for its time-outs, which is unsuitable in a program
            // with threads.
            curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
            curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(p->connectMs));
            curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, static_cast<long>(p->totalMs));
            curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &Pending::onData);
            curl_easy_setopt(e, CURLOPT_WRITEDATA, p.get());
            // Lets poll() get from a finished easy handle back to its Pending.
            curl_easy_setopt(e, CURLOPT_PRIVATE, p.get());
            curl_easy_setopt(e, CURLOPT_ERRORBUFFER, p->error);
        }
        if (!e || curl_multi_add_handle(static_cast<CURLM*>(multi_), e) != CURLM_OK) {
            release(*p);
            p->earlyCode = CALL_FAILED;
            p->earlyText = "cannot start the request";
        }
    }
    // Moving the unique_ptr leaves the Pending where it is, so the pointers given to curl stay
    // valid.
    pending_.emplace(id, std::move(p));
    return id;
}

AmfRemotingConnection::Outcome AmfRemotingConnection::failure(Pending& p, const char* code, std::string description,
                                                              bool statusEvent) {
    auto o = p.outcome(p.onFault, {{"level", "error"}, {"code", code}, {"description", std::move(description)}});
    if (statusEvent) o.status = o.value;
    return o;
}

// Turns a finished transfer into its outcome, checking transport, HTTP status, decoding and
// response address in that order. It reads from the easy handle, so it must run before release().
AmfRemotingConnection::Outcome AmfRemotingConnection::finish(Pending& p, int curlCode) {
    if (curlCode != CURLE_OK) {
        // An oversized reply also arrives as a curl error, so it is told apart first.
        if (p.overflow) return failure(p, CALL_BAD_VERSION, "reply larger than " + std::to_string(p.maxReply) + " bytes");
        std::string text = p.error[0] ? p.error : curl_easy_strerror(static_cast<CURLcode>(curlCode));
        return failure(p, CALL_FAILED, text);
    }
    long status = 0;
    curl_easy_getinfo(p.easy, CURLINFO_RESPONSE_CODE, &status);
    // Redirects are not followed, so a 302 ends as a fault, as does a 204.
    if (status != 200) return failure(p, CALL_FAILED, "HTTP: Status " + std::to_string(status));

    amf::AmfPacket reply;
    try {
        reply = amf::decodePacket({reinterpret_cast<const std::uint8_t*>(p.reply.data()), p.reply.size()}, limits_);
    } catch (const std::exception& e) {
        return failure(p, CALL_BAD_VERSION, std::string("unreadable reply: ") + e.what());
    }
    const std::string base = "/" + std::to_string(p.n);
    for (auto& m : reply.messages) {
        // The whole address is compared, so call 1 does not take the answer to call 12.
        const bool result = m.target == base + "/onResult";
        if (!result && m.target != base + "/onStatus") continue;  // another call's answer
        // A fault sent by the server goes to onFault with its body unchanged and without a status
        // event.
        return p.outcome(result ? p.onResult : p.onFault, std::move(m.body));
    }
    return failure(p, CALL_BAD_VERSION, "the reply holds no answer to " + base);
}

void AmfRemotingConnection::poll() {
    if (pending_.empty()) return;
    std::vector<Outcome> outcomes;
    std::vector<CallId> ended;
    auto* multi = static_cast<CURLM*>(multi_);

    int running = 0;
    curl_multi_perform(multi, &running);
    int left = 0;
    while (CURLMsg* msg = curl_multi_info_read(multi, &left)) {
        if (msg->msg != CURLMSG_DONE) continue;
        CURL* easy = msg->easy_handle;
        // Copied now, because the message is no longer valid once release() removes the handle.
        const int code = msg->data.result;
        Pending* p = nullptr;
        curl_easy_getinfo(easy, CURLINFO_PRIVATE, &p);
        if (!p) continue;
        outcomes.push_back(finish(*p, code));
        release(*p);
        ended.push_back(p->id);
    }
    for (auto id : ended) pending_.erase(id);

    const double now = scheduler_.now();
    // Finished transfers were taken out above, so an answer that completes in this poll wins over
    // a time-out due at the same moment.
    for (auto it = pending_.begin(); it != pending_.end();) {
        auto& p = *it->second;
        std::optional<Outcome> o;
        if (p.earlyCode) {
            o = failure(p, p.earlyCode, p.earlyText, !p.earlySecurity);
            if (p.earlySecurity) o->errorEvent.emplace(NetErrorEvent::SECURITY_ERROR, p.earlyText);
        } else if (now - p.started >= p.totalMs) {
            // Tested before the connect limit: with the defaults, a call that never connects ends
            // at 5000 ms and a connected one without an answer at 10000 ms.
            o = failure(p, CALL_FAILED, "no answer within " + msText(p.totalMs));
        } else if (now - p.started >= p.connectMs) {
            curl_off_t connectedAt = 0, sent = 0;
            curl_easy_getinfo(p.easy, CURLINFO_CONNECT_TIME_T, &connectedAt);
            curl_easy_getinfo(p.easy, CURLINFO_SIZE_UPLOAD_T, &sent);
            // Either a connect time or sent bytes count as a connection; only a call with neither
            // ends here.
            if (connectedAt <= 0 && sent <= 0) o = failure(p, CALL_FAILED, "could not connect within " + msText(p.connectMs));
        }
        if (o) {
            outcomes.push_back(std::move(*o));
            release(p);  // a late answer has nowhere to go
            it = pending_.erase(it);
        } else {
            ++it;
        }
    }
    // Comes last because handlers may change pending_ or destroy this object; no member may be
    // used after it.
    deliver(outcomes);
}

void AmfRemotingConnection::deliver(std::vector<Outcome>& outcomes) {
    // Expires with the connection. It is tested after each step that runs foreign code, before a
    // member is used again.
    auto life = lifetime();
    for (auto& o : outcomes) {
        if (life.expired()) return;
        if (o.handler) {
            WeakRef::Pin pin;
            // The pin keeps the owner alive while its handler runs. If the owner has gone, only
            // the handler is skipped; the events below are still sent.
            if (o.hasOwner) pin = o.owner.pin();
            if (!o.hasOwner || pin) {
                try {
                    o.handler(o.value);
                } catch (const std::exception& e) {
                    // A handler's error must not stop the frame; it is reported, never silent.
                    trace(std::string("remoting: a call's handler failed: ") + e.what());
                    if (life.expired()) return;
                    NetErrorEvent ev(NetErrorEvent::ASYNC_ERROR, e.what());
                    dispatchEvent(ev);
                } catch (...) {
                    trace("remoting: a call's handler failed");
                    if (life.expired()) return;
                    NetErrorEvent ev(NetErrorEvent::ASYNC_ERROR, "unknown error in a call's handler");
                    dispatchEvent(ev);
                }
            }
        }
        if (life.expired()) return;
        if (o.status) {
            NetStatusEvent ev(*o.status);
            dispatchEvent(ev);
        }
        if (life.expired()) return;
        if (o.errorEvent) {
            NetErrorEvent ev(o.errorEvent->first, o.errorEvent->second);
            dispatchEvent(ev);
        }
    }
}

}  // namespace platform
