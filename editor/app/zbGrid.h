// TdmGridModel: the current view of the dictionary model (the current
// context's entries in source-text order) as a Qt table model for the main
// window's grid. It follows the model as an observer, so rows keep their
// place in the grid while entries are added, changed and deleted.
//
// The grid shows; it does not edit: entries change through the entry dialog.
// The model must outlive this object (it removes itself in its destructor).
#pragma once

#include <QAbstractTableModel>
#include <QString>
#include <cstdint>
#include <vector>

#include "zbOutlets.h"

namespace zeb {
class TdmData;
}

class TdmGridModel : public QAbstractTableModel, public zeb::TdmObserver {
  Q_OBJECT

 public:
  // Columns in their order; their names are given by the role kColumnNameRole.
  enum Column { CONTEXTID, SOURCE, TARGET, SPEC_CASE, COMMENTS, ACTIVE, DATE_UPD, ColumnCount };
  static constexpr int kColumnNameRole = Qt::UserRole + 1;
  static constexpr int kKeyRole = Qt::UserRole + 2;  // the row's KeyField

  explicit TdmGridModel(zeb::TdmData& data, QObject* parent = nullptr);
  ~TdmGridModel() override;

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;

  std::int32_t KeyAt(int row) const;
  int RowOf(std::int32_t key) const;  // -1 when the key is not in the view
  // "Exception" or "N/A": the caption of the Spec_Case column.
  void SetSpecCaseCaption(const QString& caption);

  void RowsAdded(std::span<const std::int32_t> keys) override;
  void RowsChanged(std::span<const std::int32_t> keys) override;
  void RowsRemoved(std::span<const std::int32_t> keys) override;
  void ViewReset() override;

 private:
  // Takes the model's view again, keeping the persistent indexes on their rows.
  void Relayout();

  zeb::TdmData& data_;
  std::vector<std::int32_t> keys_;
  QString specCase_ = "Special Case";
};
