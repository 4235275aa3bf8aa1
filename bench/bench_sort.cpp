// The client-side order of the voucher list by a text column over a large table, in the user's language.
// Figures in CPU time of the sorting thread, each against a baseline measured in the same run on the same
// rows:
//   - the keys: one rank per row under the collator, a cost of its own;
//   - the sort itself by those keys, against std::stable_sort of the same precomputed keys;
//   - keys and sort together, and SetIndexFieldNames as a whole, against the byte order the data set used
//     before it followed the language (a stable sort of the same column's UTF-8 bytes, nulls first);
//   - the memory the keys take, held and at the peak while they are made.
// Two columns: the customer's name (a few thousand customers, each on many vouchers) and the NF-e key
// (every value different, half of them null), the worst case for keys made once per distinct text.

#include "bench/BenchData.h"
#include "platform/data/MyConnection.h"
#include "platform/data/MyQuery.h"
#include "platform/data/TextOrder.h"
#include "platform/sys/Regional.h"
#include "tests/support/TestDatabase.h"

#include <QCollator>
#include <QLocale>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <numeric>
#include <string>
#include <string_view>
#include <vector>

namespace {

const char* kDatabase = "vb_vales";

// The query with its rows in reach, so that the figures run on exactly the rows the data set holds.
class ValesQuery : public TMyQuery {
public:
    using TDataSet::Store;
    using TMyQuery::TMyQuery;
};

// Milliseconds of this thread's CPU time: sorting is all computation, and the figures must not count
// what else the machine is running.
double CpuMs() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) * 1e3 + static_cast<double>(ts.tv_nsec) / 1e6;
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// The resident set's high-water mark, which ResetPeak brings down to the current resident set.
long long PeakResidentBytes() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmHWM:", 0) == 0)
            return std::atoll(line.c_str() + 6) * 1024;
    return -1;
}
void ResetPeak() {
    std::ofstream("/proc/self/clear_refs") << "5";
}

// The order the data set gave before: nulls first, then a stable sort of the texts' bytes.
std::vector<std::uint32_t> ByteOrder(const RowStore& store, std::size_t column) {
    std::vector<std::string_view> keys(store.RowCount());
    for (std::size_t r = 0; r < keys.size(); ++r)
        keys[r] = store.Text(column, r);
    std::vector<std::uint32_t> order(store.RowCount());
    std::iota(order.begin(), order.end(), 0u);
    const auto firstValue = std::stable_partition(order.begin(), order.end(),
                                                  [&](std::uint32_t r) { return store.IsNull(column, r); });
    std::stable_sort(firstValue, order.end(),
                     [&](std::uint32_t a, std::uint32_t b) { return keys[a] < keys[b]; });
    return order;
}

struct Figures {
    std::vector<double> keys, sort, stdSort, whole, bytes;
    std::size_t distinct = 0, nulls = 0;
    long long keyPeak = 0;
    std::size_t keyBytes = 0;
};

// Checks that the data set shows exactly `expected` and that neighbours are in the collator's order;
// a figure of a wrong order would mean nothing.
bool Agrees(ValesQuery& q, const std::vector<std::uint32_t>& expected, std::size_t column,
            const QCollator& collator) {
    const RowStore& store = q.Store();
    const std::size_t key = static_cast<std::size_t>(q.FieldByName("controle")->StoreColumn());
    std::size_t i = 0;
    for (q.First(); !q.Eof(); q.Next(), ++i)
        if (i >= expected.size() || q.FieldByName("controle")->AsInteger() != store.Int(key, expected[i]))
            return false;
    if (i != expected.size())
        return false;
    const auto text = [&](std::uint32_t r) {
        const std::string_view t = store.Text(column, r);
        return QString::fromUtf8(t.data(), static_cast<qsizetype>(t.size()));
    };
    const std::size_t step = std::max<std::size_t>(1, expected.size() / 20000);
    for (std::size_t j = 0; j + 1 < expected.size(); j += step) {
        const std::uint32_t a = expected[j], b = expected[j + 1];
        if (store.IsNull(column, b) && !store.IsNull(column, a))
            return false;
        if (!store.IsNull(column, a) && !store.IsNull(column, b) && collator.compare(text(a), text(b)) > 0)
            return false;
    }
    return true;
}

