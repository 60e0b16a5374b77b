/*
 * Parses the embedded tutorial records of a language the first time they are asked for and keeps
 * the result in one function-local map shared by the whole class. A request goes through lookup,
 * which returns a stored set or has build parse the three category lists and stores them.
 * Replacing a language writes into the same map, so that set is found before the embedded text is
 * considered, until restoreBuiltIn empties the map and the next request parses again.
 */
#include "game/TutorialTolvos.h"

#include <map>
#include <string>

#include "game/Constants.h"
#include "platform/core/Trace.h"
#include "platform/storage/Assets.h"

namespace game {

namespace {

// The records of each language, one compact JSON array per category index,
// embedded from assets/tutorial/<code>/category<i>.json.
std::string_view recordsText(std::string_view code, int index) {
    auto text = platform::asset("tutorial/" + std::string(code) + "/category" + std::to_string(index) + ".json");
    return text ? *text : std::string_view("[]");
}

// The non-throwing parse returns a discarded value for broken text, so bad records cost a trace
// line and an empty list, not an exception.
nlohmann::json parseList(std::string_view code, int index, std::string_view text) {
    auto v = nlohmann::json::parse(text, nullptr, false);
    if (v.is_discarded() || !v.is_array()) {
        platform::trace("TutorialTolvos: bad records for " + std::string(code) + " category" + std::to_string(index));
        return nlohmann::json::array();
    }
    // Selection reads records by position; a non-object would only fail later.
    nlohmann::json out = nlohmann::json::array();
    // Records are moved out of v, which is not used afterwards; their order is kept while
    // non-objects drop out.
    for (auto& r : v)
        if (r.is_object()) out.push_back(std::move(r));
    return out;
}

TutorialTolvoSet build(std::string_view code) {
    TutorialTolvoSet s;
    s.category0 = parseList(code, 0, recordsText(code, 0));
    s.category1 = parseList(code, 1, recordsText(code, 1));
    s.category2 = parseList(code, 2, recordsText(code, 2));
    return s;
}

std::map<std::string, TutorialTolvoSet, std::less<>>& table() {
    static std::map<std::string, TutorialTolvoSet, std::less<>> t;
    return t;
}

// Map nodes stay put when other languages are added, so a returned reference lasts until
// restoreBuiltIn clears the table. Only codes in lanArray are built, so unknown ones share one
// empty set and never grow the map.
const TutorialTolvoSet& lookup(std::string_view code) {
    auto& t = table();
    if (auto it = t.find(code); it != t.end()) return it->second;
    for (const auto& known : Constants::lanArray)
        if (code == known) return t.emplace(known, build(known)).first->second;
    static const TutorialTolvoSet empty;
    return empty;
}

}  // namespace

const nlohmann::json& TutorialTolvoSet::category(int i) const {
    static const nlohmann::json empty = nlohmann::json::array();
    switch (i) {
        case 0: return category0;
        case 1: return category1;
        case 2: return category2;
        default: return empty;
    }
}

const TutorialTolvoSet& TutorialTolvos::forLanguage(std::string_view code) { return lookup(code); }

// Assigns into an existing entry in place, so references obtained earlier see the new lists.
void TutorialTolvos::replace(std::string_view code, TutorialTolvoSet set) { table()[std::string(code)] = std::move(set); }

void TutorialTolvos::restoreBuiltIn() { table().clear(); }

}  // namespace game
