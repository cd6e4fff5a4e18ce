/*
 * Looks up smartctl's default name and raw-value layout for an attribute identifier in one
 * constant table kept in identifier order, so that FindSmartctlAttribute can search it by binary
 * search. The table holds only defaults; an identifier absent from it still yields an entry with a
 * generic name and the six-byte layout, so every lookup returns a usable record.
 */
#include "SmartctlAttributes.h"

#include <algorithm>
#include <array>

namespace {

using enum RawValueLayout;

// Sorted by identifier.
constexpr std::array kDefaults = {
    SmartctlAttribute{1, "Raw_Read_Error_Rate", Raw48},
    SmartctlAttribute{2, "Throughput_Performance", Raw48},
    SmartctlAttribute{3, "Spin_Up_Time", Low16},
    SmartctlAttribute{4, "Start_Stop_Count", Raw48},
    SmartctlAttribute{5, "Reallocated_Sector_Ct", Low16},
    SmartctlAttribute{6, "Read_Channel_Margin", Raw48},
    SmartctlAttribute{7, "Seek_Error_Rate", Raw48},
    SmartctlAttribute{8, "Seek_Time_Performance", Raw48},
    SmartctlAttribute{9, "Power_On_Hours", Low24},
    SmartctlAttribute{10, "Spin_Retry_Count", Raw48},
    SmartctlAttribute{11, "Calibration_Retry_Count", Raw48},
    SmartctlAttribute{12, "Power_Cycle_Count", Raw48},
    SmartctlAttribute{13, "Read_Soft_Error_Rate", Raw48},
    SmartctlAttribute{175, "Program_Fail_Count_Chip", Raw48},
    SmartctlAttribute{176, "Erase_Fail_Count_Chip", Raw48},
    SmartctlAttribute{177, "Wear_Leveling_Count", Raw48},
    SmartctlAttribute{178, "Used_Rsvd_Blk_Cnt_Chip", Raw48},
    SmartctlAttribute{179, "Used_Rsvd_Blk_Cnt_Tot", Raw48},
    SmartctlAttribute{180, "Unused_Rsvd_Blk_Cnt_Tot", Raw48},
    SmartctlAttribute{181, "Program_Fail_Cnt_Total", Raw48},
    SmartctlAttribute{182, "Erase_Fail_Count_Total", Raw48},
    SmartctlAttribute{183, "Runtime_Bad_Block", Raw48},
    SmartctlAttribute{184, "End-to-End_Error", Raw48},
    SmartctlAttribute{187, "Reported_Uncorrect", Raw48},
    SmartctlAttribute{188, "Command_Timeout", Raw48},
    SmartctlAttribute{189, "High_Fly_Writes", Raw48},
    SmartctlAttribute{190, "Airflow_Temperature_Cel", LowByte},
    SmartctlAttribute{191, "G-Sense_Error_Rate", Raw48},
    SmartctlAttribute{192, "Power-Off_Retract_Count", Raw48},
    SmartctlAttribute{193, "Load_Cycle_Count", Raw48},
    SmartctlAttribute{194, "Temperature_Celsius", LowByte},
    SmartctlAttribute{195, "Hardware_ECC_Recovered", Raw48},
    SmartctlAttribute{196, "Reallocated_Event_Count", Low16},
    SmartctlAttribute{197, "Current_Pending_Sector", Raw48},
    SmartctlAttribute{198, "Offline_Uncorrectable", Raw48},
    SmartctlAttribute{199, "UDMA_CRC_Error_Count", Raw48},
    SmartctlAttribute{200, "Multi_Zone_Error_Rate", Raw48},
    SmartctlAttribute{201, "Soft_Read_Error_Rate", Raw48},
    SmartctlAttribute{202, "Data_Address_Mark_Errs", Raw48},
    SmartctlAttribute{203, "Run_Out_Cancel", Raw48},
    SmartctlAttribute{204, "Soft_ECC_Correction", Raw48},
    SmartctlAttribute{205, "Thermal_Asperity_Rate", Raw48},
    SmartctlAttribute{207, "Spin_High_Current", Raw48},
    SmartctlAttribute{208, "Spin_Buzz", Raw48},
    SmartctlAttribute{209, "Offline_Seek_Performnce", Raw48},
    SmartctlAttribute{225, "Load_Cycle_Count", Raw48},
    SmartctlAttribute{226, "Load-in_Time", Raw48},
    SmartctlAttribute{227, "Torq-amp_Count", Raw48},
    SmartctlAttribute{228, "Power-off_Retract_Count", Raw48},
    SmartctlAttribute{232, "Available_Reservd_Space", Raw48},
    SmartctlAttribute{233, "Media_Wearout_Indicator", Raw48},
    SmartctlAttribute{240, "Head_Flying_Hours", Raw48},
    SmartctlAttribute{241, "Total_LBAs_Written", Raw48},
    SmartctlAttribute{242, "Total_LBAs_Read", Raw48},
    SmartctlAttribute{254, "Free_Fall_Sensor", Raw48},
};

// Checked at compile time because lower_bound below needs ascending ids: an entry inserted out of
// order stops the build. Equal neighbouring ids would pass this check, but the lookup would only
// ever return the first of them.
static_assert(std::ranges::is_sorted(kDefaults, {}, &SmartctlAttribute::Id));

} // namespace

// Returns the entry by value; its Name views one of the table's string literals, which live for
// the whole program.
SmartctlAttribute FindSmartctlAttribute(std::uint8_t id)
{
    // lower_bound gives the first entry whose Id is not below id: for 14 that is 175, for 255 it
    // is the end.
    const auto found = std::ranges::lower_bound(kDefaults, id, {}, &SmartctlAttribute::Id);
    // Both tests are needed: the end test for ids above 254, the equality test for ids that fall
    // between entries, such as 14.
    if (found != kDefaults.end() && found->Id == id)
        return *found;
    // The requested id is kept, so 14 comes back as {14, "Unknown_Attribute", Raw48}.
    return {id, "Unknown_Attribute", Raw48};
}
