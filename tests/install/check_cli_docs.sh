#!/usr/bin/env bash
# check_cli_docs.sh BIN SOURCE_DIR -- the README's command table is the one
# list of commands and options: `wobblix --help`, the man page and the bash
# and zsh completions name exactly what it names, and the completions offer
# the languages the localization tables have. Bash's completion is also run.
set -euo pipefail
bin=$1
src=$2
fail() { echo "FAIL: $*" >&2; exit 1; }

table=$(awk '/^\| Command \| What it does \|/ {on = 1; next} on && !/^\|/ {exit} on' "$src/README.md" |
        tail -n +2 | sed 's/\\|/or/g' | cut -d'|' -f2)
[ -n "$table" ] || fail "no command table in README.md"
commands=$(grep -o 'wobblix [a-z][a-z-]*' <<<"$table" | awk '{print $2}' | sort -u)
options=$(grep -oE -- '(^|[^a-z-])-(-[a-z][a-z-]*|h)' <<<"$table" | grep -oE -- '-(-[a-z-]+|h)$' | sort -u)
[ "$(wc -w <<<"$commands")" -ge 4 ] || fail "the table names too few commands: $commands"

help=$("$bin" --help)
man=$(sed 's/\\-/-/g' "$src/dist/wobblix.6")
bash_completion=$(cat "$src/dist/completions/wobblix.bash")
zsh_completion=$(cat "$src/dist/completions/_wobblix")
names() { grep -qwF -- "$2" <<<"$1"; }  # as a whole word: -h is not --help
for word in $commands $options; do
  names "$help" "$word" || fail "--help does not name $word"
  names "$man" "$word" || fail "the man page does not name $word"
  names "$bash_completion" "$word" || fail "the bash completion lacks $word"
  names "$zsh_completion" "$word" || fail "the zsh completion lacks $word"
done
# Nothing beyond the table: every option the others offer is in it.
for listed in $(grep -oE -- '^ *(-h, )?--[a-z-]+' <<<"$help" | grep -oE -- '--[a-z-]+') \
              $(grep -oE -- '--[a-z][a-z-]*' <<<"$bash_completion"); do
  grep -qx -- "$listed" <<<"$options" || fail "$listed is offered but not in the README's table"
done

# The languages: as the tables have them (the help reads the tables).
languages=$(awk '/^  --lang NAME/ {getline; print; exit}' <<<"$help" | tr -d ' ' | tr ',' ' ')
[ -n "$languages" ] || fail "--help lists no languages"
for l in $languages; do
  grep -q -- "$l" <<<"$bash_completion" || fail "the bash completion does not offer $l"
  grep -q -- "$l" <<<"$zsh_completion" || fail "the zsh completion does not offer $l"
done

# Bash's completion at work, as a user pressing Tab would see it.
complete_line() {  # the words typed so far; the last one is being completed
  bash -c 'source "$1"; shift; COMP_WORDS=("$@"); COMP_CWORD=$(($# - 1)); _wobblix; echo "${COMPREPLY[*]}"' \
    _ "$src/dist/completions/wobblix.bash" "$@"
}
[ "$(complete_line wobblix so)" = solve ] || fail "bash: wobblix so<Tab>"
[ "$(complete_line wobblix console --r)" = --render ] || fail "bash: console --r<Tab>"
[ "$(complete_line wobblix solve '')" = "1 2 3 4" ] || fail "bash: solve <Tab>"
[ "$(complete_line wobblix --lang Ko)" = Korean ] || fail "bash: --lang Ko<Tab>"
[ -z "$(complete_line wobblix dump-level 1 --fu)" ] || fail "bash: dump-level offers --fullscreen"
if command -v zsh >/dev/null; then
  zsh -n "$src/dist/completions/_wobblix" || fail "the zsh completion does not parse"
fi
echo "README table, --help, man page and completions agree"