bool Measure(ValesQuery& q, const QString& fieldName, const QCollator& collator, int runs, Figures& f) {
    const std::size_t column = static_cast<std::size_t>(q.FieldByName(fieldName)->StoreColumn());
    const RowStore& store = q.Store();
    for (int run = 0; run < runs; ++run) {
        double t0 = CpuMs();
        const std::vector<std::uint32_t> bytes = ByteOrder(store, column);
        f.bytes.push_back(CpuMs() - t0);

        const long long before = ResidentBytes();
        ResetPeak();
        t0 = CpuMs();
        const TextRanks ranks = RankTexts(store, column, collator);
        f.keys.push_back(CpuMs() - t0);
        f.keyPeak = std::max(f.keyPeak, PeakResidentBytes() - before);
        f.keyBytes = ranks.rank.capacity() * sizeof(std::uint32_t);
        f.distinct = ranks.distinct;
        f.nulls = static_cast<std::size_t>(std::count(ranks.rank.begin(), ranks.rank.end(), 0u));

        std::vector<std::uint32_t> ours(store.RowCount());
        std::iota(ours.begin(), ours.end(), 0u);
        t0 = CpuMs();
        OrderByRank(ours, ranks, false);
        f.sort.push_back(CpuMs() - t0);

        std::vector<std::uint32_t> baseline(store.RowCount());
        std::iota(baseline.begin(), baseline.end(), 0u);
        t0 = CpuMs();
        std::stable_sort(baseline.begin(), baseline.end(),
                         [&](std::uint32_t a, std::uint32_t b) { return ranks.rank[a] < ranks.rank[b]; });
        f.stdSort.push_back(CpuMs() - t0);
        if (ours != baseline) {
            std::fprintf(stderr, "%s: the two sorts by the same keys differ\n", qPrintable(fieldName));
            return false;
        }

        q.SetIndexFieldNames(QString());
        t0 = CpuMs();
        q.SetIndexFieldNames(fieldName);
        f.whole.push_back(CpuMs() - t0);
        if (run == 0 && !Agrees(q, ours, column, collator)) {
            std::fprintf(stderr, "%s: the data set's order is not the collator's\n", qPrintable(fieldName));
            return false;
        }
    }
    return true;
}

void Print(const char* column, const Figures& f, std::size_t rows) {
    const double keys = Median(f.keys), sort = Median(f.sort), stdSort = Median(f.stdSort);
    const double whole = Median(f.whole), bytes = Median(f.bytes);
    std::printf("%s: %zu distinct texts, %zu nulls\n", column, f.distinct, f.nulls);
    std::printf("  keys (a rank per row): %.0f ms\n", keys);
    std::printf(
        "  sort by the keys: %.0f ms, std::stable_sort of the same keys %.0f ms, ratio %.2f (goal <= 1.50)\n",
        sort, stdSort, sort / stdSort);
    std::printf(
        "  byte order as before (stable sort of the UTF-8 bytes): %.0f ms; keys + sort %.0f ms, ratio %.2f; "
        "SetIndexFieldNames %.0f ms, ratio %.2f\n",
        bytes, keys + sort, (keys + sort) / bytes, whole, whole / bytes);
    std::printf("  memory: keys held %.1f MiB (%.1f bytes a row), peak while making them +%.1f MiB\n",
                static_cast<double>(f.keyBytes) / 1048576.0,
                static_cast<double>(f.keyBytes) / static_cast<double>(rows),
                static_cast<double>(f.keyPeak) / 1048576.0);
}

} // namespace

int main(int argc, char** argv) {
    const long rows = argc > 1 ? std::atol(argv[1]) : 1000000;
    const int runs = argc > 2 ? std::atoi(argv[2]) : 3;
    EnsureBenchVales(kDatabase, rows, 20261211);

    // The shop's language, whatever the machine running the bench is set to.
    const QLocale locale(QLocale::Portuguese, QLocale::Brazil);
    const ScopedFormatSettings settings(locale);
    const QCollator collator(locale.collation());

    const ServerAddress server = TestServer();
    TMyConnection connection;
    connection.Server = QString::fromStdString(server.host);
    connection.Port = static_cast<int>(server.port);
    connection.Database = kDatabase;
    connection.Password = QString::fromStdString(server.password);
    ValesQuery q("FrmVales", "MyVales", &connection);
    q.AddField<TAutoIncField>("controle");
    q.AddField<TStringField>("nomecliente", 50);
    q.AddField<TStringField>("chave", 50);
    q.SQL.SetText("Select controle, nomecliente, chave from vales");
    q.Open();
    if (q.RecordCount() != rows) {
        std::fprintf(stderr, "expected %ld rows, got %d\n", rows, q.RecordCount());
        return 1;
    }

    Figures names, keys;
    if (!Measure(q, "nomecliente", collator, runs, names) || !Measure(q, "chave", collator, runs, keys))
        return 1;
    std::printf("rows: %ld, locale: %s, runs: %d (medians); the data set holds %.1f MiB\n", rows,
                qPrintable(locale.name()), runs, static_cast<double>(q.BytesHeld()) / 1048576.0);
    Print("nomecliente", names, static_cast<std::size_t>(rows));
    Print("chave", keys, static_cast<std::size_t>(rows));
    return 0;
}
