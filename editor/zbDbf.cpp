/*
 * Reads dBase tables through shapelib and turns its failures into lx::LxError messages that name
 * the file. TdmDbfReader opens the file with an error hook that stores shapelib's messages in a
 * thread-local string. Handle then owns the open file, and the reader's methods read any field of
 * any row as text, number or flag. TdmDbfTable looks up its six fields once in its constructor,
 * and Next then walks the rows in order, skipping deleted ones.
 */
#include "zbDbf.h"

#include <shapefil.h>

#include <cerrno>
#include <cstring>

#include "LxTypes.h"

namespace zeb {

namespace {

// shapelib reports a failed read only through its error hook, which carries
// no context; the reader that asked picks the message up right after the call.
thread_local std::string lastShapelibError;

void KeepShapelibError(const char* message) {
  // A null message is kept as empty, so Text falls back to "read failed".
  lastShapelibError = message ? message : "";
}

}  // namespace

struct TdmDbfReader::Handle {
  explicit Handle(DBFHandle h) : dbf(h) {}
  ~Handle() { DBFClose(dbf); }
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;
  DBFHandle dbf;
};

TdmDbfReader::TdmDbfReader(const std::string& path) : path_(path) {
  SAHooks hooks;
  SASetupDefaultHooks(&hooks);
  hooks.Error = KeepShapelibError;
  // Both are cleared first so that a value left by an earlier call is not reported as this open's
  // reason.
  errno = 0;
  lastShapelibError.clear();
  DBFHandle dbf = DBFOpenLL(path.c_str(), "rb", &hooks);
  if (!dbf) {
    // shapelib reports no reason; errno holds one when the file itself failed.
    const int err = errno;
    throw lx::LxError("Cannot open file \"" + path +
                      "\": " + (err ? std::strerror(err) : "not a dBase table"));
  }
  // Handle is made only once the open has succeeded; from then on its destructor closes the file.
  handle_ = std::make_unique<Handle>(dbf);
  rows_ = DBFGetRecordCount(dbf);
  fields_ = DBFGetFieldCount(dbf);
}

TdmDbfReader::~TdmDbfReader() = default;

std::string TdmDbfReader::FieldName(int field) const {
  char name[XBASE_FLDNAME_LEN_READ + 1] = {};
  DBFGetFieldInfo(handle_->dbf, field, name, nullptr, nullptr);
  return name;
}

int TdmDbfReader::FieldIndex(std::string_view name) const {
  const std::string key(name);
  const int index = DBFGetFieldIndex(handle_->dbf, key.c_str());
  if (index < 0) throw lx::LxError("Field \"" + key + "\" not found in table \"" + path_ + "\"");
  return index;
}

bool TdmDbfReader::IsDeleted(int row) const {
  return DBFIsRecordDeleted(handle_->dbf, row) != 0;
}

std::string TdmDbfReader::Text(int row, int field) const {
  // Cleared so that a message from an earlier read is not blamed on this one.
  lastShapelibError.clear();
  const char* value = DBFReadStringAttribute(handle_->dbf, row, field);
  if (!value) {
    throw lx::LxError("Cannot read row " + std::to_string(row + 1) + " of table \"" + path_ +
                      "\": " + (lastShapelibError.empty() ? "read failed" : lastShapelibError));
  }
  return value;
}

double TdmDbfReader::Number(int row, int field) const {
  DBFHandle dbf = handle_->dbf;
  // An empty (NULL) numeric field reads as 0.
  return DBFIsAttributeNULL(dbf, row, field) ? 0 : DBFReadDoubleAttribute(dbf, row, field);
}

bool TdmDbfReader::Flag(int row, int field) const {
  const char* value = DBFReadLogicalAttribute(handle_->dbf, row, field);
  // A missing value is false, and so is any other letter, such as F or N.
  return value && (*value == 'T' || *value == 't' || *value == 'Y' || *value == 'y');
}

TdmDbfTable::TdmDbfTable(const std::string& path) : reader_(path) {
  // FieldIndex throws, so the table cannot be built unless all six fields exist.
  source_ = reader_.FieldIndex("Source");
  context_ = reader_.FieldIndex("Context");
  target_ = reader_.FieldIndex("Target");
  exception_ = reader_.FieldIndex("Exception");
  comments_ = reader_.FieldIndex("Comments");
  active_ = reader_.FieldIndex("Active");
}

bool TdmDbfTable::Next(TdmDbfRow& row) {
  while (next_ < reader_.RowCount()) {
    // next_ moves on before the row is read. After row 4 is given, RowNumber returns 5, its
    // 1-based number. If Text throws, the next call to Next goes on with the following row.
    const int i = next_++;
    if (reader_.IsDeleted(i)) continue;
    row.Source = reader_.Text(i, source_);
    row.Context = reader_.Number(i, context_);
    row.Target = reader_.Text(i, target_);
    row.Exception = reader_.Flag(i, exception_);
    row.Comments = reader_.Text(i, comments_);
    row.Active = reader_.Flag(i, active_);
    return true;
  }
  return false;
}

}  // namespace zeb
