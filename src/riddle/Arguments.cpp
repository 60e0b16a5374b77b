#include "riddle/Arguments.h"

#include "platform/core/Utf8.h"

namespace riddle {

namespace {

std::string nth(std::size_t i) { return "argument " + std::to_string(i + 1); }

std::optional<std::int64_t> whole(const nlohmann::json& v) {
    if (v.is_number_integer()) return v.get<std::int64_t>();
    if (v.is_number_unsigned() && v.get<std::uint64_t>() <= INT64_MAX) return static_cast<std::int64_t>(v.get<std::uint64_t>());
    return std::nullopt;
}

}  // namespace

const nlohmann::json& Arguments::at(const nlohmann::json& args, std::size_t i) {
    if (!args.is_array() || i >= args.size()) throw WrongArguments{"expected at least " + std::to_string(i + 1) + " arguments"};
    return args[i];
}

std::int64_t Arguments::integer(const nlohmann::json& args, std::size_t i) {
    if (auto v = whole(at(args, i))) return *v;
    throw WrongArguments{nth(i) + " must be an integer"};
}

const std::string& Arguments::text(const nlohmann::json& args, std::size_t i) {
    const auto& v = at(args, i);
    if (!v.is_string()) throw WrongArguments{nth(i) + " must be a text"};
    const auto& text = v.get_ref<const std::string&>();
    if (!platform::utf8::isValid(text)) throw WrongArguments{nth(i) + " is not UTF-8"};
    return text;
}

std::vector<std::int64_t> Arguments::ids(const nlohmann::json& args, std::size_t i, std::size_t max) {
    const auto& v = at(args, i);
    if (!v.is_array()) throw WrongArguments{nth(i) + " must be a list"};
    if (v.size() > max) throw WrongArguments{nth(i) + " is too long"};
    std::vector<std::int64_t> out;
    out.reserve(v.size());
    for (const auto& e : v) {
        auto id = whole(e);
        if (!id) throw WrongArguments{nth(i) + " must hold integers"};
        out.push_back(*id);
    }
    return out;
}

}  // namespace riddle
