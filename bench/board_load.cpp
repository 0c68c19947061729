// Loads names into a running leaderboard server through its real routes: each name is
// registered (setname) and then given a score (updateScoreByName with its token), over
// many keep-alive connections at once. Writes every k-th name with its token to a file
// for the wrk scripts of board_bench.sh. Not a Google Benchmark: a loader with a main.
//   bench_board_load --port 47600 --names 1000000 --connections 256 --sample out.tsv
// With --second-port (a second server on the same Redis), each name is registered through
// one server and its score uploaded through the other.
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

struct Options {
    std::string host = "127.0.0.1";
    int port = 47600;
    int secondPort = 0;
    long names = 1000000;
    int connections = 256;
    long sampleEvery = 10;
    std::string samplePath = "names.tsv";
};

// Scores spread over 0..49999, so a million names share every score about twenty times:
// ties are the common case, as on a real board.
long scoreOf(long i) {
    return static_cast<long>((static_cast<unsigned long>(i) * 2654435761ul) % 50000ul);
}

std::string tokenFrom(const std::string& body) {
    const std::string key = "\"token\":\"";
    auto at = body.find(key);
    if (at == std::string::npos) return {};
    return body.substr(at + key.size(), 32);
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    for (int i = 1; i + 1 < argc; i += 2) {
        std::string k = argv[i], v = argv[i + 1];
        if (k == "--host")
            o.host = v;
        else if (k == "--port")
            o.port = std::atoi(v.c_str());
        else if (k == "--second-port")
            o.secondPort = std::atoi(v.c_str());
        else if (k == "--names")
            o.names = std::atol(v.c_str());
        else if (k == "--connections")
            o.connections = std::atoi(v.c_str());
        else if (k == "--sample-every")
            o.sampleEvery = std::atol(v.c_str());
        else if (k == "--sample")
            o.samplePath = v;
        else {
            std::fprintf(stderr, "unknown flag %s\n", k.c_str());
            return 2;
        }
    }

    std::atomic<long> done{0}, failures{0};
    std::mutex sampleMutex;
    std::ofstream sample(o.samplePath, std::ios::trunc);
    auto start = std::chrono::steady_clock::now();
    std::vector<std::thread> workers;
    for (int t = 0; t < o.connections; ++t) {
        workers.emplace_back([&, t] {
            const int other = o.secondPort ? o.secondPort : o.port;
            httplib::Client c(o.host, t % 2 ? other : o.port);
            httplib::Client u(o.host, t % 2 ? o.port : other);
            for (httplib::Client* x : {&c, &u}) {
                x->set_keep_alive(true);
                x->set_tcp_nodelay(true);
                x->set_read_timeout(30, 0);
            }
            std::string lines;
            for (long i = t; i < o.names; i += o.connections) {
                std::string name = "p" + std::to_string(i);
                auto reg =
                    c.Post("/morvu/setname", "name=" + name, "application/x-www-form-urlencoded");
                std::string token = reg && reg->status == 200 ? tokenFrom(reg->body) : "";
                if (token.size() != 32) {
                    if (++failures <= 5)
                        std::fprintf(
                            stderr, "setname %s failed: %s\n", name.c_str(),
                            reg ? reg->body.c_str() : httplib::to_string(reg.error()).c_str());
                    continue;
                }
                std::string body =
                    "name=" + name + "&score=" + std::to_string(scoreOf(i)) + "&token=" + token;
                auto up =
                    u.Post("/morvu/updateScoreByName", body, "application/x-www-form-urlencoded");
                if (!up || up->status != 200 || up->body.find("\"code\":0") == std::string::npos)
                    ++failures;
                if (i % o.sampleEvery == 0) lines += name + "\t" + token + "\n";
                long n = ++done;
                if (n % 100000 == 0) {
                    double s =
                        std::chrono::duration<double>(std::chrono::steady_clock::now() - start)
                            .count();
                    std::fprintf(stderr, "  %ld names in %.1f s\n", n, s);
                }
            }
            std::lock_guard lock(sampleMutex);
            sample << lines;
        });
    }
    for (auto& w : workers) w.join();
    double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("loaded %ld names (%ld failures) in %.1f s: %.0f durable writes/s\n", done.load(),
                failures.load(), s, 2.0 * static_cast<double>(done.load()) / s);
    return failures.load() == 0 ? 0 : 1;
}
