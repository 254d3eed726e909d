/*
 * Wraps a zlib gzFile in a stdio FILE through fopencookie, so callers read and fclose it like any
 * file, and fclose also closes the gzFile.
 */
#include "GzipInput.h"

#include <zlib.h>

#include <cerrno>

namespace lxfront {

std::FILE* OpenGzip(const std::string& name) {
  gzFile gz = gzopen(name.c_str(), "rb");
  if (!gz) return nullptr;
  cookie_io_functions_t io{};
  io.read = [](void* cookie, char* buffer, std::size_t size) -> ssize_t {
    const int n = gzread(static_cast<gzFile>(cookie), buffer, static_cast<unsigned>(size));
    // A zlib error becomes -1 with errno EIO, a stdio read error; 0 means end of file.
    if (n < 0) {
      errno = EIO;
      return -1;
    }
    return n;
  };
  io.close = [](void* cookie) { return gzclose(static_cast<gzFile>(cookie)) == Z_OK ? 0 : EOF; };
  std::FILE* file = fopencookie(gz, "rb", io);
  // Nothing else owns gz on this failure, so it is closed here.
  if (!file) gzclose(gz);
  return file;
}

}  // namespace lxfront
