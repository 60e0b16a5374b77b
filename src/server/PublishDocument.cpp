#include "server/PublishDocument.h"

#include "riddle/Limits.h"
#include "server/Catalogue.h"
#include "server/Gateway.h"

namespace server {

// Whatever the game lets a player make goes into one request: the largest drawing,
// packed (zlib adds at most a few bytes per 16 KiB) and in Base64, with the answer.
static_assert((riddle::Limits::DRAWING_BYTES + riddle::Limits::DRAWING_BYTES / 1000 + 64) / 3 * 4 + 4096 <
                  Gateway::kDefaultMaxBody,
              "a drawing the game allows must fit in one request");

std::optional<PublishDocument> readPublishDocument(std::string_view xml, std::string& error) {
    auto d = PublishDocument::parse(xml, error);
    if (!d) return std::nullopt;
    if (!isCategory(d->category)) {
        error = "bad category";
        return std::nullopt;
    }
    if (!isSubcategoryOf(d->category, d->subcategory)) {
        error = "bad subcategory for the category";
        return std::nullopt;
    }
    if (!isLanguage(d->language)) {
        error = "unknown language";
        return std::nullopt;
    }
    return d;
}

}  // namespace server
