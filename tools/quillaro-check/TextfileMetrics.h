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

// The file's whole text, each metric's series together under one HELP and TYPE line, metrics in
// name order.
std::string TextfileMetrics(std::span<const DriveCheck> checks);
