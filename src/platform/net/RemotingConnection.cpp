/*
 * Decides whether a decoded reply counts as a success; a non-object, a missing errorcode or one of
 * another type counts as failure.
 */
#include "platform/net/RemotingConnection.h"

namespace platform {

bool isSuccess(const nlohmann::json& result) {
    if (!result.is_object()) return false;
    auto it = result.find("errorcode");
    if (it == result.end()) return false;
    if (it->is_number_integer() || it->is_number_unsigned()) return it->get<long long>() == 0;
    if (it->is_number_float()) return it->get<double>() == 0.0;
    if (it->is_string()) return it->get<std::string>() == "0";
    return false;
}

}  // namespace platform
