/*
 * Checks calls that a tweener runs later on a scheduler clock: when they run, in which order, and
 * how they are cancelled. Each test schedules calls on the players, steps the clock by ticks and
 * compares a shared log of what ran. The clock belongs to the fixture and moves only when told to,
 * so results do not depend on real time. Unless a test changes the rate, 15 ticks make 500 ms.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Scheduler.h"
#include "platform/display/Sprite.h"
#include "platform/tween/Tweener.h"

using namespace platform;

namespace {

// Writes "name.function" to a log it does not own, so the log must outlive the player.
struct Player : Object {
    std::vector<std::string>* log = nullptr;
    std::string name;
    Player(std::vector<std::string>* l, std::string n) : log(l), name(std::move(n)) {}
    void playNext() { log->push_back(name + ".playNext"); }
    void cleanUp() { log->push_back(name + ".cleanUp"); }
    void say(const std::string& what) { log->push_back(name + "." + what); }
};

class DelayedCallTest : public ::testing::Test {
protected:
    // Declared before the tweener, which is built on it, and so destroyed after it. The log
    // likewise comes before the players that point to it.
    Scheduler clock;
    Tweener tweener{clock};
    std::vector<std::string> log;
    std::shared_ptr<Player> a = std::make_shared<Player>(&log, "a");
    std::shared_ptr<Player> b = std::make_shared<Player>(&log, "b");
    void frames(int n) { clock.runFrames(n); }
};

}  // namespace

TEST_F(DelayedCallTest, RunsOnTheFirstTickAtOrAfterItsDelay) {
    tweener.delayedCall(0.5, a.get(), &Player::playNext);
    frames(14);
    EXPECT_TRUE(log.empty());
    frames(1);  // 500 ms
    EXPECT_EQ(log, std::vector<std::string>{"a.playNext"});
    frames(30);
    EXPECT_EQ(log.size(), 1u);

    // Made between two ticks: due 0.1 s later, run on the tick after that.
    log.clear();
    // The clock stands at 1510 ms, so the call is due at 1610 ms. The third tick from here falls
    // at 1600 ms, too early, and the fourth runs it.
    clock.advance(10);
    tweener.delayedCall(0.1, a.get(), &Player::cleanUp);
    frames(3);  // three ticks: still short of 100 ms
    EXPECT_TRUE(log.empty());
    frames(1);
    EXPECT_EQ(log, std::vector<std::string>{"a.cleanUp"});
}

TEST_F(DelayedCallTest, SameDelayRunsInSchedulingOrderOtherwiseInDueOrder) {
    tweener.delayedCall(1, b.get(), &Player::playNext);
    tweener.delayedCall(1, a.get(), &Player::playNext);
    tweener.delayedCall(1, b.get(), &Player::cleanUp);
    clock.advance(5);
    // Made later but due first, in the same tick as the three above.
    tweener.delayedCall(0.99, a.get(), &Player::cleanUp);
    frames(40);
    EXPECT_EQ(log, (std::vector<std::string>{"a.cleanUp", "b.playNext", "a.playNext", "b.cleanUp"}));
}

TEST_F(DelayedCallTest, CancelByOwnerAndFunctionOrByOwner) {
    tweener.delayedCall(0.5, a.get(), &Player::playNext);
    tweener.delayedCall(0.5, a.get(), &Player::cleanUp);
    tweener.delayedCall(0.5, b.get(), &Player::playNext);
    tweener.delayedCall(0.7, a.get(), &Player::playNext);
    tweener.killDelayedCallsTo(a.get(), &Player::playNext);  // both of a's playNext, nothing else
    // Runs a full second, so the call at 0.7 s would show up too if it had survived.
    frames(30);
    EXPECT_EQ(log, (std::vector<std::string>{"a.cleanUp", "b.playNext"}));

    log.clear();
    tweener.delayedCall(0.5, a.get(), &Player::playNext);
    tweener.delayedCall(0.6, a.get(), &Player::cleanUp);
    tweener.delayedCall(0.5, b.get(), &Player::cleanUp);
    tweener.killDelayedCallsTo(a.get());
    frames(30);
    EXPECT_EQ(log, std::vector<std::string>{"b.cleanUp"});

    // Keyed calls are cancelled by their key.
    log.clear();
    // Only the address matters: it serves as the identity of the call, whatever value is stored
    // there.
    static const int kKey = 0;
    tweener.delayedCall(0.1, Callback::keyed(a.get(), &kKey, [this] { log.push_back("keyed"); }));
    // The function here is empty and differs from the scheduled one; owner and key alone make the
    // match.
    tweener.killDelayedCallsTo(Callback::keyed(a.get(), &kKey, [] {}).key());
    frames(10);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(tweener.size(), 0u);
}

TEST_F(DelayedCallTest, ACallCancelledByAnEarlierCallOfTheSameTickDoesNotRun) {
    auto killer = Callback::keyed(b.get(), this, [this] {
        log.push_back("b.kills");
        tweener.killDelayedCallsTo(a.get(), &Player::cleanUp);
    });
    // Scheduled first, so at equal due time it runs first. The other call is already due in this
    // tick, which means cancellation must still count while the tick is being worked through.
    tweener.delayedCall(0.5, killer);
    tweener.delayedCall(0.5, a.get(), &Player::cleanUp);
    frames(15);
    EXPECT_EQ(log, std::vector<std::string>{"b.kills"});
}

TEST_F(DelayedCallTest, CallsMadeByACallWaitForTheNextTick) {
    auto chain = Callback::keyed(b.get(), this, [this] {
        log.push_back("first");
        // Even with no delay the new call is left for the next tick, so a call that reschedules
        // itself cannot keep one tick running forever.
        tweener.delayedCall(0, a.get(), &Player::playNext);
    });
    tweener.delayedCall(0, chain);
    frames(1);
    EXPECT_EQ(log, std::vector<std::string>{"first"});
    frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"first", "a.playNext"}));
}

TEST_F(DelayedCallTest, AGoneOwnerIsNeverCalled) {
    tweener.delayedCall(0.5, a.get(), &Player::playNext);
    tweener.delayedCall(0.5, b.get(), &Player::playNext);
    // Drops the only owner. A scheduled call does not keep its player alive, and it is skipped
    // once the player is gone.
    a.reset();
    frames(20);
    EXPECT_EQ(log, std::vector<std::string>{"b.playNext"});
}

TEST_F(DelayedCallTest, FrameCountedCallsCountTicks) {
    clock.setFrameRate(60);
    // The last argument makes the delay a number of ticks: 40 ticks here, where 40 seconds at this
    // rate would be 2400.
    tweener.delayedCall(40, a.get(), &Player::playNext, true);
    frames(39);
    EXPECT_TRUE(log.empty());
    frames(1);
    EXPECT_EQ(log, std::vector<std::string>{"a.playNext"});
}

TEST_F(DelayedCallTest, TweenKillsLeaveDelayedCallsAlone) {
    auto card = std::make_shared<Sprite>();
    tweener.delayedCall(0.6, a.get(), &Player::cleanUp);
    tweener.to(card, 0.4, {{Prop::X, 1}});
    // Both overwriting and killTensOf act on the card's tweens; the delayed call has to survive
    // the two of them.
    tweener.to(card, 0.4, {{Prop::Y, 1}}, {.overwrite = true});
    tweener.killTweensOf(card);
    EXPECT_FALSE(tweener.isTweening(card));
    frames(18);
    EXPECT_EQ(log, std::vector<std::string>{"a.cleanUp"});
}

TEST_F(DelayedCallTest, KillByIdCanRunTheCallNow) {
    const auto id = tweener.delayedCall(5, a.get(), &Player::playNext);
    const auto other = tweener.delayedCall(5, b.get(), &Player::playNext);
    // With true the call runs at once, inside kill, before any tick. Without it, as below, the
    // call is dropped unrun.
    tweener.kill(id, true);
    EXPECT_EQ(log, std::vector<std::string>{"a.playNext"});
    tweener.kill(other);
    // 200 ticks pass the 5 s delay, so the log would grow if either call were still waiting.
    frames(200);
    EXPECT_EQ(log.size(), 1u);
    EXPECT_FALSE(tweener.active(id));
}

TEST_F(DelayedCallTest, ACallWithBoundArgumentsIsKnownByItsMemberFunction) {
    std::string two = "two";
    tweener.delayedCall(0.1, Callback::bind(a.get(), &Player::say, "one"));
    tweener.delayedCall(0.1, Callback::bind(a.get(), &Player::say, two));
    tweener.delayedCall(0.1, Callback::bind(b.get(), &Player::say, std::string("three")));
    tweener.delayedCall(0.1, a.get(), &Player::playNext);
    // Both of a's calls of say go; b's and a's other call stay.
    tweener.killDelayedCallsTo(a.get(), &Player::say);
    frames(10);
    EXPECT_EQ(log, (std::vector<std::string>{"b.three", "a.playNext"}));

    // A plain member-function call of the same function has the same identity.
    log.clear();
    tweener.delayedCall(0.1, Callback::bind(a.get(), &Player::cleanUp));
    // Binding without arguments gives the same key as the plain callback, so either form can
    // cancel the other.
    tweener.killDelayedCallsTo(Callback(a.get(), &Player::cleanUp).key());
    frames(10);
    EXPECT_TRUE(log.empty());
}

TEST_F(DelayedCallTest, ABoundCallRunsItsOwnMemberWithTheArgumentsOfItsTime) {
    std::string word = "first";
    tweener.delayedCall(0.1, Callback::bind(a.get(), &Player::say, word));
    word = "later";  // copied when bound: the call says what it was given
    tweener.delayedCall(0.2, Callback::bind(b.get(), &Player::say, word));
    frames(10);
    EXPECT_EQ(log, (std::vector<std::string>{"a.first", "b.later"}));

    // Its owner gone, it never runs.
    log.clear();
    tweener.delayedCall(0.1, Callback::bind(a.get(), &Player::say, "orphan"));
    // Binding copies the argument but does not hold the owner, so the call lapses with its player.
    a.reset();
    frames(10);
    EXPECT_TRUE(log.empty());
}
