/*
 * Keeps a query's rows on the client and moves a cursor over them. The rows sit in a column store,
 * one store column per bound field kind, and are reached through order_, a list of physical row
 * numbers in display order; current_ is an index into that list, not a physical row. Open runs
 * InternalOpen, then FinishLoad numbers the stored rows and sorts them by IndexFieldNames. Edit
 * and Append collect values in a per-field buffer, and Post hands them to InternalPost before
 * touching the store, then re-places the row in the sorted order. Every change is reported to the
 * attached sources through Notify.
 */
#include "platform/data/DataSet.h"

#include "platform/data/DataError.h"
#include "platform/data/DataSource.h"
#include "platform/data/TextOrder.h"
#include "platform/sys/Regional.h"

#include <QCollator>

#include <algorithm>
#include <exception>
#include <numeric>

namespace {

// Storage follows the field's declared type. Boolean, Word and AutoInc share the 32-bit integer
// kind, Currency and BCD are held as doubles, and every type not listed here, ftUnknown included,
// is stored as text.
StoreKind StoreKindOf(TFieldType type) {
    switch (type) {
    case TFieldType::ftSmallint:
    case TFieldType::ftInteger:
    case TFieldType::ftWord:
    case TFieldType::ftBoolean:
    case TFieldType::ftAutoInc:
        return StoreKind::Int32;
    case TFieldType::ftLargeint:
        return StoreKind::Int64;
    case TFieldType::ftFloat:
    case TFieldType::ftCurrency:
    case TFieldType::ftBCD:
        return StoreKind::Double;
    case TFieldType::ftDate:
        return StoreKind::Date;
    case TFieldType::ftDateTime:
    case TFieldType::ftTime:
        return StoreKind::DateTime;
    default:
        return StoreKind::Text;
    }
}

} // namespace

TDataSet::TDataSet(QString ownerName, QString name)
    : ownerName_(std::move(ownerName))
    , name_(std::move(name)) {}

// Each attached source is told through DataSetDestroyed before the data set's members go away.
TDataSet::~TDataSet() {
    for (TMyDataSource* s : sources_)
        s->DataSetDestroyed();
}

// With owner "Form1" and name "qry" this gives "Form1.qry: "; with no owner it gives "qry: ".
QString TDataSet::ErrorPrefix() const {
    return ownerName_.isEmpty() ? name_ + QStringLiteral(": ")
                                : ownerName_ + u'.' + name_ + QStringLiteral(": ");
}

// Names are matched without regard to case, and the first field that matches wins.
TField* TDataSet::FindField(const QString& fieldName) const {
    for (const auto& f : fields_)
        if (f->FieldName().compare(fieldName, Qt::CaseInsensitive) == 0)
            return f.get();
    return nullptr;
}

TField* TDataSet::FieldByName(const QString& fieldName) const {
    if (TField* f = FindField(fieldName))
        return f;
    throw EDatabaseError(ErrorPrefix() + QStringLiteral("Field '%1' not found").arg(fieldName));
}

// Matches by object identity, not by name, so a field of another data set gives -1.
int TDataSet::IndexOfField(const TField& field) const {
    for (std::size_t i = 0; i < fields_.size(); ++i)
        if (fields_[i].get() == &field)
            return static_cast<int>(i);
    return -1;
}

void TDataSet::AttachSource(TMyDataSource* source) {
    sources_.push_back(source);
}
void TDataSet::DetachSource(TMyDataSource* source) {
    // Removes every entry for this source, so attaching one source twice is undone by one call.
    std::erase(sources_, source);
}

void TDataSet::Notify(TDataEvent event) {
    // Every source is told even when a view of an earlier one fails; the first failure is raised after.
    const auto sources = sources_;
    std::exception_ptr first;
    for (TMyDataSource* s : sources) {
        // A source detached by an earlier source's handler is skipped, so it is not called after
        // leaving.
        if (std::find(sources_.begin(), sources_.end(), s) == sources_.end())
            continue;
        try {
            s->Notify(event);
        } catch (...) {
            // Only the first exception is kept and raised; any later ones are dropped.
            if (!first)
                first = std::current_exception();
        }
    }
    if (first)
        std::rethrow_exception(first);
}

