#pragma once
// The names the program gives to S.M.A.R.T. attribute identifiers, keyed by the identifier
// in decimal digits ("9", never "09").

#include <optional>
#include <string_view>

struct AttributeNameEntry {
    std::string_view Key;
    std::string_view Name;
};

class AttributeNames {
public:
    // The fixed table of 35 entries, in its documented order.
    static AttributeNames Build();

    std::optional<std::string_view> Find(std::string_view key) const;

    const AttributeNameEntry* begin() const;
    const AttributeNameEntry* end() const;
};
