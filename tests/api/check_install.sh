#!/usr/bin/env bash
# Installs the build into a scratch prefix and builds the C example of
# docs/LxApi.md against it twice, with pkg-config and with find_package(Lexorin);
# both programs must run and print the parts. Also checks the manual page and
# the bash completion that come with lx.
#   check_install.sh BUILD_DIR SOURCE_DIR WORK_DIR
set -euo pipefail
build=$1 source=$2 work=$3
rm -rf "$work"
mkdir -p "$work/project"
prefix=$work/prefix
cmake --install "$build" --prefix "$prefix" >/dev/null

fail() { echo "check_install: $*" >&2; exit 1; }
for f in bin/lx include/LxApi.h share/lexorin/default.dct share/man/man1/lx.1 \
         share/bash-completion/completions/lx; do
  [ -e "$prefix/$f" ] || fail "$f is not installed"
done
pc=$(find "$prefix" -name lexorin.pc)
config=$(find "$prefix" -name LexorinConfig.cmake)
library=$(find "$prefix" -name 'libLxApi.so.[0-9]')
[ -n "$pc" ] && [ -n "$config" ] && [ -n "$library" ] || fail "lexorin.pc, LexorinConfig.cmake or libLxApi.so.N missing"
libdir=$(dirname "$library")

# The example as the documentation shows it, with the installed dictionary.
sed -n '/^```c$/,/^```$/p' "$source/docs/LxApi.md" | sed '1d;$d' |
  sed "s|/usr/local/share/lexorin/default.dct|$prefix/share/lexorin/default.dct|" >"$work/example.c"
grep -q LxInitParsers "$work/example.c" || fail "no C example found in docs/LxApi.md"

PKG_CONFIG_PATH=$(dirname "$pc") cc -o "$work/example-pkg-config" "$work/example.c" \
  $(PKG_CONFIG_PATH=$(dirname "$pc") pkg-config --cflags --libs lexorin)

cp "$work/example.c" "$work/project/"
cat >"$work/project/CMakeLists.txt" <<'CMAKE'
cmake_minimum_required(VERSION 3.25)
project(example C)
find_package(Lexorin 0.1 REQUIRED)
add_executable(example-cmake example.c)
target_link_libraries(example-cmake PRIVATE Lexorin::LxApi)
CMAKE
cmake -S "$work/project" -B "$work/project/build" -DCMAKE_PREFIX_PATH="$prefix" >/dev/null
cmake --build "$work/project/build" >/dev/null

for program in "$work/example-pkg-config" "$work/project/build/example-cmake"; do
  out=$(LD_LIBRARY_PATH=$libdir "$program")
  for want in "name 1: first JOHN" "name 2: first MARY" "street: MAIN" "zip: 12207"; do
    grep -qF "$want" <<<"$out" || fail "$(basename "$program") printed: $out"
  done
done

grep -q '^\.TH LX "1"' "$prefix/share/man/man1/lx.1" || fail "lx.1 is no manual page"
grep -q 'EXIT STATUS' "$prefix/share/man/man1/lx.1" || fail "lx.1 lacks the exit statuses"
completed=$(bash -c 'source "$1"; COMP_WORDS=("$2" name --form); COMP_CWORD=2; _lx; echo "${COMPREPLY[*]}"' \
  _ "$prefix/share/bash-completion/completions/lx" "$prefix/bin/lx")
[ "$completed" = "--format" ] || fail "completing 'lx name --form' gave '$completed'"
echo "install checked: $prefix"
