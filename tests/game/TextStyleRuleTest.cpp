#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The top-level arguments of the call whose opening parenthesis is at `open`.
std::vector<std::string> argumentsAt(const std::string& text, std::size_t open) {
    std::vector<std::string> args(1);
    int depth = 0;
    for (std::size_t i = open + 1; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '(' || c == '{' || c == '[') ++depth;
        if (c == ')' || c == '}' || c == ']') {
            if (depth == 0) break;
            --depth;
        }
        if (c == ',' && depth == 0) {
            args.emplace_back();
            continue;
        }
        args.back() += c;
    }
    for (auto& a : args) a.erase(0, a.find_first_not_of(" \n\t"));
    return args;
}

// Where a style is written out instead of named: a braced style handed to a
// text field, a format or a measure, or a style object built from braces.
std::vector<std::string> styleLiterals(const std::string& text) {
    std::vector<std::string> out;
    for (const char* call : {"textField(", "format(", "measure("}) {
        const std::string name = call;
        const std::size_t styleArg = name == "measure(" ? 1 : name == "textField(" ? 1 : 0;
        for (std::size_t at = text.find(name); at != std::string::npos; at = text.find(name, at + 1)) {
            if (at > 0 && (std::isalnum(static_cast<unsigned char>(text[at - 1])) || text[at - 1] == '_')) continue;
            const auto args = argumentsAt(text, at + name.size() - 1);
            if (args.size() > styleArg && !args[styleArg].empty() && args[styleArg][0] == '{')
                out.push_back(name + args[styleArg].substr(0, 40));
        }
    }
    for (const char* built : {"TextStyle{", "TextStyle style{", "TextStyle shadeStyle{"})
        for (std::size_t at = text.find(built); at != std::string::npos; at = text.find(built, at + 1))
            out.push_back(text.substr(at, 50));
    return out;
}

TEST(TextStyleRule, TheFinderSeesWrittenOutStyles) {
    EXPECT_EQ(styleLiterals(R"(textField("t", {17, pal::orange, true, Left, 0.6}, 1, 2, 3, 4))").size(), 1u);
    EXPECT_EQ(styleLiterals(R"(textField(numbered("a", i), {.size = 21}, {.x = 1}))").size(), 1u);
    EXPECT_EQ(styleLiterals(R"(format({24, pal::slate}))").size(), 1u);
    EXPECT_EQ(styleLiterals(R"(const TextStyle style{.size = 3};)").size(), 1u);
    EXPECT_TRUE(styleLiterals(R"(textField("t", LABEL, {.x = 1, .y = 2}); format(DROP_DOWN);)").empty());
    EXPECT_TRUE(styleLiterals(R"(auto* t = textField(); t->setText(""))").empty());
}

// Every text field of the game takes a style by name from the one catalogue
// of type (game/art/Type.h); only that catalogue writes styles out.
TEST(TextStyleRule, EveryTextFieldTakesANamedStyle) {
    int files = 0;
    for (const char* folder : {"src/game", "tools"}) {
        for (const auto& entry : fs::recursive_directory_iterator(fs::path(TOLVO_SOURCE_DIR) / folder)) {
            const auto& path = entry.path();
            if (!entry.is_regular_file() || (path.extension() != ".cpp" && path.extension() != ".h")) continue;
            if (path.filename() == "Type.h") continue;
            ++files;
            std::ifstream in(path);
            std::stringstream text;
            text << in.rdbuf();
            for (const auto& literal : styleLiterals(text.str()))
                ADD_FAILURE() << fs::relative(path, TOLVO_SOURCE_DIR).string() << ": " << literal;
        }
    }
    EXPECT_GT(files, 0);
}

}  // namespace
