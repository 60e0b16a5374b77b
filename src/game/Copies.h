#pragma once

#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "game/Constants.h"

namespace game {

// The text catalogue: one XML document of screen texts per language, compiled
// in from assets/copies/<code>.xml, plus the per-language tables that the
// answer panel needs. Class-level only; one thread.
class Copies {
public:
    static constexpr int LANGUAGE_COUNT = Constants::LANGUAGE_COUNT;

    // The text under `key` in the current language; with an index of 0 or more,
    // item `index` of the list `key`. A missing key or item, or a text shorter
    // than two characters, gives notFound(key).
    static std::string getCopy(std::string_view key, int index = -1);

    // "<" + key + "/> not found in XML".
    static std::string notFound(std::string_view key);

    // Where the current language index comes from (the game model installs
    // one); without a source, or for an index outside 0..5, English is used.
    static void setLanguageSource(std::function<int()> source);
    static int currentLanguage();

    // Replaces the document of one language with `xmlText` (tests, translators'
    // previews). A text that does not parse, or whose root is not <xml>, gives
    // an empty document: every lookup in it is not found.
    static void loadDocument(int lan, std::string_view xmlText);
    // Forgets every loaded document; the next lookup reads the embedded ones again.
    static void reloadDocuments();

    // Articles dropped from the front of answers before they are compared, by language index.
    static const std::array<std::vector<std::string>, LANGUAGE_COUNT> lanArticles;
    // Characters a hint always shows, by language index; each a UTF-8 text read as a set.
    static const std::array<std::string, LANGUAGE_COUNT> hintSpecialChars;
    // Whether `c` belongs to the hint characters of language `lan` (false outside 0..5).
    static bool isHintChar(int lan, char32_t c);
};

}  // namespace game
