#pragma once

#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

namespace testing_support {

// The analytics key the fixtures launch the game with (builds carry none by default).
inline constexpr const char* TEST_ANALYTICS_KEY = "TESTANALYTICSKEY0001";

// The storage root of this test process. The game resolves its folders once
// per run, so every test of a process shares the root and empties it first.
const std::filesystem::path& testRoot();
// Points the platform's storage at testRoot() and removes everything in it.
void freshStorage();

std::filesystem::path privateFile(const std::string& name);
std::filesystem::path cacheFile(const std::string& name);
// The JSON of a file, or null when it is missing or unreadable.
nlohmann::json readJsonFile(const std::filesystem::path& p);
void writeFile(const std::filesystem::path& p, const std::string& text);

}  // namespace testing_support
