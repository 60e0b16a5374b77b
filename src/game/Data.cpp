/*
 * Keeps the player's settings, statistics, history and tutorial progress in four file objects, and
 * picks the next riddle from tutorial records or from one buffer per category. Getters turn the
 * stored JSON into typed values with a fallback; a number of setters go on to test trophies or
 * send a change event once the value is stored. init() sets the language and creates the buffers,
 * so it has to run before retrieveNewTolvo() can serve anything but tutorial records. The position
 * in the id-sorted category table ties the parts together: filters, tutorial counters, buffers and
 * cache file names are all indexed by it, not by category id.
 */
#include "game/Data.h"

#include <algorithm>
#include <climits>
#include <unordered_set>

#include "game/Achievements.h"
#include "game/Constants.h"
#include "game/Copies.h"
#include "game/PlatformIds.h"
#include "game/TutorialTolvos.h"
#include "game/utils/DataBuffer.h"
#include "game/utils/DataStorage.h"
#include "game/utils/FileObject.h"
#include "game/utils/FlurryManager.h"
#include "game/utils/GamecenterAchievement.h"
#include "game/utils/GamecenterLeaderboard.h"
#include "game/utils/GamecenterManager.h"
#include "game/utils/JsonValues.h"
#include "game/utils/StringUtils.h"
#include "platform/core/Random.h"
#include "platform/core/Trace.h"
#include "platform/net/AmfRemotingConnection.h"
#include "riddle/BatchRequest.h"
#include "riddle/PackedDrawing.h"
#include "riddle/RemoteMethods.h"

