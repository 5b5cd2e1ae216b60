# Bash completion for the suite's tools: printer-sim, inkw-install and reg. scripts/setup installs
# it for the user; it works for the commands on PATH and for build/<preset>/bin/... as typed.
# Printer names come from "printer-sim list", items and conditions from "printer-sim --help", so
# the completion follows the machine named by INKWARDEN_ROOT and the tool's own tables.

# The words of one section of "printer-sim --help" ("Items", "Conditions").
_inkw_sim_section() {
    local sim=$1 section=$2
    "$sim" --help 2>/dev/null | awk -v want="$section" '
        /^[A-Z][a-z]+.*:$/ { on = index($0, want) == 1; next }
        /^$/ { if (on) exit }
        on { if (want == "Conditions") print $1; else for (i = 1; i <= NF; i++) print $i }'
}

_inkw_printer_sim() {
    local cur=${COMP_WORDS[COMP_CWORD]} prev=${COMP_WORDS[COMP_CWORD-1]} sim=${COMP_WORDS[0]}
    local command=${COMP_WORDS[1]} position=$COMP_CWORD
    COMPREPLY=()
    if [ "$position" -eq 1 ]; then
        COMPREPLY=($(compgen -W "add remove list set clear print spool-file value delay fault show follow install help --help --version" -- "$cur"))
        return
    fi
    case $prev in
        --source) COMPREPLY=($(compgen -W "hopper1 hopper2 hopper3 tray" -- "$cur")); return ;;
        --paper) COMPREPLY=($(compgen -W "A3 A4 A4-landscape A5 B4 B5 letter postcard double-postcard envelope" -- "$cur")); return ;;
        --where) COMPREPLY=($(compgen -W "body feed duplex unknown" -- "$cur")); return ;;
        --covers) COMPREPLY=($(compgen -W "printer duplex unknown" -- "$cur")); return ;;
        --pages) [ "$command" = spool-file ] && COMPREPLY=($(compgen -W "unknown" -- "$cur")); return ;;
        --hub|--host) COMPREPLY=($(compgen -f -- "$cur")); return ;;
        --member) ;;
        --*) return ;;
    esac
    if [[ $cur == --* ]]; then
        local options=""
        case $command in
            add) options="--model --port --computer --location --tray --option --memory --authority --ext-status --emulation --member" ;;
            set) options="--source --paper --where --covers --form --error --seconds" ;;
            print) options="--owner --pages" ;;
            spool-file) options="--owner --pages --not-reprintable" ;;
            show) options="--hex" ;;
            install) options="--hub --host" ;;
        esac
        COMPREPLY=($(compgen -W "$options --help" -- "$cur"))
        return
    fi
    # The printer, then what the command takes after it.
    if [ "$position" -eq 2 ] || [ "$prev" = --member ]; then
        case $command in list|install|help) return ;; esac
        local IFS=$'\n'
        COMPREPLY=($(compgen -W "$("$sim" list 2>/dev/null)" -- "$cur"))
        COMPREPLY=("${COMPREPLY[@]// /\\ }")
        return
    fi
    case $command in
        set|clear) [ "$position" -eq 3 ] && COMPREPLY=($(compgen -W "$(_inkw_sim_section "$sim" Conditions)" -- "$cur")) ;;
        show) [ "$position" -eq 3 ] && COMPREPLY=($(compgen -W "$(_inkw_sim_section "$sim" Items)" -- "$cur")) ;;
        follow) COMPREPLY=($(compgen -W "$(_inkw_sim_section "$sim" Items)" -- "$cur")) ;;
        value) [ "$position" -eq 3 ] && COMPREPLY=($(compgen -W "authority memory ext-status port-bits receive-port page-count pss feeder printing-bits server-platform server-major" -- "$cur")) ;;
        delay) [ "$position" -eq 3 ] && COMPREPLY=($(compgen -W "send page delete reprint answer warmup" -- "$cur")) ;;
        fault)
            if [ "$position" -eq 3 ]; then
                COMPREPLY=($(compgen -W "open read grow direct write none" -- "$cur"))
            elif [ "$position" -eq 4 ] && { [ "$prev" = read ] || [ "$prev" = grow ]; }; then
                COMPREPLY=($(compgen -W "$(_inkw_sim_section "$sim" Items)" -- "$cur"))
            fi ;;
    esac
}

