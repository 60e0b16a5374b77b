/*
 * Searches the embedded table from the start, up to the entry whose path is null; a null table
 * counts as empty. asset() returns a view into the table itself, without copying, and an asset of
 * size 0 still differs from a missing one.
 */
#include "platform/storage/Assets.h"

namespace platform {

std::optional<std::string_view> asset(std::string_view path) {
    for (auto* e = embeddedAssets(); e && e->path; ++e)
        if (path == e->path) return std::string_view(reinterpret_cast<const char*>(e->data), e->size);
    return std::nullopt;
}

std::vector<std::string> assetPaths(std::string_view prefix) {
    std::vector<std::string> out;
    for (auto* e = embeddedAssets(); e && e->path; ++e)
        if (std::string_view(e->path).starts_with(prefix)) out.emplace_back(e->path);
    return out;
}

}  // namespace platform
