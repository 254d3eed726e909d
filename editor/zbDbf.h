// Reading dBase tables through shapelib: any table for the test bench's
// batches, and the rows of the context import.
//
// TdmDbfReader opens a .dbf file read-only and gives its field names in table
// order and the text of any field of any row, without leading and trailing
// blanks (the reader trims them). Field names are found without regard to
// case. Rows marked deleted are still counted; IsDeleted tells them apart.
//
// TdmDbfTable reads the six fields the import needs by name, ignoring case
// and field order; other fields are ignored. Rows marked deleted are skipped.
// Logical fields are true for T, t, Y or y; an empty numeric field reads as 0.
//
// Errors (lx::LxError): a file that cannot be opened or is no dBase table
// names the file and the reason; a missing field names the field and the file;
// a row that cannot be read names the row, the file and the reason.
// The file stays open while the object lives.
#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace zeb {

class TdmDbfReader {
 public:
  explicit TdmDbfReader(const std::string& path);
  ~TdmDbfReader();
  TdmDbfReader(const TdmDbfReader&) = delete;
  TdmDbfReader& operator=(const TdmDbfReader&) = delete;

  const std::string& Path() const { return path_; }
  int FieldCount() const { return fields_; }
  std::string FieldName(int field) const;
  // The number of the named field; throws when the table has none.
  int FieldIndex(std::string_view name) const;

  // Rows 0..RowCount()-1, deleted rows included.
  int RowCount() const { return rows_; }
  bool IsDeleted(int row) const;
  std::string Text(int row, int field) const;
  double Number(int row, int field) const;
  bool Flag(int row, int field) const;

 private:
  struct Handle;
  std::unique_ptr<Handle> handle_;
  std::string path_;
  int rows_ = 0;
  int fields_ = 0;
};

struct TdmDbfRow {
  std::string Source;
  double Context = 0;
  std::string Target;
  bool Exception = false;
  std::string Comments;
  bool Active = false;
};

class TdmDbfTable {
 public:
  explicit TdmDbfTable(const std::string& path);

  // The next row not marked deleted; false at the end of the table.
  bool Next(TdmDbfRow& row);
  // 1-based number of the row Next gave last, deleted rows counted.
  int RowNumber() const { return next_; }

 private:
  TdmDbfReader reader_;
  int next_ = 0;
  int source_ = -1, context_ = -1, target_ = -1, exception_ = -1, comments_ = -1, active_ = -1;
};

}  // namespace zeb
