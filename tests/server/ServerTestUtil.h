#pragma once

#include <filesystem>
#include <random>
#include <string>

// Helpers shared by the server suites.
namespace servertest {

// A fresh folder under the system's temporary folder, removed afterwards.
class TempDir {
public:
    TempDir() {
        std::random_device rd;
        path_ = std::filesystem::temp_directory_path() / ("tolvo-server-test-" + std::to_string(rd()) + std::to_string(rd()));
        std::filesystem::create_directories(path_);
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

// A publish document in the game's own text form.
inline std::string publishDocument(const std::string& category, const std::string& subcategory, const std::string& solution,
                                   const std::string& language, const std::string& drawing) {
    return "<tolvo>\n  <category>" + category + "</category>\n  <subcategory>" + subcategory + "</subcategory>\n  <solution>" +
           solution + "</solution>\n  <language>" + language + "</language>\n  <drawing>" + drawing + "</drawing>\n</tolvo>";
}

}  // namespace servertest
