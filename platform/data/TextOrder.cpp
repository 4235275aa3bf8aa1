#include "platform/data/TextOrder.h"

#include "platform/data/RowStore.h"

#include <QCollator>
#include <QString>

#include <algorithm>
#include <functional>
#include <string_view>

namespace {

// The distinct texts of a column, each numbered in the order it first appears. Open addressing over
// views into the store's arena: no copy of any text, four bytes a cell.
class DistinctTexts {
public:
    std::uint32_t IdOf(std::string_view text) {
        const std::size_t hash = std::hash<std::string_view>{}(text);
        const std::size_t mask = cells_.size() - 1;
        std::size_t at = hash & mask;
        while (const std::uint32_t cell = cells_[at]) {
            if (hashes_[cell - 1] == hash && texts_[cell - 1] == text)
                return cell - 1;
            at = (at + 1) & mask;
        }
        texts_.push_back(text);
        hashes_.push_back(hash);
        cells_[at] = static_cast<std::uint32_t>(texts_.size());
        if (texts_.size() * 2 > cells_.size())
            Grow();
        return static_cast<std::uint32_t>(texts_.size() - 1);
    }
    // The texts by number; the table is spent.
    std::vector<std::string_view> Texts() && { return std::move(texts_); }

private:
    void Grow() {
        std::vector<std::uint32_t> cells(cells_.size() * 2, 0);
        const std::size_t mask = cells.size() - 1;
        for (std::size_t id = 0; id < texts_.size(); ++id) {
            std::size_t at = hashes_[id] & mask;
            while (cells[at] != 0)
                at = (at + 1) & mask;
            cells[at] = static_cast<std::uint32_t>(id + 1);
        }
        cells_.swap(cells);
    }

    std::vector<std::uint32_t> cells_ = std::vector<std::uint32_t>(1024, 0); // id + 1; 0 is free
    std::vector<std::string_view> texts_;
    std::vector<std::size_t> hashes_;
};

} // namespace

TextRanks RankTexts(const RowStore& store, std::size_t column, const QCollator& collator) {
    TextRanks ranks;
    ranks.rank.resize(store.RowCount());
    // First pass: each row holds 1 + the number of its distinct text, or 0 for null.
    std::vector<std::uint32_t> rankOfText;
    {
        std::vector<std::string_view> texts;
        {
            DistinctTexts table;
            for (std::size_t row = 0; row < ranks.rank.size(); ++row)
                ranks.rank[row] = store.IsNull(column, row) ? 0 : table.IdOf(store.Text(column, row)) + 1;
            texts = std::move(table).Texts(); // the lookup cells go before the keys come
        }
        ranks.distinct = texts.size();

        // The collator's key of each distinct text, then those keys in order; equal keys share a rank.
        struct Keyed {
            QCollatorSortKey key;
            std::uint32_t text;
        };
        std::vector<Keyed> keyed;
        keyed.reserve(texts.size());
        for (std::uint32_t id = 0; id < texts.size(); ++id) {
            const std::string_view t = texts[id];
            keyed.push_back(
                {collator.sortKey(QString::fromUtf8(t.data(), static_cast<qsizetype>(t.size()))), id});
        }
        std::sort(keyed.begin(), keyed.end(),
                  [](const Keyed& a, const Keyed& b) { return a.key.compare(b.key) < 0; });
        rankOfText.resize(keyed.size());
        for (std::size_t i = 0; i < keyed.size(); ++i) {
            if (i == 0 || keyed[i - 1].key.compare(keyed[i].key) != 0)
                ++ranks.highest;
            rankOfText[keyed[i].text] = ranks.highest;
        }
    }
    for (std::uint32_t& r : ranks.rank)
        if (r != 0)
            r = rankOfText[r - 1];
    return ranks;
}

void OrderByRank(std::vector<std::uint32_t>& rows, const TextRanks& ranks, bool descending) {
    const std::uint32_t highest = ranks.highest;
    const auto place = [&](std::uint32_t row) {
        return descending ? highest - ranks.rank[row] : ranks.rank[row];
    };
    // Where each place's rows begin, then every row to the next free slot of its place, in the order the
    // rows come: that keeps rows of equal rank in their order.
    std::vector<std::uint32_t> next(std::size_t{highest} + 2, 0);
    for (std::uint32_t row : rows)
        ++next[place(row) + std::size_t{1}];
    for (std::size_t p = 1; p < next.size(); ++p)
        next[p] += next[p - 1];
    std::vector<std::uint32_t> ordered(rows.size());
    for (std::uint32_t row : rows)
        ordered[next[place(row)]++] = row;
    rows.swap(ordered);
}
