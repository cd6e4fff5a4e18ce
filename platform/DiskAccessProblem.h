#pragma once
// Why real drives could not be reached in this run (a missing helper, no permission), as one
// line for the user; empty while nothing stood in the way. The machine's back end records it;
// command-line tools print it. Reading a drive never shows it, as drive access never speaks.

#include <string>

namespace platform {

std::string DiskAccessProblem();
void ReportDiskAccessProblem(std::string problem);

} // namespace platform