_inkw_install() {
    local cur=${COMP_WORDS[COMP_CWORD]} prev=${COMP_WORDS[COMP_CWORD-1]} command=${COMP_WORDS[1]}
    COMPREPLY=()
    if [ "$COMP_CWORD" -eq 1 ]; then
        COMPREPLY=($(compgen -W "machine monitor port print-processor driver printer default-printer model network domain server share connection suite uninstall demo help --help --version" -- "$cur"))
        return
    fi
    case $prev in
        --version) [ "$command" = machine ] && COMPREPLY=($(compgen -W "95 98 nt351 nt4" -- "$cur")); return ;;
        --lampwin|--hub|--host|--dll|--driver-file|--data-file|--config-file|--help-file|--dependent-file)
            COMPREPLY=($(compgen -f -- "$cur")); return ;;
        --*) return ;;
    esac
    if [[ $cur == --* ]]; then
        local options=""
        case $command in
            machine) options="--version --user --computer" ;;
            monitor) options="--dll" ;;
            port) options="--monitor" ;;
            print-processor) options="--dll --datatype" ;;
            driver) options="--driver-file --data-file --config-file --help-file --dependent-file --monitor --datatype --environment" ;;
            printer) options="--driver --port --print-processor --datatype --location --comment --share --attributes --priority --default --data" ;;
            model) options="--value" ;;
            network) options="--workgroup" ;;
            server) options="--domain --comment" ;;
            share) options="--disk --printer --driver --port --location --comment" ;;
            suite|demo) options="--lampwin --lampbase --hub --host --setdesk --foldext --foldview --grouper --toolhand" ;;
        esac
        COMPREPLY=($(compgen -W "$options --help" -- "$cur"))
        return
    fi
    [ "$command" = demo ] && COMPREPLY=($(compgen -d -- "$cur"))
}

_inkw_reg() {
    local cur=${COMP_WORDS[COMP_CWORD]} prev=${COMP_WORDS[COMP_CWORD-1]} verb=${COMP_WORDS[1],,}
    COMPREPLY=()
    if [ "$COMP_CWORD" -eq 1 ]; then
        COMPREPLY=($(compgen -W "query add delete import export /? --help --version" -- "$cur"))
        return
    fi
    if [ "$verb" = import ] || { [ "$verb" = export ] && [ "$COMP_CWORD" -eq 3 ]; }; then
        COMPREPLY=($(compgen -f -- "$cur"))
        return
    fi
    if [ "$COMP_CWORD" -eq 2 ]; then
        COMPREPLY=($(compgen -W 'HKLM\\ HKCU\\ HKCR\\ HKU\\ HKEY_LOCAL_MACHINE\\ HKEY_CURRENT_USER\\ HKEY_CLASSES_ROOT\\ HKEY_USERS\\' -- "$cur"))
        compopt -o nospace 2>/dev/null
        return
    fi
    if [ "${prev,,}" = /t ]; then
        COMPREPLY=($(compgen -W "REG_SZ REG_EXPAND_SZ REG_MULTI_SZ REG_DWORD REG_BINARY REG_NONE" -- "$cur"))
        return
    fi
    case $verb in
        query) COMPREPLY=($(compgen -W "/v /ve /s" -- "$cur")) ;;
        add) COMPREPLY=($(compgen -W "/v /ve /t /s /d /f" -- "$cur")) ;;
        delete) COMPREPLY=($(compgen -W "/v /ve /va /f" -- "$cur")) ;;
        export) COMPREPLY=($(compgen -W "/y" -- "$cur")) ;;
    esac
}

complete -F _inkw_printer_sim printer-sim
complete -F _inkw_install inkw-install
complete -F _inkw_reg reg
