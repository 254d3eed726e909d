// The C++ side of the extension: the parsers over one dictionary, their
// options and result columns as tables, and the parse of one line into
// values. Every entry point catches everything: no exception leaves this
// file, and nothing here calls into the server.
#include "LxPgParsers.h"

#include <sys/stat.h>
#include <array>
#include <cstring>
#include <exception>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "LxAddr.h"
#include "LxCanadianCity.h"
#include "LxCase.h"
#include "LxCitySt.h"
#include "LxName.h"
#include "LxPgTables.h"
#include "LxUtils.h"

namespace {

void SetError(LxPgError* error, LxPgErrorKind kind, std::string_view message,
              std::string_view detail = {}) {
  if (!error) return;
  error->kind = kind;
  const auto copy = [](char* to, std::size_t size, std::string_view from) {
    const std::size_t n = from.size() < size - 1 ? from.size() : size - 1;
    std::memcpy(to, from.data(), n);
    to[n] = '\0';
  };
  copy(error->message, sizeof error->message, message);
  copy(error->detail, sizeof error->detail, detail);
}

// Runs body; a thrown exception becomes error and false.
template <typename Body>
bool Guard(LxPgError* error, LxPgErrorKind failure, Body body) noexcept {
  try {
    body();
    return true;
  } catch (const std::bad_alloc&) {
    SetError(error, LXPG_ERR_MEMORY, "out of memory");
  } catch (const lxpg::OptionError& e) {
    SetError(error, LXPG_ERR_OPTION, e.what(), e.allowed);
  } catch (const std::exception& e) {
    SetError(error, failure, e.what());
  } catch (...) {
    SetError(error, LXPG_ERR_INTERNAL, "unknown error");
  }
  return false;
}

}  // namespace

struct LxPgParsers {
  LxPgParsers(const char* dictionary, bool allow)
      : path(dictionary), allowDamaged(allow), set(path, allow) {}
  std::string path;
  bool allowDamaged;
  lxpg::ParserSet set;
};

extern "C" {

int lxpg_column_count(LxPgKind kind) {
  return static_cast<int>(lxpg::Columns(kind).size());
}

const LxPgColumn* lxpg_columns(LxPgKind kind) {
  return lxpg::Columns(kind).data();
}

int lxpg_option_count(LxPgKind kind) {
  return static_cast<int>(lxpg::Options(kind).size());
}

const LxPgOption* lxpg_options(LxPgKind kind) {
  return lxpg::Options(kind).data();
}

LxPgParsers* lxpg_create(const char* path, bool allow_damaged, LxPgError* error) {
  LxPgParsers* parsers = nullptr;
  Guard(error, LXPG_ERR_INTERNAL, [&] { parsers = new LxPgParsers(path, allow_damaged); });
  return parsers;
}

void lxpg_destroy(LxPgParsers* parsers) {
  try {
    delete parsers;
  } catch (...) {  // a destructor does not throw; this only keeps the promise above
  }
}

const char* lxpg_path(const LxPgParsers* parsers) {
  return parsers->path.c_str();
}

bool lxpg_allows_damaged(const LxPgParsers* parsers) {
  return parsers->allowDamaged;
}

const char* lxpg_next_warning(LxPgParsers* parsers) {
  const char* warning = nullptr;
  Guard(nullptr, LXPG_ERR_INTERNAL, [&] { warning = parsers->set.NextWarning(); });
  return warning;
}

bool lxpg_parse(LxPgParsers* parsers, LxPgKind kind, bool strict, const LxPgOptionValue* options,
                const char* text, size_t length, LxPgResult* result, LxPgError* error) {
  if (Guard(error, LXPG_ERR_DICTIONARY, [&] {
        parsers->set.Parse(kind, strict, options, std::string_view(text, length), *result);
      }))
    return true;
  // The engine's text stays; the kind tells a missing file from one that is
  // no dictionary, for the server's error code.
  struct stat st;
  if (error && error->kind == LXPG_ERR_DICTIONARY &&
      (stat(parsers->path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)))
    error->kind = LXPG_ERR_NO_FILE;
  return false;
}

}  // extern "C"
