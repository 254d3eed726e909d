// The two kinds of table behind the test bench's batch pages.
//
// TzbDbfModel shows a dBase table (every field, the rows not marked deleted,
// in table order) and hands the batch the same rows. It reads cells when the
// view asks for them; a cell that cannot be read shows empty, while the batch
// gets the reader's error. Text is taken as the engine's single-byte code page.
//
// TzbResultTable is an in-memory table of text fields of fixed sizes: a run
// builds its rows aside and hands them over whole, so a run that fails leaves
// the rows of the run before. Sorting by a column is stable.
#pragma once

#include <QAbstractTableModel>
#include <QString>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "TextCodec.h"
#include "zbDbf.h"

class TzbDbfModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  using QAbstractTableModel::QAbstractTableModel;

  // Replaces the table by the one at path; throws lx::LxError when it cannot
  // be opened, and is then closed.
  void Open(const std::string& path);
  void Close();
  bool IsOpen() const { return reader_ != nullptr; }
  // The open table; only while IsOpen().
  const zeb::TdmDbfReader& Reader() const { return *reader_; }
  // Row numbers of the table, deleted rows left out.
  const std::vector<int>& Rows() const { return rows_; }
  QStringList FieldNames() const;

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

 private:
  std::unique_ptr<zeb::TdmDbfReader> reader_;
  std::vector<int> rows_;
};

struct TzbResultField {
  QString Name;
  int Size;  // characters
  bool RightAligned = false;
};

class TzbResultTable : public QAbstractTableModel {
  Q_OBJECT

 public:
  using Row = std::vector<QString>;

  TzbResultTable(std::vector<TzbResultField> fields, QObject* parent = nullptr);

  const std::vector<TzbResultField>& Fields() const { return fields_; }
  // One row from the engine's texts, each cut to its field's size.
  Row MakeRow(const std::vector<std::string_view>& values) const;
  void SetRows(std::vector<Row> rows);

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  void sort(int column, Qt::SortOrder order) override;

 private:
  std::vector<TzbResultField> fields_;
  std::vector<Row> rows_;
};

// Between the engine's single-byte code page and the window's text.
QString FromAnsi(std::string_view text);
// Typed text as lx reads it (the front ends' codec): a character the code
// page lacks is written with its letters or becomes "?", and a symbol becomes
// a blank where the parser takes none (names under the extended rules).
std::string ToAnsi(const QString& text,
                   lxfront::SymbolText symbols = lxfront::SymbolText::Question);
