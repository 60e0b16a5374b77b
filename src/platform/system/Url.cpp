/*
 * Builds query text and hands addresses to the installed opener. openUrl puts each address through
 * isOpenableUrl first and then returns the opener's own result. The opener lives in a process-wide
 * slot that falls back to a UrlLog.
 */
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

// `prefix` must be lower case, since only the characters of `s` are lowered.
bool startsWithNoCase(std::string_view s, std::string_view prefix) {
    if (s.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
    return true;
}

}  // namespace

UrlOpener& UrlOpener::current() { return slot().current(); }

std::shared_ptr<UrlOpener> UrlOpener::install(std::shared_ptr<UrlOpener> o) { return slot().install(std::move(o)); }

std::string percentEncode(std::string_view text) {
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size() * 3);
    for (char ch : text) {
        auto c = static_cast<unsigned char>(ch);
        // The 0x80 test keeps bytes above ASCII encoded even if the C locale counts them as
        // letters: "é" becomes "%C3%A9".
        if (std::isalnum(c) && c < 0x80) {
            out += ch;
        } else if (c == '-' || c == '_' || c == '.' || c == '~') {
            out += ch;
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 0xF];
        }
    }
    return out;
}

std::string queryString(const std::vector<std::pair<std::string, std::string>>& params) {
    std::string out;
    for (const auto& [name, value] : params) {
        if (!out.empty()) out += '&';
        // Encoding each side before joining keeps the separators unambiguous: the value "a&b"
        // under "q" gives "q=a%26b".
        out += percentEncode(name);
        out += '=';
        out += percentEncode(value);
    }
    return out;
}

bool isOpenableUrl(std::string_view url) {
    if (url.size() > kMaxUrl) return false;
    bool clean = std::none_of(url.begin(), url.end(), [](char ch) {
        auto c = static_cast<unsigned char>(ch);
        // Everything up to 0x20 covers the control characters and the space; 0x7F is DEL.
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
        // The trace line leaves out the refused address itself.
        trace("openUrl: refused an address that is not a web or mail link");
        return false;
    }
    return UrlOpener::current().open(std::string(url));
}

}  // namespace platform
