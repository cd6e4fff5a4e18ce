#pragma once
// Whole-number division rounding to the nearest, halves to the even neighbour, as the
// program rounds sizes, percentages and seconds. Exact for every value of the type.

#include <concepts>
#include <type_traits>

// `denominator` must be positive.
template <std::integral Integer>
constexpr Integer DivideRoundingHalfEven(Integer numerator, Integer denominator)
{
    Integer quotient = numerator / denominator;
    Integer remainder = numerator % denominator;
    if constexpr (std::is_signed_v<Integer>) {
        if (remainder < 0)
            remainder = -remainder;
    }
    // remainder against the rest of the denominator: twice the remainder without overflow.
    const Integer rest = denominator - remainder;
    if (remainder > rest || (remainder == rest && quotient % 2 != 0)) {
        if constexpr (std::is_signed_v<Integer>)
            quotient += numerator < 0 ? -1 : 1;
        else
            ++quotient;
    }
    return quotient;
}
