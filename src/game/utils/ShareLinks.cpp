/*
 * Builds the addresses that carry a riddle to others. shareLink() puts the riddle's code on the
 * host taken from the gateway setting, siteOf() finds a button's row in the table, and address()
 * fills the link into that row's query. The table is shared and mutable, so a changed host applies
 * to later calls.
 */
#include "game/utils/ShareLinks.h"

#include "game/Data.h"
#include "platform/system/Url.h"

namespace game {

namespace {
constexpr const char* TITLE = "Tolvo!";
using Q = std::vector<std::pair<std::string, std::string>>;
// sites() copies this on its first call, so that call must come after this file's statics are
// initialised.
const std::string L{ShareLinks::LINK};

// Fills in the first placeholder only; a value without one comes back unchanged.
std::string withLink(std::string_view value, std::string_view link) {
    std::string out(value);
    if (auto at = out.find(ShareLinks::LINK); at != std::string::npos) out.replace(at, ShareLinks::LINK.size(), link);
    return out;
}
}  // namespace

std::vector<ShareLinks::Site>& ShareLinks::sites() {
    static std::vector<Site> s = {
        {"bFacebook", "Facebook", "http", "www.facebook.com", "/sharer/sharer.php", Q{{"u", L}}, true},
        {"bTwitter", "Twitter", "http", "twitter.com", "", Q{{"status", "#Tolvo " + L}}, false},
        {"bEmail", "Email", "mailto", "", "", Q{{"subject", TITLE}, {"body", "\n\n Tolvo: " + L}}, true},
        {"bTumblr", "Tumblr", "http", "www.tumblr.com", "/share/link", Q{{"url", L}, {"name", TITLE}}, true},
        {"bStumble", "StumbleUpon", "http", "www.stumbleupon.com", "/submit", Q{{"url", L}, {"title", TITLE}}, true},
        {"bGoogle", "Google+", "https", "m.google.com", "/app/plus/x/", Q{{"v", "compose"}, {"content", L}}, true},
        {"bDigg", "Digg", "http", "digg.com", "/submit", Q{{"phane", "2"}, {"url", L}, {"title", TITLE}}, true},
        {"bBebo", "Bebo", "http", "www.bebo.com", "/c/share", Q{{"Url", L}, {"Title", TITLE}}, true},
        {"bOrkut", "Orkut", "http", "promote.orkut.com", "/preview", Q{{"tt", TITLE}, {"du", L}}, true},
        {"bReddit", "Reddit", "http", "www.reddit.com", "/submit", Q{{"url", L}}, true},
        {"bDelicious", "Delicious", "http", "www.delicious.com", "/save",
         Q{{"v", "5"}, {"jump", "close"}, {"url", L}, {"title", TITLE}}, true},
        {"bMyspace", "MySpace", "http", "www.myspace.com", "/Modules/PostTo/Pages/", Q{{"u", L}, {"t", TITLE}}, true},
    };
    return s;
}

// The pointer leads into the shared table, so adding or removing rows can invalidate it.
const ShareLinks::Site* ShareLinks::siteOf(std::string_view button) {
    for (const auto& s : sites())
        if (s.button == button) return &s;
    return nullptr;
}

std::string ShareLinks::gameWebHost() {
    std::string_view url = Data::gatewayUrl;
    if (auto scheme = url.find("://"); scheme != std::string_view::npos) url.remove_prefix(scheme + 3);
    // Cut before the user-info is looked for, so an @ in a path or query is not mistaken for its
    // end: user@host:8080/a@b gives host:8080.
    url = url.substr(0, url.find_first_of("/?#"));
    // A name and password in the setting are the gateway's, never part of a link shown to others.
    if (auto at = url.rfind('@'); at != std::string_view::npos) url.remove_prefix(at + 1);
    return std::string(url);
}

// The code is encoded here, and the whole link again as a query value in address().
std::string ShareLinks::shareLink(std::string_view code) {
    return "http://" + gameWebHost() + "/share/" + platform::percentEncode(code);
}

std::string ShareLinks::address(const Site& site, std::string_view link) {
    const bool mail = site.scheme == "mailto";
    Q query;
    for (const auto& [name, value] : site.query) {
        std::string v = withLink(value, link);
        if (mail) {
            // Mail bodies break lines with CR LF.
            std::string crlf;
            for (char c : v) {
                // The mail body's two leading line feeds become CR LF CR LF. Values must hold bare
                // line feeds, or the CR would double.
                if (c == '\n') crlf += '\r';
                crlf += c;
            }
            v = std::move(crlf);
        }
        query.emplace_back(name, std::move(v));
    }
    std::string base = mail ? "mailto:" : site.scheme + "://" + site.host + site.path;
    // Gives a site without a path its root slash before the question mark.
    if (!mail && site.path.empty()) base += '/';
    return query.empty() ? base : base + "?" + platform::queryString(query);
}

}  // namespace game
