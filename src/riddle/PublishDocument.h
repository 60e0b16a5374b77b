#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace riddle {

// The riddle as the game sends it to be published ("Main/put_tolvo") and the
// server reads it: an element `tolvo` with category, subcategory, solution,
// language and drawing, one child a line.
struct PublishDocument {
    // Longer documents are not read at all.
    static constexpr std::size_t MAX_BYTES = 4u << 20;

    int category = 0;
    int subcategory = 0;
    std::string solution;
    std::string language;
    std::string drawing;  // packed or plain

    // Seven lines joined by "\n", no declaration; values trimmed and escaped.
    std::string text() const;
    // Reads a document and checks its form: whole-number ids, an answer of 1 to
    // Limits::ANSWER_BYTES bytes of UTF-8 without control characters, a language
    // code, and a drawing that unpacks to a valid drawing string. Which
    // categories and languages exist is the server's to judge. On failure
    // nullopt and `error` says why.
    static std::optional<PublishDocument> parse(std::string_view xml, std::string& error);

    // Space, tab, CR and LF off both ends.
    static std::string_view trim(std::string_view s);
    // Whether nothing but space, tab, CR and LF is left.
    static bool blank(std::string_view s) { return trim(s).empty(); }
    // The answer fit to send: invalid UTF-8 and control characters dropped.
    static std::string cleanAnswer(std::string_view answer);
    // A value as written: trimmed, with "&", "<" and ">" escaped.
    static std::string value(std::string_view s);

    // What a successful publish answers.
    struct Published {
        std::int32_t id = 0;
        std::string share;
    };
    // The id and share code of a successful result (its errorcode the caller's
    // to check): `data` with a whole-number id from 1 within 32 bits and a text share code.
    static std::optional<Published> readResult(const nlohmann::json& result);
};

}  // namespace riddle
