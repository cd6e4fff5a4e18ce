# quillaro-check as root under the limits of the textfile unit, sourced by /init on the AHCI
# machine once the NVMe driver is loaded, so that ATA and NVMe drives are both there. The
# capabilities and NoNewPrivileges come from the unit file itself. Every result goes to $out as
# a section, as /init's do.
#   unit limits                 the setpriv options taken from the unit
#   check as root               no limits
#   check under the unit's limits
#   check with no capability    the same, with an empty bounding set
unit=/quillaro-check-textfile.service
capabilities=$(sed -n 's/^CapabilityBoundingSet=//p' "$unit" | tr 'A-Z' 'a-z' |
    sed 's/cap_/+/g; s/ \+/,/g')
no_new_privs=$(grep -qx 'NoNewPrivileges=yes' "$unit" && echo --no-new-privs)
limits="$no_new_privs --bounding-set=-all${capabilities:+,$capabilities}"
section "unit limits"
echo "$limits" > "$out"

section "check as root"
as_root $q/quillaro-check --state /tmp/root-state
section "check under the unit's limits"
as_root /usr/bin/setpriv $limits --inh-caps=-all $q/quillaro-check --state /tmp/limited-state
section "check with no capability"
as_root /usr/bin/setpriv $no_new_privs --bounding-set=-all --inh-caps=-all \
    $q/quillaro-check --state /tmp/no-capability-state
