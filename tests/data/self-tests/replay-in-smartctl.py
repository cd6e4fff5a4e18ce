#!/usr/bin/env python3
"""Prints smartctl's "-r ataioctl,2" transcript of a recorded drive (a blob) whose self-test log
is LOG_FILE, for `smartctl -l selftest -` to replay:
    python3 replay-in-smartctl.py BLOB LOG_FILE | smartctl -l selftest - > LOG.smartctl.txt
Each command is a REPORT-IOCTL pair and, for a data command, its 512 bytes as smartctl dumps them.
"""

import struct
import sys


def sections(path):
    blob = open(path, "rb").read()
    found, at = {}, 0
    while at < len(blob):
        length = struct.unpack(">I", blob[at + 4:at + 8])[0]
        found[blob[at:at + 4].decode()] = blob[at + 8:at + 8 + length]
        at += 8 + length
    return found


def command(name, data, parameter=None):
    asked = f" InputParameter={parameter}" if parameter is not None else ""
    text = f"\nREPORT-IOCTL: Device=/dev/sda Command={name}{asked}\n"
    text += f"REPORT-IOCTL: Device=/dev/sda Command={name} returned 0\n"
    text += f"\n===== [{name}] DATA START (BASE-16) =====\n"
    for row in range(0, 512, 16):
        text += "%03d-%03d: %s |................|\n" % (
            row, row + 15, " ".join("%02x" % b for b in data[row:row + 16]))
    return text + f"===== [{name}] DATA END (512 Bytes) =====\n"


drive = sections(sys.argv[1])
log = open(sys.argv[2], "rb").read()
sys.stdout.write(command("IDENTIFY DEVICE", drive["IDFY"]) +
                 command("SMART READ ATTRIBUTE VALUES", drive["SMDT"]) +
                 command("SMART READ ATTRIBUTE THRESHOLDS", drive["SMTH"]) +
                 command("SMART READ LOG", log, parameter=6))
