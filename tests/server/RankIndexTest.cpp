// The rank index and the name table against simple models: every place, every top list,
// after long random sequences of registrations and improvements with many equal scores.
#include <gtest/gtest.h>

#include <random>
#include <set>
#include <string>
#include <tuple>

#include "server/NameTable.h"
#include "server/RankIndex.h"

using namespace sd::board;

namespace {

// The order the board promises: best score first, then the earlier best.
using Key = std::tuple<std::int64_t, std::uint64_t, RankIndex::Id>;  // (-score, seq, id)

}  // namespace

// Small blocks split and merge all the time; the real size only now and then.
TEST(RankIndex, MatchesASortedModelThroughRandomMoves) {
    for (std::size_t blockSize : {std::size_t{4}, std::size_t{16}, RankIndex::kBlockSize}) {
        SCOPED_TRACE("block size " + std::to_string(blockSize));
        RankIndex index(blockSize);
        std::set<Key> model;
        std::vector<std::optional<Key>> keyOf(3001);
        std::mt19937 rng(7);
        std::uint64_t seq = 1;
        for (int step = 0; step < 30000; ++step) {
            RankIndex::Id id = 1 + rng() % 3000;
            // Scores only go up on the board, but the index must move players either way.
            std::int32_t score = static_cast<std::int32_t>(rng() % 40);
            if (keyOf[id]) model.erase(*keyOf[id]);
            keyOf[id] = Key{-score, seq, id};
            model.insert(*keyOf[id]);
            index.set(id, score, seq++);

            if (step % 97 == 0) {
                RankIndex::Id probe = 1 + rng() % 3000;
                if (keyOf[probe]) {
                    auto expected = std::distance(model.begin(), model.find(*keyOf[probe]));
                    ASSERT_EQ(index.place(probe), static_cast<std::uint64_t>(expected))
                        << "step " << step;
                    ASSERT_EQ(index.score(probe), -std::get<0>(*keyOf[probe]));
                } else {
                    ASSERT_FALSE(index.contains(probe));
                }
            }
            if (step % 1999 == 0) {
                ASSERT_TRUE(index.valid());
                ASSERT_EQ(index.size(), model.size());
                auto top = index.top(150);
                auto it = model.begin();
                for (std::size_t i = 0; i < top.size(); ++i, ++it)
                    ASSERT_EQ(top[i], std::get<2>(*it));
                ASSERT_EQ(top.size(), std::min<std::size_t>(150, model.size()));
            }
        }
        // Every place at the end, each from 0 and none twice.
        std::uint64_t expected = 0;
        for (const Key& k : model) ASSERT_EQ(index.place(std::get<2>(k)), expected++);
    }
}

TEST(RankIndex, EqualScoresKeepTheEarlierBestFirst) {
    RankIndex index;
    index.set(1, 50, 10);
    index.set(2, 50, 11);
    index.set(3, 70, 12);
    index.set(4, 50, 13);
    index.set(5, 0, 1);
    EXPECT_EQ(index.top(10), (std::vector<RankIndex::Id>{3, 1, 2, 4, 5}));
    index.set(2, 70, 14);  // reaches 70 after 3 did
    EXPECT_EQ(index.top(10), (std::vector<RankIndex::Id>{3, 2, 1, 4, 5}));
    EXPECT_EQ(index.place(4), 3u);
    EXPECT_EQ(index.top(2), (std::vector<RankIndex::Id>{3, 2}));
    EXPECT_TRUE(RankIndex().top(5).empty());
}

TEST(NameTable, FindsEveryNameAmongManyAndKeepsBytesExactly) {
    NameTable names(1, 2);
    const int n = 50000;
    for (int i = 1; i <= n; ++i)
        names.add(static_cast<NameTable::Id>(i), "pilot-" + std::to_string(i));
    names.add(n + 1, "测试 a&b");
    names.add(n + 2, "");  // the table itself does not judge names
    for (int i = 1; i <= n; i += 7)
        ASSERT_EQ(names.find("pilot-" + std::to_string(i)), static_cast<NameTable::Id>(i));
    EXPECT_EQ(names.find("测试 a&b"), static_cast<NameTable::Id>(n + 1));
    EXPECT_EQ(names.name(n + 1), "测试 a&b");
    EXPECT_EQ(names.find("测试 a&b "), 0u);
    EXPECT_EQ(names.find("pilot-0"), 0u);
    EXPECT_EQ(names.size(), static_cast<std::size_t>(n + 2));
    EXPECT_THROW(names.add(n + 3, "pilot-5"), std::invalid_argument);
}

TEST(NameTable, SipHashMatchesTheReferenceVectors) {
    const std::uint64_t k0 = 0x0706050403020100ull, k1 = 0x0f0e0d0c0b0a0908ull;
    EXPECT_EQ(NameTable::sipHash(k0, k1, ""), 0x726fdb47dd0e0e31ull);
    std::string fifteen;
    for (char c = 0; c < 15; ++c) fifteen += c;
    EXPECT_EQ(NameTable::sipHash(k0, k1, fifteen), 0xa129ca6149be45e5ull);
}
