#pragma once

#include <string_view>

#include <nlohmann/json.hpp>

namespace game {

// The built-in tutorial riddles of one language: a list of records per
// category index, served in order before the server's riddles.
struct TutorialTolvoSet {
    nlohmann::json category0 = nlohmann::json::array();
    nlohmann::json category1 = nlohmann::json::array();
    nlohmann::json category2 = nlohmann::json::array();

    // The list of category index i (0 to 2); an empty list for any other index.
    const nlohmann::json& category(int i) const;
};

// Language code -> that language's tutorial riddles; an entry for every code
// of Constants::lanArray. Each language's lists are parsed once, on first use,
// from compact JSON texts compiled into the program.
class TutorialTolvos {
public:
    // The set of a language code; an empty set for an unknown code.
    static const TutorialTolvoSet& forLanguage(std::string_view code);

    // Tests replace a language's lists, and put the built-in ones back.
    static void replace(std::string_view code, TutorialTolvoSet set);
    static void restoreBuiltIn();
};

}  // namespace game
