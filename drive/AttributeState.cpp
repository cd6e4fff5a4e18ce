/*
 * Classifies one attribute from its normalised bytes and names its kind from the flag word.
 */
#include "AttributeState.h"

AttributeState StateOf(const SmartAttribute& attribute, NormalisedBytes bytes)
{
    if (!bytes.CurrentCounts || attribute.Threshold == 0)
        return AttributeState::Ok;
    // Checked before the worst value, so a current failure outranks a past one.
    if (attribute.CurrentValue <= attribute.Threshold)
        return AttributeState::FailingNow;
    if (bytes.WorstCounts && attribute.WorstValue <= attribute.Threshold)
        return AttributeState::FailedInPast;
    return AttributeState::Ok;
}

std::string_view AttributeKindName(std::uint16_t statusFlags)
{
    return IsPreFailure(statusFlags) ? "pre-fail" : "old-age";
}
