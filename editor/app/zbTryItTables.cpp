/*
 * Converts text between Qt strings and the engine's ANSI code page, and supplies two read-only
 * table models for the batch pages. TzbDbfModel shows the undeleted records of a dBase file
 * through a reader it owns, mapping each view row to a record number. TzbResultTable holds whole
 * rows of strings cut to field sizes by MakeRow. SetRows replaces those rows at once, and sort
 * reorders them in place. Each change is wrapped in a model reset or a layout change, so attached
 * views requery.
 */
#include "zbTryItTables.h"

#include <algorithm>

#include "LxCodePage.h"

QString FromAnsi(std::string_view text) {
  return QString::fromStdString(lx::AnsiToUtf8(text));
}

// Goes through UTF-8 and hands the chosen symbols mode to ToEngineText, which fills out.
std::string ToAnsi(const QString& text, lxfront::SymbolText symbols) {
  const QByteArray utf8 = text.toUtf8();
  std::string out;
  lxfront::ToEngineText(std::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size())),
                        out, symbols);
  return out;
}

void TzbDbfModel::Open(const std::string& path) {
  // The old table is dropped before the new one is read, so a failed open leaves the model empty
  // rather than still showing the previous file.
  beginResetModel();
  reader_.reset();
  rows_.clear();
  try {
    auto reader = std::make_unique<zeb::TdmDbfReader>(path);
    std::vector<int> rows;
    rows.reserve(static_cast<std::size_t>(reader->RowCount()));
    // rows_ maps view rows to records and skips deleted ones. With record 1 of records 0 to 2
    // deleted, rows_ is {0, 2} and view row 1 shows record 2.
    for (int i = 0; i < reader->RowCount(); ++i)
      if (!reader->IsDeleted(i)) rows.push_back(i);
    reader_ = std::move(reader);
    rows_ = std::move(rows);
  } catch (...) {
    // The reset is ended before rethrowing, so every beginResetModel has its matching end.
    endResetModel();
    throw;
  }
  endResetModel();
}

void TzbDbfModel::Close() {
  beginResetModel();
  reader_.reset();
  rows_.clear();
  endResetModel();
}

QStringList TzbDbfModel::FieldNames() const {
  QStringList names;
  if (reader_)
    for (int f = 0; f < reader_->FieldCount(); ++f) names << FromAnsi(reader_->FieldName(f));
  return names;
}

int TzbDbfModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int TzbDbfModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() || !reader_ ? 0 : reader_->FieldCount();
}

QVariant TzbDbfModel::data(const QModelIndex& index, int role) const {
  if (role != Qt::DisplayRole || !reader_ || !index.isValid()) return {};
  try {
    return FromAnsi(reader_->Text(rows_[static_cast<std::size_t>(index.row())], index.column()));
  } catch (const std::exception&) {
    return {};
  }
}

QVariant TzbDbfModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (role != Qt::DisplayRole || !reader_) return {};
  // Rows are numbered from 1 by view position, not by record number.
  if (orientation == Qt::Vertical) return section + 1;
  return FromAnsi(reader_->FieldName(section));
}

TzbResultTable::TzbResultTable(std::vector<TzbResultField> fields, QObject* parent)
    : QAbstractTableModel(parent), fields_(std::move(fields)) {}

TzbResultTable::Row TzbResultTable::MakeRow(const std::vector<std::string_view>& values) const {
  Row row;
  row.reserve(fields_.size());
  for (std::size_t f = 0; f < fields_.size(); ++f) {
    // Missing values give empty cells, and extra values are dropped. Each value is cut to its
    // field's size in bytes before conversion, so Gender, of size 1, keeps one byte.
    const std::string_view value = f < values.size() ? values[f] : std::string_view();
    row.push_back(FromAnsi(value.substr(0, static_cast<std::size_t>(fields_[f].Size))));
  }
  return row;
}

void TzbResultTable::SetRows(std::vector<Row> rows) {
  beginResetModel();
  rows_ = std::move(rows);
  endResetModel();
}

int TzbResultTable::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int TzbResultTable::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(fields_.size());
}

QVariant TzbResultTable::data(const QModelIndex& index, int role) const {
  if (!index.isValid()) return {};
  const auto column = static_cast<std::size_t>(index.column());
  if (role == Qt::DisplayRole) return rows_[static_cast<std::size_t>(index.row())][column];
  if (role == Qt::TextAlignmentRole && fields_[column].RightAligned)
    return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
  return {};
}

QVariant TzbResultTable::headerData(int section, Qt::Orientation orientation, int role) const {
  if (role != Qt::DisplayRole) return {};
  if (orientation == Qt::Vertical) return section + 1;
  return fields_[static_cast<std::size_t>(section)].Name;
}

void TzbResultTable::sort(int column, Qt::SortOrder order) {
  // A column of -1, as a cleared sort indicator can give, is ignored.
  if (column < 0 || column >= columnCount()) return;
  emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
  const auto c = static_cast<std::size_t>(column);
  std::vector<int> order_of(rows_.size());
  for (std::size_t i = 0; i < order_of.size(); ++i) order_of[i] = static_cast<int>(i);
  // A stable sort of row positions keeps rows with equal keys in their former order. Descending
  // inverts the comparison rather than the result.
  std::stable_sort(order_of.begin(), order_of.end(), [&](int a, int b) {
    const int cmp = QString::localeAwareCompare(rows_[static_cast<std::size_t>(a)][c],
                                                rows_[static_cast<std::size_t>(b)][c]);
    return order == Qt::AscendingOrder ? cmp < 0 : cmp > 0;
  });
  std::vector<Row> sorted;
  sorted.reserve(rows_.size());
  // new_row maps each old position to its new one. Keys b, a, c sorted ascending give order_of {1,
  // 0, 2} and new_row {1, 0, 2}.
  std::vector<int> new_row(rows_.size());
  for (std::size_t i = 0; i < order_of.size(); ++i) {
    sorted.push_back(std::move(rows_[static_cast<std::size_t>(order_of[i])]));
    new_row[static_cast<std::size_t>(order_of[i])] = static_cast<int>(i);
  }
  rows_ = std::move(sorted);
  // Selections and current cells follow their rows.
  const QModelIndexList before = persistentIndexList();
  QModelIndexList after;
  for (const QModelIndex& index : before)
    after << this->index(new_row[static_cast<std::size_t>(index.row())], index.column());
  changePersistentIndexList(before, after);
  emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}
