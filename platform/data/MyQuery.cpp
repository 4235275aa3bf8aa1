/*
 * Loads MySQL results into a TDataSet's row store and writes edited rows back as INSERT, UPDATE
 * and DELETE statements on the table the result named. Statement text lives in TSQLText, and every
 * change to it closes the query and rebuilds the parameter list, keeping the values of names that
 * recur. Opening parses named parameters, binds them through ValuesFor and streams the result
 * through Loader, which also records the source table, the key column and the table column behind
 * each field. InternalPost, InternalDelete and RefreshQuick all rely on what the last open
 * recorded. A detail query adds a condition on DetailFields and re-reads on master events,
 * skipping a record change that keeps the link value.
 */
#include "platform/data/MyQuery.h"

#include "platform/data/DataError.h"
#include "platform/data/DataSource.h"
#include "platform/data/MyConnection.h"
#include "platform/data/SqlText.h"
#include "platform/sys/DateTime.h"

#include <charconv>
#include <cmath>

namespace {

// Doubling each backtick keeps the name from ending the quoting early: a`b becomes `a``b`.
QString QuoteName(const QString& name) {
    QString n = name;
    n.replace(u'`', QStringLiteral("``"));
    return u'`' + n + u'`';
}

// The function clears ok and returns 0 at the first position that is past the end or not a digit;
// it never sets ok back to true, so callers can chain several reads and test ok once. Reading "12"
// at 0 with count 2 gives 12.
int Digits(std::string_view s, std::size_t at, std::size_t count, bool& ok) {
    int v = 0;
    for (std::size_t i = at; i < at + count; ++i) {
        if (i >= s.size() || s[i] < '0' || s[i] > '9') {
            ok = false;
            return 0;
        }
        v = v * 10 + (s[i] - '0');
    }
    return v;
}

// "YYYY-MM-DD[ HH:MM:SS[.ffffff]]" or "HH:MM:SS"; false for the zero date and for text of another shape.
bool ParseTemporal(std::string_view s, double& out, bool& hasDate) {
    bool ok = true;
    double day = 0;
    std::size_t timeAt = 0;
    // A date is recognised only by a length of at least 10 and a dash at index 4; any other text
    // is read as a time starting at index 0.
    hasDate = s.size() >= 10 && s[4] == '-';
    if (hasDate) {
        const int y = Digits(s, 0, 4, ok), m = Digits(s, 5, 2, ok), d = Digits(s, 8, 2, ok);
        // A month or day of 0 rejects "0000-00-00" and partly zero dates, so the stored cell stays
        // unwritten.
        if (!ok || m == 0 || d == 0)
            return false;
        day = DayNumberOf(y, m, d);
        timeAt = 11;
        // Text of 10 to 18 characters with a date is taken as the date alone, with no time of day.
        if (s.size() < 19) {
            out = day;
            return true;
        }
    }
    // The hours, minutes and seconds sit at timeAt, timeAt+3 and timeAt+6: at 0 for "HH:MM:SS",
    // and at 11 after a date.
    const int hh = Digits(s, timeAt, 2, ok), mi = Digits(s, timeAt + 3, 2, ok),
              ss = Digits(s, timeAt + 6, 2, ok);
    if (!ok)
        return false;
    double frac = 0;
    // The fraction is parsed from the dot, so ".25" reads as 0.25; at least one digit must follow
    // the dot, and a failed parse leaves frac at 0.
    if (s.size() > timeAt + 9 && s[timeAt + 8] == '.') {
        std::from_chars(s.data() + timeAt + 8, s.data() + s.size(), frac);
    }
    // For a time alone day stays 0, so only the fraction of a day is stored.
    out = day + DayFraction(hh, mi, ss, frac);
    return true;
}

} // namespace

// Streams a result into the data set's store.
class TMyQuery::Loader : public ResultSink {
public:
    explicit Loader(TMyQuery& query)
        : q_(query) {}

