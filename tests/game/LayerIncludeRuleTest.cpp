#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The header an #include line names, as written between the quotes or
// brackets; empty for any other line.
std::string includedBy(const std::string& line) {
    std::size_t i = line.find_first_not_of(" \t");
    if (i == std::string::npos || line[i] != '#') return {};
    i = line.find_first_not_of(" \t", i + 1);
    if (i == std::string::npos || line.compare(i, 7, "include") != 0) return {};
    i = line.find_first_not_of(" \t", i + 7);
    if (i == std::string::npos || (line[i] != '"' && line[i] != '<')) return {};
    const std::size_t end = line.find(line[i] == '"' ? '"' : '>', i + 1);
    return end == std::string::npos ? std::string() : line.substr(i + 1, end - i - 1);
}

// The headers a file includes.
std::vector<std::string> includesOf(const fs::path& file) {
    std::vector<std::string> out;
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line))
        if (auto h = includedBy(line); !h.empty()) out.push_back(h);
    return out;
}

// Whether a line calls root() (of its own or of another object), not some_root().
bool callsRoot(const std::string& line) {
    for (std::size_t at = line.find("root()"); at != std::string::npos; at = line.find("root()", at + 1)) {
        const char before = at > 0 ? line[at - 1] : ' ';
        if (!std::isalnum(static_cast<unsigned char>(before)) && before != '_') return true;
    }
    return false;
}

// A folder ("game/art/") covers everything under it; a name without an
// extension ("game/Data") covers that class's header and source.
bool covers(const std::string& pattern, const std::string& path) {
    if (pattern.ends_with('/')) return path.starts_with(pattern);
    return path == pattern || path == pattern + ".h" || path == pattern + ".cpp";
}

bool coveredByAny(const std::vector<std::string>& patterns, const std::string& path) {
    for (const auto& p : patterns)
        if (covers(p, path)) return true;
    return false;
}

// Headers of our own source tree; the standard and outside libraries are free to use.
bool ownHeader(const std::string& header) {
    for (const char* top : {"game/", "platform/", "riddle/", "server/", "tools/"})
        if (header.starts_with(top)) return true;
    return false;
}

// One layer: the files it holds, and what of our own they may include: only
// `only` (when given) and never `never`.
struct Layer {
    const char* name;
    std::vector<std::string> files;
    std::vector<std::string> only;
    std::vector<std::string> never;
};

const std::vector<std::string> kModel = {"game/Data",        "game/Copies", "game/Constants", "game/TutorialTolvos",
                                         "game/Achievements", "game/PlatformIds", "game/utils/"};
const std::vector<std::string> kGameObjects = {"game/frontend/", "game/header/",      "game/InteractiveTutorial",
                                               "game/Hand",      "game/NewCardAnim",  "game/CreatedCard",
                                               "game/StrokeCapture", "game/BrislanSplash", "game/PublisherSplash"};

