/*
 * Keeps the latest disk access problem for the whole run; each report replaces the previous one.
 */
#include "DiskAccessProblem.h"

#include <utility>

namespace platform {
namespace {

std::string lastProblem;

} // namespace

std::string DiskAccessProblem()
{
    return lastProblem;
}

void ReportDiskAccessProblem(std::string problem)
{
    lastProblem = std::move(problem);
}

} // namespace platform
