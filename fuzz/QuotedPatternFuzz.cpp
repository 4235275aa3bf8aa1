// Operator text quoted into a LIKE pattern. The literal is read back the way the server reads it (single
// quotes, doubled quotes, backslash escapes), then as a LIKE pattern with the backslash as its escape
// character: the result must be the operator's text with "%" and "_" as its only wildcards, the literal
// must end where the quoting says it ends, and a statement built around it must keep exactly its own
// parameters whatever the text holds.

#include "fuzz/FuzzCheck.h"
#include "platform/data/SqlText.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace {

struct ServerLiteral {
    QString value;
    qsizetype end = 0; // position after the closing quote
};

// A string literal at the start of `text` as the server's lexer reads it with backslash escapes on.
std::optional<ServerLiteral> ReadServerLiteral(const QString& text) {
    if (text.isEmpty() || text.front() != u'\'')
        return std::nullopt;
    ServerLiteral out;
    for (qsizetype i = 1; i < text.size();) {
        const QChar c = text.at(i);
        if (c == u'\\' && i + 1 < text.size()) {
            const QChar e = text.at(i + 1);
            switch (e.unicode()) {
            case u'0':
                out.value += QChar(0);
                break;
            case u'b':
                out.value += QChar(8);
                break;
            case u'n':
                out.value += QChar(10);
                break;
            case u'r':
                out.value += QChar(13);
                break;
            case u't':
                out.value += QChar(9);
                break;
            case u'Z':
                out.value += QChar(26);
                break;
            // Kept with their backslash, for LIKE to read.
            case u'%':
                out.value += QStringLiteral("\\%");
                break;
            case u'_':
                out.value += QStringLiteral("\\_");
                break;
            default:
                out.value += e;
                break;
            }
            i += 2;
        } else if (c == u'\'') {
            if (i + 1 < text.size() && text.at(i + 1) == u'\'') {
                out.value += u'\'';
                i += 2;
                continue;
            }
            out.end = i + 1;
            return out;
        } else {
            out.value += c;
            ++i;
        }
    }
    return std::nullopt; // never closed: the rest of the statement would be inside it
}

// One position of a LIKE pattern: a wildcard or one character that must be there.
struct PatternItem {
    bool wildcard;
    QChar c;
    bool operator==(const PatternItem&) const = default;
};

// LIKE with the backslash as escape character: "\x" is x itself, a backslash at the very end stands for
// itself.
std::vector<PatternItem> ReadLikePattern(const QString& pattern) {
    std::vector<PatternItem> items;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern.at(i);
        if (c == u'\\' && i + 1 < pattern.size())
            items.push_back({false, pattern.at(++i)});
        else
            items.push_back({c == u'%' || c == u'_', c});
    }
    return items;
}

// What the operator meant: "%" and "_" wildcards, everything else itself.
std::vector<PatternItem> Meant(const QString& text) {
    std::vector<PatternItem> items;
    for (const QChar c : text)
        items.push_back({c == u'%' || c == u'_', c});
    return items;
}

void CheckQuoted(const QString& text) {
    const QString quoted = QuotedLikePattern(text);
    const std::optional<ServerLiteral> literal = ReadServerLiteral(quoted);
    FUZZ_CHECK(literal.has_value(), Visible(quoted));
    FUZZ_CHECK(ReadLikePattern(literal->value) == Meant(text),
               Visible(text) + QStringLiteral(" -> ") + Visible(quoted));

    // After the literal comes nothing, or the collation that lets an 8-bit column compare with it.
    const QString rest = quoted.mid(literal->end);
    FUZZ_CHECK(rest.isEmpty() || rest == QStringLiteral(" COLLATE utf8mb4_general_ci"), Visible(quoted));
    bool ascii = true;
    for (const QChar c : text)
        ascii = ascii && c.unicode() < 0x80;
    FUZZ_CHECK(!ascii || rest.isEmpty(), Visible(quoted));

    // Built into a search statement, the text brings no parameter of its own and hides none.
    const QString head = QStringLiteral("Select * from vales where nomecliente like ");
    const QString sql = head + quoted + QStringLiteral(" and data >= :dti -- :no\nand data <= :dtf");
    const ParsedStatement parsed = ParseNamedParameters(sql);
    FUZZ_CHECK(parsed.placeholders == QStringList({QStringLiteral("dti"), QStringLiteral("dtf")}),
               Visible(sql));
    FUZZ_CHECK(parsed.serverText == head + quoted + QStringLiteral(" and data >= ? -- :no\nand data <= ?"),
               Visible(parsed.serverText));
    // A condition added after it lands outside the literal too.
    const QString withCondition = AddCondition(head + quoted, QStringLiteral("codigocliente = :c"));
    FUZZ_CHECK(ParameterNames(withCondition) == QStringList(QStringLiteral("c")), Visible(withCondition));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto* bytes = reinterpret_cast<const char*>(data);
    // As typed or pasted into the search edit.
    CheckQuoted(QString::fromUtf8(bytes, static_cast<qsizetype>(size)));
    // Any UTF-16 code units at all, lone surrogates and controls included.
    QString units;
    for (std::size_t i = 0; i + 1 < size; i += 2)
        units += QChar(static_cast<char16_t>(data[i] | (data[i + 1] << 8)));
    CheckQuoted(units);
    return 0;
}
