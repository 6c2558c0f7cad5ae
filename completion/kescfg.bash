# Bash completion for kescfg: the mode words, the parameter keys of --get and --set, the values
# of the switch parameters, and configuration names (the .CFG files of a folder, named without
# their extension). Only bash builtins run: completion happens while the user waits.
# shellcheck shell=bash

# The parameter keys in file order, as the configuration file spells them.
_kescfg_keys=(PRINT GRAPH PLOTC PANX PANY RPTX RPTY XY CGRID VGRID WIHDR F1 F2 F3 F4 F5 F6 F7 F8
    LIBR1 LIBR2 LIBR3 LIBR4 LIBR5 LIBR6 LIBR7 LIBR8 LIBR9 BOM1 BOM2 BOM3 PROMPT PLOTTER MOUSE
    DIAG)
# The parameters that are either ON or OFF.
_kescfg_switches=(XY CGRID VGRID WIHDR DIAG)

# Sets the array raw to the words of the line up to the cursor, split at blanks as kescfg will
# get them. COMP_WORDS is split at every COMP_WORDBREAKS character too ("PANX=1" is three
# pieces there), so a piece with no blank before it belongs to the word before.
_kescfg_split_line() {
    local line=${COMP_LINE:0:COMP_POINT} blanks piece i
    raw=()
    for ((i = 0; i <= COMP_CWORD; i++)); do
        blanks=${line%%[![:blank:]]*}
        line=${line#"$blanks"}
        # The current word ends at the cursor, which may be inside it.
        if ((i < COMP_CWORD)); then piece=${COMP_WORDS[i]}; else piece=$line; fi
        if ((i == 0)) || [[ -n $blanks ]]; then
            raw+=("$piece")
        else
            raw[-1]+=$piece
        fi
        line=${line#"$piece"}
    done
}

# Sets the variable named $1 to the word $2 as the shell will pass it on: quotes and escaping
# backslashes removed; and the variable named $3, if given, to the quote still open at its end
# (' or "), which is normal while the word is being typed.
_kescfg_dequote() {
    local text=$2 out='' open='' char i
    for ((i = 0; i < ${#text}; i++)); do
        char=${text:i:1}
        if [[ $open == "'" ]]; then
            if [[ $char == "'" ]]; then open=''; else out+=$char; fi
        elif [[ $char == "\\" ]]; then
            ((++i))
            # Between double quotes a backslash escapes only these; elsewhere it stays.
            if [[ $open == '"' && ${text:i:1} != [\$\`\"\\] ]]; then out+="\\"; fi
            out+=${text:i:1}
        elif [[ $char == '"' && $open == '"' ]]; then
            open=''
        elif [[ -z $open && ($char == "'" || $char == '"') ]]; then
            open=$char
        else
            out+=$char
        fi
    done
    printf -v "$1" %s "$out"
    if [[ -n ${3-} ]]; then printf -v "$3" %s "$open"; fi
}

# Sets the variable named $1 to the text $3 written for the shell where the quote $2 is open
# ('', ' or "), so that it stands for itself.
_kescfg_quote() {
    local text=$3 written='' char i
    case $2 in
    "'") written=${text//\'/\'\\\'\'} ;;
    '"')
        for ((i = 0; i < ${#text}; i++)); do
            char=${text:i:1}
            if [[ $char == [\$\`\"\\] ]]; then written+="\\"; fi
            written+=$char
        done
        ;;
    *)
        # A leading "~/" stays as it is, to name the home folder.
        if [[ $text == \~/* ]]; then
            written=\~/
            text=${text:2}
        fi
        if [[ -n $text ]]; then printf -v text %q "$text"; fi
        written+=$text
        ;;
    esac
    printf -v "$1" %s "$written"
}

# Adds to candidates those of the words after $1 that begin with $1, letter case ignored.
_kescfg_add_matching() {
    local typed=${1,,} offered
    shift
    for offered; do
        if [[ ${offered,,} == "$typed"* ]]; then candidates+=("$offered"); fi
    done
}

# Adds the keys that begin with $1 (letter case ignored), each followed by $2.
_kescfg_add_keys() {
    _kescfg_add_matching "$1" "${_kescfg_keys[@]/%/$2}"
}

# Adds the values of the assignment $1 being typed: ON and OFF for a switch parameter; any
# other parameter takes free text.
_kescfg_add_value() {
    local key=${1%%=*}
    local switch
    for switch in "${_kescfg_switches[@]}"; do
        if [[ ${key^^} == "$switch" ]]; then _kescfg_add_matching "$1" "$key=ON" "$key=OFF"; fi
    done
}

# Adds the configuration names that begin with $1: each .CFG file of the folder $1 points into
# (any letter case) without its extension, and each sub-folder with a "/" to go down into it.
# The base name is matched in any letter case; dot files only when it begins with a dot.
_kescfg_add_names() {
    local folder='' base=$1
    if [[ $1 == */* ]]; then
        folder=${1%/*}/
        base=${1##*/}
    fi
    # The folder as the shell will find it: a leading "~/" is the home folder.
    local listed=$folder
    if [[ $folder == \~/* ]]; then listed=$HOME/${folder#\~/}; fi

    # Globbing with the options this needs, and the user's own options given back after.
    local option was_on=() was_off=()
    for option in nullglob nocaseglob failglob dotglob; do
        if shopt -q "$option"; then was_on+=("$option"); else was_off+=("$option"); fi
    done
    shopt -s nullglob nocaseglob
    shopt -u failglob dotglob
    local files=("$listed$base"*.cfg) folders=("$listed$base"*/)
    if ((${#was_off[@]})); then shopt -u "${was_off[@]}"; fi
    if ((${#was_on[@]})); then shopt -s "${was_on[@]}"; fi

    local found
    for found in "${files[@]}"; do
        if [[ -f $found ]]; then candidates+=("$folder${found:${#listed}:-4}"); fi
    done
    for found in "${folders[@]}"; do
        found=${found:${#listed}}
        if [[ $found != ./ && $found != ../ ]]; then candidates+=("$folder$found"); fi
    done
}

# Adds the candidates after kescfg --set: --force as the first word only, then assignments,
# then, once there is one, a configuration name to end the line.
_kescfg_add_set() {
    local word=${words[cword]} first=2 i
    if [[ ${words[2]} == --force ]] && ((cword > 2)); then first=3; fi
    if [[ $word == *=* ]]; then
        _kescfg_add_value "$word"
        return
    fi
    if ((cword == 2)); then _kescfg_add_matching "$word" --force; fi
    for ((i = first; i < cword; i++)); do
        # A word that assigns nothing is the configuration name: the line is complete.
        if [[ ${words[i]} != *=* ]]; then return; fi
    done
    _kescfg_add_keys "$word" =
    if ((cword > first)); then _kescfg_add_names "$word"; fi
}

# Sets candidates to the whole words that can be typed at word cword of words.
_kescfg_candidates() {
    local word=${words[cword]}
    if ((cword == 1)); then
        if [[ $word == -* ]]; then
            _kescfg_add_matching "$word" --list --get --set --check -h --help --version
        else
            _kescfg_add_names "$word"
            # Alone, a name that begins with "-" would be taken for an option: ./ keeps it a name.
            candidates=("${candidates[@]/#-/./-}")
        fi
        return
    fi
    case ${words[1]}:$cword in
    --get:2) _kescfg_add_keys "$word" '' ;;
    --get:3 | --list:2 | --check:2) _kescfg_add_names "$word" ;;
    --set:*) _kescfg_add_set ;;
    esac
}

# Sets COMPREPLY to the candidates as readline inserts them. Readline replaces only its own
# word, $2 as typed, which begins after the last COMP_WORDBREAKS character such as "=" or ":",
# or after an open quote: what comes before it is cut off every candidate, and the rest is
# quoted for the quote it is typed in. (Readline's -o filenames would quote the names but also
# escape the "=" of a key.)
_kescfg_reply() {
    local word=$1 typed=$2 before='' quote='' candidate
    if [[ $word == *"$typed" ]]; then _kescfg_dequote before "${word%"$typed"}" quote; fi
    COMPREPLY=()
    for candidate in "${candidates[@]}"; do
        _kescfg_quote candidate "$quote" "${candidate:${#before}}"
        COMPREPLY+=("$candidate")
    done
    # No blank after a key's "=" or a folder's "/": the word goes on.
    for candidate in "${COMPREPLY[@]}"; do
        if [[ $candidate == *[=/] ]]; then
            compopt -o nospace
            return
        fi
    done
}

# The completion function: $2 is the word readline completes.
_kescfg() {
    local raw words=() candidates=() i
    _kescfg_split_line
    local cword=$((${#raw[@]} - 1))
    for i in "${!raw[@]}"; do _kescfg_dequote "words[$i]" "${raw[i]}"; done
    _kescfg_candidates
    _kescfg_reply "${raw[cword]}" "$2"
}

complete -F _kescfg kescfg
