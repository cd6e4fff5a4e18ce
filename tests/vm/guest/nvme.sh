# The NVMe drives, sourced by /init on the AHCI machine once its ATA checks are done: loads the
# NVMe driver, then reads both controllers as an unprivileged user next to nvme-cli's reading
# (as root), and the fallbacks. Every result goes to $out as a section, as /init's do.
#   nvme dump                    the machine's drives through the helper (NVMe first)
#   nvme-cli nvmeN id-ctrl/smart-log   nvme-cli's JSON for each controller
#   nvme dump after set-feature  a temperature threshold below the drive's 323 K set on nvme0
#   nvme dump without CAP_SYS_ADMIN / without helper   the helper lacking one capability, none
#   nvme check without helper    quillaro-check without the NVMe helper
load_nvme_driver

section "nvme controllers"
for controller in /sys/class/nvme/nvme*; do
    echo "$(basename "$controller") $(cat "$controller/address") $(cat "$controller/serial")"
done > "$out"

section "nvme dump"
as_user $q/quillaro-dump
for controller in nvme0 nvme1; do
    section "nvme-cli $controller id-ctrl"
    nvme id-ctrl "/dev/$controller" -o json > "$out" 2>&1
    section "nvme-cli $controller smart-log"
    nvme smart-log "/dev/$controller" -o json > "$out" 2>&1
done

nvme set-feature /dev/nvme0 -f 4 -v 313 > /dev/null 2>&1
section "nvme dump after set-feature"
as_user $q/quillaro-dump

mkdir -p /opt/nvme-nocap /opt/nvme-nohelper
cp $q/quillaro-dump $q/quillaro-ata-helper $q/quillaro-nvme-helper /opt/nvme-nocap/
setcap cap_sys_rawio,cap_dac_read_search+p /opt/nvme-nocap/quillaro-ata-helper
setcap cap_dac_read_search+p /opt/nvme-nocap/quillaro-nvme-helper
cp $q/quillaro-dump $q/quillaro-check $q/quillaro-ata-helper /opt/nvme-nohelper/
setcap cap_sys_rawio,cap_dac_read_search+p /opt/nvme-nohelper/quillaro-ata-helper
section "nvme dump without CAP_SYS_ADMIN"
as_user /opt/nvme-nocap/quillaro-dump
section "nvme dump without helper"
as_user /opt/nvme-nohelper/quillaro-dump
section "nvme check without helper"
as_user /opt/nvme-nohelper/quillaro-check --state /tmp/nvme-nohelper-state
