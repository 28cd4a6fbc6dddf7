#include "console/LabelLayout.h"

#include "experiment/LabelTexts.h"

#include <algorithm>
#include <array>
#include <string>

namespace chromamatch {

namespace {

// Captions "1. Beállítás" to "32. Beállítás", kept alive for the table.
const std::array<std::string, PresetCount>& SlotCaptions()
{
    static const std::array<std::string, PresetCount> captions = [] {
        std::array<std::string, PresetCount> c;
        for (int n = 1; n <= PresetCount; ++n)
            c[n - 1] = std::to_string(n) + ". Beállítás";
        return c;
    }();
    return captions;
}

std::vector<LabelDesign> BuildLayout()
{
    std::vector<LabelDesign> labels = {
        // Help texts.
        {1, 8, 16, "Label1"},
        {2, 8, 40, "Szakszerű leállítás Alt+F4 billentyűkombinációval."},
        {7, 8, 56, "Beállítások közötti lépkedés a jobbra/balra gombokkal"},
        {133, 8, 72, "Beállítások betöltése Enter, illetve mentésük Backspace-el"},
        {20, 8, 88, "Mentés az 's' billentyű lenyomására a data.txt-be"},
        {21, 8, 104, "Mintavétel balklikk segítségével. "},
        {22, 8, 122, "Az előre definiált fehér szín a +/-, illetve fel/le gombokkal állítható"},
        {134, 8, 136, "A gamut elhagyása esetén hangjelzés jelzi a rossz irányt"},
        // Readouts of the pointer colour and the statistics: names, then values at 56.
        {3, 16, 168, "u'"},
        {4, 56, 168, "Label4"},
        {5, 16, 192, "v'"},
        {6, 56, 192, "Label6"},
        {14, 16, 216, "x"},
        {16, 56, 216, "Label16"},
        {15, 16, 240, "y"},
        {17, 56, 240, "Label17"},
        {18, 16, 264, "Y"},
        {19, 56, 264, "Label19"},
        {8, 8, 288, "Count"},
        {10, 56, 288, "Label10"},
        {9, 8, 312, "Avg(u',v')"},
        {12, 56, 312, "Label12"},
        {11, 8, 336, "SD (u',v')"},
        {13, 56, 336, "Label13"},
        // Start point and the two tests.
        {23, 144, 174, "Label23"},
        {24, 144, 199, "Label24"},
        {35, 195, 174, "Label35"},
        {36, 198, 200, "Label36"},
        // Whether the monitor shows the pointer's colour: below the two tests.
        {135, 198, 226, "Label135"},
        // Reference white: title, then marker, name and value in three rows.
        {25, 150, 259, "Előre definiált fehér"},
        {32, 144, 278, "O"},
        {26, 157, 278, "u'"},
        {29, 183, 278, "Label29"},
        {33, 144, 304, "O"},
        {27, 157, 304, "v'"},
        {30, 183, 304, "Label30"},
        {34, 144, 330, "O"},
        {28, 157, 330, "R"},
        {31, 183, 330, "Label31"},
    };

    // The 32 preset slots in four groups of eight; groups 0 and 2 are the upper
    // halves of the left and right columns, 1 and 3 the lower halves, 130
    // pixels further down. The row spacing is irregular by design.
    constexpr std::array<int, 8> upperTops = {169, 185, 200, 217, 233, 248, 265, 281};
    constexpr int lowerHalfOffset = 130;
    for (int slot = 1; slot <= PresetCount; ++slot) {
        const int g = (slot - 1) / 8;
        const int k = (slot - 1) % 8;
        const int columnShift = slot <= 16 ? 0 : 234;
        const int top = upperTops[k] + (g % 2 == 1 ? lowerHalfOffset : 0);
        // The last content label of each group sits one pixel lower.
        const int contentTop = k == 7 ? top + 1 : top;
        labels.push_back({LabelNumber::SlotCaption(slot), 311 + columnShift, top, SlotCaptions()[slot - 1].c_str()});
        labels.push_back({LabelNumber::SlotMarker(slot), 295 + columnShift, top, UnselectedMarker});
        labels.push_back({LabelNumber::SlotContent(slot), 376 + columnShift, contentTop, "üres"});
    }

    std::sort(
        labels.begin(), labels.end(), [](const LabelDesign& a, const LabelDesign& b) { return a.number < b.number; });
    return labels;
}

}  // namespace

const std::vector<LabelDesign>& OperatorScreenLayout()
{
    static const std::vector<LabelDesign> layout = BuildLayout();
    return layout;
}

}  // namespace chromamatch
