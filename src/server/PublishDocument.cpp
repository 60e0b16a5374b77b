/*
 * Turns the XML a client publishes into a checked PublishDocument. parse() goes from the cheapest
 * test to the dearest: size, XML form, root element, then the fields one by one, with the drawing
 * unpacked last. The first failure sets the error and ends the parse, so a returned document has
 * passed every check.
 */
#include "server/PublishDocument.h"

#include <pugixml.hpp>

#include <charconv>

#include "platform/core/Utf8.h"
#include "riddle/DrawingString.h"
#include "riddle/PackedDrawing.h"
#include "server/Catalogue.h"

namespace server {

namespace {
std::string trimmed(std::string_view s) {
    auto ws = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!s.empty() && ws(s.front())) s.remove_prefix(1);
    while (!s.empty() && ws(s.back())) s.remove_suffix(1);
    return std::string(s);
}

std::optional<int> wholeNumber(const std::string& s) {
    int v = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    // The whole text must be used up: "12x" fails although 12 was read, and so do an empty text
    // and a number too large for int.
    if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
    return v;
}

bool hasControl(std::string_view s) {
    // Unsigned, because bytes of UTF-8 letters from 0x80 up could be negative as plain char and
    // would pass for control characters.
    for (unsigned char c : s)
        if (c < 0x20 || c == 0x7F) return true;
    return false;
}
}  // namespace

std::optional<PublishDocument> PublishDocument::parse(std::string_view xml, std::string& error) {
    if (xml.size() > kMaxDocumentBytes) {
        error = "document too large";
        return std::nullopt;
    }
    pugi::xml_document doc;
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
    // A missing element reads as an empty text, which the number and solution checks below refuse.
    auto text = [&](const char* name) { return trimmed(root.child(name).child_value()); };

    PublishDocument d;
    auto category = wholeNumber(text("category"));
    auto subcategory = wholeNumber(text("subcategory"));
    if (!category || !isCategory(*category)) {
        error = "bad category";
        return std::nullopt;
    }
    if (!subcategory || !isSubcategoryOf(*category, *subcategory)) {
        error = "bad subcategory for the category";
        return std::nullopt;
    }
    d.category = *category;
    d.subcategory = *subcategory;
    d.solution = text("solution");
    if (d.solution.empty() || d.solution.size() > kMaxSolutionBytes || hasControl(d.solution) ||
        !platform::utf8::isValid(d.solution)) {
        error = "bad solution";
        return std::nullopt;
    }
    d.language = text("language");
    if (!isLanguage(d.language)) {
        error = "unknown language";
        return std::nullopt;
    }
    d.drawing = text("drawing");
    // The unpacked text serves only the check; the drawing is kept in the form it was sent, packed
    // or plain.
    const auto plain = riddle::PackedDrawing::unpack(d.drawing);
    if (!plain || !riddle::DrawingString::isValid(*plain)) {
        error = "bad drawing";
        return std::nullopt;
    }
    return d;
}

}  // namespace server
