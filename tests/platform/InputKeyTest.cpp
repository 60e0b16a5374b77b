/*
 * Sends keys, text and the back key through a HeadlessHost and checks where they arrive and what
 * is reported back. A stage, a panel and a field are nested and all watched by one log, so its
 * lines show the whole bubbling path in order. Events start at the focused object, or at the stage
 * when nothing on it has the focus. The host calls return true unless a listener prevented the
 * default, and an unprevented back key may go on to close the soft keyboard or the app.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/display/Sprite.h"
#include "platform/host/HeadlessHost.h"
#include "platform/input/KeyEvent.h"
#include "platform/input/SoftKeyboard.h"
#include "platform/system/Capabilities.h"

using namespace platform;

namespace {

// The stage is tested first so that it has a fixed name here. A null pointer, or a dispatcher that
// is not a display object, gives "?".
std::string nameOf(const EventDispatcher* d) {
    if (dynamic_cast<const Stage*>(d)) return "stage";
    auto* o = dynamic_cast<const DisplayObject*>(d);
    return o ? o->name() : "?";
}

// Writes one line for each listener call, as "type current<target" plus the codes or the text.
// "keyDown panel<field 65/97" means that the panel heard a key sent to the field.
struct KeyLog : EventDispatcher {
    std::vector<std::string> log;
    void watch(DisplayObject& o) {
        for (auto* t : {KeyEvent::KEY_DOWN, KeyEvent::KEY_UP, TextEvent::TEXT_INPUT})
            o.addListener(t, Callback::keyedEvent(this, this, [this](Event& e) {
                std::string line = e.type() + " " + nameOf(e.currentTarget()) + "<" + nameOf(e.target());
                if (auto* k = dynamic_cast<KeyEvent*>(&e))
                    line.append(" ").append(std::to_string(k->keyCode())).append("/").append(std::to_string(k->charCode()));
                if (auto* t = dynamic_cast<TextEvent*>(&e)) line += " '" + t->text() + "'";
                log.push_back(line);
            }));
    }
};

class KeyTest : public ::testing::Test {
protected:
    HeadlessHost host{400, 300};
    std::shared_ptr<KeyLog> keys = std::make_shared<KeyLog>();
    std::shared_ptr<Sprite> panel = std::make_shared<Sprite>();
    std::shared_ptr<Sprite> field = std::make_shared<Sprite>();
    void SetUp() override {
        panel->setName("panel");
        field->setName("field");
        panel->addChild(field);
        host.stage().addChild(panel);
        keys->watch(host.stage());
        keys->watch(*panel);
        keys->watch(*field);
    }
};

}  // namespace

TEST_F(KeyTest, KeysGoToTheStageWithoutFocus) {
    // key sends a press and a release, and 13/13 is the key code followed by the character code.
    EXPECT_TRUE(host.key(Keyboard::ENTER, 13));
    EXPECT_EQ(keys->log, (std::vector<std::string>{"keyDown stage<stage 13/13", "keyUp stage<stage 13/13"}));
}

TEST_F(KeyTest, KeysAndTextGoToTheFocusAndBubble) {
    host.stage().setFocus(field.get());
    host.keyDown('A', 'a');
    host.type("h\xC3\xA9");
    EXPECT_EQ(keys->log, (std::vector<std::string>{"keyDown field<field 65/97", "keyDown panel<field 65/97",
                                                   "keyDown stage<field 65/97", "textInput field<field 'hé'",
                                                   "textInput panel<field 'hé'", "textInput stage<field 'hé'"}));
    // The focus is not cleared by hand after the removal, so the next key shows that the host
    // checks whether the focused object is still on the stage.
    keys->log.clear();
    // Focus on something that left the stage falls back to the stage.
    panel->removeChild(field.get());
    host.keyDown(Keyboard::LEFT);
    EXPECT_EQ(keys->log, (std::vector<std::string>{"keyDown stage<stage 37/0"}));
}

TEST_F(KeyTest, PreventDefaultIsReportedAndStopPropagationStopsTheBubble) {
    host.stage().setFocus(field.get());
    // The listener sits in the middle of the path: field and panel still log the key, but the
    // stage does not. Only KEY_DOWN is prevented, so the release below reports true.
    panel->addListener(KeyEvent::KEY_DOWN, Callback::keyedEvent(keys.get(), &host, [](Event& e) {
        e.preventDefault();
        e.stopPropagation();
    }));
    EXPECT_FALSE(host.keyDown(Keyboard::ENTER, 13));
    EXPECT_EQ(keys->log, (std::vector<std::string>{"keyDown field<field 13/13", "keyDown panel<field 13/13"}));
    EXPECT_TRUE(host.keyUp(Keyboard::ENTER, 13));
}

TEST_F(KeyTest, TypedTextIsCleanedAndEmptyTextSendsNothing) {
    // The zero byte case needs an explicit length of 3, since a plain literal would end at the
    // zero. Bytes that are not valid UTF-8 are dropped and the valid rest is sent. If nothing
    // remains, there is no event.
    struct Case {
        std::string in;
        std::vector<std::string> log;
    } cases[] = {
        {"ok", {"textInput stage<stage 'ok'"}},
        {std::string("a\0b", 3), {"textInput stage<stage 'ab'"}},
        {"\xFF\xFE", {}},
        {"", {}},
        {"x\xE2\x82", {"textInput stage<stage 'x'"}},  // cut in the middle of a character
    };
    for (auto& c : cases) {
        keys->log.clear();
        // True even when nothing was sent, because no listener prevented anything.
        EXPECT_TRUE(host.type(c.in));
        EXPECT_EQ(keys->log, c.log) << c.in;
    }
    keys->log.clear();
    // Only the character code is replaced by 0. The key press itself still goes out.
    host.keyDown(Keyboard::ENTER, 0xD800);  // a lone surrogate is no character
    EXPECT_EQ(keys->log, (std::vector<std::string>{"keyDown stage<stage 13/0"}));
}

TEST_F(KeyTest, UnconsumedBackKeyClosesTheAppOnlyOnADevice) {
    EXPECT_TRUE(host.back());
    EXPECT_FALSE(host.quitRequested());  // a desktop's Escape does nothing by itself

    Capabilities::setHasBackKey(true);
    // Kept in a variable because its key is needed later to remove the listener.
    auto consume = Callback::keyedEvent(keys.get(), &host, [](Event& e) { e.preventDefault(); });
    host.stage().addListener(KeyEvent::KEY_DOWN, consume);
    EXPECT_FALSE(host.back());
    EXPECT_FALSE(host.quitRequested());

    host.stage().removeListener(KeyEvent::KEY_DOWN, consume.key());
    // With the listener gone the same key is unconsumed again, and now that there is a back key it
    // asks the app to quit.
    EXPECT_TRUE(host.back());
    EXPECT_TRUE(host.quitRequested());
}

TEST_F(KeyTest, BackKeyFirstClosesAShownSoftKeyboard) {
    Capabilities::setHasBackKey(true);
    host.emulateSoftKeyboard(120);
    auto& kb = SoftKeyboard::of(host.stage());
    kb.requestShow();
    ASSERT_TRUE(kb.isVisible());
    // The keyboard takes the bottom 120 of the 300 high stage, so its area starts at y 180 and
    // spans the full width of 400.
    EXPECT_EQ(kb.area(), (Rect{0, 180, 400, 120}));
    // The first back key is used up by hiding the keyboard. Only the second, with no keyboard
    // shown, leads to a quit.
    host.back();
    EXPECT_FALSE(kb.isVisible());
    EXPECT_FALSE(host.quitRequested());
    host.back();
    EXPECT_TRUE(host.quitRequested());
}