    void Columns(const std::vector<ResultColumn>& columns) override {
        std::vector<BoundColumn> bound;
        bound.reserve(columns.size());
        int keyAt = -1;
        for (std::size_t i = 0; i < columns.size(); ++i) {
            // Only the first auto-increment or primary-key column becomes the key; any later one
            // is bound as a plain column.
            const bool key = keyAt < 0 && (columns[i].autoIncrement || columns[i].primaryKey);
            if (key)
                keyAt = static_cast<int>(i);
            bound.push_back({columns[i].name, columns[i].fieldType, key});
        }
        // A negative entry means the result column has no store column; Row skips such columns.
        map_ = q_.BindColumns(bound);
        // Unmapped columns default to Text, but their kind is never read because Row skips them.
        kinds_.assign(columns.size(), StoreKind::Text);
        for (std::size_t i = 0; i < columns.size(); ++i)
            if (map_[i] >= 0)
                kinds_[i] = q_.Store().Kind(static_cast<std::size_t>(map_[i]));

        // Where the rows come from, for writing them back.
        q_.table_.clear();
        q_.keyColumn_.clear();
        if (keyAt >= 0) {
            q_.table_ = columns[static_cast<std::size_t>(keyAt)].orgTable;
            q_.keyColumn_ = columns[static_cast<std::size_t>(keyAt)].orgName;
        }
        // Without a key column, the first column that has an origin table names the table;
        // keyColumn_ then stays empty, so CurrentKey refuses updates and deletes.
        for (const ResultColumn& c : columns)
            if (q_.table_.isEmpty() && !c.orgTable.isEmpty())
                q_.table_ = c.orgTable;
        // Each field starts with no table column; a field whose name matches no result column,
        // compared case-insensitively, stays empty and InternalPost skips it.
        q_.columnOfField_.assign(static_cast<std::size_t>(q_.FieldCount()), QString());
        for (int fi = 0; fi < q_.FieldCount(); ++fi) {
            const TField* f = q_.Fields(fi);
            for (const ResultColumn& c : columns)
                if (c.name.compare(f->FieldName(), Qt::CaseInsensitive) == 0) {
                    // A computed column has no table column to write back to.
                    q_.columnOfField_[static_cast<std::size_t>(fi)] =
                        c.orgTable.compare(q_.table_, Qt::CaseInsensitive) == 0 ? c.orgName : QString();
                    // The first column with a matching name wins; a column from another table of a
                    // join maps to an empty name.
                    break;
                }
        }
    }

    // Each result row adds one store row; null cells and unmapped columns are not written and stay
    // as AddRow created them.
    void Row(const std::vector<CellRef>& cells) override {
        RowStore& store = q_.Store();
        const std::size_t row = store.AddRow();
        for (std::size_t i = 0; i < cells.size(); ++i) {
            const int col = map_[i];
            if (col < 0 || cells[i].form == CellRef::Form::Null)
                continue;
            Put(store, static_cast<std::size_t>(col), row, kinds_[i], cells[i]);
        }
    }

