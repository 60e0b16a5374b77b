/*
 * Reads the command line into settings before the game starts and takes the game down at the end.
 * parse() gathers every mistake it finds into one list instead of stopping at the first, and
 * exitBefore() turns that list or a help request into text and an exit code. applySettings() then
 * copies the values into static fields of Data and Info without checking them again, so it relies
 * on the other two having run first.
 */
#include "game/Launch.h"

#include <cctype>

#include "game/Data.h"
#include "game/sections/Info.h"
#include "platform/display/Stage.h"
#include "platform/net/AmfRemotingConnection.h"
#include "riddle/RemoteMethods.h"

namespace game {

using platform::LaunchOptions;

namespace {

bool startsWithNoCase(std::string_view s, std::string_view prefix) {
    if (s.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
    return true;
}

// Going through unsigned char lets the bytes of UTF-8 letters (0x80 and up) pass; as negative
// chars they would count as control characters.
bool hasSpaceOrControl(std::string_view s) {
    for (unsigned char c : s)
        if (c <= 0x20 || c == 0x7F) return true;
    return false;
}

// "http://" or "https://", then something before the path.
bool isWebAddress(std::string_view url) {
    std::size_t rest = 0;
    if (startsWithNoCase(url, "http://"))
        rest = 7;
    else if (startsWithNoCase(url, "https://"))
        rest = 8;
    else
        return false;
    return !hasSpaceOrControl(url) && rest < url.size() && url.find_first_of("/?#", rest) != rest;
}

}  // namespace

const std::vector<LaunchOptions::ProgramOption>& Launch::options() {
    static const std::vector<LaunchOptions::ProgramOption> list = {
        {"gateway", true, "--gateway URL                             the game server's remoting address"},
        {"host", true, "--host HOST                               the game server's web host (HOST or HOST:PORT)"},
        {"studio-url", true, "--studio-url URL                          the about screen's studio address"},
        {"publisher-url", true, "--publisher-url URL                       the about screen's publisher address"},
    };
    return list;
}

LaunchOptions Launch::parse(const std::vector<std::string>& args) {
    auto o = LaunchOptions::parse(args, options());
    for (const char* name : {"gateway", "studio-url", "publisher-url"})
        if (o.hasOption(name) && !isWebAddress(o.option(name)))
            o.errors.push_back(std::string("--") + name + " wants an http:// or https:// address, got \"" + o.option(name) + "\"");
    if (o.hasOption("host")) {
        const std::string host = o.option("host");
        // A bare host, or the address of its root ("http://127.0.0.1:8642").
        const bool address = host.find("://") != std::string::npos;
        if (host.empty() || hasSpaceOrControl(host) || (address ? !isWebAddress(host) : host.find_first_of("/?#@") != std::string::npos))
            o.errors.push_back("--host wants HOST or HOST:PORT, got \"" + host + "\"");
    }
    for (const auto& p : o.positional) o.errors.push_back("unexpected argument \"" + p + "\"");
    return o;
}

std::optional<int> Launch::exitBefore(const LaunchOptions& o, std::string& out, std::string& err) {
    // Mistakes are looked at before help, so --help beside a bad option still ends with 2.
    if (!o.errors.empty()) {
        for (const auto& e : o.errors) err += "tolvo: " + e + "\n";
        err += LaunchOptions::usage(options());
        return 2;
    }
    if (o.help) {
        out += LaunchOptions::usage(options());
        return 0;
    }
    return std::nullopt;
}

// --gateway wins when both it and --host are given. An empty value leaves the field as it was.
void Launch::applySettings(const LaunchOptions& o) {
    // "--gateway URL" names the endpoint, "--host HOST" the web host it is on.
    if (std::string gateway = o.option("gateway"); !gateway.empty())
        Data::gatewayUrl = gateway;
    else if (std::string host = o.option("host"); !host.empty())
        Data::gatewayUrl = platform::AmfRemotingConnection::gatewayUrlForHost(host, riddle::RemoteMethods::GATEWAY_PATH);
    if (std::string url = o.option("studio-url"); !url.empty()) Info::studioUrl = url;
    if (std::string url = o.option("publisher-url"); !url.empty()) Info::publisherUrl = url;
}

void Launch::endGame(platform::Stage& stage) {
    stage.removeChildren();
    Data::shutdown();
}

}  // namespace game