void TDataSet::Open() {
    if (Active())
        return;
    try {
        InternalOpen();
    } catch (...) {
        store_.Clear();
        order_.clear();
        current_ = -1;
        throw;
    }
    state_ = TDataSetState::dsBrowse;
    buffer_.assign(fields_.size(), std::nullopt);
    // FinishLoad counts whatever rows InternalOpen put into store_.
    FinishLoad();
}

void TDataSet::FinishLoad() {
    // Display order starts as arrival order, 0 to n-1, and Sort then rearranges it; the cursor
    // ends on the first row, or at -1 when there are none.
    order_.resize(store_.RowCount());
    std::iota(order_.begin(), order_.end(), 0u);
    Sort();
    current_ = order_.empty() ? -1 : 0;
    bof_ = true;
    eof_ = order_.empty();
    Notify(TDataEvent::DataSetChange);
}

void TDataSet::ClearRows() {
    store_.Clear();
    order_.clear();
    // shrink_to_fit also frees the memory of the order list, not just its entries.
    order_.shrink_to_fit();
    current_ = -1;
    bof_ = eof_ = true;
}

void TDataSet::Close() {
    if (!Active())
        return;
    state_ = TDataSetState::dsInactive;
    ClearRows();
    // Assigning a fresh RowStore drops the column kinds as well as the rows; BindColumns builds
    // the next store.
    store_ = RowStore();
    keyStoreColumn_ = -1;
    for (auto& f : fields_)
        f->BindToColumn(-1, TFieldType::ftUnknown);
    // Fields that were made from the result columns are dropped, and the next BindColumns creates
    // them again.
    if (!persistent_)
        fields_.clear();
    buffer_.clear();
    Notify(TDataEvent::DataSetChange);
}

// Returns, for each result column, the store column it is read into, or -1 if nothing keeps it.
// Example: columns (id, key) and (nome) with one persistent field nome. nome gets store column 0
// as Text, then the key id gets store column 1 as Int64, so the map is [1, 0] and keyStoreColumn_
// is 1.
std::vector<int> TDataSet::BindColumns(const std::vector<BoundColumn>& columns) {
    std::vector<int> map(columns.size(), -1);
    std::vector<StoreKind> kinds;
    keyStoreColumn_ = -1;
    if (!persistent_) {
        fields_.clear();
        for (const BoundColumn& c : columns) {
            fields_.push_back(std::make_unique<TField>(this, c.actual, c.name, 0));
        }
    }
    auto columnOf = [&](const QString& name) -> int {
        for (std::size_t i = 0; i < columns.size(); ++i)
            if (columns[i].name.compare(name, Qt::CaseInsensitive) == 0)
                return static_cast<int>(i);
        return -1;
    };
    for (std::size_t fi = 0; fi < fields_.size(); ++fi) {
        TField& f = *fields_[fi];
        // Persistent fields find their column by name, without regard to case; fields made here
        // take the column of the same index.
        const int ci = persistent_ ? columnOf(f.FieldName()) : static_cast<int>(fi);
        if (ci < 0)
            throw EDatabaseError(ErrorPrefix() + QStringLiteral("Field '%1' not found").arg(f.FieldName()));
        const TFieldType actual = columns[static_cast<std::size_t>(ci)].actual;
        if (!FieldTypesCompatible(f.DataType(), actual))
            throw EDatabaseError(ErrorPrefix() +
                                 QStringLiteral("Type mismatch for field '%1', expecting: %2 actual: %3")
                                     .arg(f.FieldName(), FieldTypeName(f.DataType()), FieldTypeName(actual)));
        // Two fields on the same column share one store column, and the first field's type decides
        // its kind.
        if (map[static_cast<std::size_t>(ci)] < 0) {
            map[static_cast<std::size_t>(ci)] = static_cast<int>(kinds.size());
            kinds.push_back(StoreKindOf(f.DataType()));
        }
        f.BindToColumn(map[static_cast<std::size_t>(ci)], actual);
    }
    // The key identifies the row for updates and quick refreshes, declared or not.
    for (std::size_t ci = 0; ci < columns.size(); ++ci) {
        if (!columns[ci].key)
            continue;
        if (map[ci] < 0) {
            map[ci] = static_cast<int>(kinds.size());
            kinds.push_back(StoreKind::Int64);
        }
        keyStoreColumn_ = map[ci];
        break;
    }
    store_ = RowStore(std::move(kinds));
    return map;
}

