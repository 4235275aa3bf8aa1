// The row store on its own: chunk edges, chunks never allocated for nulls, the text arena, the null bits.

#include "platform/data/RowStore.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr std::size_t kChunk = RowStore::kRowsPerChunk;

RowStore StoreWithRows(std::vector<StoreKind> kinds, std::size_t rows) {
    RowStore store(std::move(kinds));
    for (std::size_t r = 0; r < rows; ++r)
        EXPECT_EQ(store.AddRow(), r);
    return store;
}

// A value of each kind that tells row `row` apart from its neighbours.
struct KindCase {
    const char* name;
    StoreKind kind;
    void (*set)(RowStore&, std::size_t row);
    bool (*holds)(const RowStore&, std::size_t row);
};

const KindCase kKinds[] = {
    {"Int32", StoreKind::Int32,
     [](RowStore& s, std::size_t r) { s.SetInt(0, r, -static_cast<std::int64_t>(r) - 2'000'000'000); },
     [](const RowStore& s, std::size_t r) {
         return s.Int(0, r) == -static_cast<std::int64_t>(r) - 2'000'000'000;
     }},
    {"Int64", StoreKind::Int64,
     [](RowStore& s, std::size_t r) {
         s.SetInt(0, r, (std::int64_t{1} << 40) + static_cast<std::int64_t>(r));
     },
     [](const RowStore& s, std::size_t r) {
         return s.Int(0, r) == (std::int64_t{1} << 40) + static_cast<std::int64_t>(r);
     }},
    {"Double", StoreKind::Double,
     [](RowStore& s, std::size_t r) { s.SetReal(0, r, static_cast<double>(r) + 0.25); },
     [](const RowStore& s, std::size_t r) { return s.Real(0, r) == static_cast<double>(r) + 0.25; }},
    {"Date", StoreKind::Date,
     [](RowStore& s, std::size_t r) { s.SetDay(0, r, 45000 + static_cast<std::int32_t>(r)); },
     [](const RowStore& s, std::size_t r) { return s.Day(0, r) == 45000 + static_cast<std::int32_t>(r); }},
    {"DateTime", StoreKind::DateTime,
     [](RowStore& s, std::size_t r) { s.SetReal(0, r, 45000.5 + static_cast<double>(r)); },
     [](const RowStore& s, std::size_t r) { return s.Real(0, r) == 45000.5 + static_cast<double>(r); }},
    {"Text", StoreKind::Text, [](RowStore& s, std::size_t r) { s.SetText(0, r, "row " + std::to_string(r)); },
     [](const RowStore& s, std::size_t r) { return s.Text(0, r) == "row " + std::to_string(r); }},
};

TEST(RowStoreTest, CellsAtTheChunkEdgesKeepTheirValuesAndTheirNeighboursStayNull) {
    const std::size_t edges[] = {0, kChunk - 1, kChunk, kChunk + 1, 2 * kChunk - 1, 2 * kChunk};
    for (const KindCase& k : kKinds) {
        SCOPED_TRACE(k.name);
        RowStore store = StoreWithRows({k.kind}, 2 * kChunk + 2);
        for (std::size_t row : edges)
            k.set(store, row);
        for (std::size_t row = 0; row < store.RowCount(); ++row) {
            const bool set = std::find(std::begin(edges), std::end(edges), row) != std::end(edges);
            ASSERT_EQ(store.IsNull(0, row), !set) << "row " << row;
            if (set) {
                EXPECT_TRUE(k.holds(store, row)) << "row " << row;
            }
        }
    }
}

TEST(RowStoreTest, NullCellsReadAsZeroOrEmpty) {
    RowStore store =
        StoreWithRows({StoreKind::Int64, StoreKind::Double, StoreKind::Date, StoreKind::Text}, kChunk + 1);
    store.SetInt(0, 1, 7); // the first chunk exists, the second does not
    for (std::size_t row : {std::size_t{0}, kChunk}) {
        EXPECT_EQ(store.Int(0, row), 0);
        EXPECT_EQ(store.Real(1, row), 0.0);
        EXPECT_EQ(store.Day(2, row), 0);
        EXPECT_TRUE(store.Text(3, row).empty());
    }
}

TEST(RowStoreTest, ChunksWhoseCellsAreAllNullAreNeverAllocated) {
    auto held = [](std::vector<std::size_t> rowsSet) {
        RowStore store = StoreWithRows({StoreKind::Double, StoreKind::Text, StoreKind::Int32}, 3 * kChunk);
        for (std::size_t row : rowsSet)
            store.SetReal(0, row, 1.5);
        store.SetNull(2, kChunk); // clearing a cell of a chunk that was never needed allocates nothing
        return store.BytesHeld();
    };
    EXPECT_EQ(held({}), 0u);
    const std::size_t oneChunk = held({0});
    EXPECT_GT(oneChunk, 0u);
    EXPECT_EQ(held({0, kChunk - 1}), oneChunk);
    EXPECT_EQ(held({2 * kChunk}), oneChunk); // the two chunks before it cost nothing
    EXPECT_EQ(held({kChunk - 1, kChunk}), 2 * oneChunk);
    EXPECT_EQ(held({0, kChunk, 2 * kChunk + 5}), 3 * oneChunk);
}

TEST(RowStoreTest, NullBitsOfEachRowAndColumnAreIndependent) {
    RowStore store = StoreWithRows({StoreKind::Int32, StoreKind::Int32}, 2 * kChunk + 3);
    // Every third row of column 0 and every fifth of column 1, across byte and chunk boundaries.
    for (std::size_t row = 0; row < store.RowCount(); ++row) {
        if (row % 3 == 0)
            store.SetInt(0, row, 1);
        if (row % 5 == 0)
            store.SetInt(1, row, 1);
    }
    // Nulling single cells must not touch the bits beside them.
    for (std::size_t row : {std::size_t{9}, kChunk - 1, kChunk + 2, 2 * kChunk + 1})
        store.SetNull(0, row);
    for (std::size_t row = 0; row < store.RowCount(); ++row) {
        const bool nulled = row == 9 || row == kChunk - 1 || row == kChunk + 2 || row == 2 * kChunk + 1;
        ASSERT_EQ(store.IsNull(0, row), row % 3 != 0 || nulled) << "row " << row;
        ASSERT_EQ(store.IsNull(1, row), row % 5 != 0) << "row " << row;
    }
    store.SetInt(0, 9, 4); // a nulled cell takes a value again
    EXPECT_FALSE(store.IsNull(0, 9));
    EXPECT_EQ(store.Int(0, 9), 4);
}

TEST(RowStoreTest, TextArenaKeepsEveryValueWhole) {
    // Lengths around the length prefix's byte boundaries, a value with its own block, and bytes that are
    // no text at all.
    const std::string values[] = {
        std::string(),
        "a",
        std::string(127, 'x'),
        std::string(128, 'y'),
        std::string(16383, 'z'),
        std::string(16384, 'w'),
        std::string(300'000, 'L'), // more than a quarter of a block: a block of its own
        std::string("nul\0inside", 10),
        "Conceição Ação",
        std::string("\xff\xfe\x00\x80", 4),
    };
    RowStore store = StoreWithRows({StoreKind::Text}, std::size(values));
    for (std::size_t row = 0; row < std::size(values); ++row)
        store.SetText(0, row, values[row]);
    for (std::size_t row = 0; row < std::size(values); ++row) {
        EXPECT_FALSE(store.IsNull(0, row)) << "row " << row; // empty text is a value, not null
        EXPECT_EQ(store.Text(0, row), values[row]) << "row " << row;
    }
}

TEST(RowStoreTest, TextViewsStayValidWhileTheArenaGrows) {
    RowStore store({StoreKind::Text});
    std::vector<std::string_view> views;
    const std::size_t rows = 3 * kChunk;
    // About 3 MiB: several ordinary blocks, one value of its own block in between.
    for (std::size_t row = 0; row < rows; ++row) {
        store.AddRow();
        const std::string text =
            row == kChunk ? std::string(400'000, 'B') : std::string(250, char('a' + row % 26));
        store.SetText(0, row, text);
        views.push_back(store.Text(0, row));
    }
    for (std::size_t row = 0; row < rows; ++row) {
        const std::string expected =
            row == kChunk ? std::string(400'000, 'B') : std::string(250, char('a' + row % 26));
        ASSERT_EQ(views[row], expected) << "row " << row;
    }
    EXPECT_GE(store.BytesHeld(), rows * 250);
}

TEST(RowStoreTest, ReplacingATextAndClearingTheStore) {
    RowStore store = StoreWithRows({StoreKind::Text, StoreKind::Int64}, kChunk + 1);
    store.SetText(0, kChunk, "first");
    store.SetText(0, kChunk, "second, longer");
    EXPECT_EQ(store.Text(0, kChunk), "second, longer");
    store.SetText(0, kChunk, "");
    EXPECT_FALSE(store.IsNull(0, kChunk));
    EXPECT_TRUE(store.Text(0, kChunk).empty());
    store.SetNull(0, kChunk);
    EXPECT_TRUE(store.IsNull(0, kChunk));

    store.SetInt(1, 0, 5);
    store.Clear();
    EXPECT_EQ(store.RowCount(), 0u);
    EXPECT_EQ(store.BytesHeld(), 0u);
    EXPECT_EQ(store.ColumnCount(), 2u);
    // The cleared store takes rows again, none of the old values showing through.
    EXPECT_EQ(store.AddRow(), 0u);
    EXPECT_TRUE(store.IsNull(1, 0));
    store.SetText(0, 0, "again");
    EXPECT_EQ(store.Text(0, 0), "again");
}

} // namespace
