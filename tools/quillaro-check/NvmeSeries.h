#pragma once
// An NVMe drive's health log as smartmon-style raw-value series. smartmon's collector reads no
// NVMe attributes, so these names are ours: where a figure means what an ATA attribute's raw
// value means (temperature, power-on hours, power cycles) it takes that attribute's name and
// identifier, so the panels that query them show NVMe drives too; the others are named after
// the log's fields in smartctl's words, lower case with '_' for ' ', and identified by the
// field's byte offset in the log, as doc/nvme-rows.md numbers the rows.

#include "NvmeHealth.h"

#include <cstdint>
#include <string_view>
#include <vector>

struct NvmeSeries {
    std::string_view Name; // the metric is smartmon_<Name>_raw_value
    int SmartId = 0;
    std::uint64_t Value = 0;
};

// In the log's order; no temperature series when the sensor gave no reading.
std::vector<NvmeSeries> NvmeSeriesOf(const NvmeHealth& health);
