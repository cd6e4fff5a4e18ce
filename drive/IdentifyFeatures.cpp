#include "IdentifyFeatures.h"

namespace {

std::uint16_t Word(const Sector& identify, std::size_t word)
{
    return static_cast<std::uint16_t>(identify[2 * word] | identify[2 * word + 1] << 8);
}

// A feature bit of `word`, valid when `validity`'s top two bits are 01.
bool FeatureBit(const Sector& identify, std::size_t word, std::size_t validity)
{
    return Word(identify, validity) >> 14 == 1 && (Word(identify, word) & 1) != 0;
}

} // namespace

std::uint16_t RotationRate(const Sector& identify)
{
    return Word(identify, 217);
}

SmartSupport SmartSupportOf(const Sector& identify)
{
    return {FeatureBit(identify, 82, 83), FeatureBit(identify, 85, 87)};
}
