#!/usr/bin/env python3
"""Writes the hand-made self-test logs in this folder, byte by byte as the ATA and NVMe standards
lay them out. Run it from anywhere; it rewrites the .bin files beside it. README.md lists what
each log holds and what a reader must make of it."""

import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))


# ATA: SMART READ LOG 06h, one sector. A revision word (1), 21 entries of 24 bytes from byte 2,
# the 1-based index of the newest entry at byte 508, and at 511 the byte that makes all 512 sum
# to zero (mod 256).
def ata_entry(subcommand, status, remaining_tenths, hours, checkpoint=0, lba=0):
    entry = struct.pack("<BBHBI", subcommand, status << 4 | remaining_tenths, hours, checkpoint, lba)
    return entry + bytes(24 - len(entry))  # bytes 9-23: vendor specific, left zero


def ata_log(entries, newest, checksum_fix=0):
    sector = bytearray(512)
    sector[0:2] = struct.pack("<H", 1)
    for slot, entry in entries.items():  # slot: 1-based, as byte 508 counts
        at = 2 + (slot - 1) * 24
        sector[at:at + 24] = entry
    sector[508] = newest
    sector[511] = (-sum(sector[:511]) + checksum_fix) % 256
    return bytes(sector)


# NVMe: the Device Self-test log (page 06h), 564 bytes. Byte 0 the operation in progress, byte 1
# its percent complete, then 20 results of 28 bytes, newest first.
def nvme_result(code, result, hours, segment=0, valid=0, nsid=0, lba=0, sct=0, sc=0):
    return struct.pack("<BBBBQIQBBH", code << 4 | result, segment, valid, 0, hours, nsid, lba,
                       sct, sc, 0)


UNUSED = nvme_result(0, 0xF, 0)  # result Fh: an entry not used


def nvme_log(operation, complete, results):
    results = list(results) + [UNUSED] * (20 - len(results))
    return struct.pack("<BBH", operation, complete, 0) + b"".join(results)


SHORT, EXTENDED, CONVEYANCE = 1, 2, 3
LOGS = {
    # Three tests; the newest, an extended test, failed in its read element (status 7) with 40%
    # left, at LBA 1234567 (0012D687h); the first, a conveyance test, was aborted by the host.
    "ata-failed-read.bin": ata_log({
        1: ata_entry(CONVEYANCE, 1, 0, 990),
        2: ata_entry(SHORT, 0, 0, 1000),
        3: ata_entry(EXTENDED, 7, 4, 1010, checkpoint=0x21, lba=1234567),
    }, newest=3),
    # 21 tests at hours 101 to 121 fill every entry; the newest is the last one.
    "ata-full.bin": ata_log({n: ata_entry(SHORT, 0, 0, 100 + n) for n in range(1, 22)}, newest=21),
    # The 22nd test (hours 122) overwrote entry 1: newest first runs 1, 21, 20 ... 2.
    "ata-wrapped.bin": ata_log({**{n: ata_entry(SHORT, 0, 0, 100 + n) for n in range(2, 22)},
                                1: ata_entry(EXTENDED, 0, 0, 122)}, newest=1),
    # ata-failed-read.bin with its checksum one off.
    "ata-bad-checksum.bin": ata_log({
        1: ata_entry(CONVEYANCE, 1, 0, 990),
        2: ata_entry(SHORT, 0, 0, 1000),
        3: ata_entry(EXTENDED, 7, 4, 1010, checkpoint=0x21, lba=1234567),
    }, newest=3, checksum_fix=1),
    # Newest is entry 3, entry 2 was never written (all zero), entry 1 passed: two tests. An
    # off-line collection (subcommand 0) that passed at hour 0 is not all zero: its LBA is
    # FFFFFFFFh.
    "ata-zero-entries.bin": ata_log({
        1: ata_entry(0, 0, 0, 0, lba=0xFFFFFFFF),
        3: ata_entry(SHORT, 0, 0, 77),
    }, newest=3),
    # The newest entry is the test running now (status Fh, 30% left); the one before was
    # interrupted by a reset (status 2) with 80% left, in a captive short test (81h).
    "ata-in-progress.bin": ata_log({
        1: ata_entry(0x81, 2, 8, 500),
        2: ata_entry(EXTENDED, 0xF, 3, 501),
    }, newest=2),
    # Nothing run yet.
    "ata-empty.bin": ata_log({}, newest=0),
    # Which failing LBAs count: a read failure (7) with LBA FFFFFFFFh (none named), a fatal error
    # (3) at LBA 0, a pass with LBA 55 left in the field, an electrical failure (5) at the last
    # 28-bit LBA, and a reserved status (9).
    "ata-failing-lbas.bin": ata_log({
        1: ata_entry(EXTENDED, 7, 1, 10, lba=0xFFFFFFFF),
        2: ata_entry(SHORT, 3, 0, 11, lba=0),
        3: ata_entry(SHORT, 0, 0, 12, lba=55),
        4: ata_entry(SHORT, 5, 0, 13, lba=0x0FFFFFFF),
        5: ata_entry(SHORT, 9, 0, 14, lba=77),
    }, newest=5),

    # Newest first: an extended test that failed in segment 3 (result 7) with every diagnostic
    # field valid, at LBA 100000005h of namespace 1 (status code type 2, status code 81h:
    # unrecovered read error); a short test with a fatal error (result 5) whose LBA field holds
    # bytes but whose valid flags say only the NSID is valid; a short test that passed; an
    # extended test aborted by a Device Self-test command (result 1); a short test aborted by a
    # controller reset (result 2).
    "nvme-failed-segment.bin": nvme_log(0, 0, [
        nvme_result(EXTENDED, 7, 5000, segment=3, valid=0x0F, nsid=1, lba=0x100000005, sct=2,
                    sc=0x81),
        nvme_result(SHORT, 5, 4990, valid=0x01, nsid=1, lba=0xDEADBEEF),
        nvme_result(SHORT, 0, 4980),
        nvme_result(EXTENDED, 1, 4970),
        nvme_result(SHORT, 2, 4960),
    ]),
    # An extended test running, 60% complete; one short test passed before it.
    "nvme-in-progress.bin": nvme_log(EXTENDED, 60, [nvme_result(SHORT, 0, 12)]),
    # A log never written: all zero. Test code 0 is no test, so no result is read from it.
    "nvme-zero.bin": bytes(564),
}

for name, data in LOGS.items():
    with open(os.path.join(HERE, name), "wb") as f:
        f.write(data)
