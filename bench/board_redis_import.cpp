// Sets up a large Redis board in seconds for board_bench.sh --redis: stores names p0, p1, ...
// with a token each and the same spread of scores as bench_board_load, through
// RedisBoardStore::importNames (the store's own layout, many names per script), instead of
// a registration and an upload per name through the routes. Writes every k-th name with its
// token to the sample file the wrk scripts read. Not a Google Benchmark: a tool with a main.
//   bench_board_redis_import --redis redis://127.0.0.1:6379 --names 1000000 --sample out.tsv
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "server/NameRules.h"
#include "server/RedisBoardStore.h"

namespace {

// bench_board_load's spread: a million names share every score about twenty times.
long scoreOf(long i) {
    return static_cast<long>((static_cast<unsigned long>(i) * 2654435761ul) % 50000ul);
}

constexpr const char* kHelp =
    "bench_board_redis_import --redis URL [--prefix P] [--names N] [--sample FILE]\n"
    "                         [--sample-every K]\n"
    "Stores N names with tokens and scores into an empty Redis board, many at a time.\n";

}  // namespace

int main(int argc, char** argv) {
    sd::board::RedisBoardStore::Options store;
    long names = 1000000, sampleEvery = 10;
    std::string samplePath = "names.tsv";
    for (int i = 1; i < argc; ++i) {
        std::string k = argv[i];
        if (k == "-h" || k == "--help") {
            std::fputs(kHelp, stdout);
            return 0;
        }
        if (i + 1 >= argc) {
            std::fprintf(stderr, "%s needs a value\n%s", k.c_str(), kHelp);
            return 2;
        }
        std::string v = argv[++i];
        if (k == "--redis")
            store.url = v;
        else if (k == "--prefix")
            store.keyPrefix = v;
        else if (k == "--names")
            names = std::atol(v.c_str());
        else if (k == "--sample")
            samplePath = v;
        else if (k == "--sample-every")
            sampleEvery = std::max(1L, std::atol(v.c_str()));
        else {
            std::fprintf(stderr, "unknown flag %s\n%s", k.c_str(), kHelp);
            return 2;
        }
    }
    try {
        sd::board::RedisBoardStore board(store);
        if (board.size() != 0) {
            std::fprintf(stderr, "the board at %s already holds names\n", store.url.c_str());
            return 1;
        }
        auto start = std::chrono::steady_clock::now();
        std::vector<sd::board::RedisBoardStore::ImportedName> batch;
        std::ofstream sample(samplePath, std::ios::trunc);
        std::size_t stored = 0;
        constexpr long kBatch = 100000;
        for (long at = 0; at < names; at += kBatch) {
            batch.clear();
            for (long i = at; i < std::min(names, at + kBatch); ++i) {
                std::string name = "p" + std::to_string(i);
                sd::board::Token token = sd::board::Token::generate();
                if (i % sampleEvery == 0) sample << name << '\t' << token.hex() << '\n';
                batch.push_back({name, sd::board::NameRules::foldKey(name), token.hash(),
                                 static_cast<std::int32_t>(scoreOf(i))});
            }
            stored += board.importNames(batch);
        }
        double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        std::printf("imported %zu names in %.1f s: %.0f names/s\n", stored, s,
                    static_cast<double>(stored) / s);
        return stored == static_cast<std::size_t>(names) ? 0 : 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
}
