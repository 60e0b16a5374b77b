#pragma once

namespace riddle {

// The game server's remote methods, as the game calls them and the server answers them.
struct RemoteMethods {
    // Where on the game's web host the remoting gateway answers.
    static constexpr const char* GATEWAY_PATH = "/php/fgateway.php";
    static constexpr const char* INIT = "Main/init";
    static constexpr const char* GET_TOLVOS = "Main/get_tolvos";
    static constexpr const char* GET_MY_TOLVOS = "Main/get_my_tolvos";
    static constexpr const char* PUT_TOLVO = "Main/put_tolvo";
    static constexpr const char* SOLVED_TOLVO = "Main/solved_tolvo";
    static constexpr const char* PASSED_TOLVO = "Main/passed_tolvo";
    static constexpr const char* REPORT_ABUSE = "Main/report_abuse";
};

}  // namespace riddle
