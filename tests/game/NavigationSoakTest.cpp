#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "NavigationSoak.h"

using namespace testing_support;

// Random walks over every screen, checked after every step.
//
//   TOLVO_SOAK_SEED=N     only the walk of seed N
//   TOLVO_SOAK_WALKS=N    walks of seeds 1..N (default 6; 2 under a sanitizer)
//   TOLVO_SOAK_LENGTH=N   steps per walk (default 2000)
//   TOLVO_SOAK_SURVEY=1   go on past broken rules and list each kind found once
//   TOLVO_SOAK_STEPS=F    replays the steps of file F (one a line, as a failing walk writes them)
//
// A long run (100,000 steps for each kind of player):
//   TOLVO_SOAK_WALKS=50 TOLVO_SOAK_LENGTH=2000 game_tests --gtest_filter='NavigationSoakTest.*'
namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif
#else
constexpr bool kSanitized = false;
#endif

int setting(const char* name, int fallback) {
    const char* v = std::getenv(name);
    return v && *v ? std::atoi(v) : fallback;
}

class NavigationSoakTest : public NavigationSoak {
protected:
    void walks(bool firstTime) {
        const bool survey = setting("TOLVO_SOAK_SURVEY", 0) != 0;
        const int length = setting("TOLVO_SOAK_LENGTH", 2000);
        std::vector<std::uint32_t> seeds;
        if (const int one = setting("TOLVO_SOAK_SEED", 0); one > 0)
            seeds.push_back(static_cast<std::uint32_t>(one));
        else
            for (int s = 1; s <= setting("TOLVO_SOAK_WALKS", kSanitized ? 2 : 6); ++s)
                seeds.push_back(static_cast<std::uint32_t>(s));
        // Each kind once: the first seed and step it was seen at, and how many walks saw it.
        struct Seen {
            std::string where, detail;
            int walks = 0;
        };
        std::map<std::string, Seen> kinds;
        std::size_t steps = 0;
        std::map<std::string, int> visits;
        for (auto seed : seeds) {
            const std::string label = std::string(firstTime ? "first-time" : "past-tutorial") + "-seed" + std::to_string(seed);
            SCOPED_TRACE(label);
            auto w = randomWalk(seed, firstTime, length, survey);
            steps += w.steps.size();
            for (auto& [screen, n] : w.visits) visits[screen] += n;
            if (!survey) {
                report(w, label);
                if (!w.findings.empty()) return;
                continue;
            }
            std::map<std::string, bool> inThisWalk;
            for (auto& f : w.findings) {
                auto& k = kinds[f.fault.kind];
                if (k.where.empty()) {
                    k.where = label + " step " + std::to_string(f.step) + " [" + w.steps[f.step] + "]";
                    k.detail = f.fault.detail;
                }
                if (!inThisWalk[f.fault.kind]) ++k.walks;
                inThisWalk[f.fault.kind] = true;
            }
            if (!w.findings.empty()) report(w, label);
        }
        std::ostringstream summary;
        summary << steps << " steps in " << seeds.size() << " walks; steps on each screen:";
        for (auto& [screen, n] : visits) summary << " " << screen << " " << n << ";";
        for (auto& [kind, k] : kinds)
            summary << "\n  " << kind << " (" << k.walks << " walks), first " << k.where << ": " << k.detail;
        std::cout << summary.str() << std::endl;
    }
};

TEST_F(NavigationSoakTest, FirstTimePlayer) { walks(true); }

TEST_F(NavigationSoakTest, PlayerPastTheTutorial) { walks(false); }

// Replays a walk's steps from TOLVO_SOAK_STEPS: a file of one step a line, or the steps themselves.
TEST_F(NavigationSoakTest, Replay) {
    const char* from = std::getenv("TOLVO_SOAK_STEPS");
    if (!from || !*from) GTEST_SKIP() << "set TOLVO_SOAK_STEPS to a walk's steps";
    std::vector<std::string> steps;
    if (std::ifstream file(from); file) {
        for (std::string s; std::getline(file, s);)
            if (!s.empty()) steps.push_back(s);
    } else {
        std::stringstream text(from);
        for (std::string s; text >> s;) steps.push_back(s);
    }
    ASSERT_FALSE(steps.empty());
    ASSERT_EQ(steps.front().rfind("launch:", 0), 0u) << "a walk starts with its launch";
    const auto w = replay(steps, setting("TOLVO_SOAK_SURVEY", 0) != 0);
    report(w, "replay");
}

}  // namespace
