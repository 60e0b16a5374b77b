#include "game/Copies.h"

#include <map>
#include <optional>

#include <pugixml.hpp>

#include "game/utils/StringUtils.h"
#include "platform/core/Trace.h"
#include "platform/core/Utf8.h"
#include "platform/storage/Assets.h"

namespace game {

namespace {

// One key of a document: its own text and, for a list key, its items.
struct Entry {
    std::string text;
    std::vector<std::string> items;
};

using Document = std::map<std::string, Entry, std::less<>>;

struct State {
    std::function<int()> languageSource;
    std::array<std::optional<Document>, Copies::LANGUAGE_COUNT> documents;
};

State& state() {
    static State s;
    return s;
}

bool isTrimmed(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

std::string trimmed(std::string_view s) {
    while (!s.empty() && isTrimmed(s.front())) s.remove_prefix(1);
    while (!s.empty() && isTrimmed(s.back())) s.remove_suffix(1);
    return std::string(s);
}

// The element's own text: its text children joined (a comment between two runs
// of text splits them in the tree), then trimmed. Child elements are not text.
std::string textOf(const pugi::xml_node& node) {
    std::string out;
    for (auto child : node.children())
        if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata) out += child.value();
    return trimmed(out);
}

Document parse(std::string_view xmlText, std::string_view what) {
    Document doc;
    pugi::xml_document xml;
    auto result = xml.load_buffer(xmlText.data(), xmlText.size(), pugi::parse_default, pugi::encoding_utf8);
    if (!result) {
        platform::trace(std::string("Copies: ") + std::string(what) + " does not parse: " + result.description() +
                        " at offset " + std::to_string(result.offset));
        return doc;
    }
    auto root = xml.document_element();
    if (std::string_view(root.name()) != "xml") {
        platform::trace(std::string("Copies: ") + std::string(what) + " has no <xml> root");
        return doc;
    }
    for (auto node : root.children()) {
        if (node.type() != pugi::node_element) continue;
        // A key that stands twice keeps its first occurrence.
        if (doc.find(std::string_view(node.name())) != doc.end()) continue;
        Entry entry;
        entry.text = textOf(node);
        // Only <copy> children are items: a note or a stray element does not shift the indexes.
        for (auto item : node.children("copy")) entry.items.push_back(textOf(item));
        doc.emplace(node.name(), std::move(entry));
    }
    return doc;
}

const Document& document(int lan) {
    auto& slot = state().documents[static_cast<std::size_t>(lan)];
    if (!slot) {
        const std::string path = "copies/" + Constants::lanArray[static_cast<std::size_t>(lan)] + ".xml";
        if (auto bytes = platform::asset(path)) {
            slot = parse(*bytes, path);
        } else {
            platform::trace("Copies: missing asset " + path);
            slot = Document{};
        }
    }
    return *slot;
}

bool validLanguage(int lan) { return lan >= 0 && lan < Copies::LANGUAGE_COUNT; }

}  // namespace

const std::array<std::vector<std::string>, Copies::LANGUAGE_COUNT> Copies::lanArticles = {{
    {"the", "a"},
    {"la", "el", "los", "las"},
    {"the", "le", "la", "les", "un", "une", "des"},
    {"a", "o"},
    {"der", "die", "das", "ein", "eine"},
    {"il", "lo", "la", "i", "gli", "le", "l'", "un", "uno", "una", "un'"},
}};

// Space, punctuation and a few symbols, then the ten digits; French drops the
// inverted marks and adds the circumflex and the diaeresis, German adds euro and micro.
const std::array<std::string, Copies::LANGUAGE_COUNT> Copies::hintSpecialChars = {
    " .,:!\u00A1\u00BF?-_();\u00B7<>'`\u00B4@$0123456789",
    " .,:!\u00A1\u00BF?-_();\u00B7<>'`\u00B4@$0123456789",
    " .,:!?-_();\u00B7<>'`\u00B4@$0123456789^\u00A8",
    " .,:!\u00A1\u00BF?-_();\u00B7<>'`\u00B4@$0123456789",
    " .,:!\u00A1\u00BF?-_();\u00B7<>'`\u00B4@$0123456789\u20AC\u00B5",
    " .,:!\u00A1\u00BF?-_();\u00B7<>'`\u00B4@$0123456789",
};

bool Copies::isHintChar(int lan, char32_t c) {
    if (!validLanguage(lan)) return false;
    // Decoded once: the answer panel asks per character of the solution.
    static const auto sets = [] {
        std::array<std::u32string, LANGUAGE_COUNT> out;
        for (std::size_t i = 0; i < out.size(); ++i) out[i] = platform::utf8::decode(hintSpecialChars[i]);
        return out;
    }();
    return sets[static_cast<std::size_t>(lan)].find(c) != std::u32string::npos;
}

std::string Copies::notFound(std::string_view key) { return std::string("<").append(key).append("/> not found in XML"); }

void Copies::setLanguageSource(std::function<int()> source) { state().languageSource = std::move(source); }

int Copies::currentLanguage() {
    const auto& source = state().languageSource;
    const int lan = source ? source() : 0;
    return validLanguage(lan) ? lan : 0;
}

void Copies::loadDocument(int lan, std::string_view xmlText) {
    if (!validLanguage(lan)) return;
    state().documents[static_cast<std::size_t>(lan)] = parse(xmlText, "document " + std::to_string(lan));
}

void Copies::reloadDocuments() {
    for (auto& d : state().documents) d.reset();
}

std::string Copies::getCopy(std::string_view key, int index) {
    const Document& doc = document(currentLanguage());
    auto it = doc.find(key);
    if (it == doc.end()) return notFound(key);
    const std::string* text = &it->second.text;
    if (index >= 0) {
        const auto& items = it->second.items;
        if (static_cast<std::size_t>(index) >= items.size()) return notFound(key);
        text = &items[static_cast<std::size_t>(index)];
    }
    // A text of one character counts as missing.
    return StringUtils::length(*text) > 1 ? *text : notFound(key);
}

}  // namespace game
