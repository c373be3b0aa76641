#pragma once

#include "ImageDecoder.h"

#include <algorithm>

// Whether a listing is the start of another: the lists are made one after the other, so each list
// of the part is the start of the same list of the whole, and once one list is shorter every later
// list of the part is empty.
inline bool IsListingPrefix(const ImageListing &part, const ImageListing &whole)
{
    bool cut = false;
    for (std::size_t i = 0; i < kImageListCount; ++i) {
        const auto &p = part.Lists[i];
        const auto &w = whole.Lists[i];
        if (cut && !p.empty())
            return false;
        if (p.size() > w.size() || !std::equal(p.begin(), p.end(), w.begin()))
            return false;
        cut = cut || p.size() < w.size();
    }
    return true;
}
