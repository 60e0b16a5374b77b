#include "game/TutorialTolvos.h"

#include <map>
#include <string>

#include "game/Constants.h"
#include "platform/core/Trace.h"

namespace game {

namespace {

// The records of each language, one compact JSON array per category index.
// The tutorial brings them; until then every list is empty.
struct BuiltIn {
    const char* code;
    const char* category0;
    const char* category1;
    const char* category2;
};
constexpr BuiltIn kBuiltIn[] = {
    {"en", "[]", "[]", "[]"}, {"es", "[]", "[]", "[]"}, {"fr", "[]", "[]", "[]"},
    {"pt", "[]", "[]", "[]"}, {"de", "[]", "[]", "[]"}, {"it", "[]", "[]", "[]"},
};

nlohmann::json parseList(const char* code, int index, const char* text) {
    auto v = nlohmann::json::parse(text, nullptr, false);
    if (v.is_discarded() || !v.is_array()) {
        platform::trace(std::string("TutorialTolvos: bad records for ") + code + " category" + std::to_string(index));
        return nlohmann::json::array();
    }
    // Selection reads records by position; a non-object would only fail later.
    nlohmann::json out = nlohmann::json::array();
    for (auto& r : v)
        if (r.is_object()) out.push_back(std::move(r));
    return out;
}

TutorialTolvoSet build(const BuiltIn& b) {
    TutorialTolvoSet s;
    s.category0 = parseList(b.code, 0, b.category0);
    s.category1 = parseList(b.code, 1, b.category1);
    s.category2 = parseList(b.code, 2, b.category2);
    return s;
}

std::map<std::string, TutorialTolvoSet, std::less<>>& table() {
    static std::map<std::string, TutorialTolvoSet, std::less<>> t;
    return t;
}

const TutorialTolvoSet& lookup(std::string_view code) {
    auto& t = table();
    if (auto it = t.find(code); it != t.end()) return it->second;
    for (const auto& b : kBuiltIn)
        if (code == b.code) return t.emplace(b.code, build(b)).first->second;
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

void TutorialTolvos::replace(std::string_view code, TutorialTolvoSet set) { table()[std::string(code)] = std::move(set); }

void TutorialTolvos::restoreBuiltIn() { table().clear(); }

static_assert(std::size(kBuiltIn) == Constants::LANGUAGE_COUNT, "one entry per language code");

}  // namespace game
