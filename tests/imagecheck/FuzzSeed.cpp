// Writes the hand-made images into a folder, as the fuzzer's starting corpus.
#include "HandImage.h"

#include <cstdio>
#include <fstream>
#include <string>

namespace {

// A failed open sets the stream's fail state, the write then does nothing, and the returned test
// gives false.
bool save(const std::string &path, const std::vector<std::uint8_t> &bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char *>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

} // namespace

int main(int argc, char *argv[])
{
    // Exit code 2 marks wrong usage, 1 a failed write.
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        return 2;
    }
    const std::string folder = argv[1];
    // The folder must exist, since ofstream creates none; a failed first save skips the second.
    if (!save(folder + "/hand.hex", HandImage()) || !save(folder + "/empty.hex", EmptyCmsiImage())) {
        std::fprintf(stderr, "cannot write into %s\n", folder.c_str());
        return 1;
    }
    return 0;
}
