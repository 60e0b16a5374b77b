#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>
#include <pugixml.hpp>

#include "game/Achievements.h"
#include "game/utils/FileObject.h"
#include "platform/core/EventDispatcher.h"
#include "platform/net/RemotingConnection.h"

namespace game {

class DataBuffer;
class FlurryManager;
class GamecenterAchievement;
class GamecenterLeaderboard;
class GamecenterManager;
struct CreatedCard;  // one finished card of the riddle being made (create section)

// An entry of the category tables: an id and its name in the current language.
struct Category {
    int id = 0;
    std::string name;
};

// The game's model: the player's persisted values in four files, the current
// language and riddle, the riddle buffers, the server connection and the
// trophies. Every property write stores the value, runs the trophy tests it
// owns and then sends its change event; listeners read Data::data.
class Data : public platform::EventDispatcher {
public:
    static std::shared_ptr<Data> data;

    static constexpr const char* TOLVO_READY = "DataTolvoReady";
    static constexpr const char* TOLVO_ERROR = "DataTolvoError";
    static constexpr const char* BUFFER_START = "XMLBufferStart";
    static constexpr const char* BUFFER_STOP = "XMLBufferStop";
    static constexpr const char* BUFFER_ERROR = "XMLBufferError";
    static constexpr const char* CHANGE_SCORE = "changeScore";
    static constexpr const char* CHANGE_HINT_POINTS = "changeHintPoints";
    static constexpr const char* CHANGE_SEQUENCE = "changeSequence";
    static constexpr const char* CHANGE_MULTIPLIER = "changeMultiplier";
    static constexpr const char* CHANGE_MAX_SEQUENCE = "changeMaxSequence";
    static constexpr const char* CHANGE_BG = "changeBg";
    static constexpr const char* SET_SOUND = "setSound";
    static constexpr const char* CHANGE_NEW_SOLUTION = "changeNewSolution";
    static constexpr const char* CHANGE_SWATCH = "changeSwatch";
    static constexpr const char* TROPHY = "DataTrophy";

    static constexpr const char* SETTINGS_FILE = "settings.txt";
    static constexpr const char* STATS_FILE = "stats.txt";
    static constexpr const char* HISTORY_FILE = "history.txt";
    static constexpr const char* TUTORIAL_FILE = "tutorial.txt";

    static constexpr int MAX_TRIES = 100;
    static constexpr int SOLVED_CHECK_TRIES = 50;
    static constexpr int TROPHY_COUNT = Achievements::COUNT;
    static constexpr int CATEGORY_COUNT = 3;
    static constexpr const char* ID_POOL = "ABCDEFGHJKLMNPQRSTUVWXYZ23456789";

    // The game server's gateway: a setting (the game web host + "/php/fgateway.php").
    static std::string gatewayUrl;
    static constexpr const char* DEFAULT_GATEWAY_URL = "http://127.0.0.1:8642/php/fgateway.php";
    // Makes the connection when the constructor is given none.
    using ConnectionFactory = std::function<std::shared_ptr<platform::RemotingConnection>(const std::string& url)>;
    static ConnectionFactory connectionFactory;

    // `stage` sends the application's activation and deactivation.
    explicit Data(platform::EventDispatcher* stage = nullptr,
                  std::shared_ptr<platform::RemotingConnection> gateway = nullptr);
    ~Data() override;

    // --- lifecycle ---
    void finishInit() {}
    void init(int language);
    void clear();
    void reset();
    // Writes every pending file save now (deactivation, quit).
    void flush();
    // Quitting: writes what is pending and releases the model while the
    // runtime it uses (scheduler, storage) still stands, before the host goes.
    static void shutdown();
    // a + b within the stored range of a counter (0 to INT_MAX): edited files can hold anything.
    static int addCounter(int a, int b);

    // --- settings.txt ---
    std::string userID() const;
    void setUserID(const std::string& v);
    bool sound() const;
    void setSound(bool v);
    std::vector<bool> filterArray() const;
    void setFilterArray(const std::vector<bool>& v);
    int currBg() const;  // 1 to totalBg
    void setCurrBg(int v);
    bool safeMode() const;
    void setSafeMode(bool v);

