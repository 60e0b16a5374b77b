#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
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

// Opens a TCP connection to the server on `port` and sends half a request; -1 on failure.
inline int openPartialRequest(int port) {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(static_cast<std::uint16_t>(port));
    if (::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
        ::close(fd);
        return -1;
    }
    const char part[] = "POST /php/fgateway.php HTTP/1.1\r\nHost: x\r\n";
    ::send(fd, part, sizeof part - 1, MSG_NOSIGNAL);
    return fd;
}

// A publish document in the game's own text form.
inline std::string publishDocument(const std::string& category, const std::string& subcategory, const std::string& solution,
                                   const std::string& language, const std::string& drawing) {
    return "<tolvo>\n  <category>" + category + "</category>\n  <subcategory>" + subcategory + "</subcategory>\n  <solution>" +
           solution + "</solution>\n  <language>" + language + "</language>\n  <drawing>" + drawing + "</drawing>\n</tolvo>";
}

}  // namespace servertest
