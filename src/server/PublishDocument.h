#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "riddle/PublishDocument.h"

namespace server {

using PublishDocument = riddle::PublishDocument;

// A published document read and checked, also against the catalogue: a
// category, a subcategory of it and a language the server has. On failure
// nullopt and `error` says why.
std::optional<PublishDocument> readPublishDocument(std::string_view xml, std::string& error);

}  // namespace server
