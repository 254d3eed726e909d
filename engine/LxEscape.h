// Text that reaches a terminal made safe to show. A key, an input line or a
// path may hold any byte; echoed as it is, ESC sequences redraw or clear the
// screen and a line break forges a line of output.
//
// TerminalSafe escapes every C0 control byte (0x00 to 0x1F), DEL (0x7F) and
// the C1 controls as UTF-8 encodes them (U+0080 to U+009F, which some
// terminals obey like ESC sequences). Tab, line feed and carriage return show
// as \t, \n and \r, the others as \xHH with the byte's (or, for C1, the
// code point's) two hex digits. Every other byte passes unchanged, so UTF-8
// text and single-byte code-page text keep their letters. Not reversible: a
// backslash of the text stays a backslash.
#pragma once

#include <string>
#include <string_view>

namespace lx {

std::string TerminalSafe(std::string_view text);

}  // namespace lx
