#pragma once
// The order of a text column in the user's language. Each row gets a rank, once: the place of its text
// among the column's distinct texts as the collator orders them, texts the collator holds equal sharing
// one rank. Ordering the rows then compares numbers only, and a column that repeats its texts (a
// customer's name on each of their vouchers) costs the collator one key per distinct text, not per row.

#include <cstddef>
#include <cstdint>
#include <vector>

class QCollator;
class RowStore;

struct TextRanks {
    std::vector<std::uint32_t> rank; // by physical row: 0 for null, from 1 up for text
    std::uint32_t highest = 0;       // the highest rank given
    std::size_t distinct = 0;        // how many different texts, byte for byte, the column holds
};

// Ranks every row of text column `column` of `store` under `collator`. Texts are UTF-8; bytes that are
// not rank as the replacement character.
TextRanks RankTexts(const RowStore& store, std::size_t column, const QCollator& collator);

// Puts `rows` (physical rows) in the order of their ranks: lowest first, or highest first when
// `descending`. Rows of equal rank keep the order they had. Linear in rows and ranks.
void OrderByRank(std::vector<std::uint32_t>& rows, const TextRanks& ranks, bool descending);
