// Statement text as the data layer reads it before sending: named parameters become "?" marks, and a
// condition is added to the top-level WHERE. Properties: every "?" sent stands for one named parameter
// and putting the names back gives the statement as written; what is sent holds no parameter left to
// bind; a condition added to a statement that ends outside any literal or comment keeps its parameter,
// and the statement keeps all of its own.

#include "fuzz/FuzzCheck.h"
#include "platform/data/SqlText.h"

#include <algorithm>
#include <cstdint>

namespace {

QStringList Sorted(QStringList names) {
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The program's statements hold no "?" of their own: every mark sent is a parameter.
    QString sql = QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    sql.remove(u'?');

    const ParsedStatement parsed = ParseNamedParameters(sql);
    FUZZ_CHECK(parsed.serverText.count(u'?') == parsed.placeholders.size(), Visible(sql));
    QString rebuilt;
    qsizetype next = 0;
    for (const QChar c : parsed.serverText) {
        if (c != u'?') {
            rebuilt += c;
            continue;
        }
        const QString& name = parsed.placeholders.at(next++);
        FUZZ_CHECK(!name.isEmpty() && std::all_of(name.begin(), name.end(),
                                                  [](QChar n) { return n.isLetterOrNumber() || n == u'_'; }),
                   Visible(name));
        rebuilt += u':' + name;
    }
    FUZZ_CHECK(rebuilt == sql, Visible(sql) + QStringLiteral("\nrebuilt as\n") + Visible(rebuilt));
    FUZZ_CHECK(ParseNamedParameters(parsed.serverText).placeholders.isEmpty(), Visible(parsed.serverText));

    // Each name once, in order of first appearance, without regard to case.
    const QStringList names = ParameterNames(sql);
    for (const QString& p : parsed.placeholders)
        FUZZ_CHECK(names.contains(p, Qt::CaseInsensitive), Visible(p));
    for (qsizetype i = 0; i < names.size(); ++i)
        for (qsizetype j = 0; j < i; ++j)
            FUZZ_CHECK(names[i].compare(names[j], Qt::CaseInsensitive) != 0, Visible(names[i]));

    // A statement whose end is code (a parameter written after it is seen) takes a condition there.
    const QString probe = QStringLiteral("zz_probe");
    if (!ParseNamedParameters(sql + QStringLiteral(" :") + probe).placeholders.contains(probe))
        return 0;
    const QString condition = QStringLiteral("zz_column = :zz_added");
    const QString joined = AddCondition(sql, condition);
    FUZZ_CHECK(joined.contains(condition), Visible(joined));
    QStringList expected = parsed.placeholders;
    expected << QStringLiteral("zz_added");
    FUZZ_CHECK(Sorted(ParseNamedParameters(joined).placeholders) == Sorted(expected),
               Visible(sql) + QStringLiteral("\nbecame\n") + Visible(joined));
    // The joined statement still ends in code.
    FUZZ_CHECK(ParseNamedParameters(joined + QStringLiteral(" :") + probe).placeholders.contains(probe),
               Visible(joined));
    return 0;
}
