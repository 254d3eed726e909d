# Bash completion for lx. The options come from lx's own --help, so they are
# always those of the installed lx.
_lx() {
  local cur=${COMP_WORDS[COMP_CWORD]} prev=${COMP_WORDS[COMP_CWORD - 1]}
  local lx=${COMP_WORDS[0]} command=${COMP_WORDS[1]}
  COMPREPLY=()
  if ((COMP_CWORD == 1)); then
    mapfile -t COMPREPLY < <(compgen -W "name address city cancity case dict --help --version" -- "$cur")
    return
  fi
  local -a sub=("$command")
  if [[ $command == dict ]]; then
    if ((COMP_CWORD == 2)); then
      mapfile -t COMPREPLY < <(compgen -W "build dump info check" -- "$cur")
      return
    fi
    sub+=("${COMP_WORDS[2]}")
  fi
  local values=
  case $prev in
    --format) values="csv tsv jsonl table" ;;
    --input) values="lines csv tsv jsonl" ;;
    --on-error) values="fail skip" ;;
    --order) values="natural reverse detect" ;;
    --salutation-primary | --salutation-secondary) values="prefix-last first fullname text" ;;
    --salutation-error) values="fullname text" ;;
  esac
  if [[ -n $values ]]; then
    mapfile -t COMPREPLY < <(compgen -W "$values" -- "$cur")
  elif [[ $cur == -* ]]; then
    local options
    options=$("$lx" "${sub[@]}" --help 2>/dev/null | grep -oE -- '(^|[ ,])--?[A-Za-z][-A-Za-z]*' | tr -d ' ,' | sort -u)
    mapfile -t COMPREPLY < <(compgen -W "$options" -- "$cur")
  else
    mapfile -t COMPREPLY < <(compgen -f -- "$cur")
  fi
}
complete -o filenames -F _lx lx
