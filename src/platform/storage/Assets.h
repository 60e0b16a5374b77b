#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

struct AssetEntry {
    const char* path;
    const unsigned char* data;
    std::size_t size;
};

// The table compiled from assets/ at build time (null-terminated).
const AssetEntry* embeddedAssets();

// Bytes of an embedded asset by its path under assets/, e.g. "copies/en.xml".
std::optional<std::string_view> asset(std::string_view path);
// Paths of every embedded asset that starts with `prefix`.
std::vector<std::string> assetPaths(std::string_view prefix = {});

}  // namespace platform
