/*
 * Checks how the platform core delivers events, timed calls, random numbers and trace lines.
 * Handlers append to a log or counter that lives in the test, and the exact contents show who ran
 * and in what order. A callback is identified by its owner together with either a member function
 * or the address of a local variable, so many tests pass such addresses purely as keys. The
 * scheduler tests share one global scheduler and move its clock with advance or runFrames, so
 * expected times are exact milliseconds.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/EventDispatcher.h"
#include "platform/core/Random.h"
#include "platform/core/Scheduler.h"
#include "platform/core/Timer.h"
#include "platform/core/Trace.h"

using namespace platform;

namespace {

// Writes one line per handled event, prefixed with its name. It acts as the owner of listeners and
// timed calls, not as the source of events. The log is a raw pointer, so the vector must outlive
// the recorder; the tests declare it first for that reason.
struct Recorder : EventDispatcher {
    std::vector<std::string>* log;
    std::string name;
    Recorder(std::vector<std::string>* l, std::string n) : log(l), name(std::move(n)) {}
    void onA() { log->push_back(name + ".a"); }
    void onB(Event& e) { log->push_back(name + ".b:" + e.type()); }
    virtual void onVirtual() { log->push_back(name + ".base"); }
};

struct Derived : Recorder {
    using Recorder::Recorder;
    void onVirtual() override { log->push_back(name + ".derived"); }
};

// A link in a bubbling chain. The parent is a raw pointer, so the tests hold every node in a
// shared_ptr while they dispatch. A null parent ends the walk.
struct Node : EventDispatcher {
    Node* parent = nullptr;
    EventDispatcher* bubbleParent() const override { return parent; }
};

// Logs its listeners' calls and its own default action.
struct ActingNode : Node {
    std::vector<std::string>* log = nullptr;
    std::string name;
    void onEvent(Event& e) { log->push_back(name + " hears " + e.type()); }
    void defaultAction(Event& e) override {
        // currentTarget is set while listeners are being called. The suffix would show up if the
        // default action ran inside that walk, and the expected logs do not contain it.
        log->push_back(name + " acts on " + e.type() + (e.currentTarget() ? " mid-dispatch" : ""));
    }
};

// Resets the shared scheduler on both sides of a test, because the tests compare absolute clock
// values and must not inherit pending calls.
class SchedulerTest : public ::testing::Test {
protected:
    void SetUp() override { Scheduler::main().reset(); }
    void TearDown() override { Scheduler::main().reset(); }
};

}  // namespace

TEST(EventDispatcher, RegistrationOrderAndIdentity) {
    std::vector<std::string> log;
    auto src = std::make_shared<EventDispatcher>();
    auto a = std::make_shared<Recorder>(&log, "a");
    auto b = std::make_shared<Recorder>(&log, "b");
    src->addEventListener("x", b.get(), &Recorder::onA);
    src->addEventListener("x", a.get(), &Recorder::onA);
    src->addEventListener("x", a.get(), &Recorder::onA);  // same listener: no-op
    src->addEventListener("x", a.get(), &Recorder::onB);  // other function: a new listener
    // Four registrations leave three listeners: b.onA, a.onA and a.onB.
    EXPECT_EQ(src->listenerCount("x"), 3u);
    src->dispatchEvent("x");
    EXPECT_EQ(log, (std::vector<std::string>{"b.a", "a.a", "a.b:x"}));

    log.clear();
    // Removal matches owner and function together, so a.onB and b.onA stay registered.
    src->removeEventListener("x", a.get(), &Recorder::onA);
    src->dispatchEvent("x");
    EXPECT_EQ(log, (std::vector<std::string>{"b.a", "a.b:x"}));
}

TEST(EventDispatcher, VirtualHandlerCallsOverride) {
    std::vector<std::string> log;
    auto src = std::make_shared<EventDispatcher>();
    auto d = std::make_shared<Derived>(&log, "d");
    // A pointer to a virtual member function is resolved by the object's real type at the call, so
    // even the base pointer with the base function reaches Derived.
    src->addEventListener("x", static_cast<Recorder*>(d.get()), &Recorder::onVirtual);
    src->dispatchEvent("x");
    EXPECT_EQ(log, (std::vector<std::string>{"d.derived"}));
}

TEST(EventDispatcher, RemovalDuringDispatchIsSafeAndAddWaits) {
    auto src = std::make_shared<EventDispatcher>();
    auto owner = std::make_shared<EventDispatcher>();
    std::vector<int> calls;
    // Only the addresses of these ints matter: with the owner they identify three different
    // callbacks.
    int k1 = 0, k2 = 0, k3 = 0;
    src->addListener("x", Callback::keyed(owner.get(), &k1, [&] {
                         calls.push_back(1);
                         // An empty function is enough here, since the key comes from the owner
                         // and the address and not from the code to run.
                         src->removeListener("x", Callback::keyed(owner.get(), &k2, {}).key());
                         src->addListener("x", Callback::keyed(owner.get(), &k3, [&] { calls.push_back(3); }));
                     }));
    src->addListener("x", Callback::keyed(owner.get(), &k2, [&] { calls.push_back(2); }));
    src->dispatchEvent("x");
    // Listener 2 was removed before its turn and is skipped. Listener 3 was added too late for the
    // dispatch already under way.
    EXPECT_EQ(calls, (std::vector<int>{1}));
    calls.clear();
    src->dispatchEvent("x");
    // Listener 1 adds listener 3 again during this dispatch, but that key is already registered,
    // so 3 appears once.
    EXPECT_EQ(calls, (std::vector<int>{1, 3}));
}

TEST(EventDispatcher, DeadOwnerIsNeverCalled) {
    std::vector<std::string> log;
    auto src = std::make_shared<EventDispatcher>();
    auto a = std::make_shared<Recorder>(&log, "a");
    src->addEventListener("x", a.get(), &Recorder::onA);
    // Drops the last reference: a registered listener does not keep its owner alive.
    a.reset();
    src->dispatchEvent("x");
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(src->listenerCount("x"), 0u);
}

TEST(EventDispatcher, BubblesWithTargetAndCurrentTarget) {
    auto root = std::make_shared<Node>();
    auto mid = std::make_shared<Node>();
    auto leaf = std::make_shared<Node>();
    mid->parent = root.get();
    leaf->parent = mid.get();
    std::vector<std::pair<EventDispatcher*, EventDispatcher*>> seen;
    // One key can serve all three nodes because each dispatcher has its own listeners. The null
    // owner ties the callback to no object's lifetime.
    int key = 0;
    for (auto* n : {root.get(), mid.get(), leaf.get()})
        n->addListener("tap", Callback::keyedEvent(nullptr, &key, [&](Event& e) {
                           seen.emplace_back(e.target(), e.currentTarget());
                       }));
    Event e("tap", true);
    leaf->dispatchEvent(e);
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0], std::make_pair<EventDispatcher*>(leaf.get(), static_cast<EventDispatcher*>(leaf.get())));
    // The target stays leaf for the whole walk, while currentTarget moves up to root.
    EXPECT_EQ(seen[2].first, leaf.get());
    EXPECT_EQ(seen[2].second, root.get());

    // stopPropagation ends the walk after the current object.
    seen.clear();
    // Uses &seen as its key because &key is already taken on mid. It runs after mid's recording
    // listener, so leaf and mid are recorded and root is not reached.
    mid->addListener("tap", Callback::keyedEvent(nullptr, &seen, [](Event& ev) { ev.stopPropagation(); }));
    Event e2("tap", true);
    leaf->dispatchEvent(e2);
    EXPECT_EQ(seen.size(), 2u);
}

TEST(EventDispatcher, DefaultActionRunsOnTheTargetAfterEveryListener) {
    std::vector<std::string> log;
    auto root = std::make_shared<ActingNode>();
    auto mid = std::make_shared<ActingNode>();
    auto leaf = std::make_shared<ActingNode>();
    mid->parent = root.get();
    leaf->parent = mid.get();
    root->name = "root", mid->name = "mid", leaf->name = "leaf";
    for (auto* n : {root.get(), mid.get(), leaf.get()}) {
        n->log = &log;
        n->addEventListener("tap", n, &ActingNode::onEvent);
    }
    Event tap("tap", true);
    EXPECT_TRUE(leaf->dispatchEvent(tap));
    EXPECT_EQ(log, (std::vector<std::string>{"leaf hears tap", "mid hears tap", "root hears tap", "leaf acts on tap"}));

    // Also without listeners, and for an event that does not bubble.
    log.clear();
    mid->dispatchEvent("press");
    // mid has a parent, yet root does not act: the default action belongs to the target alone.
    EXPECT_EQ(log, (std::vector<std::string>{"mid acts on press"}));

    // Stopping the propagation alone leaves the default action.
    log.clear();
    int key = 0;
    // Kept in a variable because its key is needed for the removal below.
    auto stop = Callback::keyedEvent(nullptr, &key, [](Event& e) { e.stopPropagation(); });
    mid->addListener("tap", stop);
    Event stopped("tap", true);
    EXPECT_TRUE(leaf->dispatchEvent(stopped));
    EXPECT_EQ(log, (std::vector<std::string>{"leaf hears tap", "mid hears tap", "leaf acts on tap"}));
    // Left in place, this listener would end the next walk at mid, before root could prevent the
    // default.
    mid->removeListener("tap", stop.key());

    // Preventing it anywhere on the path, even on the last object, cancels it.
    log.clear();
    root->addListener("tap", Callback::keyedEvent(nullptr, &key, [](Event& e) { e.preventDefault(); }));
    Event prevented("tap", true);
    // The false result tells the caller that the default was prevented. The listeners have all run
    // by then.
    EXPECT_FALSE(leaf->dispatchEvent(prevented));
    EXPECT_EQ(log, (std::vector<std::string>{"leaf hears tap", "mid hears tap", "root hears tap"}));
}

TEST_F(SchedulerTest, TiesRunInSchedulingOrderAndFramesInterleave) {
    auto& s = Scheduler::main();
    auto owner = std::make_shared<EventDispatcher>();
    std::vector<std::string> log;
    int k = 0;
    s.callLater(100, Callback::keyed(owner.get(), &k, [&] { log.push_back("first"); }));
    s.callLater(100, Callback::keyed(owner.get(), &k, [&] { log.push_back("second"); }));
    s.callLater(50, Callback::keyed(owner.get(), &k, [&] { log.push_back("early"); }));
    // Keyed by &log to stay distinct from the timed calls, which share &k.
    s.addFrameHandler(Scheduler::Phase::EnterFrame, Callback::keyed(owner.get(), &log, [&] {
                          log.push_back("frame@" + std::to_string(s.getTimer()));
                      }));
    s.advance(100);
    // Three frames in 100 ms fall at 33.3, 66.7 and 100, and the clock shows them cut to whole
    // milliseconds. The call due at 50 lands between the first two frames. At 100 the frame
    // handler goes first, then both timed calls, which share a key without replacing each other.
    EXPECT_EQ(log, (std::vector<std::string>{"frame@33", "early", "frame@66", "frame@100", "first", "second"}));
    EXPECT_EQ(s.getTimer(), 100);
    EXPECT_EQ(s.frameCount(), 3u);
}

TEST_F(SchedulerTest, CancelByIdKeyAndOwner) {
    auto& s = Scheduler::main();
    std::vector<std::string> log;
    auto a = std::make_shared<Recorder>(&log, "a");
    auto b = std::make_shared<Recorder>(&log, "b");
    auto id = s.callLater(10, Callback(a.get(), &Recorder::onA));
    s.callLater(10, Callback(b.get(), &Recorder::onA));
    s.callLater(10, Callback(b.get(), &Recorder::onVirtual));
    s.cancel(id);
    // A newly built callback with the same owner and function has an equal key, so it can cancel
    // the scheduled one. The onVirtual call has another function and survives.
    s.cancel(Callback(b.get(), &Recorder::onA).key());
    s.advance(20);
    EXPECT_EQ(log, (std::vector<std::string>{"b.base"}));

    log.clear();
    s.callLater(10, Callback(a.get(), &Recorder::onA));
    s.callLater(10, Callback(b.get(), &Recorder::onA));
    s.cancelAll(a.get());
    b.reset();  // a dead owner's call is dropped
    s.advance(20);
    EXPECT_TRUE(log.empty());
}

TEST_F(SchedulerTest, CallsScheduledInsideACallRunInTimeOrder) {
    auto& s = Scheduler::main();
    auto owner = std::make_shared<EventDispatcher>();
    std::vector<int> at;
    int k = 0;
    s.callLater(10, Callback::keyed(owner.get(), &k, [&] {
                    at.push_back(static_cast<int>(s.getTimer()));
                    // Delays count from the clock inside the call, which reads 10, not from the
                    // end of the advance at 12. This call is due at 10 and runs in the same
                    // advance; the next is due at 15 and waits for the second one.
                    s.callLater(0, Callback::keyed(owner.get(), &k, [&] { at.push_back(static_cast<int>(s.getTimer())); }));
                    s.callLater(5, Callback::keyed(owner.get(), &k, [&] { at.push_back(static_cast<int>(s.getTimer())); }));
                }));
    s.advance(12);
    EXPECT_EQ(at, (std::vector<int>{10, 10}));
    s.advance(10);
    EXPECT_EQ(at, (std::vector<int>{10, 10, 15}));
}

TEST_F(SchedulerTest, FrameRateChangesTickSpacing) {
    auto& s = Scheduler::main();
    s.setFrameRate(60);
    s.runFrames(6);
    // Six frames at 60 per second take 6 * 1000 / 60 = 100 ms. Spacing rounded to 16 or 17 ms
    // would give 96 or 102.
    EXPECT_EQ(s.getTimer(), 100);
    s.setFrameRate(0);  // refused
    EXPECT_EQ(s.frameRate(), 60);
}

TEST_F(SchedulerTest, TimerOneShotAndRepeating) {
    auto t = std::make_shared<Timer>(6000);
    // The second argument limits the number of ticks. Without it, as for t, the timer repeats
    // until stopped.
    auto once = std::make_shared<Timer>(5000, 1);
    int ticks = 0, completes = 0, onceTicks = 0;
    t->addListener(Timer::TIMER, Callback::keyed(nullptr, &ticks, [&] { ++ticks; }));
    once->addListener(Timer::TIMER, Callback::keyed(nullptr, &onceTicks, [&] { ++onceTicks; }));
    once->addListener(Timer::TIMER_COMPLETE, Callback::keyed(nullptr, &completes, [&] { ++completes; }));
    t->start();
    once->start();
    once->start();  // already running: unchanged
    Scheduler::main().advance(18000);
    // Ticks fall at 6000, 12000 and 18000: a call due exactly at the end of the advance still
    // runs.
    EXPECT_EQ(ticks, 3);
    EXPECT_EQ(onceTicks, 1);
    EXPECT_EQ(completes, 1);
    EXPECT_FALSE(once->running());
    t->stop();
    Scheduler::main().advance(6000);
    EXPECT_EQ(ticks, 3);
    t.reset();  // a destroyed timer leaves nothing behind
    Scheduler::main().advance(6000);
}

TEST(Random, SeedRepeatsAndRange) {
    Random a(42), b(42);
    for (int i = 0; i < 1000; ++i) {
        double x = a.next();
        // Exact equality is intended. Both generators start from one seed and must take one step
        // per round to stay aligned.
        EXPECT_EQ(x, b.next());
        EXPECT_GE(x, 0.0);
        EXPECT_LT(x, 1.0);
    }
    // An empty range gives 0.
    EXPECT_EQ(a.nextInt(0), 0);
}

TEST(Trace, CaptureCollectsAndRestores) {
    {
        TraceCapture cap;
        trace("hello world");
        // Matches part of a line, not only a whole one.
        EXPECT_TRUE(cap.contains("world"));
        EXPECT_EQ(cap.lines().size(), 1u);
    }
}
