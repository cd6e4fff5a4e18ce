#pragma once
// The drives' checks as a node_exporter textfile (quillaro.prom): the series of Debian's smartmon
// collector, under its names and with its HELP and TYPE lines, so that dashboards made for it
// show these drives too, and Quillaro's own verdict (quillaro_health_status), the window's grade
// and the drop count, and how many drives it found (0 on a machine without one). Every series
// carries
// source="quillaro", so none can collide with a smartmon file in the same folder.

#include "DriveCheck.h"

#include <span>
#include <string>
#include <vector>

// The file's whole text, each metric's series together under one HELP and TYPE line, metrics in
// name order. A drive left asleep has the series its check kept, smartmon_device_active 0.
std::string TextfileMetrics(std::span<const DriveCheck> checks);

// The series lines of a drive that was read ("name{labels} value"), what the state keeps for
// the runs that leave it asleep.
std::vector<std::string> DriveSeries(const DriveCheck& check);
