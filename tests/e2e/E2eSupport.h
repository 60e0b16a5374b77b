#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "game/Data.h"
#include "game/utils/DataBuffer.h"
#include "platform/net/AmfRemotingConnection.h"
#include "platform/storage/Storage.h"
#include "platform/system/Analytics.h"
#include "riddle/RemoteMethods.h"
#include "server/ServerProcess.h"
#include "server/ServerTestUtil.h"

namespace e2e {

// Steps the virtual clock while the real server answers, until `done` or the rounds run out.
inline bool pumpUntil(const std::function<void()>& step, const std::function<bool()>& done, int rounds = 6000) {
    for (int i = 0; i < rounds && !done(); ++i) {
        step();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return done();
}

// One call's answer (its result or its fault), `pump` running the clock until it comes.
inline nlohmann::json answerOf(platform::RemotingConnection& connection, const std::string& method,
                               const nlohmann::json& args, const std::function<bool(const std::function<bool()>&)>& pump) {
    std::optional<nlohmann::json> answer;
    connection.call(
        method, args, nullptr, [&](const nlohmann::json& r) { answer = r; }, [&](const nlohmann::json& f) { answer = f; });
    EXPECT_TRUE(pump([&] { return answer.has_value(); })) << method << " got no answer";
    return answer.value_or(nlohmann::json());
}

// All three riddle buffers loaded and full.
inline bool buffersFull(const game::Data& data) {
    if (data.buffers().size() != 3 || data.bufferingBuffers != 0) return false;
    for (const auto& b : data.buffers())
        if (b->unusedElements() < b->bufferSize()) return false;
    return true;
}

// The game's connection passed through, each answer shown to `onAnswer`
// first, which hands it on (or not) itself.
class RelayConnection : public platform::RemotingConnection {
public:
    using Answer = std::function<void(const std::string& method, const nlohmann::json& result, const Handler& onResult,
                                      const Handler& onFault)>;

    RelayConnection(std::shared_ptr<platform::RemotingConnection> inner, Answer onAnswer)
        : inner_(std::move(inner)), onAnswer_(std::move(onAnswer)) {}
    CallId call(const std::string& method, const nlohmann::json& args, const Object* owner, Handler onResult,
                Handler onFault) override {
        return inner_->call(
            method, args, owner,
            [this, method, onResult, onFault](const nlohmann::json& r) { onAnswer_(method, r, onResult, onFault); },
            onFault);
    }
    std::size_t pendingCalls() const override { return inner_->pendingCalls(); }

private:
    std::shared_ptr<platform::RemotingConnection> inner_;
    Answer onAnswer_;
};

// A test against the real tolvo-server in a folder of its own: the game's
// files under a root of the test's, its analytics recorded and its gateway
// pointed at the server; TearDown puts the gateway and analytics back.
class ServerTest : public ::testing::Test {
protected:
    // Fatal when the server does not start.
    void startServer(const std::filesystem::path& gameRoot) {
        platform::Storage::overrideRoot(gameRoot);
        platform::setAnalyticsClient(std::make_shared<platform::RecordingAnalytics>());
        server = std::make_unique<servertest::ServerProcess>(TOLVO_SERVER_BIN, serverDir.path().string());
        ASSERT_GT(server->port(), 0) << "banner: " << server->banner();
        game::Data::gatewayUrl =
            platform::AmfRemotingConnection::gatewayUrlForHost(server->host(), riddle::RemoteMethods::GATEWAY_PATH);
    }
    void TearDown() override {
        game::Data::gatewayUrl = game::Data::DEFAULT_GATEWAY_URL;
        platform::setAnalyticsClient(nullptr);
    }

    servertest::TempDir serverDir;
    std::unique_ptr<servertest::ServerProcess> server;
};

}  // namespace e2e
