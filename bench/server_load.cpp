// The local server under load: N clients, each on its own keep-alive
// connection, call "Main/get_tolvos" (a 50-record reply) as fast as they can
// for a few seconds. Prints calls/s, the median and 99th percentile latency
// and the failed calls (an error, or a reply without its 50 records; each
// reply is decoded after its latency is taken) at 4, 16 and 64 clients. Then
// one client's calls beside 2000 connections that trickle their requests a
// byte at a time.
#include <benchmark/benchmark.h>

#include <arpa/inet.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <random>
#include <thread>
#include <vector>

#include "platform/net/amf/AmfPacket.h"
#include "riddle/RemoteMethods.h"
#include "server/GameServer.h"
#include "server/GameStore.h"
#include "server/Gateway.h"
#include "server/PublishDocument.h"
#include "server/SampleRiddles.h"

namespace {

using Clock = std::chrono::steady_clock;

// A server on a fresh database with enough riddles for full 50-record replies.
class LoadServer {
public:
    // Builds from the inside out: the store is opened and filled, the gateway takes a reference to
    // it, and the server takes one to the gateway. The port is bound before the thread starts, so
    // port() is ready once the constructor returns.
    LoadServer() {
        std::random_device rd;
        // The random suffix gives each run its own directory, so an earlier run's database is not
        // picked up.
        dir_ = std::filesystem::temp_directory_path() / ("tolvo-load-" + std::to_string(rd()));
        std::filesystem::create_directories(dir_);
        std::string error;
        store_ = server::GameStore::open((dir_ / "tolvo.sqlite").string(), error);
        if (!store_) throw std::runtime_error(error);
        const auto samples = server::SampleRiddles::all();
        // Eighty riddles leave room above the 50 records that fullReply() demands. The index goes
        // into the solution and the drawing, so no two documents are equal.
        for (int i = 0; i < 80; ++i) {
            server::PublishDocument d;
            d.category = 1;
            d.subcategory = samples[0].subcategory;
            d.language = "en";
            d.solution = "riddle " + std::to_string(i);
            // Two cards, and every drawing a little different, as real ones are.
            d.drawing = samples[static_cast<std::size_t>(i) % samples.size()].drawing + "X" +
                        samples[static_cast<std::size_t>(i + 7) % samples.size()].drawing + "B0A" + std::to_string(i) + ",1:2,2";
            store_->publish(d);
        }
        gateway_ = std::make_unique<server::Gateway>(*store_);
        http_ = std::make_unique<server::GameServer>(*gateway_);
        // Port 0 lets the system pick a free port; the number returned is the one the clients
        // connect to.
        port_ = http_->bind("127.0.0.1", 0);
        if (port_ <= 0) throw std::runtime_error("cannot listen");
        thread_ = std::thread([this] { http_->run(); });
    }
    // The thread must have left run() before the server goes. The rest is released in reverse
    // order of construction, since each object refers to the next, and the directory is removed
    // only once the store has let go of the database.
    ~LoadServer() {
        http_->stop();
        thread_.join();
        http_.reset();
        gateway_.reset();
        store_.reset();
        // With an error code, a failed removal is ignored instead of throwing out of the
        // destructor.
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    int port() const { return port_; }

private:
    std::filesystem::path dir_;
    std::unique_ptr<server::GameStore> store_;
    std::unique_ptr<server::Gateway> gateway_;
    std::unique_ptr<server::GameServer> http_;
    std::thread thread_;
    int port_ = 0;
};

std::string getTolvosRequest() {
    platform::amf::AmfPacket p;
    p.messages.push_back({riddle::RemoteMethods::GET_TOLVOS, "/1",
                          nlohmann::json::array({"en", 1, "n", 0, nlohmann::json::array(), nlohmann::json::array(),
                                                 nlohmann::json::array()})});
    auto bytes = platform::amf::encodeRequest(p);
    return std::string(bytes.begin(), bytes.end());
}

// Every reply is read through: a 200 with fewer records is a failed call.
bool fullReply(const std::string& body) {
    auto packet = platform::amf::decodePacket({reinterpret_cast<const std::uint8_t*>(body.data()), body.size()});
    return !packet.messages.empty() && packet.messages[0].body["data"].size() == 50;
}

// Reorders `v` instead of sorting a copy. The rank is rounded down: for 200 values and q = 0.99,
// 0.99 * 199 = 197.01 picks index 197.
double percentile(std::vector<double>& v, double q) {
    // Also keeps size() - 1 from wrapping round when no call succeeded.
    if (v.empty()) return 0;
    auto k = static_cast<std::size_t>(q * static_cast<double>(v.size() - 1));
    std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(k), v.end());
    return v[k];
}

void BM_GetTolvosUnderLoad(benchmark::State& state) {
    // Static, so the 4, 16 and 64 client runs share one server and its database is filled once.
    static LoadServer server;
    const int clients = static_cast<int>(state.range(0));
    const auto body = getTolvosRequest();
    constexpr auto kRun = std::chrono::seconds(3);
    for (auto _ : state) {
        // Each client appends to its own list, so no lock is needed; the outer vector keeps its
        // size while the threads run.
        std::vector<std::vector<double>> latencies(static_cast<std::size_t>(clients));
        std::atomic<long> failed{0};
        std::atomic<bool> go{false};
        std::vector<std::thread> threads;
        for (int c = 0; c < clients; ++c) {
            threads.emplace_back([&, c] {
                httplib::Client client("127.0.0.1", server.port());
                client.set_keep_alive(true);
                client.set_tcp_nodelay(true);  // as the game's HTTP client does
                client.set_read_timeout(10, 0);
                auto& mine = latencies[static_cast<std::size_t>(c)];
                while (!go) std::this_thread::yield();
                // Taken after the gate opens, so thread creation does not eat into the three
                // seconds. A call begun before the end is still finished and counted.
                const auto end = Clock::now() + kRun;
                while (Clock::now() < end) {
                    const auto t0 = Clock::now();
                    auto res = client.Post(riddle::RemoteMethods::GATEWAY_PATH, body, "application/x-amf");
                    const auto t1 = Clock::now();
                    if (!res || res->status != 200 || !fullReply(res->body)) {
                        // A failed call leaves no latency, so it counts in neither calls_per_s nor
                        // the percentiles.
                        ++failed;
                        continue;
                    }
                    mine.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
                }
            });
        }
        const auto start = Clock::now();
        go = true;
        for (auto& t : threads) t.join();
        // Runs to the last join, so calls that overrun the three seconds are divided by the time
        // really spent: 12600 calls in 3.15 s give 4000 per second.
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        std::vector<double> all;
        for (auto& l : latencies) all.insert(all.end(), l.begin(), l.end());
        state.SetIterationTime(seconds);
        state.counters["calls_per_s"] = static_cast<double>(all.size()) / seconds;
        state.counters["failed"] = static_cast<double>(failed.load());
        state.counters["p50_ms"] = percentile(all, 0.50);
        state.counters["p99_ms"] = percentile(all, 0.99);
        state.counters["max_ms"] = all.empty() ? 0 : *std::max_element(all.begin(), all.end());
    }
}
// One iteration is a whole timed run; the time reported is the one given to SetIterationTime.
BENCHMARK(BM_GetTolvosUnderLoad)->Arg(4)->Arg(16)->Arg(64)->ArgName("clients")->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

// Connections from other loopback addresses (each holds 50, well within the
// server's limit per address) sending half a request, then a byte every 100 ms.
class Tricklers {
public:
    Tricklers(int port, int count) {
        for (int i = 0; i < count; ++i) {
            const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
            sockaddr_in from{}, to{};
            from.sin_family = to.sin_family = AF_INET;
            from.sin_addr.s_addr = htonl(INADDR_LOOPBACK + 1 + static_cast<std::uint32_t>(i / 50));
            to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            to.sin_port = htons(static_cast<std::uint16_t>(port));
            if (::bind(fd, reinterpret_cast<sockaddr*>(&from), sizeof from) != 0 ||
                ::connect(fd, reinterpret_cast<sockaddr*>(&to), sizeof to) != 0) {
                ::close(fd);
                continue;
            }
            const char part[] = "POST /php/fgateway.php HTTP/1.1\r\nHost: x\r\n";
            ::send(fd, part, sizeof part - 1, MSG_NOSIGNAL);
            fds_.push_back(fd);
        }
        thread_ = std::thread([this] {
            while (!stop_) {
                for (int fd : fds_) ::send(fd, "X", 1, MSG_NOSIGNAL | MSG_DONTWAIT);
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
            }
        });
    }
    ~Tricklers() {
        stop_ = true;
        thread_.join();
        for (int fd : fds_) ::close(fd);
    }
    std::size_t count() const { return fds_.size(); }

private:
    std::vector<int> fds_;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

void BM_CallBesideTricklingConnections(benchmark::State& state) {
    LoadServer server;
    Tricklers slow(server.port(), static_cast<int>(state.range(0)));
    std::this_thread::sleep_for(std::chrono::milliseconds(500));  // all accepted and trickling
    httplib::Client client("127.0.0.1", server.port());
    client.set_keep_alive(true);
    client.set_tcp_nodelay(true);
    client.set_read_timeout(10, 0);
    const auto body = getTolvosRequest();
    std::vector<double> latencies;
    long failed = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        auto res = client.Post(riddle::RemoteMethods::GATEWAY_PATH, body, "application/x-amf");
        const double ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
        if (!res || res->status != 200 || !fullReply(res->body)) ++failed;
        latencies.push_back(ms);
        state.SetIterationTime(ms / 1000);
    }
    state.counters["tricklers"] = static_cast<double>(slow.count());
    state.counters["failed"] = static_cast<double>(failed);
    state.counters["p50_ms"] = percentile(latencies, 0.50);
    state.counters["p99_ms"] = percentile(latencies, 0.99);
    state.counters["max_ms"] = latencies.empty() ? 0 : *std::max_element(latencies.begin(), latencies.end());
}
BENCHMARK(BM_CallBesideTricklingConnections)->Arg(2000)->ArgName("tricklers")->Iterations(200)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
