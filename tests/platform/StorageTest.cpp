/*
 * Exercises file storage on a real temporary folder: atomic replacement, the clearing of leftover
 * temporary files, whole-file reads, failed writes and the choice of root folders. The fixture
 * makes a folder for each test and deletes it afterwards, and the tests build their paths below
 * it. Two tests fork: one kills a child in the middle of its writes, the other needs the id of a
 * process that has already ended. The last test changes state shared by the whole process, the
 * root override and an environment variable, so the order of its steps matters.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/storage/Storage.h"

using namespace platform;
namespace fs = std::filesystem;

namespace {

class StorageTest : public ::testing::Test {
protected:
    fs::path root;
    void SetUp() override {
        // The process id keeps parallel runs apart, the test name keeps the tests of one run
        // apart.
        root = fs::temp_directory_path() / ("tolvo_storage_" + std::to_string(::getpid()) + "_" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // An earlier run that had the same process id may have left files here.
        fs::remove_all(root);
        fs::create_directories(root);
    }
    void TearDown() override {
        // The override is static and would outlive the fixture, so it is cleared for the next
        // test.
        Storage::overrideRoot({});
        std::error_code ec;
        // With an error_code a folder that cannot be removed is reported in ec instead of throwing
        // out of TearDown.
        fs::remove_all(root, ec);
    }
};

// Two contents of different sizes, so a torn write would show as a mix or a cut.
std::string contentA() { return std::string(300000, 'a') + "\nend of A\n"; }
// 120,011 bytes against the 300,010 of A. The closing lines differ too, so even a cut just before
// the end is noticed.
std::string contentB() { return "B" + std::string(120000, 'b') + "\nend of B\n"; }

}  // namespace

TEST_F(StorageTest, AKilledWriterLeavesTheOldOrTheNewContentNeverAPart) {
    const fs::path file = root / "data" / "settings.txt";
    // Gives the first round an old content to fall back on, and makes the data folder.
    ASSERT_TRUE(Storage::writeAtomic(file, contentA()));
    for (int round = 0; round < 12; ++round) {
        int progress[2];
        // The child sends one byte for each finished write, which tells the parent how far it has
        // got.
        ASSERT_EQ(::pipe(progress), 0);
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(progress[0]);
            ::fcntl(progress[1], F_SETFL, O_NONBLOCK);
            // The child never leaves this loop, so it cannot return into the test runner; only the
            // kill ends it. Successive writes swap B and A.
            for (long i = 0;; ++i) {
                Storage::writeAtomic(file, (i % 2) ? contentA() : contentB());
                char c = 'w';
                // The parent stops reading after at most four bytes, so the pipe can fill up.
                // Being non-blocking, the write then fails at once instead of stopping the child
                // between two file writes, and the lost byte does no harm.
                [[maybe_unused]] auto n = ::write(progress[1], &c, 1);
            }
        }
        ::close(progress[1]);
        // Let the child finish a few writes (a different number each round), then kill it mid-loop.
        for (int seen = 0; seen < 1 + round % 4;) {
            char c;
            auto n = ::read(progress[0], &c, 1);
            if (n == 1) ++seen;
            // Zero means the child is gone. The parent has closed its own writing end, so the read
            // cannot wait for a byte that nobody will send.
            if (n <= 0) break;
        }
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        ::close(progress[0]);
        // Proves that the child was cut off by the signal and did not end by itself.
        ASSERT_TRUE(WIFSIGNALED(status));

        auto text = Storage::readText(file);
        ASSERT_TRUE(text) << "round " << round;
        EXPECT_TRUE(*text == contentA() || *text == contentB()) << "round " << round << ": " << text->size() << " bytes";
    }
    // Leftover temporary files of killed writers never stand in for the file.
    for (auto& e : fs::directory_iterator(root / "data")) {
        if (e.path() == file) continue;
        EXPECT_NE(e.path().filename().string().find(".tmp"), std::string::npos) << e.path();
    }
    // The next opening of the folder clears them away.
    Storage::removeLeftovers(root / "data");
    // The killed children were waited for above, so none lingers as a zombie that still holds its
    // process id.
    std::vector<fs::path> left;
    for (auto& e : fs::directory_iterator(root / "data")) left.push_back(e.path());
    EXPECT_EQ(left, std::vector<fs::path>{file});
}

TEST_F(StorageTest, OpeningAFolderRemovesOnlyTheLeftoversOfEndedWriters) {
    // A child that exits at once and is waited for yields an id that belongs to no running
    // process.
    pid_t ended = ::fork();
    ASSERT_GE(ended, 0);
    // _exit skips the exit handlers and the flushing of buffers that the child inherited from the
    // test runner.
    if (ended == 0) ::_exit(0);
    ::waitpid(ended, nullptr, 0);
    const std::string dead = std::to_string(ended), self = std::to_string(::getpid()),
                      parent = std::to_string(::getppid());
    const fs::path dir = root / "data";
    fs::create_directories(dir);
    struct Case {
        std::string name;
        bool removed;
    };
    // A name is removed when it has a part before ".tmp", then the digits of an ended process, "_"
    // and more digits. The last four cases each lack one of these pieces: the "_", the process
    // digits, the final digits, the leading part.
    const std::vector<Case> cases = {
        {"settings.txt.tmp" + dead + "_0", true},
        {"en_tolvos_1.txt.tmp" + dead + "_41", true},
        {"stats.txt.tmp" + self + "_7", false},     // a write of this run may be under way
        {"stats.txt.tmp" + parent + "_2", false},   // another live process
        {"settings.txt", false},
        {"notes.tmp", false},
        {"a.tmp" + dead, false},
        {"a.tmpx_1", false},
        {"a.tmp" + dead + "_", false},
        {".tmp" + dead + "_1", false},
    };
    for (const auto& c : cases) ASSERT_TRUE(Storage::writeAtomic(dir / c.name, "x")) << c.name;
    fs::create_directories(dir / ("folder.tmp" + dead + "_1"));

    // Two are the first two cases. The folder has a fitting name but is neither removed nor
    // counted.
    EXPECT_EQ(Storage::removeLeftovers(dir), 2);
    for (const auto& c : cases) EXPECT_EQ(fs::exists(dir / c.name), !c.removed) << c.name;
    EXPECT_TRUE(fs::is_directory(dir / ("folder.tmp" + dead + "_1"))) << "only files go";
    // A folder that does not exist counts as nothing to remove, not as an error.
    EXPECT_EQ(Storage::removeLeftovers(root / "missing"), 0);
}

TEST_F(StorageTest, WholeFileWriteAndRead) {
    const fs::path file = root / "a" / "b" / "history.txt";
    EXPECT_FALSE(Storage::exists(file));
    // A missing file reads as no value, while the empty file further down reads as an empty
    // string.
    EXPECT_FALSE(Storage::readText(file));
    ASSERT_TRUE(Storage::writeAtomic(file, "{\"x\":\"\xC3\xA9\"}"));  // folders are made
    EXPECT_TRUE(Storage::exists(file));
    // \xC3\xA9 is one letter in UTF-8; its two bytes must come back unchanged.
    EXPECT_EQ(Storage::readText(file), "{\"x\":\"\xC3\xA9\"}");
    ASSERT_TRUE(Storage::writeAtomic(file, ""));
    EXPECT_EQ(Storage::readText(file), "");
    EXPECT_FALSE(Storage::exists(root / "a"));  // a folder is not a file
    std::size_t entries = 0;
    for ([[maybe_unused]] auto& e : fs::directory_iterator(root / "a" / "b")) ++entries;
    EXPECT_EQ(entries, 1u);  // no temporary file left behind
}

TEST_F(StorageTest, AFailedWriteKeepsTheOldFile) {
    const fs::path dir = root / "locked";
    const fs::path file = dir / "stats.txt";
    ASSERT_TRUE(Storage::writeAtomic(file, "old"));
    // A folder where the file should be: the rename fails.
    const fs::path blocked = root / "blocked";
    fs::create_directories(blocked / "inside");
    EXPECT_FALSE(Storage::writeAtomic(blocked, "new"));
    EXPECT_TRUE(fs::is_directory(blocked));
    if (::geteuid() != 0) {  // root ignores permissions
        ::chmod(dir.c_str(), 0500);
        // Mode 0500 takes away the right to write, so no file can be created or renamed in the
        // folder. The 0700 that follows must be set again before the test ends, or TearDown could
        // not empty the folder.
        EXPECT_FALSE(Storage::writeAtomic(file, "new"));
        ::chmod(dir.c_str(), 0700);
        EXPECT_EQ(Storage::readText(file), "old");
    }
    // Stands outside the branch so that it is also checked when running as root.
    EXPECT_EQ(Storage::readText(file), "old");
    std::size_t entries = 0;
    for ([[maybe_unused]] auto& e : fs::directory_iterator(root)) ++entries;
    EXPECT_EQ(entries, 2u);  // "locked" and "blocked", no temporary files
}

TEST_F(StorageTest, RootsFollowTheOverrideAndTheEnvironment) {
    Storage::overrideRoot(root / "forced");
    EXPECT_EQ(Storage::privateDir(), root / "forced" / "data");
    EXPECT_EQ(Storage::cacheDir(), root / "forced" / "cache");
    // Cleared so that the roots below come from the environment.
    Storage::overrideRoot({});
    // The application names its folder and the variable that overrides the roots.
    const char* old = std::getenv("SOMEGAME_HOME");
    // Copied at once, because the pointer from getenv may no longer be valid after setenv.
    std::string saved = old ? old : "";
    ::setenv("SOMEGAME_HOME", (root / "env").c_str(), 1);
    Storage::setApplication("somegame", "SOMEGAME_HOME");
    EXPECT_EQ(Storage::privateDir(), root / "env" / "data");
    EXPECT_NE(Storage::privateDir(), Storage::cacheDir());
    // SOMEGAME_HOME is still set here, but without its name being given it has no effect.
    Storage::setApplication("somegame");
    EXPECT_EQ(Storage::privateDir().filename(), "somegame") << "no override without a variable";
    EXPECT_EQ(Storage::cacheDir().filename(), "somegame");
    // The name is refused as a whole and the earlier "somegame" stays in force.
    Storage::setApplication("../elsewhere");
    EXPECT_EQ(Storage::privateDir().filename(), "somegame") << "a name, never a path";
    if (old)
        ::setenv("SOMEGAME_HOME", saved.c_str(), 1);
    else
        ::unsetenv("SOMEGAME_HOME");
}
