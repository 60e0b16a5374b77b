#pragma once

#include <memory>

namespace platform {

// The process's one instance of a system service: the one a host installed,
// or a fresh `Fallback` (a recorder) until then.
template <class Service, class Fallback>
class ServiceSlot {
public:
    const std::shared_ptr<Service>& shared() {
        if (!service_) service_ = std::make_shared<Fallback>();
        return service_;
    }
    Service& current() { return *shared(); }
    // Installs `s` (null: a fresh Fallback); returns the previous one.
    std::shared_ptr<Service> install(std::shared_ptr<Service> s) {
        auto old = std::move(service_);
        service_ = s ? std::move(s) : std::make_shared<Fallback>();
        return old;
    }

private:
    std::shared_ptr<Service> service_;
};

}  // namespace platform