    // The cell is converted to the store column's kind. For the integer and real kinds, a cell of
    // any other form still stores 0.
    static void Put(RowStore& store, std::size_t col, std::size_t row, StoreKind kind, const CellRef& cell) {
        using F = CellRef::Form;
        switch (kind) {
        case StoreKind::Int32:
        case StoreKind::Int64: {
            std::int64_t v = 0;
            // A real is truncated toward zero (2.9 gives 2, -2.9 gives -2); from_chars stops at
            // the first non-digit, so "42abc" gives 42, and "abc" leaves 0.
            if (cell.form == F::Int)
                v = cell.integer;
            else if (cell.form == F::Real)
                v = static_cast<std::int64_t>(cell.real);
            else if (cell.form == F::Text)
                std::from_chars(cell.text.data(), cell.text.data() + cell.text.size(), v);
            store.SetInt(col, row, v);
            break;
        }
        case StoreKind::Double: {
            double v = 0;
            if (cell.form == F::Real)
                v = cell.real;
            else if (cell.form == F::Int)
                v = static_cast<double>(cell.integer);
            else if (cell.form == F::Text)
                std::from_chars(cell.text.data(), cell.text.data() + cell.text.size(), v);
            store.SetReal(col, row, v);
            break;
        }
        case StoreKind::Date:
        case StoreKind::DateTime: {
            double v = 0;
            bool hasDate = true;
            // Forms other than Date, DateTime and Text leave the cell unwritten.
            if (cell.form == F::Date)
                v = cell.day;
            else if (cell.form == F::DateTime)
                v = cell.real;
            else if (cell.form == F::Text) {
                if (!ParseTemporal(cell.text, v, hasDate))
                    break; // the zero date reads like an empty one
            } else
                break;
            // floor, not truncation, drops the time of day, so -0.25 gives day -1.
            if (kind == StoreKind::Date)
                store.SetDay(col, row, static_cast<std::int32_t>(std::floor(v)));
            else
                store.SetReal(col, row, v);
            break;
        }
        case StoreKind::Text:
            // Only text-form cells are stored, so a number delivered for a Text column is not
            // written.
            if (cell.form == F::Text)
                store.SetText(col, row, cell.text);
            break;
        }
    }

private:
    TMyQuery& q_;
    // The store column of each result column, negative when it has none.
    std::vector<int> map_;
    std::vector<StoreKind> kinds_;
};

// Each mutator calls OnChange after the change; for a TMyQuery this closes it and rebuilds its
// parameters.
void TSQLText::Clear() {
    lines_.clear();
    if (OnChange)
        OnChange();
}

void TSQLText::Add(const QString& line) {
    lines_ << line;
    if (OnChange)
        OnChange();
}

void TSQLText::SetText(const QString& text) {
    // Splitting on \n and dropping a trailing \r gives CRLF text the same lines; Text() rejoins
    // them with \n only.
    lines_ = text.split(u'\n');
    for (QString& l : lines_)
        if (l.endsWith(u'\r'))
            l.chop(1);
    if (OnChange)
        OnChange();
}

TMyQuery::TMyQuery(QString ownerName, QString name, TMyConnection* connection)
    : TDataSet(std::move(ownerName), std::move(name))
    , Connection(connection) {
    SQL.OnChange = [this] { SqlChanged(); };
}

TMyQuery::~TMyQuery() {
    // Detaching unsubscribes from the data source, so it keeps no callback into this destroyed
    // query.
    SetMasterSource(nullptr);
}

TMyConnection& TMyQuery::Conn() const {
    if (!Connection)
        throw EDatabaseError(ErrorPrefix() + QStringLiteral("Connection not defined"));
    return *Connection;
}

void TMyQuery::SqlChanged() {
    // Changing the statement closes the query; parameters of the same name keep their values.
    Close();
    // Old parameters are moved aside, and a new name reuses a case-insensitive match with its
    // value. The null check skips entries already moved out, so each old parameter is reused at
    // most once.
    std::vector<std::unique_ptr<TParam>> old = std::move(params_);
    params_.clear();
    for (const QString& name : ParameterNames(SQL.Text())) {
        std::unique_ptr<TParam> p;
        for (auto& o : old)
            if (o && o->Name().compare(name, Qt::CaseInsensitive) == 0)
                p = std::move(o);
        params_.push_back(p ? std::move(p) : std::make_unique<TParam>(name));
    }
}

TParam* TMyQuery::FindParam(const QString& name) {
    for (auto& p : params_)
        if (p->Name().compare(name, Qt::CaseInsensitive) == 0)
            return p.get();
    return nullptr;
}

TParam* TMyQuery::ParamByName(const QString& name) {
    if (TParam* p = FindParam(name))
        return p;
    throw EDatabaseError(ErrorPrefix() + QStringLiteral("Parameter '%1' not found").arg(name));
}