int TDataSet::ActivePhysicalRow() const {
    // A RowView's index wins over the cursor. Any index outside the order list gives -1, and reads
    // then give null.
    const int index = viewOverride_ >= 0 ? viewOverride_ : current_;
    if (index < 0 || index >= static_cast<int>(order_.size()))
        return -1;
    return static_cast<int>(order_[static_cast<std::size_t>(index)]);
}

CellValue TDataSet::ReadCell(const TField& field) const {
    // Only the cursor's row in edit or insert mode shows buffered values; a RowView always reads
    // what is stored.
    if ((state_ == TDataSetState::dsEdit || state_ == TDataSetState::dsInsert) && viewOverride_ < 0) {
        const int fi = IndexOfField(field);
        if (fi >= 0 && buffer_[static_cast<std::size_t>(fi)])
            return *buffer_[static_cast<std::size_t>(fi)];
        // In insert mode a field not yet assigned reads null rather than the value of the row
        // under the cursor.
        if (state_ == TDataSetState::dsInsert)
            return std::monostate{};
    }
    return StoredValue(field);
}

// Null comes back when there is no row or the field has no store column. Date cells come back as
// their day number in a double, and text comes back as the stored bytes unchanged.
CellValue TDataSet::StoredValue(const TField& field) const {
    const int row = ActivePhysicalRow();
    const int col = field.StoreColumn();
    if (row < 0 || col < 0)
        return std::monostate{};
    const auto r = static_cast<std::size_t>(row);
    const auto c = static_cast<std::size_t>(col);
    if (store_.IsNull(c, r))
        return std::monostate{};
    switch (store_.Kind(c)) {
    case StoreKind::Int32:
    case StoreKind::Int64:
        return store_.Int(c, r);
    case StoreKind::Double:
    case StoreKind::DateTime:
        return store_.Real(c, r);
    case StoreKind::Date:
        return static_cast<double>(store_.Day(c, r));
    case StoreKind::Text: {
        const std::string_view t = store_.Text(c, r);
        return QByteArray(t.data(), static_cast<qsizetype>(t.size()));
    }
    }
    return std::monostate{};
}

bool TDataSet::CellIsNull(const TField& field) const {
    return std::holds_alternative<std::monostate>(ReadCell(field));
}

// The value goes only into the buffer; the store changes when Post succeeds.
void TDataSet::WriteCell(const TField& field, CellValue value) {
    if (state_ != TDataSetState::dsEdit && state_ != TDataSetState::dsInsert)
        throw EDatabaseError(ErrorPrefix() + QStringLiteral("Dataset not in edit or insert mode"));
    const int fi = IndexOfField(field);
    buffer_[static_cast<std::size_t>(fi)] = std::move(value);
    Notify(TDataEvent::RecordChange);
}

// Converts the value to the column's kind. A double written to an integer column is truncated
// toward zero, so 2.9 becomes 2 and -2.9 becomes -2. A value of a kind the column does not take,
// such as text for a number, leaves the cell as it was.
void TDataSet::StoreValue(std::size_t c, std::size_t r, const CellValue& value) {
    if (std::holds_alternative<std::monostate>(value)) {
        store_.SetNull(c, r);
        return;
    }
    switch (store_.Kind(c)) {
    case StoreKind::Int32:
    case StoreKind::Int64:
        if (const auto* n = std::get_if<std::int64_t>(&value))
            store_.SetInt(c, r, *n);
        else if (const auto* d = std::get_if<double>(&value))
            store_.SetInt(c, r, static_cast<std::int64_t>(*d));
        break;
    case StoreKind::Double:
    case StoreKind::DateTime:
        if (const auto* d = std::get_if<double>(&value))
            store_.SetReal(c, r, *d);
        else if (const auto* n = std::get_if<std::int64_t>(&value))
            store_.SetReal(c, r, static_cast<double>(*n));
        break;
    case StoreKind::Date:
        if (const auto* d = std::get_if<double>(&value))
            store_.SetDay(c, r, static_cast<std::int32_t>(DayNumber(*d)));
        else if (const auto* n = std::get_if<std::int64_t>(&value))
            store_.SetDay(c, r, static_cast<std::int32_t>(*n));
        break;
    case StoreKind::Text:
        if (const auto* t = std::get_if<QByteArray>(&value))
            store_.SetText(c, r, std::string_view(t->constData(), static_cast<std::size_t>(t->size())));
        break;
    }
}

