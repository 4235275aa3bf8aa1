#pragma once
// A report's lines as a spreadsheet opens them under the user's regional settings: UTF-8 with a
// byte-order mark, one header row of column titles, one row per record. Fields are separated by ";"
// where the decimal separator is a comma and by "," otherwise; amounts carry the user's decimal
// separator and no thousands separator; dates are in the user's short format.

#include <QByteArray>
#include <QString>

#include <functional>
#include <vector>

class TDataSet;
class TField;

enum class CsvKind { Text, Number, Amount, Date };

struct CsvColumn {
    QString title;
    TField* field;
    CsvKind kind = CsvKind::Text;
};

// The file's text for every record of `dataSet` that `include` accepts (all of them without it). The data
// set is walked from its first record and left on its last.
QByteArray CsvOf(TDataSet& dataSet, const std::vector<CsvColumn>& columns,
                 const std::function<bool()>& include = {});