// For each placeholder, in order, a match in extra wins over params_, and the last match in extra
// wins; a name found in neither binds a default BoundValue. A name used twice yields two values,
// one per ? mark.
std::vector<BoundValue> TMyQuery::ValuesFor(const QStringList& placeholders,
                                            const std::vector<std::pair<QString, BoundValue>>& extra) const {
    std::vector<BoundValue> values;
    values.reserve(static_cast<std::size_t>(placeholders.size()));
    for (const QString& name : placeholders) {
        BoundValue v;
        bool found = false;
        for (const auto& [n, e] : extra)
            if (n.compare(name, Qt::CaseInsensitive) == 0) {
                v = e;
                found = true;
            }
        for (const auto& p : params_)
            if (!found && p->Name().compare(name, Qt::CaseInsensitive) == 0) {
                v = p->Bound();
                found = true;
            }
        values.push_back(v);
    }
    return values;
}

void TMyQuery::Fetch(const QString& sql, const std::vector<BoundValue>& values) {
    // The loader serves a single statement: RunQuery calls its Columns once and then its Row for
    // each row.
    Loader loader(*this);
    RunQuery(Conn(), sql, values, loader);
}

void TMyQuery::InternalOpen() {
    if (master_) {
        // A detail opens on its master's current row; without one it holds no rows.
        TDataSet* m = master_->DataSet();
        // An unusable master leaves the detail empty, and clearing haveMasterValue_ makes the next
        // record change read again.
        if (!m || !m->Active() || m->IsEmpty()) {
            haveMasterValue_ = false;
            ClearRows();
            return;
        }
        const CellValue value = m->FieldByName(MasterFields)->Value();
        // The link value is passed through extra, so it wins over a user parameter of the same
        // name.
        const QString sql =
            AddCondition(StatementText(), QuoteName(DetailFields) + QStringLiteral(" = :__master"));
        const ParsedStatement parsed = ParseNamedParameters(sql);
        BoundValue mv{TFieldType::ftUnknown, value};
        // The bound type follows the value's alternative; any other alternative keeps ftUnknown. A
        // null value binds SQL NULL, and "= NULL" is never true, so the detail opens empty.
        if (std::holds_alternative<double>(value))
            mv.type = TFieldType::ftFloat;
        else if (std::holds_alternative<std::int64_t>(value))
            mv.type = TFieldType::ftLargeint;
        else if (std::holds_alternative<QByteArray>(value))
            mv.type = TFieldType::ftString;
        Fetch(parsed.serverText, ValuesFor(parsed.placeholders, {{QStringLiteral("__master"), mv}}));
        // The link value is remembered only after the fetch succeeded; a throw keeps the previous
        // one.
        lastMasterValue_ = value;
        haveMasterValue_ = true;
        return;
    }
    // "1 = 0" makes the server send the columns and no rows.
    const QString sql = AppendOnly ? AddCondition(StatementText(), QStringLiteral("1 = 0")) : StatementText();
    const ParsedStatement parsed = ParseNamedParameters(sql);
    Fetch(parsed.serverText, ValuesFor(parsed.placeholders, {}));
}

void TMyQuery::Execute() {
    // A statement that returns rows is re-read through Close and Open; any other goes through
    // ExecSQL.
    if (ReturnsRows(StatementText())) {
        Close();
        Open();
    } else {
        ExecSQL();
    }
}

void TMyQuery::ExecSQL() {
    const ParsedStatement parsed = ParseNamedParameters(StatementText());
    // rowsAffected_ changes only when the command succeeded.
    rowsAffected_ = RunCommand(Conn(), parsed.serverText, ValuesFor(parsed.placeholders, {})).affectedRows;
}