void TDataSet::CheckActive() const {
    if (!Active())
        throw EDatabaseError(ErrorPrefix() +
                             QStringLiteral("Cannot perform this operation on a closed dataset"));
}

void TDataSet::CheckBrowse() const {
    CheckActive();
    if (state_ != TDataSetState::dsBrowse)
        throw EDatabaseError(ErrorPrefix() + QStringLiteral("Dataset is in edit or insert mode"));
}

void TDataSet::SetCurrent(int index, bool notify) {
    const bool moved = index != current_;
    current_ = index;
    // Sources hear of a scroll only when the index really changed and the caller asked for it.
    if (notify && moved)
        Notify(TDataEvent::DataSetScroll);
}

void TDataSet::First() {
    CheckActive();
    // A pending edit is posted first; if Post throws, the cursor stays where it was.
    if (state_ != TDataSetState::dsBrowse)
        Post();
    SetCurrent(order_.empty() ? -1 : 0, true);
    bof_ = true;
    eof_ = order_.empty();
}

void TDataSet::Last() {
    CheckActive();
    if (state_ != TDataSetState::dsBrowse)
        Post();
    // On an empty list this sets the index to -1 and leaves both flags true.
    SetCurrent(static_cast<int>(order_.size()) - 1, true);
    eof_ = true;
    bof_ = order_.empty();
}

int TDataSet::MoveBy(int distance) {
    CheckActive();
    if (state_ != TDataSetState::dsBrowse)
        Post();
    if (order_.empty()) {
        bof_ = eof_ = true;
        return 0;
    }
    const int last = static_cast<int>(order_.size()) - 1;
    // Example: with 3 rows, current 1 and MoveBy(5), the target is 2 and moved is 1, so Eof
    // becomes true and 1 is returned.
    const int target = std::clamp(current_ + distance, 0, last);
    const int moved = target - current_;
    // Bof and Eof say that a move ran into an end of the list.
    if (distance != 0) {
        // A move of zero leaves both flags as they were.
        bof_ = distance < 0 && moved != distance;
        eof_ = distance > 0 && moved != distance;
    }
    SetCurrent(target, true);
    return moved;
}

void TDataSet::Next() {
    MoveBy(1);
}
void TDataSet::Prior() {
    MoveBy(-1);
}

void TDataSet::SetRecNo(int recNo) {
    CheckActive();
    // On an empty list nothing happens, and a pending edit is not posted.
    if (order_.empty())
        return;
    if (state_ != TDataSetState::dsBrowse)
        Post();
    // recNo counts from 1 and is clamped, so 0 and any negative value reach the first row.
    const int target = std::clamp(recNo - 1, 0, static_cast<int>(order_.size()) - 1);
    bof_ = eof_ = false;
    SetCurrent(target, true);
}

// The previous override is saved and restored in the destructor, so views can be nested and reads
// go back to the outer row.
TDataSet::RowView::RowView(TDataSet& dataSet, int recNo)
    : dataSet_(dataSet)
    , saved_(dataSet.viewOverride_) {
    dataSet_.viewOverride_ = recNo - 1;
}

TDataSet::RowView::~RowView() {
    dataSet_.viewOverride_ = saved_;
}

void TDataSet::Append() {
    CheckActive();
    if (state_ != TDataSetState::dsBrowse)
        Post();
    // No row is added to the store here; Post adds it.
    buffer_.assign(fields_.size(), std::nullopt);
    newKey_.reset();
    state_ = TDataSetState::dsInsert;
    Notify(TDataEvent::StateChange);
}

