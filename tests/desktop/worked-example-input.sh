# shellcheck shell=bash disable=SC2034
# The manual's worked example as a user types it into the calculator, shared by the desktop suite and the
# Windows stage: the eleven inputs in the order Tab walks them, and the four results. Sourced; the caller
# gives `keys` and `type_number`.
readonly WORKED_EXAMPLE_INPUTS=(200 600 50 0.00 0.00 -0.20 0.00 -0.10 -0.04 0.10 -0.04)
readonly WORKED_EXAMPLE_RESULTS=("Z1 0.13" "Z2 0.29" "Y1 -0.07" "Y2 0.09")

# type_worked_example [SEPARATOR]: from the calculator's first tab stop, every input, typed with SEPARATOR
# ("." by default) as the decimal symbol; the focus is left in A4.
type_worked_example() {
    local sep=${1:-.} value n=0
    keys Tab Tab # the variant, then L1
    for value in "${WORKED_EXAMPLE_INPUTS[@]}"; do
        type_number "${value//./$sep}"
        n=$((n + 1))
        case $n in
        3) keys Tab Tab ;; # over the "?" beside L1
        11) ;;
        *) keys Tab ;;
        esac
    done
}
