// A drive blob, as quillaro-dump --blob and a drive set's `blob =` load it.

#include "sim/Blob.h"
#include "FuzzSupport.h"

#include <span>

using platform::sim::Blob;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Blob blob;
    try {
        blob = platform::sim::ParseBlob(std::span(data, size), "fuzz.blob");
    } catch (const platform::sim::LoadError&) {
        return 0;
    }
    // What --save-blob writes from a loaded blob loads as the same drive.
    Require(platform::sim::ParseBlob(platform::sim::EncodeBlob(blob), "saved.blob") == blob,
            "a saved blob loads as the blob it was saved from");
    return 0;
}