void TDataSet::Edit() {
    CheckActive();
    // A second Edit keeps the values already buffered.
    if (state_ == TDataSetState::dsEdit || state_ == TDataSetState::dsInsert)
        return;
    if (current_ < 0) {
        // Editing an empty data set starts a new row, as the platform does.
        Append();
        return;
    }
    buffer_.assign(fields_.size(), std::nullopt);
    state_ = TDataSetState::dsEdit;
    Notify(TDataEvent::StateChange);
}

void TDataSet::Cancel() {
    if (state_ != TDataSetState::dsEdit && state_ != TDataSetState::dsInsert)
        return;
    buffer_.assign(fields_.size(), std::nullopt);
    state_ = TDataSetState::dsBrowse;
    Notify(TDataEvent::StateChange);
    // RecordChange follows so that views show the stored values again.
    Notify(TDataEvent::RecordChange);
}

void TDataSet::Post() {
    if (state_ != TDataSetState::dsEdit && state_ != TDataSetState::dsInsert)
        return;
    if (BeforePost)
        BeforePost(this);
    const bool inserting = state_ == TDataSetState::dsInsert;
    std::vector<int> assigned;
    // Only fields written since Edit or Append are sent and stored; the others keep their stored
    // values.
    for (std::size_t i = 0; i < buffer_.size(); ++i)
        if (buffer_[i])
            assigned.push_back(static_cast<int>(i));
    // The database first: if it refuses, the row stays in edit mode with its values.
    InternalPost(inserting, assigned);

    std::size_t row;
    if (inserting) {
        row = store_.AddRow();
    } else {
        // In edit mode the row is the physical row under the cursor, changed in place.
        row = order_[static_cast<std::size_t>(current_)];
    }
    for (int fi : assigned) {
        const TField& f = *fields_[static_cast<std::size_t>(fi)];
        // A field with no store column is sent to the database but not kept on the client.
        if (f.StoreColumn() >= 0)
            StoreValue(static_cast<std::size_t>(f.StoreColumn()), row,
                       *buffer_[static_cast<std::size_t>(fi)]);
    }
    // A key held in newKey_ is written to the key column of the new row.
    if (inserting && newKey_ && keyStoreColumn_ >= 0)
        store_.SetInt(static_cast<std::size_t>(keyStoreColumn_), row, *newKey_);

    // Keep the client-side order: the row goes where its keys put it.
    if (!inserting)
        order_.erase(order_.begin() + current_);
    // The row goes after every row that ties with it; with no sort keys it goes last.
    const std::size_t at = SortedPosition(static_cast<std::uint32_t>(row));
    order_.insert(order_.begin() + static_cast<std::ptrdiff_t>(at), static_cast<std::uint32_t>(row));
    current_ = static_cast<int>(at);
    bof_ = eof_ = false;

    buffer_.assign(fields_.size(), std::nullopt);
    state_ = TDataSetState::dsBrowse;
    Notify(TDataEvent::StateChange);
    Notify(TDataEvent::DataSetChange);
}

TDataSet::ClientMark TDataSet::Mark() const {
    // The row count marks where later rows start, because rows are only ever added at the end of
    // the store.
    return {Active(), store_.RowCount(), Active() ? ActivePhysicalRow() : -1};
}

void TDataSet::RollbackTo(const ClientMark& mark) {
    if (!Active())
        return;
    Cancel();
    if (!mark.active) {
        // Opened since: what it holds now came after the mark.
        Close();
        return;
    }
    // The store only grows; rows forgotten here stay unused in it until the next open.
    std::erase_if(order_, [&](std::uint32_t physical) { return physical >= mark.rows; });
    const auto at = std::find(order_.begin(), order_.end(), static_cast<std::uint32_t>(mark.physical));
    // If the marked row is no longer in the list, the cursor goes to the first row.
    current_ = at == order_.end() ? (order_.empty() ? -1 : 0) : static_cast<int>(at - order_.begin());
    bof_ = current_ <= 0;
    eof_ = order_.empty();
    Notify(TDataEvent::DataSetChange);
}

