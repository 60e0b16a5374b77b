/*
 * Runs a JSON settings object against real files in a private test folder. A test usually prepares
 * the file, attaches the object with setFile, changes values with set and then lets a scheduler
 * frame, a flush or the object's end carry out the pending save. Attaching acts at once, while a
 * later set only marks work for the next frame, so the file and the event counts are checked both
 * before and after frames run. The scheduler is shared by the process, so it is reset on both
 * sides of each test.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <memory>

#include "TestStorage.h"
#include "game/utils/DataStorage.h"
#include "game/utils/FileObject.h"
#include "platform/core/Trace.h"
#include "platform/core/Scheduler.h"
#include "platform/storage/Storage.h"

using game::FileObject;
using nlohmann::json;
namespace ts = testing_support;

namespace {

// Tallies the four outcomes a file object reports, so a test can tell a save that happened from
// one that failed or never ran.
struct EventCounter : platform::EventDispatcher {
    int saves = 0, saveErrors = 0, loads = 0, loadErrors = 0;
    void onSave() { ++saves; }
    void onSaveError() { ++saveErrors; }
    void onLoad() { ++loads; }
    void onLoadError() { ++loadErrors; }
    void watch(FileObject& f) {
        f.addEventListener(FileObject::SAVE_COMPLETE, this, &EventCounter::onSave);
        f.addEventListener(FileObject::SAVE_ERROR, this, &EventCounter::onSaveError);
        f.addEventListener(FileObject::LOAD_COMPLETE, this, &EventCounter::onLoad);
        f.addEventListener(FileObject::LOAD_ERROR, this, &EventCounter::onLoadError);
    }
};

class FileObjectTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::Scheduler::main().reset();
        ts::freshStorage();
        path = ts::privateFile("stats.txt");
    }
    void TearDown() override { platform::Scheduler::main().reset(); }

    // The listeners go on before the caller attaches a file, because setFile already reports its
    // load or first save. Each call also replaces the fixture's counter, so the counts start from
    // zero and belong to the newest object only.
    std::shared_ptr<FileObject> make(const json& defaults = {{"score", 0}, {"hintPoints", 100}, {"name", "x"}}) {
        auto f = std::make_shared<FileObject>();
        counter = std::make_shared<EventCounter>();
        counter->watch(*f);
        f->setDefaultValues(defaults);
        return f;
    }

    // Appends to the file name itself, giving stats.txt.bad beside stats.txt; the / operator would
    // name a child of it instead.
    std::filesystem::path bad() const {
        auto b = path;
        b += ".bad";
        return b;
    }

    std::filesystem::path path;
    std::shared_ptr<EventCounter> counter;
};

TEST_F(FileObjectTest, FirstAttachWritesExactlyTheDefaults) {
    auto f = make();
    f->setFile(path);
    EXPECT_EQ(ts::readJsonFile(path), (json{{"score", 0}, {"hintPoints", 100}, {"name", "x"}}));
    EXPECT_EQ(counter->saves, 1);
    // The first save is done inside setFile, without a frame, and leaves none waiting.
    EXPECT_FALSE(f->savePending());
    // Compact: no spaces, no line breaks.
    EXPECT_EQ(platform::Storage::readText(path)->find_first_of(" \n"), std::string::npos);
}

TEST_F(FileObjectTest, ReadsValueThenDefaultThenNull) {
    ts::writeFile(path, R"({"score":null,"hintPoints":0,"name":"","flag":false,"extra":7})");
    auto f = make();
    f->setFile(path);
    EXPECT_EQ(counter->loads, 1);
    EXPECT_EQ(f->get("score"), 0);          // null reads as the default
    EXPECT_EQ(f->get("hintPoints"), 0);     // 0, "" and false read as stored
    EXPECT_EQ(f->get("name"), "");
    EXPECT_EQ(f->get("flag"), false);
    EXPECT_EQ(f->get("extra"), 7);          // a key without a default is kept
    EXPECT_TRUE(f->get("nothing").is_null());
    // NaN has no JSON form, so a stored one has to read like null: as the default, here 0.
    f->set("score", std::numeric_limits<double>::quiet_NaN());
    EXPECT_EQ(f->get("score"), 0);          // NaN too
}

TEST_F(FileObjectTest, WritesOfOneFrameMakeOneSave) {
    auto f = make();
    f->setFile(path);
    // Attaching to a missing file has already saved the defaults once; clearing the count leaves
    // only the saves caused by the writes below.
    counter->saves = 0;
    f->set("score", 10);
    f->set("hintPoints", 95);
    f->set("score", 12.34);
    EXPECT_EQ(counter->saves, 0);
    // Still the 0 written on attaching: the new values live in memory until the frame runs.
    EXPECT_EQ(ts::readJsonFile(path)["score"], 0);
    platform::Scheduler::main().runFrames(1);
    EXPECT_EQ(counter->saves, 1);
    const json saved = ts::readJsonFile(path);
    EXPECT_EQ(saved["hintPoints"], 95);
    EXPECT_DOUBLE_EQ(saved["score"].get<double>(), 12.34);
    // Frames without a new write must not save again.
    platform::Scheduler::main().runFrames(3);
    EXPECT_EQ(counter->saves, 1);

    // A second object on the same path proves the value came back from disk, not from the first
    // one's memory. The fixture's counter now watches this one.
    auto again = make();
    again->setFile(path);
    EXPECT_DOUBLE_EQ(again->get("score").get<double>(), 12.34);
}

TEST_F(FileObjectTest, CorruptFilesReadAsDefaultsAndAreReplacedByTheNextWrite) {
    // Not only broken syntax counts as corrupt: [1,2,3] and 42 are valid JSON, but they are not
    // objects with keys.
    for (const char* text : {"{not json", "[1,2,3]", "42", "", "\xEF\xBB\xBF{}x", "{\"a\":\"\xFF\"}"}) {
        ts::writeFile(path, text);
        auto f = make();
        f->setFile(path);
        EXPECT_EQ(counter->loadErrors, 1) << text;
        EXPECT_EQ(f->get("hintPoints"), 100) << text;
        f->set("score", 5);
        platform::Scheduler::main().runFrames(1);
        // Only the key that was set is written. hintPoints reads as 100 above, yet that default is
        // not copied into the file, unlike on a first attach, which writes the defaults out.
        EXPECT_EQ(ts::readJsonFile(path), (json{{"score", 5}})) << text;
        EXPECT_EQ(platform::Storage::readText(bad()), text) << "the unreadable file is kept aside, the last one only";
    }
}

TEST_F(FileObjectTest, ATruncatedFileGoesAsideBeforeTheNextSave) {
    // Cut off inside a key, as an interrupted write could leave it; the complete values before the
    // cut are not salvaged.
    const std::string old = R"({"score":12345,"hintPoints":40,"na)";
    ts::writeFile(path, old);
    // Capturing starts before the object exists, so that the message from the later save is
    // caught.
    platform::TraceCapture trace;
    auto f = make();
    f->setFile(path);
    EXPECT_EQ(counter->loadErrors, 1);
    EXPECT_EQ(platform::Storage::readText(path), old) << "reading alone moves nothing";
    EXPECT_FALSE(std::filesystem::exists(bad()));

    f->set("score", 1);
    platform::Scheduler::main().runFrames(1);
    EXPECT_EQ(counter->saves, 1);
    EXPECT_EQ(ts::readJsonFile(path), (json{{"score", 1}}));
    EXPECT_EQ(platform::Storage::readText(bad()), old);
    EXPECT_TRUE(trace.contains("moved the unreadable")) << "the trace says where it went";

    // Once aside, later saves leave the kept file alone.
    ts::writeFile(bad(), "kept");
    f->set("score", 2);
    platform::Scheduler::main().runFrames(1);
    EXPECT_EQ(platform::Storage::readText(bad()), "kept");
}

TEST_F(FileObjectTest, AFileOverTheSizeCapGoesAsideWhole) {
    ts::writeFile(path, "{}");
    // Growing the file pads it to one byte over the cap. Its size then serves to show that it was
    // moved whole, not cut to the cap.
    std::filesystem::resize_file(path, game::DataStorage::MAX_FILE_SIZE + 1);
    auto f = make();
    f->setFile(path);
    EXPECT_EQ(counter->loadErrors, 1);
    f.reset();  // nothing pending: nothing written, nothing moved
    EXPECT_EQ(std::filesystem::file_size(path), game::DataStorage::MAX_FILE_SIZE + 1);

    f = make();
    f->setFile(path);
    f->set("hintPoints", 3);
    // Saves without waiting for a frame, and moves the oversized file aside just as a frame's save
    // would.
    FileObject::flushAll();
    EXPECT_EQ(std::filesystem::file_size(bad()), game::DataStorage::MAX_FILE_SIZE + 1);
    EXPECT_EQ(ts::readJsonFile(path), (json{{"hintPoints", 3}}));
}

TEST_F(FileObjectTest, DeepNestingIsCorrupt) {
    // The brackets balance, so the text is well-formed and its depth of 100000 alone makes it
    // unacceptable. Loading must report an error instead of exhausting the stack.
    ts::writeFile(path, "{\"a\":" + std::string(100000, '[') + std::string(100000, ']') + "}");
    auto f = make();
    f->setFile(path);
    EXPECT_EQ(counter->loadErrors, 1);
    EXPECT_EQ(f->get("score"), 0);
}

TEST_F(FileObjectTest, WritesBeforeAttachingStayInMemory) {
    auto f = make();
    f->set("score", 3);
    // Two frames give a save every chance to run; without a path there is nowhere to write, and
    // the value stays readable.
    platform::Scheduler::main().runFrames(2);
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_EQ(f->get("score"), 3);
}

TEST_F(FileObjectTest, PendingSavesAreWrittenOnFlushAndWhenTheObjectGoes) {
    auto f = make();
    f->setFile(path);
    f->set("score", 8);
    // A static call, so it reaches the pending object without being handed it.
    FileObject::flushAll();
    EXPECT_EQ(ts::readJsonFile(path)["score"], 8);

    f->set("score", 9);
    // This is the only owner, so the reset destroys the object, and its pending value must reach
    // the disk on the way out.
    f.reset();  // quitting before the next frame
    EXPECT_EQ(ts::readJsonFile(path)["score"], 9);
}

TEST_F(FileObjectTest, AFailedSaveKeepsTheValuesAndTriesAgainOnTheNextWrite) {
    auto f = make();
    f->setFile(path);
    std::filesystem::remove(path);
    std::filesystem::create_directory(path);  // a folder in the way: the rename fails
    f->set("score", 4);
    platform::Scheduler::main().runFrames(1);
    EXPECT_EQ(counter->saveErrors, 1);
    EXPECT_EQ(f->get("score"), 4);
    // The folder is still empty, so a plain remove clears the way.
    std::filesystem::remove(path);
    // Changes a different key on purpose: finding score 4 in the file afterwards shows that the
    // retry writes the values kept from the failed save as well as the new one.
    f->set("hintPoints", 1);
    platform::Scheduler::main().runFrames(1);
    EXPECT_EQ(ts::readJsonFile(path)["score"], 4);
    // No temporary files are left behind.
    for (const auto& e : std::filesystem::directory_iterator(path.parent_path()))
        EXPECT_EQ(e.path().filename(), "stats.txt");
}

}  // namespace
