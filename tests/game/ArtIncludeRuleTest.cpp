#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The headers a file includes, as written between the quotes or brackets.
std::vector<std::string> includesOf(const fs::path& file) {
    static const std::regex include(R"(^\s*#\s*include\s*["<]([^">]+)[">])");
    std::vector<std::string> out;
    std::ifstream in(file);
    std::string line;
    std::smatch m;
    while (std::getline(in, line))
        if (std::regex_search(line, m, include)) out.push_back(m[1]);
    return out;
}

// Looks point one way: the art knows the runtime and itself, never the
// classes that use it (sections, widgets, the header or the main class).
bool gameClassHeader(const std::string& header) {
    for (const char* folder : {"game/sections/", "game/frontend/", "game/header/"})
        if (header.rfind(folder, 0) == 0) return true;
    return header == "game/Tolvo.h";
}

TEST(ArtIncludeRule, ArtIncludesNoGameClass) {
    ASSERT_TRUE(gameClassHeader("game/sections/play/DrawTolvo.h"));
    ASSERT_TRUE(gameClassHeader("game/frontend/MultiLanguageButton.h"));
    ASSERT_TRUE(gameClassHeader("game/Tolvo.h"));
    ASSERT_FALSE(gameClassHeader("game/art/Shapes.h"));
    ASSERT_FALSE(gameClassHeader("platform/display/MovieClip.h"));

    const fs::path art = fs::path(TOLVO_SOURCE_DIR) / "src" / "game" / "art";
    ASSERT_TRUE(fs::is_directory(art));
    int files = 0;
    for (const auto& entry : fs::recursive_directory_iterator(art)) {
        if (!entry.is_regular_file()) continue;
        ++files;
        for (const auto& header : includesOf(entry.path()))
            EXPECT_FALSE(gameClassHeader(header))
                << fs::relative(entry.path(), TOLVO_SOURCE_DIR).string() << " includes " << header;
    }
    EXPECT_GT(files, 0);
}

}  // namespace