void TDataSet::Delete() {
    CheckActive();
    // Deleting a row that is still being inserted only drops it.
    if (state_ == TDataSetState::dsInsert) {
        Cancel();
        return;
    }
    if (current_ < 0)
        throw EDatabaseError(ErrorPrefix() +
                             QStringLiteral("Cannot perform this operation on an empty dataset"));
    // If InternalDelete throws, the row, the cursor and the edit state stay as they were.
    InternalDelete();
    buffer_.assign(fields_.size(), std::nullopt);
    state_ = TDataSetState::dsBrowse;
    // The physical row stays in the store and only leaves the display order. The cursor keeps its
    // index, which now points at the next row, or at the new last row: with 3 rows and the cursor
    // on index 2, it ends on 1.
    order_.erase(order_.begin() + current_);
    if (current_ >= static_cast<int>(order_.size()))
        current_ = static_cast<int>(order_.size()) - 1;
    bof_ = current_ <= 0;
    eof_ = order_.empty();
    Notify(TDataEvent::DataSetChange);
}

void TDataSet::SetIndexFieldNames(const QString& names) {
    indexFieldNames_ = names;
    if (Active()) {
        const int physical = ActivePhysicalRow();
        // Starting from arrival order makes rows that tie on the new keys come in arrival order,
        // not in the order of the previous sort.
        ServerOrder();
        Sort();
        // The cursor follows its physical row to that row's new place.
        if (physical >= 0)
            current_ = static_cast<int>(
                std::find(order_.begin(), order_.end(), static_cast<std::uint32_t>(physical)) -
                order_.begin());
        Notify(TDataEvent::DataSetChange);
    }
}

void TDataSet::ServerOrder() {
    // Physical rows are numbered in the order they came, rows posted since at the end. Rows the client
    // let go of (deleted ones) are missing from the list and must stay out of it.
    if (order_.size() == store_.RowCount())
        std::iota(order_.begin(), order_.end(), 0u);
    else
        std::sort(order_.begin(), order_.end());
}

namespace {

// Compares two texts as the collator orders them, through the same keys a full sort ranks them by.
int CompareText(const QCollator& collator, std::string_view a, std::string_view b) {
    const auto key = [&](std::string_view t) {
        return collator.sortKey(QString::fromUtf8(t.data(), static_cast<qsizetype>(t.size())));
    };
    // Each call builds two sort keys, which costs more than comparing the texts directly.
    return key(a).compare(key(b));
}

} // namespace

// Columns are tried in key order, and the first one that differs decides. In descending order the
// whole comparison is flipped, nulls included, so nulls come last, as SortByKeys puts them. Rows
// equal in every column give false in both directions.
bool TDataSet::Less(std::uint32_t a, std::uint32_t b) const {
    for (const SortKey& k : sortKeys_) {
        const auto c = static_cast<std::size_t>(k.storeColumn);
        const bool na = store_.IsNull(c, a);
        const bool nb = store_.IsNull(c, b);
        int cmp = 0;
        if (na || nb) {
            cmp = na == nb ? 0 : (na ? -1 : 1); // nulls first
        } else {
            switch (store_.Kind(c)) {
            case StoreKind::Int32:
            case StoreKind::Int64: {
                const auto x = store_.Int(c, a), y = store_.Int(c, b);
                cmp = x < y ? -1 : (y < x ? 1 : 0);
                break;
            }
            case StoreKind::Double:
            case StoreKind::DateTime: {
                const double x = store_.Real(c, a), y = store_.Real(c, b);
                cmp = x < y ? -1 : (y < x ? 1 : 0);
                break;
            }
            case StoreKind::Date: {
                const auto x = store_.Day(c, a), y = store_.Day(c, b);
                cmp = x < y ? -1 : (y < x ? 1 : 0);
                break;
            }
            case StoreKind::Text:
                // collator_ is set by Sort whenever a key column is text.
                cmp = CompareText(*collator_, store_.Text(c, a), store_.Text(c, b));
                break;
            }
        }
        if (cmp != 0)
            return k.descending ? cmp > 0 : cmp < 0;
    }
    return false;
}

