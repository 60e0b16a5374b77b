/*
 * Serves the HTTP library from memory: reads advance through the request, writes append to the
 * reply.
 */
#include "server/RequestStream.h"

#include <algorithm>
#include <cstring>

namespace server {

ssize_t RequestStream::read(char* ptr, size_t size) {
    // Capped at what is left, so once the request is used up a read returns 0, the end of the
    // stream.
    const std::size_t n = std::min(size, request_.size() - at_);
    std::memcpy(ptr, request_.data() + at_, n);
    at_ += n;
    return static_cast<ssize_t>(n);
}

ssize_t RequestStream::write(const char* ptr, size_t size) {
    reply_.append(ptr, size);
    return static_cast<ssize_t>(size);
}

void RequestStream::get_remote_ip_and_port(std::string& ip, int& port) const {
    ip = remote_.ip;
    port = remote_.port;
}

void RequestStream::get_local_ip_and_port(std::string& ip, int& port) const {
    ip = local_.ip;
    port = local_.port;
}

}  // namespace server
