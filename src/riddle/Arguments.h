#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace riddle {

// An argument list without the layout a remote method reads; says which argument is wrong.
struct WrongArguments {
    std::string text;
};

// Reading a remote call's arguments by position; each reader throws WrongArguments.
struct Arguments {
    static const nlohmann::json& at(const nlohmann::json& args, std::size_t i);
    // A whole number within 64 bits (not one with a fraction).
    static std::int64_t integer(const nlohmann::json& args, std::size_t i);
    // A text of valid UTF-8: texts arrive as the client sent their bytes, and what is not UTF-8 is refused.
    static const std::string& text(const nlohmann::json& args, std::size_t i);
    // A list of at most `max` whole numbers.
    static std::vector<std::int64_t> ids(const nlohmann::json& args, std::size_t i, std::size_t max);
};

}  // namespace riddle