template <class Key, class KeyOf>
void TDataSet::SortByKeys(std::size_t column, bool descending, KeyOf keyOf) {
    // Each row's key fetched once; the nulls set apart (they sort before every value), the rest sorted on
    // plain comparisons.
    std::vector<Key> keys(store_.RowCount());
    // keys is indexed by physical row number and covers every stored row, including rows left out
    // of the order list.
    for (std::size_t r = 0; r < keys.size(); ++r)
        keys[r] = keyOf(r);
    // The partition keeps the order of both groups, so earlier passes survive among rows that tie.
    const auto firstValue = std::stable_partition(order_.begin(), order_.end(),
                                                  [&](std::uint32_t r) { return store_.IsNull(column, r); });
    if (descending) {
        // Swapping the arguments keeps the sort stable in descending order. Example: order (null,
        // 5, null, 3) becomes (null, null, 5, 3) and then, after the rotate, (5, 3, null, null).
        std::stable_sort(firstValue, order_.end(),
                         [&](std::uint32_t a, std::uint32_t b) { return keys[b] < keys[a]; });
        std::rotate(order_.begin(), firstValue, order_.end()); // nulls last when descending
    } else {
        std::stable_sort(firstValue, order_.end(),
                         [&](std::uint32_t a, std::uint32_t b) { return keys[a] < keys[b]; });
    }
}

void TDataSet::Sort() {
    sortKeys_.clear();
    for (const QString& part : indexFieldNames_.split(u';', Qt::SkipEmptyParts)) {
        // "data DESC" gives descending order; any other second word, or none, gives ascending.
        QStringList words = part.simplified().split(u' ');
        if (words.isEmpty() || words.front().isEmpty())
            continue;
        const bool descending = words.size() > 1 && words[1].compare(u"DESC", Qt::CaseInsensitive) == 0;
        // An unknown name throws, and that stops the open or the change of order.
        TField* f = FieldByName(words.front());
        // A field with no store column is left out of the order.
        if (f->StoreColumn() >= 0)
            sortKeys_.push_back({f->StoreColumn(), descending});
    }
    // Text follows the collation of the regional settings, read afresh for each order; Post places a row
    // with the same collator, so that it lands where this order would put it.
    const bool hasText = std::any_of(sortKeys_.begin(), sortKeys_.end(), [this](const SortKey& k) {
        return store_.Kind(static_cast<std::size_t>(k.storeColumn)) == StoreKind::Text;
    });
    collator_ = hasText ? std::make_unique<QCollator>(FormatSettings().Locale.collation()) : nullptr;
    // Keys and collator are still set up for fewer than two rows, because Post uses them to place
    // later rows.
    if (sortKeys_.empty() || order_.size() < 2)
        return;
    // One stable pass per column, the last column first: the rows end up ordered by the first column,
    // rows equal there by the second, and so on, and rows equal in every column keep their order.
    for (auto k = sortKeys_.rbegin(); k != sortKeys_.rend(); ++k) {
        const auto c = static_cast<std::size_t>(k->storeColumn);
        switch (store_.Kind(c)) {
        case StoreKind::Text:
            OrderByRank(order_, RankTexts(store_, c, *collator_), k->descending);
            break;
        case StoreKind::Double:
        case StoreKind::DateTime:
            SortByKeys<double>(c, k->descending, [&](std::size_t r) { return store_.Real(c, r); });
            break;
        case StoreKind::Date:
            SortByKeys<std::int64_t>(c, k->descending,
                                     [&](std::size_t r) { return std::int64_t{store_.Day(c, r)}; });
            break;
        case StoreKind::Int32:
        case StoreKind::Int64:
            SortByKeys<std::int64_t>(c, k->descending, [&](std::size_t r) { return store_.Int(c, r); });
            break;
        }
    }
}

std::size_t TDataSet::SortedPosition(std::uint32_t physical) const {
    if (sortKeys_.empty())
        return order_.size();
    // upper_bound puts the row after all rows that compare equal to it; this relies on order_
    // already being sorted by Less.
    const auto it = std::upper_bound(order_.begin(), order_.end(), physical,
                                     [this](std::uint32_t a, std::uint32_t b) { return Less(a, b); });
    return static_cast<std::size_t>(it - order_.begin());
}
