#pragma once

#include <httplib.h>

#include <string>
#include <string_view>

namespace server {

// One whole request, already read from its connection, as the HTTP library
// reads it, and the reply it writes gathered for the connection to send. A
// worker serving it never waits on the network.
class RequestStream : public httplib::Stream {
public:
    struct Peer {
        std::string ip;
        int port = 0;
    };

    RequestStream(std::string_view request, Peer remote, Peer local)
        : request_(request), remote_(std::move(remote)), local_(std::move(local)) {}

    // The reply written so far.
    std::string& reply() { return reply_; }

    bool is_readable() const override { return at_ < request_.size(); }
    bool is_writable() const override { return true; }
    ssize_t read(char* ptr, size_t size) override;
    ssize_t write(const char* ptr, size_t size) override;
    void get_remote_ip_and_port(std::string& ip, int& port) const override;
    void get_local_ip_and_port(std::string& ip, int& port) const override;
    // No socket: nothing may reach past the stream to the connection.
    int socket() const override { return -1; }

private:
    std::string_view request_;
    std::size_t at_ = 0;
    Peer remote_, local_;
    std::string reply_;
};

}  // namespace server
