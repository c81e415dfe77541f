#!/usr/bin/env bash
# Each folder includes only from its own layer and the layers below it, so
# the folders build as libraries that link only downward.  The window
# program's entry, app/, sits on top of them all.
# Argument: source directory.
set -uo pipefail
cd "$1"

# folder: the folders it may include from (besides itself and tests/support).
declare -A below=(
  [position]=""
  [engine]="position"
  [records]="position engine"
  [frontend]="position records engine"
  [gui]="position records"
  [client]="position records gui"
  [editor]="position records gui"
  [play]="position records engine gui client"
  [app]="position records engine gui client editor play"
  [bench]="position records engine"
)

status=0
for folder in "${!below[@]}"; do
  allowed="$folder ${below[$folder]}"
  while IFS=: read -r file line text; do
    included=$(sed -n 's/^ *# *include *"\([a-z_]*\)\/.*/\1/p' <<<"$text")
    if ! grep -qw -- "$included" <<<"$allowed"; then
      echo "$file:$line: $folder/ includes from $included/: $text"
      status=1
    fi
  done < <(grep -rnE '^ *# *include *"[a-z_]+/' "$folder")
done
[ $status -eq 0 ] && echo "every folder includes only from the layers below it"
exit $status
