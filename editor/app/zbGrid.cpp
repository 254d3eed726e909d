/*
 * Presents the dictionary model's current view as a read-only Qt table. keys_ is this object's own
 * copy of data.View(), one entry key per row, and data() fetches the entry by key on every call.
 * The observer callbacks bring keys_ back in line with View() in three ways: row-level insert and
 * remove signals where a single change allows it, a layout change that remaps persistent indexes
 * when the order differs, and a full reset otherwise.
 */
#include "zbGrid.h"

#include <QLocale>
#include <algorithm>

#include "zbData.h"
#include "zbText.h"

namespace {

// Indexed by Column, so the order must match the enum; these are the names returned for
// kColumnNameRole.
const char* const kColumnNames[] = {"CONTEXTID", "SOURCE", "TARGET",  "SPEC_CASE",
                                    "COMMENTS",  "ACTIVE", "DATE_UPD"};

}  // namespace

TdmGridModel::TdmGridModel(zeb::TdmData& data, QObject* parent)
    : QAbstractTableModel(parent), data_(data), keys_(data.View()) {
  data_.AddObserver(this);
}

TdmGridModel::~TdmGridModel() {
  data_.RemoveObserver(this);
}

int TdmGridModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(keys_.size());
}

int TdmGridModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : ColumnCount;
}

std::int32_t TdmGridModel::KeyAt(int row) const {
  // Rows outside the view yield key 0, which the main window takes as no current entry.
  return row >= 0 && row < rowCount() ? keys_[static_cast<std::size_t>(row)] : 0;
}

int TdmGridModel::RowOf(std::int32_t key) const {
  const auto it = std::find(keys_.begin(), keys_.end(), key);
  return it == keys_.end() ? -1 : static_cast<int>(it - keys_.begin());
}

QVariant TdmGridModel::data(const QModelIndex& index, int role) const {
  // The entry is looked up afresh on every call, so a row always shows the model's present values;
  // a key with no entry gives an empty value for every role.
  const zeb::TdmEntry* e = data_.Entry(KeyAt(index.row()));
  if (!e) return {};
  if (role == kKeyRole) return e->KeyField;
  const auto column = static_cast<Column>(index.column());
  if (role == Qt::CheckStateRole) {
    // The two flag columns appear only as check states, with no display text.
    if (column == SPEC_CASE) return e->Spec_Case ? Qt::Checked : Qt::Unchecked;
    if (column == ACTIVE) return e->Active ? Qt::Checked : Qt::Unchecked;
    return {};
  }
  // Tooltips repeat the display text of the cell.
  if (role != Qt::DisplayRole && role != Qt::ToolTipRole) return {};
  switch (column) {
    case CONTEXTID:
      return e->ContextId;
    case SOURCE:
      return zeb::FromAnsi(e->Source.view());
    case TARGET:
      return zeb::FromAnsi(e->Target.view());
    case COMMENTS:
      return zeb::FromAnsi(e->Comments.view());
    case DATE_UPD:
      return zeb::DateText(zeb::DateOfDayCount(e->Date_Upd));
    default:
      return {};
  }
}

QVariant TdmGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
  // Vertical header sections get empty text, so no row numbers appear in the narrow row indicator.
  if (orientation == Qt::Vertical)
    return role == Qt::DisplayRole ? QVariant(QString()) : QVariant();
  if (section < 0 || section >= ColumnCount) return {};
  if (role == kColumnNameRole) return QString(kColumnNames[section]);
  if (role != Qt::DisplayRole) return {};
  switch (static_cast<Column>(section)) {
    case CONTEXTID:
      return "ContextId";
    case SOURCE:
      return "Source";
    case TARGET:
      return "Target";
    case SPEC_CASE:
      return specCase_;
    case COMMENTS:
      return "Comments";
    case ACTIVE:
      return "Active";
    case DATE_UPD:
      return "Date_Upd";
    default:
      return {};
  }
}

Qt::ItemFlags TdmGridModel::flags(const QModelIndex& index) const {
  // Items are never editable; entries change only through the entry dialog.
  return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

void TdmGridModel::SetSpecCaseCaption(const QString& caption) {
  // An unchanged caption emits nothing, so the header is not repainted needlessly.
  if (caption == specCase_) return;
  specCase_ = caption;
  emit headerDataChanged(Qt::Horizontal, SPEC_CASE, SPEC_CASE);
}

void TdmGridModel::RowsAdded(std::span<const std::int32_t> keys) {
  const std::vector<std::int32_t>& view = data_.View();
  // Only a single added key is inserted row by row; several keys, or none, reset the whole model.
  if (keys.size() != 1) {
    ViewReset();
    return;
  }
  const auto it = std::find(view.begin(), view.end(), keys.front());
  if (it == view.end()) return;  // an entry of another context
  const int row = static_cast<int>(it - view.begin());
  // The row is the key's position in the new view: with the view [3,7,9] and keys_ [3,9], adding 7
  // inserts at row 1.
  beginInsertRows({}, row, row);
  keys_.insert(keys_.begin() + row, keys.front());
  endInsertRows();
  // If the view moved in other ways as well, the remaining differences are settled by a relayout.
  if (keys_ != view) Relayout();
}

void TdmGridModel::RowsChanged(std::span<const std::int32_t> keys) {
  // The relayout comes first because a changed source text can move an entry in the order;
  // dataChanged then names its new row.
  Relayout();
  for (std::int32_t key : keys) {
    const int row = RowOf(key);
    if (row >= 0) emit dataChanged(index(row, 0), index(row, ColumnCount - 1));
  }
}

void TdmGridModel::RowsRemoved(std::span<const std::int32_t> keys) {
  for (std::int32_t key : keys) {
    // Each row is looked up again, because every removal shifts the rows that follow it.
    const int row = RowOf(key);
    if (row < 0) continue;
    beginRemoveRows({}, row, row);
    keys_.erase(keys_.begin() + row);
    endRemoveRows();
  }
  // Keys missing from keys_ were skipped above, so any remaining difference from the view is
  // settled here.
  if (keys_ != data_.View()) Relayout();
}

void TdmGridModel::ViewReset() {
  beginResetModel();
  // A wholesale change in the view, such as a new context or dictionary, replaces every row.
  keys_ = data_.View();
  endResetModel();
}

void TdmGridModel::Relayout() {
  emit layoutAboutToBeChanged();
  // The old keys are kept so that each persistent index can be mapped from its row to its key
  // before keys_ is replaced.
  const std::vector<std::int32_t> old = keys_;
  keys_ = data_.View();
  for (const QModelIndex& i : persistentIndexList()) {
    const std::int32_t key =
        i.row() < static_cast<int>(old.size()) ? old[static_cast<std::size_t>(i.row())] : 0;
    const int row = RowOf(key);
    // Indexes whose entry has left the view become invalid; the others follow their entry to its
    // new row with the same column.
    changePersistentIndex(i, row < 0 ? QModelIndex() : index(row, i.column()));
  }
  emit layoutChanged();
}
