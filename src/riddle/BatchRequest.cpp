/*
 * Writes a batch request as a JSON list of seven places and reads such a list back, so both
 * methods must keep the same order of places. The reader signals a wrong argument by throwing
 * WrongArguments, which it catches itself and turns into nullopt with the text in `error`.
 */
#include "riddle/BatchRequest.h"

#include "riddle/Arguments.h"

namespace riddle {

namespace {

// The newest MAX_IDS ids (lists grow at the end): a longer list would make the call fail.
nlohmann::json newest(const std::vector<std::int64_t>& ids) {
    // Comparing before subtracting keeps the unsigned difference from wrapping on short lists.
    // With 5003 ids, skip is 3 and the last 5000 stay in order.
    const auto skip = ids.size() > BatchRequest::MAX_IDS ? ids.size() - BatchRequest::MAX_IDS : 0;
    return std::vector<std::int64_t>(ids.begin() + static_cast<std::ptrdiff_t>(skip), ids.end());
}

}  // namespace

nlohmann::json BatchRequest::arguments() const {
    return nlohmann::json::array(
        {language, category, safeMode ? "y" : "n", 0, newest(solved), newest(reported), nlohmann::json::array()});
}

std::optional<BatchRequest> BatchRequest::read(const nlohmann::json& args, std::string& error) {
    try {
        BatchRequest r;
        r.language = Arguments::text(args, 0);
        r.category = Arguments::integer(args, 1);
        const auto& safe = Arguments::text(args, 2);
        if (safe != "y" && safe != "n") throw WrongArguments{"safe mode must be y or n"};
        r.safeMode = safe == "y";
        // The result is dropped, as no field holds this place.
        Arguments::integer(args, 3);
        r.solved = Arguments::ids(args, 4, MAX_IDS);
        r.reported = Arguments::ids(args, 5, MAX_IDS);
        if (!Arguments::at(args, 6).is_array()) throw WrongArguments{"argument 7 must be a list"};
        return r;
    } catch (const WrongArguments& w) {
        error = w.text;
        return std::nullopt;
    }
}

}  // namespace riddle