void TMyQuery::InternalPost(bool inserting, const std::vector<int>& assigned) {
    if (table_.isEmpty())
        throw EDatabaseError(ErrorPrefix() + QStringLiteral("Cannot write: the result names no table"));
    QStringList columns;
    std::vector<BoundValue> values;
    for (int fi : assigned) {
        const QString& column = columnOfField_[static_cast<std::size_t>(fi)];
        // Fields without a table column are skipped without an error.
        if (column.isEmpty())
            continue;
        columns << QuoteName(column);
        values.push_back({Fields(fi)->DataType(), *Assigned(fi)});
    }
    // With no writable columns the text is "INSERT INTO t () VALUES ()", which MySQL accepts as a
    // row of defaults.
    if (inserting) {
        QStringList marks;
        for (qsizetype i = 0; i < columns.size(); ++i)
            marks << QStringLiteral("?");
        const QString sql =
            QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                .arg(QuoteName(table_), columns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
        const CommandResult r = RunCommand(Conn(), sql, values);
        // The server's insert id becomes the new row's key only when a key column is known.
        if (!keyColumn_.isEmpty())
            SetKeyOfNewRow(static_cast<std::int64_t>(r.insertId));
        return;
    }
    // An edit that changed no writable column sends nothing.
    if (columns.isEmpty())
        return;
    QStringList sets;
    for (const QString& c : columns)
        sets << c + QStringLiteral(" = ?");
    // Values follow the order of the ? marks: the SET values, then the key, then each checked
    // value. With columns a and b and checked field c the text is "UPDATE `t` SET `a` = ?, `b` = ?
    // WHERE `id` = ? AND `c` <=> ?".
    values.push_back(CurrentKey());
    QString where = QuoteName(keyColumn_) + QStringLiteral(" = ?");
    for (TField* f : checkUnchanged_) {
        const int fi = IndexOfField(*f);
        const QString& column = fi < 0 ? QString() : columnOfField_[static_cast<std::size_t>(fi)];
        // A checked field with no table column throws before anything is sent.
        if (column.isEmpty())
            throw EDatabaseError(
                ErrorPrefix() +
                QStringLiteral("Field '%1' has no table column to check").arg(f->FieldName()));
        // Null-safe: a value read as null must still be null.
        where += QStringLiteral(" AND ") + QuoteName(column) + QStringLiteral(" <=> ?");
        values.push_back({f->DataType(), StoredValue(*f)});
    }
    const QString sql = QStringLiteral("UPDATE %1 SET %2 WHERE %3")
                            .arg(QuoteName(table_), sets.join(QStringLiteral(", ")), where);
    const CommandResult r = RunCommand(Conn(), sql, values);
    // The update touched no row, so either the key is gone or a checked value differs.
    if (r.affectedRows == 0)
        throw EStaleRecord(ErrorPrefix() + QStringLiteral("Record not found or changed by another user"));
}

void TMyQuery::PostChecked(const std::vector<TField*>& unchanged) {
    // The fields are checked only for this Post and cleared on both paths, so a later plain Post
    // checks nothing.
    checkUnchanged_ = unchanged;
    try {
        Post();
    } catch (...) {
        checkUnchanged_.clear();
        throw;
    }
    checkUnchanged_.clear();
}

BoundValue TMyQuery::CurrentKey() const {
    if (table_.isEmpty() || KeyStoreColumn() < 0 || keyColumn_.isEmpty())
        throw EDatabaseError(ErrorPrefix() + QStringLiteral("Cannot write: the result has no key column"));
    // The key is read as a 64-bit integer from the key store column at the active row.
    const int row = ActivePhysicalRow();
    return {TFieldType::ftLargeint,
            Store().Int(static_cast<std::size_t>(KeyStoreColumn()), static_cast<std::size_t>(row))};
}

void TMyQuery::InternalDelete() {
    const QString sql =
        QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(QuoteName(table_), QuoteName(keyColumn_));
    // The key is read before the delete is sent, so a result without a key throws first; a delete
    // that touched no row raises EDatabaseError, not EStaleRecord.
    if (RunCommand(Conn(), sql, {CurrentKey()}).affectedRows == 0)
        throw EDatabaseError(ErrorPrefix() + QStringLiteral("Record not found or changed by another user"));
}

void TMyQuery::RefreshQuick(bool checkDeleted) {
    (void)checkDeleted; // rows deleted elsewhere are not looked for
    // Outside browse state, without an active row or without a key, the refresh silently does
    // nothing.
    if (!Active() || State() != TDataSetState::dsBrowse || KeyStoreColumn() < 0 || keyColumn_.isEmpty())
        return;
    const int row = ActivePhysicalRow();
    if (row < 0)
        return;
    const auto r = static_cast<std::size_t>(row);

    // Reads the row by its key and copies its columns over the stored ones.
    class Refresher : public ResultSink {
    public:
        Refresher(TMyQuery& q, std::size_t row)
            : q_(q)
            , row_(row) {}
        void Columns(const std::vector<ResultColumn>& columns) override {
            map_.assign(columns.size(), -1);
            for (std::size_t i = 0; i < columns.size(); ++i) {
                for (int fi = 0; fi < q_.FieldCount(); ++fi) {
                    const TField* f = q_.Fields(fi);
                    // A result column maps by its origin name to the store column of the field
                    // writing it; if two fields write the same column, the later one wins.
                    if (f->StoreColumn() >= 0 && q_.columnOfField_[static_cast<std::size_t>(fi)].compare(
                                                     columns[i].orgName, Qt::CaseInsensitive) == 0)
                        map_[i] = f->StoreColumn();
                }
            }
        }
        void Row(const std::vector<CellRef>& cells) override {
            RowStore& store = q_.Store();
            for (std::size_t i = 0; i < cells.size(); ++i) {
                if (map_[i] < 0)
                    continue;
                const auto col = static_cast<std::size_t>(map_[i]);
                // Setting null first lets a value that became null on the server clear the old
                // one.
                store.SetNull(col, row_);
                if (cells[i].form != CellRef::Form::Null)
                    Loader::Put(store, col, row_, store.Kind(col), cells[i]);
            }
        }

    private:
        TMyQuery& q_;
        std::size_t row_;
        std::vector<int> map_;
    } refresher(*this, r);

    // The whole table row is read whatever the query selected; only columns with a matching field
    // are copied. If no row comes back, the stored row stays as it was.
    const QString sql =
        QStringLiteral("SELECT * FROM %1 WHERE %2 = ?").arg(QuoteName(table_), QuoteName(keyColumn_));
    RunQuery(Conn(), sql,
             {{TFieldType::ftLargeint, Store().Int(static_cast<std::size_t>(KeyStoreColumn()), r)}},
             refresher);
    // Watchers are told even when no row was found.
    Notify(TDataEvent::RecordChange);
}

void TMyQuery::SetMasterSource(TMyDataSource* master) {
    if (master_)
        master_->Unsubscribe(masterToken_);
    master_ = master;
    // The second callback drops the link so that the query never calls back into that source;
    // passing nullptr only detaches.
    masterToken_ = master_ ? master_->Subscribe([this](TDataEvent e) { MasterChanged(e); },
                                                [this] {
                                                    master_ = nullptr;
                                                    masterToken_ = 0;
                                                })
                           : 0;
}

void TMyQuery::MasterChanged(TDataEvent event) {
    if (!Active() || event == TDataEvent::StateChange)
        return;
    if (event == TDataEvent::RecordChange) {
        // A value of the same master row changed (a refresh after a post): only a new link value
        // needs a new read. Any move to another row re-reads, even onto the same voucher number.
        TDataSet* m = master_->DataSet();
        if (m && m->Active() && !m->IsEmpty() && haveMasterValue_ &&
            m->FieldByName(MasterFields)->Value() == lastMasterValue_)
            return;
    }
    RequeryDetail();
}

void TMyQuery::RequeryDetail() {
    // Rows are cleared first and again on failure, so no partial detail remains; FinishLoad runs
    // on both paths before the error is rethrown.
    ClearRows();
    try {
        InternalOpen();
    } catch (...) {
        ClearRows();
        FinishLoad();
        throw;
    }
    FinishLoad();
}
