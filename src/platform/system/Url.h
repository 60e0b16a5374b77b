#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform {

// Hands an address to the device's browser or mail client.
class UrlOpener {
public:
    virtual ~UrlOpener() = default;
    // `url` has passed isOpenableUrl. False when the platform could not open it.
    virtual bool open(const std::string& url) = 0;

    static UrlOpener& current();
    // Installs `o` (null: a fresh UrlLog); returns the previous one.
    static std::shared_ptr<UrlOpener> install(std::shared_ptr<UrlOpener> o);
};

// Remembers the addresses instead of opening them (tests, no desktop).
class UrlLog : public UrlOpener {
public:
    bool open(const std::string& url) override {
        if (failing_) return false;
        opened_.push_back(url);
        return true;
    }
    const std::vector<std::string>& opened() const { return opened_; }
    // Fails every address from now on, as a desktop without a browser would.
    void setFailing(bool on) { failing_ = on; }

private:
    std::vector<std::string> opened_;
    bool failing_ = false;
};

// The bytes of `text` (UTF-8) as one URL component: letters, digits and
// "-._~" stay, every other byte becomes %XX (space %20, "#" %23, "/" %2F).
std::string percentEncode(std::string_view text);

// "name=value&..." in the given order, both sides percent-encoded.
std::string queryString(const std::vector<std::pair<std::string, std::string>>& params);

// Only web and mail addresses ("http:", "https:", "mailto:", any case), of
// sane length and without control characters or spaces, leave the game.
bool isOpenableUrl(std::string_view url);

// Opens a web page or a new e-mail ("mailto:..."). Anything else is
// refused with a trace line; false then and when the platform fails.
bool openUrl(std::string_view url);

}  // namespace platform
