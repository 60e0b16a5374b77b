#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace server {

// A riddle as the game publishes it: an XML element "tolvo" with the
// children category, subcategory, solution, language and drawing.
struct PublishDocument {
    static constexpr std::size_t kMaxDocumentBytes = 4u << 20;
    static constexpr std::size_t kMaxSolutionBytes = 200;

    int category = 0;
    int subcategory = 0;
    std::string solution;
    std::string language;
    std::string drawing;

    // Reads and checks a document; on failure nullopt and `error` says why.
    static std::optional<PublishDocument> parse(std::string_view xml, std::string& error);
};

}  // namespace server