std::vector<std::string> joined(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The layers point one way: runtime <- art <- game objects <- sections <- main
// class, and the model stands apart from everything that shows.
const std::vector<Layer>& layers() {
    static const std::vector<Layer> table = {
        {"runtime (no game knowledge)", {"platform/"}, {}, {"game/", "riddle/", "server/", "tools/"}},
        {"riddle format (shared with the server)", {"riddle/"}, {"riddle/", "platform/core/"}, {}},
        {"art (only the runtime and the constants)", {"game/art/"}, {"platform/", "game/art/", "game/Constants"}, {}},
        {"model (no display class)",
         kModel,
         joined({"platform/core/", "platform/storage/", "platform/net/", "platform/system/", "riddle/"}, kModel),
         {}},
        {"widgets and header (no section)", kGameObjects, {}, {"game/sections/", "game/Tolvo"}},
        {"sections (the main class only through SectionHost)", {"game/sections/"}, {}, {"game/Tolvo"}},
    };
    return table;
}

// What a file of this layer may not include, one line per header.
std::vector<std::string> breaches(const Layer& layer, const std::string& file, const std::vector<std::string>& headers) {
    std::vector<std::string> out;
    for (const auto& h : headers) {
        if (!ownHeader(h)) continue;
        const bool outside = !layer.only.empty() && !coveredByAny(layer.only, h);
        if (outside || coveredByAny(layer.never, h)) out.push_back(file + " includes " + h + " (" + layer.name + ")");
    }
    return out;
}

TEST(LayerIncludeRule, ReadsIncludesAndRootCallsAsWritten) {
    EXPECT_EQ(includedBy("#include \"game/Data.h\""), "game/Data.h");
    EXPECT_EQ(includedBy("  #  include <cairo.h>  // looks"), "cairo.h");
    EXPECT_EQ(includedBy("// #include \"game/Tolvo.h\""), "");
    EXPECT_EQ(includedBy("#define X 1"), "");
    EXPECT_EQ(includedBy("#include \"open"), "");
    EXPECT_TRUE(callsRoot("    if (auto* r = root()) r->setY(0);"));
    EXPECT_TRUE(callsRoot("x->root()->setScale(p);"));
    EXPECT_FALSE(callsRoot("auto* r = displayRoot();"));
    EXPECT_FALSE(callsRoot("auto* r = my_root();"));
}

TEST(LayerIncludeRule, TheRuleSeesWhatBreaksIt) {
    struct Case {
        const char* layer;
        const char* file;
        const char* header;
        bool breach;
    };
    const Case cases[] = {
        {"art", "game/art/Shapes.cpp", "game/sections/play/DrawTolvo.h", true},
        {"art", "game/art/Shapes.cpp", "game/frontend/MultiLanguageButton.h", true},
        {"art", "game/art/Shapes.cpp", "game/Data.h", true},
        {"art", "game/art/Shapes.cpp", "game/Constants.h", false},
        {"art", "game/art/Shapes.cpp", "platform/display/MovieClip.h", false},
        {"art", "game/art/Shapes.cpp", "cairo.h", false},
        {"model", "game/Data.cpp", "platform/display/Stage.h", true},
        {"model", "game/utils/FileObject.cpp", "game/frontend/LiquidComponent.h", true},
        {"model", "game/Copies.cpp", "game/utils/StringUtils.h", false},
        {"model", "game/Data.cpp", "platform/net/RemotingConnection.h", false},
        {"widgets", "game/header/Header.cpp", "game/sections/Stats.h", true},
        {"widgets", "game/frontend/Background.cpp", "game/Tolvo.h", true},
        {"widgets", "game/frontend/Background.cpp", "game/Data.h", false},
        {"sections", "game/sections/PlayProcess.cpp", "game/Tolvo.h", true},
        {"sections", "game/sections/PlayProcess.cpp", "game/frontend/SectionHost.h", false},
        {"runtime", "platform/display/Stage.cpp", "game/Data.h", true},
        {"riddle", "riddle/Base64.cpp", "platform/display/Graphics.h", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " -> " + c.header);
        const Layer* layer = nullptr;
        for (const auto& l : layers())
            if (std::string(l.name).starts_with(c.layer)) layer = &l;
        ASSERT_NE(layer, nullptr);
        ASSERT_TRUE(coveredByAny(layer->files, c.file)) << "the layer holds the file";
        EXPECT_EQ(breaches(*layer, c.file, {c.header}).empty(), !c.breach);
    }
}

// Only the main class, the display root, touches the root; every other file
// that shows something asks its host (SectionHost) for the pop-up layer or the
// keyboard lift. (The model is left out: an XML document has a root() of its own.)
TEST(LayerIncludeRule, OnlyTheMainClassTouchesTheDisplayRoot) {
    const fs::path game = fs::path(TOLVO_SOURCE_DIR) / "src" / "game";
    for (const auto& entry : fs::recursive_directory_iterator(game)) {
        if (!entry.is_regular_file()) continue;
        const std::string file = fs::relative(entry.path(), game.parent_path()).generic_string();
        if (!coveredByAny(joined(kGameObjects, {"game/sections/", "game/art/"}), file)) continue;
        std::ifstream in(entry.path());
        std::string line;
        for (int n = 1; std::getline(in, line); ++n)
            if (callsRoot(line)) ADD_FAILURE() << file << ":" << n << " reaches the display root";
    }
}

TEST(LayerIncludeRule, EveryFileKeepsToItsLayer) {
    const fs::path src = fs::path(TOLVO_SOURCE_DIR) / "src";
    ASSERT_TRUE(fs::is_directory(src));
    std::vector<int> held(layers().size(), 0);
    for (const auto& entry : fs::recursive_directory_iterator(src)) {
        if (!entry.is_regular_file()) continue;
        const std::string file = fs::relative(entry.path(), src).generic_string();
        for (std::size_t i = 0; i < layers().size(); ++i) {
            const auto& layer = layers()[i];
            if (!coveredByAny(layer.files, file)) continue;
            ++held[i];
            for (const auto& line : breaches(layer, file, includesOf(entry.path()))) ADD_FAILURE() << line;
        }
    }
    // A layer that holds no file means the table no longer names the tree.
    for (std::size_t i = 0; i < layers().size(); ++i) EXPECT_GT(held[i], 0) << layers()[i].name;
}

}  // namespace
