// A file system's identity as udev's database and the device give it: an encoded label, and
// the UUID the volume serial number is made from.

#include "FileSystemIdentity.h"
#include "FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text = AsText(data, size);
    Require(platform::DecodeUdevText(text).size() <= text.size(),
            "a decoded label is never longer than its encoded form");
    for (const std::string_view type : {"vfat", "ntfs", "ext4"})
        platform::VolumeSerialFromUuid(text, type);
    return 0;
}
