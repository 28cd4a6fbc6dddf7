// spotread's output, cut into pieces where the input's bytes say, through the
// transcript reader: no crash, and every result it reports is finite.
#include "verify/SpotreadTranscript.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace chromamatch;
    if (size == 0)
        return 0;
    // The first byte sets the piece length, as a terminal's reads split text.
    const std::size_t piece = 1 + data[0] % 64;
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
    SpotreadTranscript transcript;
    for (std::size_t at = 0; at < text.size(); at += piece)
        for (const SpotreadEvent& event : transcript.Feed(text.substr(at, piece)))
            if (event.kind == SpotreadEventKind::Result &&
                !(std::isfinite(event.xyz.x) && std::isfinite(event.xyz.y) && std::isfinite(event.xyz.z)))
                std::abort();
    if (transcript.Text() != text)
        std::abort();
    return 0;
}
