#include "TextfileMetrics.h"

#include "NvmeSeries.h"
#include "SelfTestText.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <set>
#include <string_view>

namespace {

// smartctl's device type of the drive: "sat" for an ATA disk that Linux reaches through its SCSI
// layer, "nvme" for an NVMe drive; the type smartmon's series of such a disk carry.
std::string_view DeviceType(const DriveCheck& check)
{
    return check.Kind == DriveKind::NvmeDrive ? "nvme" : "sat";
}

// A label value in the exposition format: backslash, quote and line feed escaped; bytes that are
// not printable ASCII (a drive's odd text is not UTF-8) become '?'.
std::string LabelValue(std::string_view text)
{
    std::string value;
    for (const char c : text) {
        if (c == '\\' || c == '"')
            value += {'\\', c};
        else if (c == '\n')
            value += "\\n";
        else if (c < ' ' || c > '~')
            value += '?';
        else
            value += c;
    }
    return value;
}

std::string Labels(std::initializer_list<std::pair<std::string_view, std::string_view>> labels)
{
    std::string text = "{";
    for (const auto& [name, value] : labels) {
        text += name;
        text += "=\"" + LabelValue(value) + "\",";
    }
    return text + "source=\"quillaro\"}";
}

std::string LowerCase(std::string_view name)
{
    std::string lower(name);
    std::ranges::transform(lower, lower.begin(), [](char c) {
        return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    });
    return lower;
}

// smartmon's metric name for an attribute: smartctl's name, '-' as '_', lower case.
std::string AttributeMetric(std::string_view smartctlName)
{
    std::string name = LowerCase(smartctlName);
    std::ranges::replace(name, '-', '_');
    return name;
}

constexpr std::string_view kSmartmonPrefix = "smartmon_";

// Quillaro's own metrics and what each measures; smartmon's are "SMART metric NAME", as its
// collector says.
std::string HelpOf(std::string_view name)
{
    static const std::map<std::string_view, std::string_view> kOwnHelp{
        {"quillaro_health_status",
         "quillaro-check's verdict on the drive, as the drive and smartctl judge it: 0 OK, "
         "1 warning, 2 critical. Alert on this."},
        {"quillaro_health_grade",
         "The Quillaro window's rating of the drive (0 GOOD, 1 FAIR, 2 POOR, 3 CRITICAL): how far "
         "the values came down from 252 towards their thresholds; for information, not for "
         "alerts."},
        {"quillaro_value_dropped",
         "How many S.M.A.R.T. values dropped since quillaro-check's previous run."},
        {"quillaro_drives_found", "How many ATA and NVMe drives quillaro-check found."},
        {"quillaro_self_test_last_status",
         "How the drive's newest logged self-test (of the kind in the test label) ended: "
         "0 completed without error, 1 aborted by the host, 2 interrupted by a reset, 3 failed, "
         "4 in progress, 5 unknown. Alert on 3."},
        {"quillaro_self_test_last_power_on_hours",
         "The drive's power-on hours when its newest logged self-test ran."},
        {"quillaro_self_test_failed_entries",
         "How many tests in the drive's self-test log failed."},
        {"quillaro_self_test_running", "1 while the drive runs a self-test, else 0."},
        {"quillaro_self_test_percent_remaining",
         "How much of the self-test the drive runs now is left to do, in percent."},
    };
    if (const auto own = kOwnHelp.find(name); own != kOwnHelp.end())
        return std::string(own->second);
    if (name.starts_with(kSmartmonPrefix))
        name.remove_prefix(kSmartmonPrefix.size());
    return "SMART metric " + std::string(name);
}

// A series line's metric name: what stands before its labels.
std::string_view MetricOf(std::string_view line)
{
    return line.substr(0, line.find_first_of("{ "));
}

// The series by metric name; the HELP and TYPE lines come with each name.
class Metrics {
public:
    void Add(const std::string& name, const std::string& labels, std::uint64_t value)
    {
        Add(name, labels, std::to_string(value));
    }

    void Add(const std::string& name, const std::string& labels, const std::string& value)
    {
        AddLine(name + labels + ' ' + value);
    }

    void AddLine(const std::string& line) { families_[std::string(MetricOf(line))] += line + '\n'; }

    std::string Text() const
    {
        std::string text;
        for (const auto& [name, series] : families_) {
            text += "# HELP " + name + ' ' + HelpOf(name) + '\n';
            text += "# TYPE " + name + " gauge\n";
            text += series;
        }
        return text;
    }

