/*
 * Builds the XML document for a riddle by hand, reads one back with pugixml, and picks the id and
 * share code out of the JSON reply. parse checks the fields one after another and stops at the
 * first bad one, so `error` names a single cause. The drawing is judged in its unpacked form but
 * kept in the form it arrived in.
 */
#include "riddle/PublishDocument.h"

#include <pugixml.hpp>

#include <charconv>
#include <cmath>
#include <limits>

#include "platform/core/Utf8.h"
#include "riddle/DrawingString.h"
#include "riddle/Limits.h"
#include "riddle/PackedDrawing.h"

namespace riddle {

namespace {

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// from_chars skips no spaces, takes no "+" and stops at the first other character, so the end has
// to be compared too: "12a" is read up to "a" and refused. A number outside int sets `ec`.
std::optional<int> wholeNumber(std::string_view s) {
    int v = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (s.empty() || ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
    return v;
}

bool hasControl(std::string_view s) {
    // The bytes are taken as unsigned because a signed char would make UTF-8 bytes from 0x80 up
    // negative, and they would count as controls.
    for (unsigned char c : s)
        if (c < 0x20 || c == 0x7F) return true;
    return false;
}

}  // namespace

std::string_view PublishDocument::trim(std::string_view s) {
    while (!s.empty() && isSpace(s.front())) s.remove_prefix(1);
    while (!s.empty() && isSpace(s.back())) s.remove_suffix(1);
    return s;
}

std::string PublishDocument::cleanAnswer(std::string_view answer) {
    namespace u = platform::utf8;
    // Line breaks and the other controls go too: an answer is one line.
    std::string out = u::sanitize(u::repair(answer, u::Malformed::Drop, u::Nul::Drop), false);
    // A tab inside the answer would make parse refuse it, as hasControl counts every byte below
    // 0x20.
    std::erase(out, '\t');
    return out;
}

// Escaping goes character by character, so the "&" of an inserted entity is not escaped again:
// "a<b & c" becomes "a&lt;b &amp; c". Quotes can stay, since values are written only between tags
// and not in attributes.
std::string PublishDocument::value(std::string_view s) {
    std::string out;
    for (char c : trim(s)) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            default: out += c;
        }
    }
    return out;
}

std::string PublishDocument::text() const {
    auto line = [](const char* tag, std::string_view v) {
        return std::string("  <") + tag + ">" + value(v) + "</" + tag + ">\n";
    };
    std::string out = "<tolvo>\n";
    out += line("category", std::to_string(category));
    out += line("subcategory", std::to_string(subcategory));
    out += line("solution", solution);
    out += line("language", language);
    out += line("drawing", drawing);
    out += "</tolvo>";
    return out;
}

std::optional<PublishDocument> PublishDocument::parse(std::string_view xml, std::string& error) {
    // The size is checked before the parser builds its tree, so an oversized document costs no
    // parsing.
    if (xml.size() > MAX_BYTES) {
        error = "document too large";
        return std::nullopt;
    }
    pugi::xml_document doc;
    // Naming the encoding keeps pugixml from guessing it from the first bytes.
    auto parsed = doc.load_buffer(xml.data(), xml.size(), pugi::parse_default, pugi::encoding_utf8);
    if (!parsed) {
        error = std::string("not XML: ") + parsed.description();
        return std::nullopt;
    }
    auto root = doc.document_element();
    if (std::string_view(root.name()) != "tolvo") {
        error = "root element is not tolvo";
        return std::nullopt;
    }
    // A missing child gives an empty string, the same as an empty element, so the checks below
    // cover both. Of several children with one name the first counts.
    auto text = [&](const char* name) { return std::string(trim(root.child(name).child_value())); };

    PublishDocument d;
    auto category = wholeNumber(text("category"));
    auto subcategory = wholeNumber(text("subcategory"));
    if (!category) {
        error = "bad category";
        return std::nullopt;
    }
    if (!subcategory) {
        error = "bad subcategory for the category";
        return std::nullopt;
    }
    d.category = *category;
    d.subcategory = *subcategory;
    d.solution = text("solution");
    // The length is that of the trimmed text after the parser has resolved entities, so "&amp;"
    // counts as one byte.
    if (d.solution.empty() || d.solution.size() > Limits::ANSWER_BYTES || hasControl(d.solution) ||
        !platform::utf8::isValid(d.solution)) {
        error = "bad solution";
        return std::nullopt;
    }
    d.language = text("language");
    if (d.language.empty()) {
        error = "unknown language";
        return std::nullopt;
    }
    d.drawing = text("drawing");
    // unpack allows up to MAX_UNPACKED, and isValid then applies the smaller Limits::DRAWING_BYTES
    // to the plain text. `plain` serves this check only.
    const auto plain = PackedDrawing::unpack(d.drawing);
    if (!plain || !DrawingString::isValid(*plain)) {
        error = "bad drawing";
        return std::nullopt;
    }
    return d;
}

std::optional<PublishDocument::Published> PublishDocument::readResult(const nlohmann::json& result) {
    if (!result.is_object()) return std::nullopt;
    auto data = result.find("data");
    if (data == result.end() || !data->is_object()) return std::nullopt;
    auto id = data->find("id");
    auto share = data->find("share");
    if (id == data->end() || share == data->end() || !share->is_string()) return std::nullopt;
    Published p;
    if (id->is_number_integer()) {
        const auto v = id->get<std::int64_t>();
        // An unsigned id is compared in its own type, because 18446744073709551615 read as a
        // signed 64-bit number would turn into -1.
        if (id->is_number_unsigned() && id->get<std::uint64_t>() > std::uint64_t(std::numeric_limits<std::int32_t>::max()))
            return std::nullopt;
        if (v < 1 || v > std::numeric_limits<std::int32_t>::max()) return std::nullopt;
        p.id = static_cast<std::int32_t>(v);
    } else if (id->is_number_float()) {
        const double v = id->get<double>();
        // JSON may carry a whole id as a float: 17.0 is accepted, 17.5 is not. The range test has
        // to precede the cast, which is undefined for values that do not fit.
        if (!std::isfinite(v) || std::floor(v) != v || v < 1 || v > std::numeric_limits<std::int32_t>::max())
            return std::nullopt;
        p.id = static_cast<std::int32_t>(v);
    } else {
        return std::nullopt;
    }
    p.share = share->get<std::string>();
    // An empty share code counts as a failed result, even with a good id.
    if (p.share.empty()) return std::nullopt;
    return p;
}

}  // namespace riddle
