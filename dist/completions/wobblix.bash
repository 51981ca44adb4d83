# bash completion for wobblix -- commands, their options and option values
#
# Needs nothing beyond bash itself (the bash-completion package's helpers
# are not assumed).

_wobblix() {
  local cur=${COMP_WORDS[COMP_CWORD]}
  local prev=${COMP_WORDS[COMP_CWORD - 1]}
  local cmd="" i
  for ((i = 1; i < COMP_CWORD; i++)); do
    case ${COMP_WORDS[i]} in
      console | dump-level | solve | help) cmd=${COMP_WORDS[i]}; break ;;
    esac
  done

  case $prev in
    --lang)
      COMPREPLY=($(compgen -W "English Russian Spain French China Japan Korean" -- "$cur"))
      return
      ;;
    --data-dir | --assets)
      compopt -o filenames 2>/dev/null
      COMPREPLY=($(compgen -d -- "$cur"))
      return
      ;;
    dump-level | solve)
      COMPREPLY=($(compgen -W "1 2 3 4" -- "$cur"))
      return
      ;;
  esac

  local words
  case $cmd in
    "") words="console dump-level solve help --fullscreen --windowed --lang --data-dir --assets --help -h --version" ;;
    console) words="--render --lang --data-dir --assets" ;;
    dump-level) words="--assets" ;;
    solve) words="--cells --assets" ;;
    help) words="" ;;
  esac
  COMPREPLY=($(compgen -W "$words" -- "$cur"))
}
complete -F _wobblix wobblix
