/*
 * Checks the links that share a riddle code, at two levels. The ShareLinksTest cases call the link
 * and address builders directly, and take the resulting addresses apart with a small query parser
 * so that parameter order doesn't matter. The ShareTolvoTest cases run the whole game on the
 * headless host and tap the buttons of the share section. Opened addresses, clipboard writes and
 * alerts land in logs installed for the test, which are then compared with what the builders give
 * for the same code.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "ShellFixture.h"
#include "game/Achievements.h"
#include "game/Copies.h"
#include "game/sections/ShareTolvo.h"
#include "game/utils/ShareLinks.h"
#include "platform/system/Alert.h"
#include "platform/system/Clipboard.h"
#include "platform/system/Url.h"
#include "platform/text/TextField.h"

using namespace testing_support;
using game::Data;
using game::ShareLinks;

namespace {

// Decodes byte by byte, so a UTF-8 letter comes back from its separate escapes. A "+" stays a
// plus, and a "%" without two characters after it is copied as it is. Two characters that don't
// start with a hex digit make std::stoi throw.
std::string percentDecode(const std::string& s) {
    std::string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '%' && i + 2 < s.size()) {
            out += static_cast<char>(std::stoi(s.substr(i + 1, 2), nullptr, 16));
            // Skips the two digits; the loop's own step passes the "%".
            i += 2;
        } else {
            out += s[i];
        }
    }
    return out;
}

// The part before "?" and the decoded query, whose order is free.
struct Parsed {
    std::string endpoint;
    std::map<std::string, std::string> query;
    // Values before decoding, under decoded names. Needed where the escaping itself is checked,
    // since "#" and "%23" look alike in query.
    std::map<std::string, std::string> raw;
};

Parsed parse(const std::string& url) {
    Parsed p;
    auto q = url.find('?');
    p.endpoint = url.substr(0, q);
    if (q == std::string::npos) return p;
    std::string rest = url.substr(q + 1);
    std::size_t at = 0;
    // The "<=" lets a trailing "&" give one more, empty pair. It enters the maps under an empty
    // name, so a stray separator makes the comparison with the expected query fail.
    while (at <= rest.size()) {
        auto amp = rest.find('&', at);
        std::string pair = rest.substr(at, amp == std::string::npos ? std::string::npos : amp - at);
        auto eq = pair.find('=');
        // Without "=", eq is npos and eq + 1 wraps to 0, so the whole pair serves as both name and
        // value. A repeated name keeps its last value.
        std::string name = percentDecode(pair.substr(0, eq)), value = pair.substr(eq + 1);
        p.raw[name] = value;
        p.query[name] = percentDecode(value);
        if (amp == std::string::npos) break;
        at = amp + 1;
    }
    return p;
}

TEST(ShareLinksTest, LinkCarriesTheCodeAsOnePathSegment) {
    const std::string base = "http://" + ShareLinks::gameWebHost() + "/share/";
    EXPECT_EQ(ShareLinks::gameWebHost(), "127.0.0.1:8642");
    struct Case {
        std::string code, tail;
    };
    // A "/" or "?" left bare would end the path segment, so "a b/c?d#e&f" must come out as
    // "a%20b%2Fc%3Fd%23e%26f". Letters outside ASCII are escaped per UTF-8 byte, while "-", "_",
    // "." and "~" stay, which is why "../x" loses just its slash.
    for (const Case& c : {Case{"ABC123", "ABC123"}, Case{"", ""}, Case{"a b/c?d#e&f", "a%20b%2Fc%3Fd%23e%26f"},
                          Case{"ñé", "%C3%B1%C3%A9"}, Case{"../x", "..%2Fx"}, Case{"a-b_c.d~", "a-b_c.d~"}})
        EXPECT_EQ(ShareLinks::shareLink(c.code), base + c.tail) << c.code;

    // The gateway setting is static and outlives this test, so it is put back at the end. The
    // checks in between are EXPECTs, which let the run reach that line.
    const std::string saved = Data::gatewayUrl;
    Data::gatewayUrl = "https://games.example.org:9000/php/fgateway.php";
    EXPECT_EQ(ShareLinks::shareLink("X"), "http://games.example.org:9000/share/X");
    // The setting's user-info stays out of the link.
    for (const char* gateway : {"http://user:pw@games.example.org:9000/php/fgateway.php", "http://user@games.example.org:9000",
                                "https://a@b:p%40ss@games.example.org:9000/g?x=@y"}) {
        // The last address has an "@" inside the user-info and another in the query, so the host
        // starts after the last "@" before the path, not after the first or last one in the whole
        // string.
        Data::gatewayUrl = gateway;
        EXPECT_EQ(ShareLinks::shareLink("X"), "http://games.example.org:9000/share/X") << gateway;
    }
    Data::gatewayUrl = saved;
}

TEST(ShareLinksTest, EverySitesAddress) {
    const std::string link = "http://h/share/A%20B";  // already a link: its "%" is encoded again
    struct Case {
        const char* button;
        std::string endpoint;
        std::map<std::string, std::string> query;
    };
    const std::vector<Case> cases = {
        {"bFacebook", "http://www.facebook.com/sharer/sharer.php", {{"u", link}}},
        {"bTwitter", "http://twitter.com/", {{"status", "#Tolvo " + link}}},
        {"bEmail", "mailto:", {{"subject", "Tolvo!"}, {"body", "\r\n\r\n Tolvo: " + link}}},
        {"bTumblr", "http://www.tumblr.com/share/link", {{"url", link}, {"name", "Tolvo!"}}},
        {"bStumble", "http://www.stumbleupon.com/submit", {{"url", link}, {"title", "Tolvo!"}}},
        {"bGoogle", "https://m.google.com/app/plus/x/", {{"v", "compose"}, {"content", link}}},
        {"bDigg", "http://digg.com/submit", {{"phane", "2"}, {"url", link}, {"title", "Tolvo!"}}},
        {"bBebo", "http://www.bebo.com/c/share", {{"Url", link}, {"Title", "Tolvo!"}}},
        {"bOrkut", "http://promote.orkut.com/preview", {{"tt", "Tolvo!"}, {"du", link}}},
        {"bReddit", "http://www.reddit.com/submit", {{"url", link}}},
        {"bDelicious", "http://www.delicious.com/save", {{"v", "5"}, {"jump", "close"}, {"url", link}, {"title", "Tolvo!"}}},
        {"bMyspace", "http://www.myspace.com/Modules/PostTo/Pages/", {{"u", link}, {"t", "Tolvo!"}}},
    };
    // With equal counts and each listed button found below, a site added to the table without a
    // case here is noticed.
    ASSERT_EQ(ShareLinks::sites().size(), cases.size());
    for (const auto& c : cases) {
        const auto* site = ShareLinks::siteOf(c.button);
        ASSERT_NE(site, nullptr) << c.button;
        const std::string address = ShareLinks::address(*site, link);
        EXPECT_TRUE(platform::isOpenableUrl(address)) << address;
        auto p = parse(address);
        EXPECT_EQ(p.endpoint, c.endpoint) << c.button;
        // Compares whole maps, so a surplus parameter fails as well as a missing one.
        EXPECT_EQ(p.query, c.query) << c.button;
        EXPECT_EQ(site->counted, std::string(c.button) != "bTwitter") << c.button;
    }
    // The raw forms: "#" must not start a fragment, spaces are %20, mail lines end in CR LF.
    auto twitter = parse(ShareLinks::address(*ShareLinks::siteOf("bTwitter"), "http://h/s/X"));
    EXPECT_EQ(twitter.raw["status"], "%23Tolvo%20http%3A%2F%2Fh%2Fs%2FX");
    auto mail = parse(ShareLinks::address(*ShareLinks::siteOf("bEmail"), "http://h/s/X"));
    EXPECT_EQ(mail.raw["body"], "%0D%0A%0D%0A%20Tolvo%3A%20http%3A%2F%2Fh%2Fs%2FX");
    EXPECT_EQ(mail.raw["subject"], "Tolvo%21");
}

class ShareTolvoTest : public ShellFixture {
protected:
    void SetUp() override {
        ShellFixture::SetUp();
        urls = std::make_shared<platform::UrlLog>();
        platform::UrlOpener::install(urls);
        clipboard = std::make_shared<platform::MemoryClipboard>();
        platform::Clipboard::install(clipboard);
        alerts = std::make_shared<platform::AlertLog>();
        platform::Alert::install(alerts);
    }
    void TearDown() override {
        platform::UrlOpener::install(nullptr);
        platform::Clipboard::install(nullptr);
        platform::Alert::install(nullptr);
        ShellFixture::TearDown();
    }
    // Gives an empty string when the button or its field is missing, so a comparison with a link
    // fails instead of crashing.
    std::string shownLink() const {
        auto* clip = main->shareTolvo->child<platform::Container>("bClipboard");
        auto* f = clip ? clip->child<platform::TextField>("tolvoUrl") : nullptr;
        return f ? f->text() : "";
    }
    // A failed ASSERT leaves this helper but not the test that called it; the caller's later
    // checks still run.
    void tap(const std::string& name) {
        auto* b = main->shareTolvo->getChildByName(name);
        ASSERT_NE(b, nullptr) << name;
        ASSERT_TRUE(host->tap(*b)) << name;
    }

    std::shared_ptr<platform::UrlLog> urls;
    std::shared_ptr<platform::MemoryClipboard> clipboard;
    std::shared_ptr<platform::AlertLog> alerts;
};

TEST_F(ShareTolvoTest, EveryButtonOpensCountsAndReports) {
    enterGame();
    Data::data->tolvoBeingShared = "K9 #2";
    go("shareTolvo");
    const std::string link = ShareLinks::shareLink("K9 #2");
    EXPECT_EQ(main->shareTolvo->url, link);
    EXPECT_EQ(shownLink(), link);

    // Twitter alone never earns the share trophy.
    tap("bTwitter");
    EXPECT_EQ(Data::data->sharedTolvo(), 0);
    EXPECT_FALSE(Data::data->trophyList()[game::Achievements::TOLVOSHARE]);
    tap("bFacebook");
    EXPECT_EQ(Data::data->sharedTolvo(), 1);
    EXPECT_TRUE(Data::data->trophyList()[game::Achievements::TOLVOSHARE]) << "the first counted share earns it";
    EXPECT_EQ(Data::data->lastTrophy, game::Achievements::TOLVOSHARE);

    // Taps in table order, which the index 2 + i below relies on: the first two opened addresses
    // come from the single Twitter and Facebook taps above.
    for (const auto& site : ShareLinks::sites()) tap(site.button);
    // One share from the Facebook tap above, then eleven from the twelve sites without Twitter.
    EXPECT_EQ(Data::data->sharedTolvo(), 1 + 11) << "every tap counts again, Twitter never";
    ASSERT_EQ(urls->opened().size(), 2 + ShareLinks::sites().size());
    for (std::size_t i = 0; i < ShareLinks::sites().size(); ++i) {
        const auto& site = ShareLinks::sites()[i];
        EXPECT_EQ(urls->opened()[2 + i], ShareLinks::address(site, link)) << site.button;
        // Twitter and Facebook were tapped once before the loop and once in it. The analytics
        // event is recorded for Twitter too, although its share isn't counted.
        EXPECT_EQ(eventCount("share/" + site.label), site.button == "bTwitter" || site.button == "bFacebook" ? 2 : 1)
            << site.label;
    }
    EXPECT_EQ(eventCount("share/Google+"), 1);
    EXPECT_EQ(eventCount("share/StumbleUpon"), 1);
}

TEST_F(ShareTolvoTest, EmptyCodeStillShares) {
    enterGame();
    go("shareTolvo");
    EXPECT_EQ(shownLink(), "http://127.0.0.1:8642/share/");
    tap("bEmail");
    ASSERT_EQ(urls->opened().size(), 1u);
    auto p = parse(urls->opened()[0]);
    EXPECT_EQ(p.endpoint, "mailto:") << "no recipient";
    EXPECT_EQ(p.query["body"].substr(0, 4), "\r\n\r\n") << "two empty lines first";
}

TEST_F(ShareTolvoTest, CopyPutsTheLinkOnTheClipboardAndSaysSo) {
    enterGame();
    Data::data->tolvoBeingShared = "Q1";
    go("shareTolvo");
    // Entering the game records events of its own, so the copy is measured against the number
    // reached just before the tap.
    const int events = static_cast<int>(analytics->eventNames().size());
    tap("bClipboard");
    EXPECT_EQ(clipboard->text(), ShareLinks::shareLink("Q1"));
    EXPECT_EQ(clipboard->clears(), 1);
    ASSERT_EQ(alerts->shown().size(), 1u);
    EXPECT_EQ(alerts->shown()[0].message, game::Copies::getCopy("copiedToClipboard"));
    EXPECT_EQ(alerts->shown()[0].title, "Tolvo!");
    EXPECT_EQ(alerts->shown()[0].buttons, (std::vector<std::string>{"OK"}));
    EXPECT_EQ(Data::data->sharedTolvo(), 0);
    EXPECT_EQ(static_cast<int>(analytics->eventNames().size()), events);

    // The second tap still writes to the clipboard, making two writes, but adds no alert to the
    // one already shown.
    alerts->setSupported(false);
    tap("bClipboard");
    EXPECT_EQ(clipboard->writes().size(), 2u);
    EXPECT_EQ(alerts->shown().size(), 1u) << "without alerts the copy is silent";
}

TEST_F(ShareTolvoTest, ShowsTheCodeStoredLastAndGoesBackWhereItCameFrom) {
    enterGame();
    go("createProcess");
    Data::data->tolvoBeingShared = "ONE";
    go("shareTolvo");
    // Changes the code behind the open section's back; the resize below is what makes it read the
    // new one.
    Data::data->tolvoBeingShared = "TWO";
    host->resize(800, 1280);
    advance(100);
    EXPECT_EQ(shownLink(), ShareLinks::shareLink("TWO")) << "every layout rebuilds the link";
    EXPECT_EQ(main->shareTolvo->currentFrame(), 2);
    tap("bClose");
    // The second tap comes before any time has passed. It must not lead a further step back, past
    // createProcess.
    tap("bClose");
    advance(1700);
    EXPECT_EQ(main->currSection, "createProcess");
}

}  // namespace
