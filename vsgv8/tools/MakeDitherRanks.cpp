// make_dither_ranks FILE: writes the C++ source of BlueNoiseRankTable, the
// dither's threshold tile, so that the library holds it ready made instead
// of running void-and-cluster on 4,096 cells at every start.
#include "BlueNoise.h"

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_dither_ranks FILE\n");
        return 2;
    }
    const vsgv8::Ranks ranks = vsgv8::MakeBlueNoiseRanks();
    std::FILE* out = std::fopen(argv[1], "w");
    if (out == nullptr) {
        std::perror(argv[1]);
        return 1;
    }
    std::fprintf(out,
        "// Written by make_dither_ranks at build time: MakeBlueNoiseRanks().\n"
        "#include \"BlueNoise.h\"\n\n"
        "namespace vsgv8 {\n\n"
        "const Ranks BlueNoiseRankTable = {\n");
    for (std::size_t i = 0; i < ranks.size(); ++i)
        std::fprintf(out, "%s%u,%s", i % vsgv8::DitherTileSide == 0 ? "    " : " ", static_cast<unsigned>(ranks[i]),
            (i + 1) % vsgv8::DitherTileSide == 0 ? "\n" : "");
    std::fprintf(out, "};\n\n}  // namespace vsgv8\n");
    if (std::fclose(out) != 0) {
        std::perror(argv[1]);
        return 1;
    }
    return 0;
}
