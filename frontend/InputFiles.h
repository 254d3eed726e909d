// The inputs of a parse run as lx reads them: standard input or files (gzip
// read decompressed), each one's format by --input or by its name, and the
// header of each (the names its columns are chosen by), which must agree.
#pragma once

#include <cstdint>
#include <cstdio>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

#include "ParseRunner.h"
#include "RecordReader.h"

namespace lxfront {

struct Input {
  std::string name;  // as shown in messages
  std::FILE* file = nullptr;
  InputFormat format = InputFormat::Lines;
  std::uint64_t size = 0;  // 0 when unknown (a pipe)
  std::uint64_t headerLines = 0;
};

// The format of an input: --input when given, else by the file's name (a .gz
// name by the name inside it); other names hold lines unless columns are
// chosen (then CSV).
InputFormat GuessFormat(const std::string& name, const RunOptions& o);

// Opens every input (standard input for none or "-"); false, with the reason
// on err and nothing left open, when one cannot be opened. A directory is
// refused by name.
bool OpenInputs(const RunOptions& o, std::vector<Input>& inputs, std::ostream& err);
void CloseInputs(std::vector<Input>& inputs);

// Refuses, before anything is read, an output that would overwrite an input
// or the other output.
bool CheckOutputs(const RunOptions& o, std::ostream& err);

// Reads the header of every input ({"input"} for lines; empty for an empty
// CSV input; the first record's members for JSON lines, only to choose the
// column); all of them must agree.
bool ReadHeaders(const RunOptions& o, std::vector<Input>& inputs,
                 std::vector<std::unique_ptr<ChunkReader>>& readers,
                 std::vector<std::string>& header, std::ostream& err);

}  // namespace lxfront
