# Generated tables in the docs: a file's text put between two marker lines.
# Source it.
# shellcheck shell=bash

# doc_put DOC BEGIN END FILE: replaces what stands between the first line of
# DOC that matches the pattern BEGIN and the next that matches END (both kept)
# with FILE's lines. Returns 1, leaving DOC alone, when a marker is missing.
doc_put() {
  grep -q -- "$2" "$1" && grep -q -- "$3" "$1" || return 1
  awk -v begin="$2" -v end="$3" -v table="$4" '
    $0 ~ begin && !done { print; while ((getline line < table) > 0) print line; skip = 1; done = 1; next }
    skip && $0 ~ end { skip = 0 }
    !skip' "$1" >"$1.new" && mv "$1.new" "$1"
}