namespace game {

using nlohmann::json;
namespace jv = json_values;

// The shared instance. The language source installed by the constructor looks it up at each call,
// and shutdown() empties it.
std::shared_ptr<Data> Data::data;
// Read only when the constructor is given no connection of its own.
std::string Data::gatewayUrl = Data::DEFAULT_GATEWAY_URL;

// The one place the real connection is made.
Data::ConnectionFactory Data::connectionFactory = [](const std::string& url) {
    auto connection = std::make_shared<platform::AmfRemotingConnection>(url);
    connection->setUserAgent("tolvo");
    return std::shared_ptr<platform::RemotingConnection>(connection);
};

namespace {

// These lists serve as stored defaults, as fallbacks in the typed getters and, for filters and
// trophies, as the values reset() writes. Their lengths are what testTrophy() and
// retrieveNewTolvo() index into.
const std::vector<bool> kAllFilters(Data::CATEGORY_COUNT, true);
const std::vector<bool> kNoTrophies(Data::TROPHY_COUNT, false);
const std::vector<std::int64_t> kNoTutorialTolvos(Data::CATEGORY_COUNT, 0);

// A function rather than a constant because userID is drawn at random on each call.
json settingsDefaults() {
    return {{"userID", Data::generateRandomAN(25)},
            {"sound", true},
            {"filterArray", kAllFilters},
            {"currBg", 1},
            {"safeMode", false}};
}

// The fallbacks in the getters repeat these numbers (hintPoints 100, maxSequence 1, fastestTolvo
// 500), so a change here has to be made there and in reset() where it applies.
json statsDefaults() {
    return {{"sharedTolvo", 0},     {"score", 0},        {"hintPoints", 100},      {"sequence", 0},
            {"multiplier", 0},      {"solved", 0},       {"attempts", 0},          {"maxAttempts", 0},
            {"currTolvoAttempts", 0}, {"atFirstTry", 0}, {"passed", 0},            {"maxSequence", 1},
            {"fastestTolvo", 500},  {"trophyList", kNoTrophies}};
}

// Ids are appended at the end, so each list runs from oldest to newest.
json historyDefaults() {
    return {{"createdTolvo", json::array()},
            {"bannedTolvo", json::array()},
            {"solvedTolvo", json::array()},
            {"passedTolvo", json::array()}};
}

// tutorialTolvos holds one counter per category index: how many of that category's tutorial
// records have been handed out.
json tutorialDefaults() {
    return {{"main", 0},          {"playProcess", 0},     {"someSolved", false}, {"someFailed", false},
            {"someHint", false},  {"createProcess", 0},   {"tutorialTolvos", kNoTutorialTolvos}};
}

// The first <name> with the wanted language wins; without one the name is empty.
std::string nameIn(const pugi::xml_node& node, const std::string& code) {
    for (auto n : node.children("name"))
        if (code == n.attribute("lang").as_string()) return n.text().as_string();
    return {};
}

// The attribute is wrapped as a JSON string so that table ids pass through the same jv::toId
// conversion as record ids. Callers skip entries without a result.
std::optional<int> idOf(const pugi::xml_node& node) {
    return jv::toId(json(std::string(node.attribute("id").as_string())));
}

// Stable, so entries with equal ids stay in document order.
std::vector<Category> sortedById(std::vector<Category> list) {
    std::stable_sort(list.begin(), list.end(), [](const Category& a, const Category& b) { return a.id < b.id; });
    return list;
}

// Parsed once, on first use, and shared by all lookups. A parse error is traced that one time;
// pugixml gives empty handles for missing children, so loops over them simply do not run.
const pugi::xml_document& categoryDocument() {
    static const pugi::xml_document doc = [] {
        pugi::xml_document d;
        if (!d.load_string(Constants::categoriesXML)) platform::trace("Parse error in the category table");
        return d;
    }();
    return doc;
}

}  // namespace

// --- construction ---

Data::Data(platform::EventDispatcher* stage, std::shared_ptr<platform::RemotingConnection> connection)
    : stage_(stage), stageRaw_(stage) {
    // The factory is used only without a supplied connection. It may give null, which is why later
    // uses of the gateway test it first.
    gateway = connection ? std::move(connection) : connectionFactory(gatewayUrl);
    if (gateway) {
        gateway->addEventListener(platform::NetErrorEvent::ASYNC_ERROR, this, &Data::onNetError);
        gateway->addEventListener(platform::NetErrorEvent::IO_ERROR, this, &Data::onNetError);
        gateway->addEventListener(platform::NetErrorEvent::SECURITY_ERROR, this, &Data::onNetError);
    }

    DataStorage::init();
    settings_ = std::make_shared<FileObject>();
    stats_ = std::make_shared<FileObject>();
    history_ = std::make_shared<FileObject>();
    tutorialStatus = std::make_shared<FileObject>();
    settings_->setDefaultValues(settingsDefaults());
    stats_->setDefaultValues(statsDefaults());
    history_->setDefaultValues(historyDefaults());
    tutorialStatus->setDefaultValues(tutorialDefaults());
    settings_->setFile(DataStorage::filePrivate / SETTINGS_FILE);
    stats_->setFile(DataStorage::filePrivate / STATS_FILE);
    history_->setFile(DataStorage::filePrivate / HISTORY_FILE);
    tutorialStatus->setFile(DataStorage::filePrivate / TUTORIAL_FILE);

    flurryManager = std::make_shared<FlurryManager>(stage);
    flurryManager->initialize(PlatformIds::flurryId);

    scoreLeaderboard = std::make_shared<GamecenterLeaderboard>(PlatformIds::leaderBoardsIds[0]);
    // The position in achievements is the trophy index: awardTrophy() reports by it and
    // onAchievementComplete() maps back through it. achievementIds therefore needs an entry for
    // each trophy, in the order of Achievements.
    for (const auto& id : PlatformIds::achievementIds) {
        auto a = std::make_shared<GamecenterAchievement>(id);
        a->addEventListener(GamecenterAchievement::REPORT_COMPLETE, this, &Data::onAchievementComplete);
        achievements.push_back(std::move(a));
    }

    // Changes not yet written when the game goes to the background are written then.
    if (stage) stage->addEventListener(platform::Event::DEACTIVATE, this, &Data::onDeactivate);

    // Goes through Data::data instead of capturing this, so the source can still be called after
    // the instance is gone and then answers 0.
    Copies::setLanguageSource([] { return Data::data ? Data::data->lan : 0; });
}

// Buffers and listeners go first, so nothing calls back into a half-destroyed object; the values
// are written last. stageRaw_ is used only while stage_ still reports a live stage.
Data::~Data() {
    disposeBuffers();
    if (stage_.get()) stageRaw_->removeListenersOf(this);
    if (gateway) gateway->removeListenersOf(this);
    flush();
}

void Data::flush() {
    for (auto* f : {settings_.get(), stats_.get(), history_.get(), tutorialStatus.get()})
        if (f) f->flush();
}

// The pointer is moved out first, so Data::data is already null while the files are written. The
// local reference lasts until the end of the function, so if it is the last one the destructor
// runs after flushAll().
void Data::shutdown() {
    auto last = std::move(data);
    if (last) last->flush();
    // Other file objects too, while the frame clock they would wait for is still there.
    FileObject::flushAll();
}

// Adds in 64 bits because the int sum could overflow, then limits the result to 0..INT_MAX:
// INT_MAX + 1 stays INT_MAX, and 3 + (-5) gives 0.
int Data::addCounter(int a, int b) {
    const long long sum = static_cast<long long>(a) + b;
    return static_cast<int>(std::clamp<long long>(sum, 0, INT_MAX));
}

void Data::onDeactivate() { FileObject::flushAll(); }

// Connection errors are only traced here; no event is passed on to the game.
void Data::onNetError(platform::NetErrorEvent& e) { platform::trace("netconnectionErrorHandler: " + e.text()); }

// --- typed values ---

int Data::counter(const FileObject& f, const char* key, int def) const {
    // The range handed to readInteger ends at INT_MAX, so the result fits the cast.
    return static_cast<int>(jv::readInteger(f.get(key), def, 0, INT_MAX));
}

// Negative values are stored as 0: setScore(-5) leaves a score of 0. Setters read the value back
// through the getter where they need this corrected number.
void Data::setCounter(FileObject& f, const char* key, int v) { f.set(key, std::max(0, v)); }

std::string Data::userID() const { return jv::readText(settings_->get("userID"), {}); }
void Data::setUserID(const std::string& v) { settings_->set("userID", v); }

bool Data::sound() const { return jv::readBool(settings_->get("sound"), true); }
// The event follows the store, so a listener that asks sound() gets the new value. The other
// change events keep the same order.
void Data::setSound(bool v) {
    settings_->set("sound", v);
    dispatchEvent(SET_SOUND);
}

std::vector<bool> Data::filterArray() const { return jv::readBoolList(settings_->get("filterArray"), CATEGORY_COUNT, kAllFilters); }
void Data::setFilterArray(const std::vector<bool>& v) { settings_->set("filterArray", v); }

// The upper bound is totalBg once it is known and at least 1; until then only the lower bound of 1
// applies.
int Data::currBg() const {
    const int max = totalBg && *totalBg >= 1 ? *totalBg : INT_MAX;
    return static_cast<int>(jv::readInteger(settings_->get("currBg"), 1, 1, max));
}
// Stored as given; the bounds are applied when currBg() reads it.
void Data::setCurrBg(int v) {
    settings_->set("currBg", v);
    dispatchEvent(CHANGE_BG);
}

bool Data::safeMode() const { return jv::readBool(settings_->get("safeMode"), false); }
// The buffers read the setting at each send, so the next request of each carries it.
void Data::setSafeMode(bool v) { settings_->set("safeMode", v); }

int Data::sharedTolvo() const { return counter(*stats_, "sharedTolvo", 0); }
void Data::setSharedTolvo(int v) {
    setCounter(*stats_, "sharedTolvo", v);
    testTrophy(Achievements::TOLVOSHARE, sharedTolvo() > 0);
}

int Data::score() const { return counter(*stats_, "score", 0); }
// The leaderboard gets score() rather than v, so a negative argument is reported as 0. While
// Gamecenter is absent or not ready, nothing is reported and nothing is queued here.
void Data::setScore(int v) {
    setCounter(*stats_, "score", v);
    dispatchEvent(CHANGE_SCORE);
    if (gamecenterManager && gamecenterManager->ready) gamecenterManager->reportScore(score(), *scoreLeaderboard);
}

int Data::hintPoints() const { return counter(*stats_, "hintPoints", 100); }
void Data::setHintPoints(int v) {
    setCounter(*stats_, "hintPoints", v);
    dispatchEvent(CHANGE_HINT_POINTS);
}

int Data::sequence() const { return counter(*stats_, "sequence", 0); }
// The tests are strict: a sequence of 4 earns nothing, 5 earns the first trophy and 10 the second.
// Going back to 0 takes no trophy away, since testTrophy() ignores a failed condition.
void Data::setSequence(int v) {
    setCounter(*stats_, "sequence", v);
    testTrophy(Achievements::TOLVO5ROW, sequence() > 4);
    testTrophy(Achievements::TOLVO10ROW, sequence() > 9);
    dispatchEvent(CHANGE_SEQUENCE);
}

int Data::multiplier() const { return counter(*stats_, "multiplier", 0); }
void Data::setMultiplier(int v) {
    setCounter(*stats_, "multiplier", v);
    dispatchEvent(CHANGE_MULTIPLIER);
}

int Data::solved() const { return counter(*stats_, "solved", 0); }
// The trophies fall at exactly 100, 500 and 1000 solved riddles.
void Data::setSolved(int v) {
    setCounter(*stats_, "solved", v);
    testTrophy(Achievements::TOLVO100SOLVED, solved() > 99);
    testTrophy(Achievements::TOLVO500SOLVED, solved() > 499);
    testTrophy(Achievements::TOLVO1000SOLVED, solved() > 999);
}

int Data::attempts() const { return counter(*stats_, "attempts", 0); }
void Data::setAttempts(int v) { setCounter(*stats_, "attempts", v); }

int Data::maxAttempts() const { return counter(*stats_, "maxAttempts", 0); }
void Data::setMaxAttempts(int v) { setCounter(*stats_, "maxAttempts", v); }

int Data::currTolvoAttempts() const { return counter(*stats_, "currTolvoAttempts", 0); }
void Data::setCurrTolvoAttempts(int v) { setCounter(*stats_, "currTolvoAttempts", v); }

int Data::atFirstTry() const { return counter(*stats_, "atFirstTry", 0); }
void Data::setAtFirstTry(int v) {
    setCounter(*stats_, "atFirstTry", v);
    testTrophy(Achievements::TOLVOFIRSTTRY, atFirstTry() > 0);
}

int Data::passed() const { return counter(*stats_, "passed", 0); }
void Data::setPassed(int v) { setCounter(*stats_, "passed", v); }

int Data::maxSequence() const { return counter(*stats_, "maxSequence", 1); }
void Data::setMaxSequence(int v) {
    setCounter(*stats_, "maxSequence", v);
    dispatchEvent(CHANGE_MAX_SEQUENCE);
}

// Kept as a double, unlike the counters, and so read with its own range.
double Data::fastestTolvo() const { return jv::readNumber(stats_->get("fastestTolvo"), 500, 0, 1e12); }
void Data::setFastestTolvo(double v) { stats_->set("fastestTolvo", v); }

std::vector<bool> Data::trophyList() const { return jv::readBoolList(stats_->get("trophyList"), TROPHY_COUNT, kNoTrophies); }
void Data::setTrophyList(const std::vector<bool>& v) { stats_->set("trophyList", v); }

std::vector<int> Data::createdTolvo() const { return jv::readIdList(history_->get("createdTolvo")); }
std::vector<int> Data::bannedTolvo() const { return jv::readIdList(history_->get("bannedTolvo")); }
std::vector<int> Data::solvedTolvo() const { return jv::readIdList(history_->get("solvedTolvo")); }
std::vector<int> Data::passedTolvo() const { return jv::readIdList(history_->get("passedTolvo")); }

std::optional<std::int64_t> Data::tutorialCounter(int categoryIndex) const {
    // No value means the caller should turn to the buffer. A value proves that the stored list is
    // an array with an element at this index, which retrieveNewTolvo() relies on when it writes
    // the counter back.
    const auto list = tutorialStatus->get("tutorialTolvos");
    if (!list.is_array() || categoryIndex < 0 || static_cast<std::size_t>(categoryIndex) >= list.size()) return std::nullopt;
    const auto k = jv::integer(list[static_cast<std::size_t>(categoryIndex)]);
    // INT_MAX itself is refused so that the counter plus one still lies in the range
    // tutorialTolvos() reads.
    if (!k || *k < 0 || *k >= INT_MAX) return std::nullopt;
    return k;
}

std::vector<std::int64_t> Data::tutorialTolvos() const {
    return jv::readIntegerList(tutorialStatus->get("tutorialTolvos"), CATEGORY_COUNT, kNoTutorialTolvos, 0, INT_MAX);
}

void Data::setNewSolution(const std::string& v) {
    newSolution_ = v;
    dispatchEvent(CHANGE_NEW_SOLUTION);
}

void Data::setCurrSwatch(int v) {
    // An index outside the palette selects swatch 0: with 18 swatches 17 is kept, while 18 and -1
    // become 0. The event is sent even if the selection stays the same.
    currSwatch_ = v >= 0 && v < static_cast<int>(Constants::swatches.size()) ? v : 0;
    dispatchEvent(CHANGE_SWATCH);
}

// --- trophies ---

void Data::testTrophy(int index, bool passed) {
    // Awards only what the list does not yet hold, so setters may call this on each change. The
    // index is not checked here and must be one of the Achievements constants.
    if (!passed) return;
    const auto list = trophyList();
    if (!list[static_cast<std::size_t>(index)]) awardTrophy(index);
}

void Data::awardTrophy(int index) {
    // Three routes: without Gamecenter the trophy is marked at once; with it ready the report goes
    // out, and the mark follows in onAchievementComplete(); in between nothing is marked.
    if (index < 0 || index >= TROPHY_COUNT) return;
    if (!gamecenterManager || !gamecenterManager->available) {
        awardTropyLocally(index);
    } else if (!gamecenterManager->ready) {
        // The trophy stays unmarked, so the next setter call whose condition holds tries again.
        platform::trace("Gamecenter supported but not ready");
    } else {
        gamecenterManager->reportAchievement(*achievements[static_cast<std::size_t>(index)]);
    }
}

void Data::awardTropyLocally(int index) {
    if (index < 0 || index >= TROPHY_COUNT) return;
    auto list = trophyList();
    list[static_cast<std::size_t>(index)] = true;
    setTrophyList(list);
    // Set before the event so that TROPHY listeners can read which trophy it was.
    lastTrophy = index;
    dispatchEvent(TROPHY);
}

void Data::onAchievementComplete(platform::Event& e) {
    // The sender is recognised by address, and its position gives the trophy index.
    // awardTropyLocally() drops positions beyond the trophy list.
    for (std::size_t i = 0; i < achievements.size(); ++i)
        if (achievements[i].get() == e.target()) awardTropyLocally(static_cast<int>(i));
}

// --- history ---

void Data::addToHistory(const char* key, int id) {
    auto list = jv::readIdList(history_->get(key));
    // At most MAX_TOLVO_HISTORY + 1 ids, also when a longer list was stored.
    const auto limit = static_cast<std::size_t>(Constants::MAX_TOLVO_HISTORY);
    // Cuts the oldest ids before the new one is added: from 1500 stored ids the first 500 go,
    // leaving 1000 plus the new one. A list of 1001 loses one and ends at 1001 again. Repeated ids
    // are kept.
    if (list.size() > limit) list.erase(list.begin(), list.begin() + static_cast<std::ptrdiff_t>(list.size() - limit));
    list.push_back(id);
    history_->set(key, list);
}

void Data::report(const char* method, int id) {
    if (!gateway) return;
    // Reports are fire and forget: the history already holds them.
    gateway->call(method, json::array({id}), this, [](const json&) {}, [](const json&) {});
}

// History and counter are updated before the report, so a failed call loses nothing locally.
// setSolved() may award a trophy on the way.
void Data::addSolvedTolvo(int id) {
    addToHistory("solvedTolvo", id);
    setSolved(addCounter(solved(), 1));
    report(riddle::RemoteMethods::SOLVED_TOLVO, id);
}

void Data::addPassedTolvo(int id) {
    addToHistory("passedTolvo", id);
    setPassed(addCounter(passed(), 1));
    report(riddle::RemoteMethods::PASSED_TOLVO, id);
}

// Has no counter; retrieveNewTolvo() consults the list itself to refuse these ids, and each batch
// request sends it along.
void Data::addBannedTolvo(int id) {
    addToHistory("bannedTolvo", id);
    report(riddle::RemoteMethods::REPORT_ABUSE, id);
}

void Data::addCreatedTolvo(int id) {
    // Unlike the other lists this one is not shortened, and its length decides the trophies: the
    // first and the fifth created riddle.
    auto list = createdTolvo();
    list.push_back(id);
    history_->set("createdTolvo", list);
    testTrophy(Achievements::TOLVO1CREATE, list.size() > 0);
    testTrophy(Achievements::TOLVO5CREATE, list.size() > 4);
}

// Uses the setters so that listeners hear of each change and a ready leaderboard gets the 0. None
// of these values meets a trophy condition. User id, sound, safe mode, hint points and tutorial
// progress are left as they are.
void Data::reset() {
    setScore(0);
    setSolved(0);
    setAttempts(0);
    setMaxAttempts(0);
    setCurrTolvoAttempts(0);
    setAtFirstTry(0);
    setSequence(0);
    setMultiplier(0);
    setMaxSequence(1);
    setSharedTolvo(0);
    setPassed(0);
    setCurrBg(1);
    history_->set("bannedTolvo", json::array());
    history_->set("passedTolvo", json::array());
    history_->set("solvedTolvo", json::array());
    history_->set("createdTolvo", json::array());
    setFastestTolvo(500);
    setTrophyList(kNoTrophies);
    setFilterArray(kAllFilters);
}

std::string Data::generateRandomAN(int length) {
    std::string out;
    auto& rnd = platform::Random::main();
    // ID_POOL must hold at least 32 characters. A length of 0 or less gives an empty text.
    for (int i = 0; i < length; ++i) out += ID_POOL[rnd.nextInt(32)];
    return out;
}

// --- language and buffers ---

const std::string& Data::languageCode() const {
    // Falls back to language 0, so an index out of range cannot reach past the array.
    return Constants::lanArray[static_cast<std::size_t>(lan >= 0 && lan < Constants::LANGUAGE_COUNT ? lan : 0)];
}

std::string Data::cacheFileName(int categoryIndex) const {
    // The number is the position in the sorted table, not the category id. The language code in
    // front keeps the caches of different languages apart.
    return languageCode() + "_tolvos_" + std::to_string(categoryIndex) + ".txt";
}

void Data::init(int language) {
    // The language comes first because the category tables and the file names below are derived
    // from it. Tables of the former language are dropped and rebuilt on demand.
    lan = language >= 0 && language < Constants::LANGUAGE_COUNT ? language : 0;
    categoryArray_.reset();
    subcategoryArray_.clear();
    disposeBuffers();
    // The old buffers no longer have listeners, so their outstanding stops would not be counted;
    // the count has to start over.
    bufferingBuffers = 0;

    const std::string code = languageCode();
    const auto& categories = categoryArray();
    for (std::size_t i = 0; i < categories.size(); ++i) {
        auto buffer = std::make_shared<DataBuffer>();
        // Listeners are attached before the file and the data source, so an event raised while
        // those are set is not missed.
        buffer->addEventListener(DataBuffer::BUFFER_START, this, &Data::onBufferStart);
        buffer->addEventListener(DataBuffer::BUFFER_STOP, this, &Data::onBufferStop);
        buffer->addEventListener(DataBuffer::BUFFER_ERROR, this, &Data::onBufferError);
        buffers_.push_back(buffer);
        buffer->setFile(DataStorage::fileCache / cacheFileName(static_cast<int>(i)));
        // Code and id are captured by value: a buffer keeps asking for the language and category
        // it was made for.
        const int categoryId = categories[i].id;
        // Made at each send: safe mode and the history lists of that moment.
        buffer->setDataSource(DataBuffer::DataSource{gateway, riddle::RemoteMethods::GET_TOLVOS, [this, code, categoryId] {
                                                          // Held in locals because each getter call returns a
                                                          // new vector, and begin and end must come from the
                                                          // same one.
                                                          const auto solved = solvedTolvo(), banned = bannedTolvo();
                                                          return riddle::BatchRequest{code, categoryId, safeMode(),
                                                                                      {solved.begin(), solved.end()},
                                                                                      {banned.begin(), banned.end()}}
                                                              .arguments();
                                                      }});
    }
}

void Data::disposeBuffers() {
    for (auto& b : buffers_) {
        // Listeners go before dispose(), so an event sent during disposal cannot reach this object
        // while the list is being walked.
        b->removeListenersOf(this);
        b->dispose();
    }
    buffers_.clear();
}

void Data::clear() {
    // Language and category tables stay. init() has to run again before buffered riddles are
    // available.
    bufferingBuffers = 0;
    currTolvo.reset();
    disposeBuffers();
}

void Data::onBufferStart() {
    // Several buffers loading at once appear as one period: start, start, stop, stop sends a
    // single BUFFER_START and a single BUFFER_STOP.
    if (++bufferingBuffers == 1) dispatchEvent(BUFFER_START);
}

void Data::onBufferStop() {
    // A stop without a counted start is ignored. At -1 the next start would only bring the count
    // to 0, and BUFFER_START would not be sent.
    if (bufferingBuffers <= 0) return;
    if (--bufferingBuffers == 0) dispatchEvent(BUFFER_STOP);
}

void Data::onBufferError() { dispatchEvent(BUFFER_ERROR); }

// --- category tables ---

void Data::buildCategoryTables() const {
    // Fills both tables together, so that subcategoryArray_[i] belongs to categoryArray_[i].
    // Entries without a usable id are left out.
    const std::string code = languageCode();
    const auto root = categoryDocument().child("data");
    std::vector<Category> cats;
    for (auto c : root.children("category"))
        if (auto id = idOf(c)) cats.push_back({*id, nameIn(c, code)});
    categoryArray_ = sortedById(std::move(cats));
    subcategoryArray_.clear();
    for (const auto& cat : *categoryArray_) {
        std::vector<Category> subs;
        for (auto c : root.children("category")) {
            if (idOf(c) != cat.id) continue;
            for (auto s : c.child("subcategories").children("sub"))
                if (auto id = idOf(s)) subs.push_back({*id, nameIn(s, code)});
            // Only the first element with this id supplies subcategories, even if the id stands
            // twice.
            break;
        }
        subcategoryArray_.push_back(sortedById(std::move(subs)));
    }
}

const std::vector<Category>& Data::categoryArray() const {
    if (!categoryArray_) buildCategoryTables();
    return *categoryArray_;
}

const std::vector<std::vector<Category>>& Data::subcategoryArray() const {
    // Testing categoryArray_ is enough since both tables are built in one go.
    if (!categoryArray_) buildCategoryTables();
    return subcategoryArray_;
}

// Searches the document itself, so it needs no built tables. The first sub with this id in
// document order wins; an unknown id gives an empty name.
std::string Data::getNameOfSubCategoryById(int id) const {
    const std::string code = languageCode();
    for (auto c : categoryDocument().child("data").children("category"))
        for (auto s : c.child("subcategories").children("sub"))
            if (idOf(s) == id) return nameIn(s, code);
    return {};
}

// --- riddle selection ---

pugi::xml_node Data::currTolvoNode() const { return currTolvo ? currTolvo->child("tolvo") : pugi::xml_node(); }

std::shared_ptr<pugi::xml_document> Data::buildDocument(const json& record, std::string& error) const {
    // On failure the result is null and error tells why. Only object shape, id and drawing are
    // required.
    if (!record.is_object()) {
        error = "the record is not an object";
        return nullptr;
    }
    const auto id = jv::toId(record.value("id", json()));
    if (!id) {
        error = "the record has no usable id";
        return nullptr;
    }
    const auto drawing = record.find("drawing");
    // The type is checked here because get_ref would throw for anything but a string.
    if (drawing == record.end() || !drawing->is_string()) {
        error = "the record has no drawing";
        return nullptr;
    }
    auto plain = riddle::PackedDrawing::unpack(drawing->get_ref<const std::string&>(), &error);
    if (!plain) return nullptr;

    auto doc = std::make_shared<pugi::xml_document>();
    auto tolvo = doc->append_child("tolvo");
    tolvo.append_attribute("id").set_value(std::to_string(*id).c_str());
    tolvo.append_attribute("lan").set_value(languageCode().c_str());
    // A missing field is treated as JSON null. Everything is stored as text, so retrieveNewTolvo()
    // compares category and status as strings.
    for (const char* key : {"category", "subcategory", "solution", "share", "status"})
        tolvo.append_child(key).text().set(jv::toText(record.value(key, json())).c_str());
    tolvo.append_child("drawing").text().set(plain->c_str());
    return doc;
}

void Data::retrieveNewTolvo() {
    // Keeps the object alive to the end of the call, as a listener of the events below might
    // release the last other reference.
    auto self = weak_from_this().lock();
    std::vector<int> candidates;
    const auto filters = filterArray();
    const auto& categories = categoryArray();
    for (std::size_t i = 0; i < filters.size() && i < categories.size(); ++i)
        if (filters[i]) candidates.push_back(static_cast<int>(i));
    // With no category selected there is nothing to draw from, so the request fails without a
    // single try.
    if (candidates.empty()) {
        currTolvo.reset();
        dispatchEvent(TOLVO_ERROR);
        return;
    }

    const std::string code = languageCode();
    const auto& tutorial = TutorialTolvos::forLanguage(code);
    const auto bannedList = bannedTolvo(), solvedList = solvedTolvo();
    // Looked up once per try, hence sets; neither list changes inside the loop.
    const std::unordered_set<int> banned(bannedList.begin(), bannedList.end());
    const std::unordered_set<int> solvedIds(solvedList.begin(), solvedList.end());
    const bool safe = safeMode();
    const auto n = static_cast<double>(candidates.size());

    bool accepted = false;
    for (int attempt = 1; attempt <= MAX_TRIES && !accepted; ++attempt) {
        // Not uniform: with three candidates the middle one comes half the time.
        auto j = StringUtils::roundHalfUp(platform::Random::main().next() * (n - 1));
        // Keeps the index inside the list. With one candidate n - 1 is 0, so that one is chosen.
        j = std::clamp<long long>(j, 0, static_cast<long long>(candidates.size()) - 1);
        const int c = candidates[static_cast<std::size_t>(j)];

        std::optional<json> record;
        bool tutorialTry = false;
        const auto& served = tutorial.category(c);
        const auto k = tutorialCounter(c);
        // The counter doubles as the index of the next record: with three records and a counter of
        // 2, the third is served and 3 is stored; after that the buffer takes over.
        if (k && *k < static_cast<std::int64_t>(served.size())) {
            record = served[static_cast<std::size_t>(*k)];
            // Only this category's counter moves: the others stay as stored.
            auto counters = tutorialStatus->get("tutorialTolvos");
            // Advanced before the record is built, so a tutorial record that cannot be built is
            // not tried again.
            counters[static_cast<std::size_t>(c)] = *k + 1;
            tutorialStatus->set("tutorialTolvos", counters);
            tutorialTry = true;
        } else if (static_cast<std::size_t>(c) < buffers_.size()) {
            record = buffers_[static_cast<std::size_t>(c)]->consume();
        }
        // An empty source uses up a try, and the next try may draw another category.
        if (!record) continue;

        std::string error;
        auto doc = buildDocument(*record, error);
        if (!doc) {
            platform::trace("Parse error " + error);
            currTolvo.reset();
            continue;
        }
        // Tutorial records skip these checks. A buffered record that fails one is not put back,
        // and the next try consumes another.
        if (!tutorialTry) {
            const auto node = doc->child("tolvo");
            const int id = node.attribute("id").as_int();
            const std::string category = node.child("category").text().as_string();
            const std::string expected = std::to_string(categories[static_cast<std::size_t>(c)].id);
            const std::string head = "Tolvo " + std::to_string(id) + " " + node.child("solution").text().as_string();
            if (category != expected) {
                platform::trace(head + " wrong category " + category + " instead of " + expected);
                continue;
            }
            if (banned.count(id)) {
                platform::trace(head + " was reported");
                continue;
            }
            // Solved riddles are refused only in the first SOLVED_CHECK_TRIES tries. Later ones
            // accept them, so a player who has solved most of a category still gets a riddle;
            // reported ones stay refused throughout.
            if (attempt <= SOLVED_CHECK_TRIES && solvedIds.count(id)) {
                platform::trace(head + " was solved");
                continue;
            }
            if (safe && std::string(node.child("status").text().as_string()) == "pending") {
                platform::trace(head + " is pending and we are in safe mode");
                continue;
            }
        }
        currTolvo = std::move(doc);
        accepted = true;
    }
    // Sent after currTolvo is in place, so a TOLVO_READY listener can read the new riddle straight
    // away. After TOLVO_ERROR the former riddle may still be there, unless a record failed to
    // build.
    dispatchEvent(accepted ? TOLVO_READY : TOLVO_ERROR);
}

void Data::trackEvent(const std::string& name) {
    if (flurryManager) flurryManager->trackEvent(name);
}

}  // namespace game
