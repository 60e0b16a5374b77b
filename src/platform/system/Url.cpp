#include "platform/system/Url.h"

#include <algorithm>
#include <cctype>

#include "platform/core/Trace.h"
#include "platform/system/ServiceSlot.h"

namespace platform {

namespace {

constexpr std::size_t kMaxUrl = 8192;

ServiceSlot<UrlOpener, UrlLog>& slot() {
    static ServiceSlot<UrlOpener, UrlLog> s;
    return s;
}

bool startsWithNoCase(std::string_view s, std::string_view prefix) {
    if (s.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
    return true;
}

}  // namespace

UrlOpener& UrlOpener::current() { return slot().current(); }

std::shared_ptr<UrlOpener> UrlOpener::install(std::shared_ptr<UrlOpener> o) { return slot().install(std::move(o)); }

bool isOpenableUrl(std::string_view url) {
    if (url.size() > kMaxUrl) return false;
    bool clean = std::none_of(url.begin(), url.end(), [](char ch) {
        auto c = static_cast<unsigned char>(ch);
        return c <= 0x20 || c == 0x7F;
    });
    if (!clean) return false;
    if (startsWithNoCase(url, "mailto:")) return true;
    for (std::string_view scheme : {"http://", "https://"})
        if (startsWithNoCase(url, scheme)) return url.size() > scheme.size();
    return false;
}

bool openUrl(std::string_view url) {
    if (!isOpenableUrl(url)) {
        trace("openUrl: refused an address that is not a web or mail link");
        return false;
    }
    return UrlOpener::current().open(std::string(url));
}

}  // namespace platform
