# Reading the test VM's results log and counting checks. Sourced with the log's path by the
# check scripts; they end with `summary`.
results=$(tr -d '\r' < "$1")
passed=0 failed=0

check() { # check DESCRIPTION EXPECTED ACTUAL
    if [ "$2" == "$3" ]; then
        passed=$((passed + 1))
        echo "PASS: $1"
    else
        failed=$((failed + 1))
        printf 'FAIL: %s\n  expected: %s\n  actual:   %s\n' "$1" "${2//$'\n'/ | }" "${3//$'\n'/ | }"
    fi
}

# The lines the guest wrote under "##### NAME (uptime)", up to the next section.
section() {
    awk -v name="$1" 'index($0, "##### " name " (") == 1 { on = 1; next } /^##### / { on = 0 } on' <<< "$results"
}

# The exit status the guest wrote after a program's output.
exit_code() { sed -n 's/^exit //p' <<< "$1" | tail -1; }

summary() {
    echo "$passed passed, $failed failed"
    [ "$failed" -eq 0 ]
}