    std::vector<std::string> Lines() const
    {
        std::vector<std::string> lines;
        for (const auto& [name, series] : families_) {
            for (std::size_t at = 0; at < series.size();) {
                const std::size_t end = series.find('\n', at);
                lines.push_back(series.substr(at, end - at));
                at = end + 1;
            }
        }
        return lines;
    }

private:
    std::map<std::string, std::string> families_;
};

// The series' code for how a test ended, which the HELP line above spells out.
std::uint64_t ResultCode(SelfTestResult result)
{
    switch (result) {
    case SelfTestResult::Passed:
        return 0;
    case SelfTestResult::AbortedByHost:
        return 1;
    case SelfTestResult::Interrupted:
        return 2;
    case SelfTestResult::Failed:
        return 3;
    case SelfTestResult::InProgress:
        return 4;
    case SelfTestResult::Unknown:
        break;
    }
    return 5;
}

// The drive's self-tests: none for a drive that runs none and keeps no log.
void AddSelfTests(const DriveSelfTests& tests, const std::string& disk, Metrics& metrics)
{
    if (!tests.capability.selfTests && !tests.log)
        return;
    const std::string labels = Labels({{"disk", disk}});
    metrics.Add("quillaro_self_test_running", labels, std::uint64_t{tests.progress.running});
    if (tests.progress.running)
        metrics.Add("quillaro_self_test_percent_remaining", labels,
                    std::uint64_t{tests.progress.percentRemaining});
    if (!tests.log)
        return;
    const std::vector<SelfTestEntry>& entries = tests.log->newestFirst;
    metrics.Add("quillaro_self_test_failed_entries", labels,
                static_cast<std::uint64_t>(
                    std::ranges::count(entries, SelfTestResult::Failed, &SelfTestEntry::result)));
    if (entries.empty())
        return;
    const SelfTestEntry& newest = entries.front();
    metrics.Add("quillaro_self_test_last_status",
                Labels({{"disk", disk}, {"test", SelfTestTypeName(newest.type)}}),
                ResultCode(newest.result));
    metrics.Add("quillaro_self_test_last_power_on_hours", labels, newest.powerOnHours);
}

void AddDrive(const DriveCheck& check, Metrics& metrics)
{
    const auto smartmon = [&](const std::string& metric, const std::string& labels,
                              const auto& value) {
        metrics.Add(std::string(kSmartmonPrefix) + metric, labels, value);
    };
    const std::string& disk = check.Device;
    const std::string_view type = DeviceType(check);
    const std::string driveLabels = Labels({{"disk", disk}, {"type", type}});
    // The labels smartmon gives every drive; those of a SCSI disk stay empty on an ATA one.
    smartmon("device_info",
             Labels({{"disk", disk},
                     {"type", type},
                     {"vendor", ""},
                     {"product", ""},
                     {"revision", ""},
                     {"lun_id", ""},
                     {"model_family", check.ModelFamily},
                     {"device_model", check.Model},
                     {"serial_number", check.SerialNumber},
                     {"firmware_version", check.Firmware}}),
             std::uint64_t{1});
    // Read now, so awake; a drive left asleep has 0 (AddSleepingDrive).
    smartmon("device_active", driveLabels, std::uint64_t{1});
    if (check.Smart) {
        smartmon("device_smart_available", driveLabels, std::uint64_t{check.Smart->Available});
        smartmon("device_smart_enabled", driveLabels, std::uint64_t{check.Smart->Enabled});
    }
    if (check.Healthy)
        smartmon("device_smart_healthy", driveLabels, std::uint64_t{*check.Healthy});

    std::set<std::uint8_t> seen; // a table that repeats an identifier: its first record only
    for (const CheckedAttribute& checked : check.Attributes) {
        const SmartAttribute& attribute = checked.Record;
        if (!seen.insert(attribute.Id).second)
            continue;
        const std::string metric = AttributeMetric(checked.Name);
        const std::string id = std::to_string(attribute.Id);
        const std::string labels = Labels({{"disk", disk}, {"type", type}, {"smart_id", id}});
        smartmon(metric + "_value", labels, std::uint64_t{attribute.CurrentValue});
        smartmon(metric + "_worst", labels, std::uint64_t{attribute.WorstValue});
        smartmon(metric + "_threshold", labels, std::uint64_t{attribute.Threshold});
        smartmon(metric + "_raw_value", labels, checked.RawNumber);
    }
    if (check.Health) {
        for (const NvmeSeries& series : NvmeSeriesOf(*check.Health)) {
            const std::string id = std::to_string(series.SmartId);
            smartmon(std::string(series.Name) + "_raw_value",
                     Labels({{"disk", disk}, {"type", type}, {"smart_id", id}}),
                     std::uint64_t{series.Value});
        }
    }

    const std::string labels = Labels({{"disk", disk}});
    if (check.Judged.Status != CheckStatus::Unknown)
        metrics.Add("quillaro_health_status", labels,
                    static_cast<std::uint64_t>(check.Judged.Status));
    if (check.Grade)
        metrics.Add("quillaro_health_grade", labels, static_cast<std::uint64_t>(*check.Grade));
    metrics.Add("quillaro_value_dropped", labels, check.Dropped.size());
    if (check.SelfTests)
        AddSelfTests(*check.SelfTests, disk, metrics);
}

// A sleeping drive's kept series, with smartmon's sign of a drive left asleep. A drive in
// standby runs no self-test: the one kept as running is not.
void AddSleepingDrive(const DriveCheck& check, Metrics& metrics)
{
    const std::string active = "smartmon_device_active";
    bool activeKept = false;
    for (const std::string& line : check.KeptSeries) {
        const std::string_view metric = MetricOf(line);
        if (metric == "quillaro_self_test_percent_remaining")
            continue;
        if (metric == active || metric == "quillaro_self_test_running")
            metrics.AddLine(line.substr(0, line.rfind(' ')) + " 0");
        else
            metrics.AddLine(line);
        activeKept = activeKept || metric == active;
    }
    if (!activeKept)
        metrics.Add(active, Labels({{"disk", check.Device}, {"type", DeviceType(check)}}),
                    std::uint64_t{0});
}

} // namespace

std::vector<std::string> DriveSeries(const DriveCheck& check)
{
    Metrics metrics;
    AddDrive(check, metrics);
    return metrics.Lines();
}

std::string TextfileMetrics(std::span<const DriveCheck> checks)
{
    Metrics metrics;
    metrics.Add("quillaro_drives_found", Labels({}), checks.size());
    for (const DriveCheck& check : checks) {
        if (check.Asleep)
            AddSleepingDrive(check, metrics);
        else
            AddDrive(check, metrics);
    }
    return metrics.Text();
}
