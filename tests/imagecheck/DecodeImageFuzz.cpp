// libFuzzer entry: the decoder on any bytes must stay inside them (the sanitizers watch), and the
// listing of a cut image must be the start of the listing of the whole.
#include "ImageDecoder.h"
#include "ListingPrefix.h"

#include <cstdlib>
#include <cstring>
#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const ImageListing whole = DecodeImage(data, size);
    if (size == 0)
        return 0;
    // A cut chosen by the input itself; copied so that a read past the cut is a read past a block.
    const std::size_t cut = data[size - 1] * size / 256;
    auto part = std::make_unique<std::uint8_t[]>(cut);
    std::memcpy(part.get(), data, cut);
    if (!IsListingPrefix(DecodeImage(part.get(), cut), whole))
        std::abort();
    return 0;
}
