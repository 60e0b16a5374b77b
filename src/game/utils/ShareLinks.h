#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace game {

// The addresses a riddle is shared through: its link on the game's web host,
// and the share pages of the social sites and a new e-mail that carry it.
class ShareLinks {
public:
    // Stands for the riddle's link in a site's query values.
    static constexpr std::string_view LINK = "{link}";

    struct Site {
        std::string button;  // the share screen's button
        std::string label;   // the site's name, as the analytics event "share/" + label has it
        std::string scheme;  // "http", "https" or "mailto"
        std::string host;    // a setting; empty for mail
        std::string path;    // empty for the host's root
        std::vector<std::pair<std::string, std::string>> query;
        bool counted = true;  // adds to the player's share count
    };

    // The twelve, in the screen's order. The hosts are settings: change them here.
    static std::vector<Site>& sites();
    // The site of a button, or null.
    static const Site* siteOf(std::string_view button);

    // The game web host ("host" or "host:port"), the one the gateway setting names, without its user-info.
    static std::string gameWebHost();
    // "http://" + the game web host + "/share/" + the code as one path segment.
    static std::string shareLink(std::string_view code);
    // The address a site's button opens for `link`: its endpoint and the
    // percent-encoded query (line feeds as CR LF in a mail).
    static std::string address(const Site& site, std::string_view link);
};

}  // namespace game