    // --- stats.txt ---
    int sharedTolvo() const;
    void setSharedTolvo(int v);
    int score() const;
    void setScore(int v);
    int hintPoints() const;
    void setHintPoints(int v);
    int sequence() const;
    void setSequence(int v);
    int multiplier() const;
    void setMultiplier(int v);
    int solved() const;
    void setSolved(int v);
    int attempts() const;
    void setAttempts(int v);
    int maxAttempts() const;
    void setMaxAttempts(int v);
    int currTolvoAttempts() const;
    void setCurrTolvoAttempts(int v);
    int atFirstTry() const;
    void setAtFirstTry(int v);
    int passed() const;
    void setPassed(int v);
    int maxSequence() const;
    void setMaxSequence(int v);
    double fastestTolvo() const;  // seconds; 500 means no record yet
    void setFastestTolvo(double v);
    std::vector<bool> trophyList() const;
    void setTrophyList(const std::vector<bool>& v);

    // --- history.txt (oldest first) ---
    std::vector<int> createdTolvo() const;
    std::vector<int> bannedTolvo() const;
    std::vector<int> solvedTolvo() const;
    std::vector<int> passedTolvo() const;
    void addSolvedTolvo(int id);
    void addPassedTolvo(int id);
    void addBannedTolvo(int id);
    void addCreatedTolvo(int id);

    // --- memory only ---
    const std::string& newSolution() const { return newSolution_; }
    void setNewSolution(const std::string& v);
    int currSwatch() const { return currSwatch_; }
    void setCurrSwatch(int v);

    // --- riddles ---
    void retrieveNewTolvo();
    // The `tolvo` element of currTolvo, or an empty node.
    pugi::xml_node currTolvoNode() const;
    const std::vector<Category>& categoryArray() const;
    const std::vector<std::vector<Category>>& subcategoryArray() const;
    // The subcategory's name in the current language; "" for an id the table lacks.
    std::string getNameOfSubCategoryById(int id) const;
    // The tutorial riddles served so far, by category index.
    std::vector<std::int64_t> tutorialTolvos() const;
    // The counter of one category index, when the stored one is a whole
    // number from 0 up; none means no tutorial riddle for that category.
    std::optional<std::int64_t> tutorialCounter(int categoryIndex) const;
    const std::vector<std::shared_ptr<DataBuffer>>& buffers() const { return buffers_; }
    // The code of the current language ("en" when `lan` is out of range).
    const std::string& languageCode() const;
    // The cache file of a category index in the current language.
    std::string cacheFileName(int categoryIndex) const;

    // --- services ---
    void trackEvent(const std::string& name);
    void awardTrophy(int index);
    void awardTropyLocally(int index);
    static std::string generateRandomAN(int length);

    // Fields.
    std::shared_ptr<platform::RemotingConnection> gateway;
    int lan = 0;
    std::optional<int> totalBg;
    int bufferingBuffers = 0;
    std::string userAnswer;
    std::shared_ptr<pugi::xml_document> currTolvo;
    std::optional<int> newCategory;
    std::optional<int> newSubcategory;
    std::vector<std::shared_ptr<CreatedCard>> createdCards;
    // The share code of the riddle the share screen shows next.
    std::string tolvoBeingShared;
    std::shared_ptr<FileObject> tutorialStatus;
    std::shared_ptr<FlurryManager> flurryManager;
    int lastTrophy = -1;
    std::shared_ptr<GamecenterManager> gamecenterManager;
    std::shared_ptr<GamecenterLeaderboard> scoreLeaderboard;
    std::vector<std::shared_ptr<GamecenterAchievement>> achievements;

private:
    int counter(const FileObject& f, const char* key, int def) const;
    void setCounter(FileObject& f, const char* key, int v);
    void testTrophy(int index, bool passed);
    void addToHistory(const char* key, int id);
    void report(const char* method, int id);
    void disposeBuffers();
    void buildCategoryTables() const;
    std::shared_ptr<pugi::xml_document> buildDocument(const nlohmann::json& record, std::string& error) const;

    void onBufferStart();
    void onBufferStop();
    void onBufferError();
    void onNetError(platform::NetErrorEvent& e);
    void onAchievementComplete(platform::Event& e);
    void onDeactivate();

    platform::WeakRef stage_;
    platform::EventDispatcher* stageRaw_ = nullptr;
    std::shared_ptr<FileObject> settings_;
    std::shared_ptr<FileObject> stats_;
    std::shared_ptr<FileObject> history_;
    std::vector<std::shared_ptr<DataBuffer>> buffers_;
    mutable std::optional<std::vector<Category>> categoryArray_;
    mutable std::vector<std::vector<Category>> subcategoryArray_;
    std::string newSolution_;
    int currSwatch_ = 0;
};

}  // namespace game
