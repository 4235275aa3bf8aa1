// Ranks of a text column under a collator, and the ordering of rows by those ranks.

#include "platform/data/TextOrder.h"
#include "platform/data/RowStore.h"

#include <gtest/gtest.h>

#include <QCollator>
#include <QLocale>
#include <QString>

#include <algorithm>
#include <map>
#include <numeric>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace {

const QLocale kPtBr(QLocale::Portuguese, QLocale::Brazil);

RowStore TextColumn(const std::vector<std::optional<std::string>>& cells) {
    RowStore store({StoreKind::Text});
    for (const auto& cell : cells) {
        const std::size_t row = store.AddRow();
        if (cell)
            store.SetText(0, row, *cell);
    }
    return store;
}

TEST(TextOrderTest, TextsTheCollatorHoldsEqualShareARank) {
    const std::vector<std::optional<std::string>> cells = {
        "ERICA",
        "\xc3\x89RICA", // ÉRICA, the accent as one character
        std::nullopt,
        "E\xcc\x81RICA", // ÉRICA, the accent combining with the letter before it
        "",
        "\xc3\x89RICA",
        "erica",
        std::string("\xff\xfe", 2), // no UTF-8: ranks as replacement characters
        std::nullopt,
    };
    const RowStore store = TextColumn(cells);
    const TextRanks ranks = RankTexts(store, 0, QCollator(kPtBr));
    ASSERT_EQ(ranks.rank.size(), cells.size());
    EXPECT_EQ(ranks.distinct, 6u); // byte for byte: ERICA, ÉRICA twice spelled, "", erica, the bad bytes
    EXPECT_EQ(ranks.highest, 5u);
    EXPECT_EQ(ranks.rank[2], 0u); // null
    EXPECT_EQ(ranks.rank[8], 0u);
    EXPECT_EQ(ranks.rank[4], 1u); // empty text: before every other text, after null
    EXPECT_EQ(ranks.rank[1], ranks.rank[3]);
    EXPECT_EQ(ranks.rank[1], ranks.rank[5]);
    EXPECT_LT(ranks.rank[6], ranks.rank[0]); // erica, ERICA, ÉRICA
    EXPECT_LT(ranks.rank[0], ranks.rank[1]);
    EXPECT_GT(ranks.rank[7], ranks.rank[1]);
}

TEST(TextOrderTest, RanksAgreeWithTheCollatorOverManyRepeatedTexts) {
    // Enough different texts for the table of distinct texts to grow several times, each repeated.
    const char* const stems[] = {"ÁLVARO", "alvaro", "ALVARO", "Érica", "ERICA",
                                 "zé",     "ZÉ",     "Ödön",   "ödön",  "çá"};
    std::vector<std::string> texts;
    for (int i = 0; i < 2500; ++i)
        texts.push_back(std::string(stems[i % std::size(stems)]) + ' ' + std::to_string(i / 7));
    std::vector<std::optional<std::string>> cells;
    for (std::size_t row = 0; row < 6000; ++row)
        cells.push_back(row % 11 == 0 ? std::nullopt : std::optional(texts[(row * 7919) % texts.size()]));
    const RowStore store = TextColumn(cells);
    std::set<std::string> present;
    for (const auto& cell : cells)
        if (cell)
            present.insert(*cell);

    for (const QLocale& locale : {kPtBr, QLocale(QLocale::Swedish, QLocale::Sweden)}) {
        SCOPED_TRACE(locale.name().toStdString());
        const QCollator collator(locale);
        // The expected ranks from the collator's own comparison, without keys.
        std::vector<QString> sorted;
        for (const std::string& t : present)
            sorted.push_back(QString::fromStdString(t));
        std::sort(sorted.begin(), sorted.end(),
                  [&](const QString& a, const QString& b) { return collator.compare(a, b) < 0; });
        std::map<QString, std::uint32_t> expected;
        std::uint32_t rank = 0;
        for (std::size_t i = 0; i < sorted.size(); ++i) {
            if (i == 0 || collator.compare(sorted[i - 1], sorted[i]) != 0)
                ++rank;
            expected[sorted[i]] = rank;
        }

        const TextRanks ranks = RankTexts(store, 0, collator);
        EXPECT_EQ(ranks.highest, rank);
        EXPECT_EQ(ranks.distinct, present.size());
        for (std::size_t row = 0; row < cells.size(); ++row)
            ASSERT_EQ(ranks.rank[row], cells[row] ? expected.at(QString::fromStdString(*cells[row])) : 0u)
                << "row " << row;
    }
}

TEST(TextOrderTest, OrderingByRankIsAStableSortEitherWay) {
    struct Case {
        std::size_t rows;
        std::uint32_t highest;
    };
    const Case cases[] = {{0, 0},    {1, 0},    {1, 3},       {50, 0},
                          {1000, 1}, {1000, 7}, {5000, 4000}, {3000, 100000}};
    std::mt19937 random(20261211);
    for (const Case& c : cases) {
        for (const bool descending : {false, true}) {
            SCOPED_TRACE(std::to_string(c.rows) + " rows, highest rank " + std::to_string(c.highest) +
                         (descending ? ", descending" : ""));
            TextRanks ranks;
            ranks.highest = c.highest;
            for (std::size_t r = 0; r < c.rows + 10; ++r)
                ranks.rank.push_back(std::uniform_int_distribution<std::uint32_t>(0, c.highest)(random));
            // Rows in a shuffled order, a few physical rows missing from the list.
            std::vector<std::uint32_t> rows(c.rows + 10);
            std::iota(rows.begin(), rows.end(), 0u);
            std::shuffle(rows.begin(), rows.end(), random);
            rows.resize(c.rows);

            std::vector<std::uint32_t> expected = rows;
            std::stable_sort(expected.begin(), expected.end(), [&](std::uint32_t a, std::uint32_t b) {
                return descending ? ranks.rank[b] < ranks.rank[a] : ranks.rank[a] < ranks.rank[b];
            });
            OrderByRank(rows, ranks, descending);
            EXPECT_EQ(rows, expected);
        }
    }
}

} // namespace
