/*
 * Tests the services for addresses, clipboard, alerts and application state without touching the
 * desktop. For the first three a recording object is installed behind a static interface, the
 * interface is called, and the test then reads what was recorded. Installing nullptr at the end
 * takes the recorder out, so that later tests do not reach it. The lifecycle object is shared by
 * the whole process too, and is reset before and after its test.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/core/Trace.h"
#include "platform/system/Alert.h"
#include "platform/system/AppLifecycle.h"
#include "platform/system/Clipboard.h"
#include "platform/system/Url.h"

using namespace platform;

TEST(UrlTest, OnlyWebAndMailAddressesLeaveTheGame) {
    // Only http, https and mailto pass, in upper or lower case. A web address needs something
    // after the slashes, while a bare "mailto:" is enough. Blanks, control characters and overlong
    // texts are refused. The case with a zero byte gives its length, 10, because the string would
    // otherwise end at that byte.
    struct Case {
        std::string url;
        bool ok;
    } cases[] = {
        {"http://tolvo.example/share/AB12CD", true},
        {"https://example.org/share?u=http%3A%2F%2Fx", true},
        {"HTTPS://EXAMPLE.ORG", true},
        {"mailto:", true},
        {"mailto:?subject=Tolvo", true},
        {"http://", false},
        {"javascript:alert(1)", false},
        {"file:///etc/passwd", false},
        {"ftp://example.org", false},
        {"example.org", false},
        {"", false},
        {"http://a b", false},
        {"http://a\nb", false},
        {std::string("http://a\0b", 10), false},
        {"http://x/" + std::string(9000, 'a'), false},
    };
    for (auto& c : cases) EXPECT_EQ(isOpenableUrl(c.url), c.ok) << c.url;
}

TEST(UrlTest, OpenUrlGoesToTheInstalledOpenerAndRefusalsAreTraced) {
    auto log = std::make_shared<UrlLog>();
    UrlOpener::install(log);
    // Created before the calls, so that the refusal falls within its lifetime.
    TraceCapture trace;
    EXPECT_TRUE(openUrl("mailto:"));
    EXPECT_FALSE(openUrl("javascript:void(0)"));
    // The refused address never got as far as the opener.
    EXPECT_EQ(log->opened(), std::vector<std::string>{"mailto:"});
    EXPECT_TRUE(trace.contains("refused"));
    UrlOpener::install(nullptr);
    // Without an installed opener current() still returns one, just not the log.
    EXPECT_NE(&UrlOpener::current(), log.get());
}

TEST(ClipboardTest, MemoryClipboardKeepsCleanTextAndItsHistory) {
    auto clip = std::make_shared<MemoryClipboard>();
    Clipboard::install(clip);
    Clipboard::current().clear();
    // The literal is split because A, B and C are hex digits and would be read as part of \xFF.
    // That byte is never valid in UTF-8, and it is dropped from the stored text.
    Clipboard::current().setText("http://tolvo.example/share/\xFF" "ABC");
    EXPECT_EQ(Clipboard::current().text(), "http://tolvo.example/share/ABC");
    EXPECT_EQ(clip->clears(), 1);
    // The clear() is counted by itself and is not a write.
    EXPECT_EQ(clip->writes().size(), 1u);
    Clipboard::install(nullptr);
    EXPECT_EQ(Clipboard::current().text(), "");
}

TEST(AlertTest, ShownOnlyWhereThePlatformHasAlerts) {
    auto alerts = std::make_shared<AlertLog>();
    Alert::install(alerts);
    EXPECT_TRUE(Alert::isSupported());
    EXPECT_TRUE(Alert::showAlert("Copied.", "Tolvo!"));
    EXPECT_TRUE(Alert::showAlert("No buttons given", "Tolvo!", {}));
    ASSERT_EQ(alerts->shown().size(), 2u);
    EXPECT_EQ(alerts->shown()[0].buttons, std::vector<std::string>{"OK"});
    EXPECT_EQ(alerts->shown()[1].buttons, std::vector<std::string>{"OK"});  // never a dialog nobody can close
    alerts->setSupported(false);
    EXPECT_FALSE(Alert::showAlert("silent", "Tolvo!"));
    // An alert that was not shown leaves no record either.
    EXPECT_EQ(alerts->shown().size(), 2u);
    Alert::install(nullptr);
}

TEST(AppLifecycleTest, ActivationIsSentOncePerChangeAndQuitIsRemembered) {
    auto& app = AppLifecycle::main();
    // Other tests may have changed the shared object; the reset makes it active, with no quit
    // pending.
    app.reset();
    struct Listener : EventDispatcher {
        std::vector<std::string> log;
        void on(Event& e) { log.push_back(e.type()); }
    };
    auto l = std::make_shared<Listener>();
    app.addEventListener(Event::ACTIVATE, l.get(), &Listener::on);
    app.addEventListener(Event::DEACTIVATE, l.get(), &Listener::on);
    EXPECT_FALSE(app.setActive(true));  // already active
    EXPECT_TRUE(app.setActive(false));
    EXPECT_FALSE(app.setActive(false));
    EXPECT_TRUE(app.setActive(true));
    // Four calls but only two events: setActive returns true and sends an event just when the
    // state changes.
    EXPECT_EQ(l->log, (std::vector<std::string>{"deactivate", "activate"}));
    EXPECT_FALSE(app.quitRequested());
    app.quit();
    EXPECT_TRUE(app.quitRequested());
    app.reset();
    EXPECT_FALSE(app.quitRequested());
}
