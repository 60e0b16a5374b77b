/*
 * Drives an editable text field with pointer, key and text events and checks the resulting text,
 * caret, focus and CHANGE events. A press goes straight to a field and can give it the stage's
 * focus; keys and typed text then go to whatever holds that focus, or to the stage when nothing
 * does. Events bubble from the field through the panel to the stage, and the edit comes after the
 * listeners, so they can call it off. Caret blinking runs on the process-wide scheduler, which the
 * fixture resets around each test.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Scheduler.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "platform/input/KeyEvent.h"
#include "platform/input/PointerEvent.h"
#include "platform/text/TextField.h"

using namespace platform;

namespace {

// Counts CHANGE events and remembers the text each one saw.
struct ChangeLog : Object {
    std::vector<std::string> seen;
    // The cast is unchecked, so this handler may only hear events whose target is a TextField.
    // That still holds when it listens on the panel, because a bubbling event keeps the field as
    // its target.
    void onChange(Event& e) { seen.push_back(static_cast<TextField*>(e.target())->text()); }
};

// Stops or prevents key and text events on their way up.
struct Blocker : Object {
    bool stop = false, prevent = false;
    // The target's text at the moment the event arrived, which shows whether a listener runs
    // before or after the edit.
    std::string seenText;
    // Takes the base Event so that one handler can be registered for both KEY_DOWN and TEXT_INPUT.
    void onEvent(Event& e) {
        // The target is the stage when nothing has the focus; the checked cast then gives null and
        // seenText keeps its earlier value.
        if (auto* tf = dynamic_cast<TextField*>(e.target())) seenText = tf->text();
        if (stop) e.stopPropagation();
        if (prevent) e.preventDefault();
    }
};

// Builds stage, panel and field in that order of nesting, so an event from the field passes a
// middle object on its way to the stage.
class TextInputTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The main scheduler outlives a single test, so time or blink timers left by an earlier
        // one must not leak into this one.
        Scheduler::main().reset();
        stage = std::make_shared<Stage>(800, 600);
        panel = std::make_shared<Sprite>();
        stage->addChild(panel);
        input = makeInput();
        panel->addChild(input);
        // The offset makes the field's local points differ from global ones, so press has to
        // convert them.
        input->setPosition(10, 10);
        input->addEventListener(Event::CHANGE, &changes, &ChangeLog::onChange);
    }
    void TearDown() override { Scheduler::main().reset(); }

    static std::shared_ptr<TextField> makeInput() {
        auto tf = std::make_shared<TextField>();
        // The type has to be set: a field left at its default does not take the focus when
        // pressed.
        tf->setType(TextFieldType::Input);
        tf->setDefaultTextFormat({.size = 20});
        tf->setBoxSize(300, 30);
        return tf;
    }

    // As the host does: to the focused object, else the stage.
    EventDispatcher& focusTarget() {
        DisplayObject* f = stage->focus();
        // The cast makes both branches an EventDispatcher reference, so callers need not know
        // whether a field or the stage receives the event.
        return f ? static_cast<EventDispatcher&>(*f) : *stage;
    }
    // Sends the whole string as one event, the way a paste would arrive, so several characters
    // typed together give a single CHANGE.
    void type(const std::string& text) {
        TextEvent e(TextEvent::TEXT_INPUT, text);
        focusTarget().dispatchEvent(e);
    }
    // Sends only the key event, with no matching text event. Backspace, Delete and the arrows work
    // by code alone; the tests pass a character code just for Enter.
    void key(int code, std::uint32_t charCode = 0) {
        KeyEvent e(KeyEvent::KEY_DOWN, code, charCode);
        focusTarget().dispatchEvent(e);
    }
    // Dispatches to the given field directly, without asking the stage what lies under the point,
    // so overlapping fields do not matter here.
    void press(TextField& tf, double localX, double localY) {
        Point p = tf.localToGlobal({localX, localY});
        PointerEvent e(PointerEvent::MOUSE_DOWN, p, true);
        tf.dispatchEvent(e);
    }
    // Also moves the caret, since a press places it. Tests that need a certain caret index in
    // existing text must set it after this call.
    void focus() { press(*input, 5, 15); }

    std::shared_ptr<Stage> stage;
    std::shared_ptr<Sprite> panel;
    std::shared_ptr<TextField> input;
    ChangeLog changes;
};

}  // namespace

TEST_F(TextInputTest, PressTakesTheFocusAndShowsTheCaret) {
    EXPECT_FALSE(input->hasFocus());
    EXPECT_FALSE(input->caretShown());
    focus();
    EXPECT_EQ(stage->focus(), input.get());
    EXPECT_TRUE(input->hasFocus());
    EXPECT_TRUE(input->caretShown());

    // A field that only shows text does not take the focus.
    auto label = std::make_shared<TextField>();
    label->setText("label");
    panel->addChild(label);
    // The label ignores the press, and the field that had the focus keeps it.
    press(*label, 5, 5);
    EXPECT_EQ(stage->focus(), input.get());
}

TEST_F(TextInputTest, TypedTextGoesInAtTheCaret) {
    focus();
    type("abc");
    EXPECT_EQ(input->text(), "abc");
    EXPECT_EQ(input->caretIndex(), 3);
    // Two steps left take the caret from 3 to 1, so X lands between a and b and the caret moves on
    // to 2.
    key(Keyboard::LEFT);
    key(Keyboard::LEFT);
    type("X");
    EXPECT_EQ(input->text(), "aXbc");
    // From 2 the caret steps to 3, just before c, and Delete removes c. The caret stays at 3, so
    // the fourth Left below has nowhere to go.
    key(Keyboard::RIGHT);
    key(Keyboard::DELETE);
    EXPECT_EQ(input->text(), "aXb");
    key(Keyboard::LEFT);
    key(Keyboard::LEFT);
    key(Keyboard::LEFT);
    key(Keyboard::LEFT);  // stops at the start
    EXPECT_EQ(input->caretIndex(), 0);
    // One accented letter in two bytes: the caret index moves by one because it counts code
    // points, not bytes.
    type("\xC3\xA9");
    EXPECT_EQ(input->text(), "\xC3\xA9" "aXb");
    EXPECT_EQ(input->caretIndex(), 1);
}

TEST_F(TextInputTest, TextTypedWithoutFocusGoesNowhere) {
    // Nothing has the focus yet, so the event goes to the stage and no field takes the text.
    type("lost");
    EXPECT_EQ(input->text(), "");
    auto other = makeInput();
    panel->addChild(other);
    other->setY(100);
    press(*other, 5, 15);
    type("there");
    EXPECT_EQ(other->text(), "there");
    EXPECT_EQ(input->text(), "");
    EXPECT_FALSE(input->caretShown());
    // The log listens to the first field only, so typing in the other one leaves it empty.
    EXPECT_TRUE(changes.seen.empty());
}

TEST_F(TextInputTest, MaxCharsCountsCodePoints) {
    struct Case {
        const char* name;
        // Zero means no limit. With a limit of 3, two accented letters leave room for one, so the
        // next pair is cut to its first letter.
        int maxChars;
        std::vector<std::string> typed;
        std::string result;
    } cases[] = {
        {"cut to the room left", 3, {"abcd"}, "abc"},
        {"full field takes nothing", 2, {"ab", "c"}, "ab"},
        {"accented letters are one each", 3, {"\xC3\xA9\xC3\xA9", "\xC3\xA9\xC3\xA9"}, "\xC3\xA9\xC3\xA9\xC3\xA9"},
        {"an emoji is one, not two", 2, {"\xF0\x9F\x98\x80\xF0\x9F\x98\x80\xF0\x9F\x98\x80"},
         "\xF0\x9F\x98\x80\xF0\x9F\x98\x80"},
        {"no limit", 0, {std::string(300, 'x')}, std::string(300, 'x')},
    };
    for (const auto& c : cases) {
        input->setText("");
        input->setMaxChars(c.maxChars);
        focus();
        for (const auto& t : c.typed) type(t);
        EXPECT_EQ(input->text(), c.result) << c.name;
    }
}

TEST_F(TextInputTest, MaxBytesCutsTypingAtAWholeCharacter) {
    const std::string smile = "\xF0\x9F\x98\x80";  // four bytes
    struct Case {
        const char* name;
        // Counted in UTF-8 bytes. With 6, "ab" and one emoji make 2 + 4 = 6 and fit. After "abc"
        // an emoji would make 7, so input stops there and the d behind it is dropped, though it
        // would fit alone. In the last case 50 emoji fill 200 bytes while 60 characters are not
        // yet reached.
        std::size_t maxBytes;
        int maxChars;
        std::vector<std::string> typed;
        std::string result;
    } cases[] = {
        {"cut before the character that does not fit", 6, 0, {"ab" + smile + smile}, "ab" + smile},
        {"nothing after a cut, also what would fit", 6, 0, {"abc" + smile + "d"}, "abc"},
        {"exactly full", 8, 0, {smile, smile, "x"}, smile + smile},
        {"the tighter of both limits", 100, 2, {smile + smile + smile}, smile + smile},
        {"51 emoji under 60 characters", 200, 60, {[&] { std::string s; for (int i = 0; i < 51; ++i) s += smile; return s; }()},
         [&] { std::string s; for (int i = 0; i < 50; ++i) s += smile; return s; }()},
    };
    for (const auto& c : cases) {
        input->setText("");
        // The field is shared by the cases, so both limits are set each time or one would carry
        // over from the case before.
        input->setMaxChars(c.maxChars);
        input->setMaxBytes(c.maxBytes);
        focus();
        for (const auto& t : c.typed) type(t);
        EXPECT_EQ(input->text(), c.result) << c.name;
    }
}

TEST_F(TextInputTest, MaxCharsLimitsTypingNotCode) {
    input->setMaxChars(4);
    // Sixteen characters against a limit of 4: setText ignores the limit. Typing then finds no
    // room and sends no CHANGE, yet the long text is not cut and can still be shortened by hand.
    input->setText("longer than four");
    focus();
    // The press left the caret near the start; Backspace must act at the end to remove the last
    // letter.
    input->setCaretIndex(input->length());
    type("x");
    EXPECT_EQ(input->text(), "longer than four");
    EXPECT_TRUE(changes.seen.empty());
    key(Keyboard::BACKSPACE);
    EXPECT_EQ(input->text(), "longer than fou");
}

TEST_F(TextInputTest, BackspaceAndDelete) {
    struct Case {
        const char* name;
        std::string text;
        // Counted in code points: in "a" plus an accented letter, index 2 is the end although the
        // text has three bytes.
        int caret;
        int keyCode;
        std::string result;
        int caretAfter;
    } cases[] = {
        {"backspace at end", "abc", 3, Keyboard::BACKSPACE, "ab", 2},
        {"backspace in middle", "abc", 1, Keyboard::BACKSPACE, "bc", 0},
        {"backspace at start", "abc", 0, Keyboard::BACKSPACE, "abc", 0},
        {"backspace takes a whole code point", "a\xC3\xA9", 2, Keyboard::BACKSPACE, "a", 1},
        {"delete at start", "abc", 0, Keyboard::DELETE, "bc", 0},
        {"delete at end", "abc", 3, Keyboard::DELETE, "abc", 3},
        {"delete takes a letter with its accent", "e\xCC\x81x", 0, Keyboard::DELETE, "x", 0},
        {"backspace on empty", "", 0, Keyboard::BACKSPACE, "", 0},
    };
    for (const auto& c : cases) {
        input->setText(c.text);
        focus();
        input->setCaretIndex(c.caret);
        // Cleared after the setup, so the count below covers the key alone: one CHANGE if the text
        // changed, none if the key had nothing to remove.
        changes.seen.clear();
        key(c.keyCode);
        EXPECT_EQ(input->text(), c.result) << c.name;
        EXPECT_EQ(input->caretIndex(), c.caretAfter) << c.name;
        EXPECT_EQ(changes.seen.size(), c.result == c.text ? 0u : 1u) << c.name;
    }
}

TEST_F(TextInputTest, ArrowsStepOverWholeCharacters) {
    input->setText("e\xCC\x81x");  // e + combining acute, then x
    focus();
    input->setCaretIndex(0);
    // The letter and its combining accent are two code points but one visible character, so the
    // caret jumps from 0 to 2 and does not stop at 1 between them.
    key(Keyboard::RIGHT);
    EXPECT_EQ(input->caretIndex(), 2);
    key(Keyboard::LEFT);
    EXPECT_EQ(input->caretIndex(), 0);
}

TEST_F(TextInputTest, EnterBreaksTheLineOnlyInMultiline) {
    focus();
    type("ab");
    key(Keyboard::ENTER, 13);
    EXPECT_EQ(input->text(), "ab");
    EXPECT_EQ(changes.seen.size(), 1u);  // only the typing
    type("c\nd");  // a pasted line break is dropped too
    EXPECT_EQ(input->text(), "abcd");

    input->setMultiline(true);
    input->setText("ab");
    changes.seen.clear();
    // Enter edits and sends its own CHANGE before c is typed, hence the two entries in the log.
    key(Keyboard::ENTER, 13);
    type("c");
    EXPECT_EQ(input->text(), "ab\nc");
    EXPECT_EQ(input->numLines(), 2);
    EXPECT_EQ(changes.seen, (std::vector<std::string>{"ab\n", "ab\nc"}));

    // A line break counts against maxChars.
    input->setMaxChars(4);
    // The text is a, b, line break, c: four with the break counted, so the field is full. Were the
    // break not counted, this Enter would go in.
    key(Keyboard::ENTER, 13);
    EXPECT_EQ(input->text(), "ab\nc");
}

TEST_F(TextInputTest, ChangeIsSentOnlyForTyping) {
    focus();
    input->setText("by code");
    input->appendText(" and more");
    input->setTextFormat({.color = 0xFF0000});
    key(Keyboard::LEFT);
    key(Keyboard::RIGHT);
    // Empty input changes nothing and so counts as no edit.
    type("");
    EXPECT_TRUE(changes.seen.empty());
    input->setCaretIndex(input->length());
    type("!");
    ASSERT_EQ(changes.seen.size(), 1u);
    // Sent after the edit, and it bubbles to the panel.
    EXPECT_EQ(changes.seen[0], "by code and more!");
    ChangeLog panelLog;
    panel->addEventListener(Event::CHANGE, &panelLog, &ChangeLog::onChange);
    type("?");
    EXPECT_EQ(panelLog.seen.size(), 1u);
}

TEST_F(TextInputTest, EditingIsTheDefaultActionOfTheEvent) {
    focus();
    type("ab");
    Blocker onField;
    input->addEventListener(TextEvent::TEXT_INPUT, &onField, &Blocker::onEvent);
    Blocker onPanel;
    panel->addEventListener(TextEvent::TEXT_INPUT, &onPanel, &Blocker::onEvent);
    panel->addEventListener(KeyEvent::KEY_DOWN, &onPanel, &Blocker::onEvent);

    // Listeners see the text before the edit.
    type("c");
    EXPECT_EQ(onField.seenText, "ab");
    EXPECT_EQ(onPanel.seenText, "ab");
    EXPECT_EQ(input->text(), "abc");

    struct Case {
        const char* name;
        bool stop, prevent;
    } cases[] = {{"prevented", false, true}, {"stopped", true, false}, {"both", true, true}};
    for (auto c : cases) {
        onPanel.stop = c.stop;
        onPanel.prevent = c.prevent;
        changes.seen.clear();
        // Tries all three kinds of edit: inserting, deleting and moving the caret. An arrow that
        // got through would show as caret index 2.
        type("x");
        key(Keyboard::BACKSPACE);
        key(Keyboard::LEFT);
        EXPECT_EQ(input->text(), "abc") << c.name;
        EXPECT_EQ(input->caretIndex(), 3) << c.name;
        EXPECT_TRUE(changes.seen.empty()) << c.name;
    }

    // A listener on the stage that was there first may also prevent it.
    onPanel.stop = onPanel.prevent = false;
    Blocker onStage;
    onStage.prevent = true;
    stage->addEventListener(KeyEvent::KEY_DOWN, &onStage, &Blocker::onEvent);
    // Dropping and retaking the focus puts the stage listener in place before the field gains
    // focus. The next test covers the opposite order.
    stage->setFocus(nullptr);
    focus();
    input->setCaretIndex(3);
    key(Keyboard::BACKSPACE);
    EXPECT_EQ(input->text(), "abc");
}

TEST_F(TextInputTest, StageListenerAddedAfterTheFocusMayPreventTheEdit) {
    focus();
    type("abc");
    Blocker onStage;
    onStage.prevent = true;
    stage->addEventListener(KeyEvent::KEY_DOWN, &onStage, &Blocker::onEvent);
    stage->addEventListener(TextEvent::TEXT_INPUT, &onStage, &Blocker::onEvent);
    changes.seen.clear();
    key(Keyboard::BACKSPACE);
    key(Keyboard::LEFT);
    type("x");
    EXPECT_EQ(onStage.seenText, "abc");
    EXPECT_EQ(input->text(), "abc");
    EXPECT_EQ(input->caretIndex(), 3);
    EXPECT_TRUE(changes.seen.empty());
}

TEST_F(TextInputTest, KeyThatMovesTheFocusAwayDoesNotEdit) {
    // Like an answer box: Enter submits and drops the focus.
    struct Submit : Object {
        Stage* stage;
        void onKey(KeyEvent& e) {
            if (e.keyCode() == Keyboard::ENTER) stage->setFocus(nullptr);
        }
    } submit;
    submit.stage = stage.get();
    // Without multiline Enter would add nothing anyway, and the check on "cat" would prove
    // nothing.
    input->setMultiline(true);
    panel->addEventListener(KeyEvent::KEY_DOWN, &submit, &Submit::onKey);
    focus();
    type("cat");
    // The panel's listener clears the focus while the event is still bubbling, so the field must
    // no longer act on it; otherwise the text would end in a line break.
    key(Keyboard::ENTER, 13);
    EXPECT_EQ(input->text(), "cat");
    EXPECT_EQ(stage->focus(), nullptr);
    EXPECT_FALSE(input->caretShown());
}

TEST_F(TextInputTest, RestrictFiltersTypedCharacters) {
    struct Case {
        // No value allows everything, while an empty string allows nothing. A leading ^ excludes
        // from all characters and a later one from the set before it: "a-z^x" turns "axy" into
        // "ay". A backslash makes the hyphen a plain character instead of a range.
        std::optional<std::string> restrict;
        std::string typed, result;
    } cases[] = {
        {std::nullopt, "aB1-", "aB1-"},
        {"A-Z", "aBcD", "BD"},
        {"^0-9", "a1b2", "ab"},
        {"0-9\\-", "-5a", "-5"},
        {"a-z^x", "axy", "ay"},
        {"", "abc", ""},
        {"\xC3\xA9" "a", "\xC3\xA9" "ab", "\xC3\xA9" "a"},
    };
    for (const auto& c : cases) {
        input->setText("");
        input->setRestrict(c.restrict);
        focus();
        type(c.typed);
        EXPECT_EQ(input->text(), c.result) << c.restrict.value_or("(any)");
    }
    // Code is not restricted.
    input->setRestrict("0-9");
    input->setText("abc");
    EXPECT_EQ(input->text(), "abc");
}

TEST_F(TextInputTest, TypedTextIsMadeSafe) {
    focus();
    // The explicit length keeps the zero byte, which would otherwise end the string. The zero byte
    // and \x07 are dropped, the invalid byte \xFF becomes U+FFFD, and the tab stays. The literal
    // is split before c because c would be read as another hex digit.
    type(std::string("a\0b", 3) + "\x07\xFF" "c\td");
    EXPECT_EQ(input->text(), "ab\xEF\xBF\xBD" "c\td");
}

TEST_F(TextInputTest, CaretBlinksOnTheSchedulerClock) {
    focus();
    EXPECT_TRUE(input->caretShown());
    // One interval is half a blink: shown, then hidden, then shown again after the second.
    Scheduler::main().advance(TextField::CARET_BLINK_MS);
    EXPECT_FALSE(input->caretShown());
    Scheduler::main().advance(TextField::CARET_BLINK_MS);
    EXPECT_TRUE(input->caretShown());
    Scheduler::main().advance(TextField::CARET_BLINK_MS);
    EXPECT_FALSE(input->caretShown());
    type("a");  // typing shows it at once
    EXPECT_TRUE(input->caretShown());

    // Without focus nothing blinks, so nothing needs redrawing.
    stage->setFocus(nullptr);
    EXPECT_FALSE(input->caretShown());
    // The revision stands for the drawn state, so an equal value after ten intervals shows that no
    // timer still touches the field.
    auto before = input->revision();
    Scheduler::main().advance(10 * TextField::CARET_BLINK_MS);
    EXPECT_EQ(input->revision(), before);
}

TEST_F(TextInputTest, PressPlacesTheCaret) {
    input->setText("WWWW");
    press(*input, 1, 15);
    EXPECT_EQ(input->caretIndex(), 0);
    // Beyond the right end of the text, so the caret goes after the last letter.
    press(*input, input->textWidth() + 2 * TextField::GUTTER, 15);
    EXPECT_EQ(input->caretIndex(), 4);
    // Four equal letters put the middle of the text between the second and the third; one unit
    // past it is still nearest to index 2.
    press(*input, TextField::GUTTER + input->textWidth() * 0.5 + 1, 15);
    EXPECT_EQ(input->caretIndex(), 2);
}

TEST_F(TextInputTest, LeavingTheStageDropsTheFocus) {
    focus();
    panel->removeChild(input.get());
    EXPECT_EQ(stage->focus(), nullptr);
    EXPECT_FALSE(input->caretShown());
    // Coming back does not restore the focus, so the next text goes to the stage until the field
    // is pressed again.
    panel->addChild(input);
    EXPECT_FALSE(input->hasFocus());
    type("x");
    EXPECT_EQ(input->text(), "");
    focus();
    type("x");
    EXPECT_EQ(input->text(), "x");
}

TEST_F(TextInputTest, TurningIntoAPlainFieldStopsEditing) {
    focus();
    type("ab");
    // Only editing ends here; the focus stays, so the events below still reach the field and are
    // ignored.
    input->setType(TextFieldType::Dynamic);
    EXPECT_FALSE(input->caretShown());
    type("c");
    key(Keyboard::BACKSPACE);
    EXPECT_EQ(input->text(), "ab");
    input->setType(TextFieldType::Input);
    EXPECT_TRUE(input->caretShown());  // it kept the stage's focus
    type("c");
    EXPECT_EQ(input->text(), "abc");
}

TEST_F(TextInputTest, DestroyedFieldLeavesNothingBehind) {
    focus();
    type("x");
    panel->removeChild(input.get());
    EXPECT_EQ(stage->focus(), nullptr);
    // With the panel's share gone, the fixture's pointer should be the last owner. Expiry after
    // the reset proves that neither the stage nor the caret timer keeps the field alive.
    std::weak_ptr<TextField> gone = input;
    input.reset();
    EXPECT_TRUE(gone.expired());
    type("y");
    key(Keyboard::BACKSPACE);
    // A blink timer or stage listener left behind would run on a destroyed field during these
    // steps.
    Scheduler::main().advance(5 * TextField::CARET_BLINK_MS);
    EXPECT_EQ(stage->focus(), nullptr);
}
