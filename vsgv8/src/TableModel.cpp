#include "TableModel.h"

#include <lcms2_plugin.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace vsgv8 {

namespace {

// ICC lut16Type ('mft2'), whose Lab encoding is the ICC v2 one.
constexpr cmsTagTypeSignature Lut16Type = cmsSigLut16Type;

double Clamp01(double v) { return v < 0 ? 0.0 : (v > 1 ? 1.0 : v); }

struct CurveFree {
    void operator()(cmsToneCurve* curve) const { cmsFreeToneCurve(curve); }
};

}  // namespace

// One stage of the table, copied out of Little CMS's pipeline so that the
// model outlives the profile.
struct TableModel::Stage {
    enum class Kind { Curves, Matrix, Lookup } kind;
    int inputs = 0, outputs = 0;
    // Curves: per channel either a table of values 0..1 (interpolated
    // linearly between equally spaced entries) or a parametric curve.
    std::vector<std::vector<double>> tables;
    std::vector<std::unique_ptr<cmsToneCurve, CurveFree>> formulas;  // null where the channel has a table
    // Matrix: outputs x inputs, row-major, then the offsets.
    std::vector<double> matrix, offset;
    // Lookup: grid points per input, and the outputs at each grid point, the
    // first input varying slowest (ICC order), as values 0..1.
    std::vector<int> points;
    std::vector<double> grid;

    void Apply(const double* in, double* out) const;
    void Interpolate(const double* in, double* out) const;
};

void TableModel::Stage::Apply(const double* in, double* out) const
{
    switch (kind) {
    case Kind::Curves:
        for (int c = 0; c < inputs; ++c) {
            const double v = Clamp01(in[c]);
            if (const cmsToneCurve* formula = formulas[static_cast<std::size_t>(c)].get()) {
                out[c] = cmsEvalToneCurveFloat(formula, static_cast<cmsFloat32Number>(v));
                continue;
            }
            const std::vector<double>& table = tables[static_cast<std::size_t>(c)];
            const double position = v * static_cast<double>(table.size() - 1);
            const std::size_t below = std::min(static_cast<std::size_t>(position), table.size() - 2);
            const double t = position - static_cast<double>(below);
            out[c] = table[below] + t * (table[below + 1] - table[below]);
        }
        break;
    case Kind::Matrix:
        for (int r = 0; r < outputs; ++r) {
            double sum = offset.empty() ? 0.0 : offset[static_cast<std::size_t>(r)];
            for (int c = 0; c < inputs; ++c)
                sum += matrix[static_cast<std::size_t>(r * inputs + c)] * in[c];
            out[r] = sum;
        }
        break;
    case Kind::Lookup:
        Interpolate(in, out);
        break;
    }
}

// Tetrahedral interpolation (Sakamoto's, as Little CMS and most colour
// management modules do it for three inputs): from the cell's lower corner
// along its edges in the order of the falling fractions, so the result is
// continuous and linear within each of the cell's six tetrahedra.
void TableModel::Stage::Interpolate(const double* in, double* out) const
{
    std::array<std::size_t, 3> stride{};
    std::size_t step = static_cast<std::size_t>(outputs);
    for (int i = inputs - 1; i >= 0; --i) {
        stride[static_cast<std::size_t>(i)] = step;
        step *= static_cast<std::size_t>(points[static_cast<std::size_t>(i)]);
    }
    std::size_t base = 0;
    std::array<double, 3> fraction{};
    for (int i = 0; i < inputs; ++i) {
        const int n = points[static_cast<std::size_t>(i)];
        const double position = Clamp01(in[i]) * (n - 1);
        const int below = std::min(static_cast<int>(position), n - 2);
        fraction[static_cast<std::size_t>(i)] = position - below;
        base += static_cast<std::size_t>(below) * stride[static_cast<std::size_t>(i)];
    }
    // The axes by falling fraction; ties keep their order, which gives
    // the same value either way.
    std::array<int, 3> order = {0, 1, 2};
    for (int i = 1; i < inputs; ++i)
        for (int k = i; k > 0 &&
             fraction[static_cast<std::size_t>(order[static_cast<std::size_t>(k)])] >
                 fraction[static_cast<std::size_t>(order[static_cast<std::size_t>(k - 1)])];
             --k)
            std::swap(order[static_cast<std::size_t>(k)], order[static_cast<std::size_t>(k - 1)]);
    for (int o = 0; o < outputs; ++o)
        out[o] = grid[base + static_cast<std::size_t>(o)];
    std::size_t corner = base;
    for (int k = 0; k < inputs; ++k) {
        const auto axis = static_cast<std::size_t>(order[static_cast<std::size_t>(k)]);
        const std::size_t next = corner + stride[axis];
        for (int o = 0; o < outputs; ++o)
            out[o] += fraction[axis] *
                (grid[next + static_cast<std::size_t>(o)] - grid[corner + static_cast<std::size_t>(o)]);
        corner = next;
    }
}

TableModel::TableModel(std::vector<Stage> stages, Connection connection)
    : stages_(std::move(stages)), connection_(connection)
{}

TableModel::~TableModel() = default;

std::unique_ptr<TableModel> TableModel::Read(void* handle, std::string& error)
{
    auto* profile = static_cast<cmsHPROFILE>(handle);
    cmsTagSignature tag = cmsSigAToB1Tag;
    if (!cmsIsTag(profile, tag))
        tag = cmsSigAToB0Tag;
    const auto* pipeline = static_cast<const cmsPipeline*>(cmsReadTag(profile, tag));
    if (!pipeline) {
        error = "has no forward (AToB) table that can be read";
        return nullptr;
    }
    if (cmsPipelineInputChannels(pipeline) != 3 || cmsPipelineOutputChannels(pipeline) != 3) {
        error = "has a forward table that does not take RGB to three values";
        return nullptr;
    }

    Connection connection = Connection::Xyz;
    if (cmsGetPCS(profile) == cmsSigLabData) {
        // The type signature is the tag's first four bytes, big-endian.
        unsigned char type[4] = {0, 0, 0, 0};
        cmsReadRawTag(profile, tag, type, sizeof type);
        const auto signature = static_cast<cmsTagTypeSignature>(static_cast<cmsUInt32Number>(type[0]) << 24 |
            static_cast<cmsUInt32Number>(type[1]) << 16 | static_cast<cmsUInt32Number>(type[2]) << 8 | type[3]);
        connection = signature == Lut16Type ? Connection::LabV2 : Connection::LabV4;
    } else if (cmsGetPCS(profile) != cmsSigXYZData) {
        error = "has a connection space that is neither XYZ nor Lab";
        return nullptr;
    }

    std::vector<Stage> stages;
    for (const cmsStage* s = cmsPipelineGetPtrToFirstStage(pipeline); s; s = cmsStageNext(s)) {
        Stage stage;
        stage.inputs = static_cast<int>(cmsStageInputChannels(s));
        stage.outputs = static_cast<int>(cmsStageOutputChannels(s));
        if (stage.inputs > 3 || stage.outputs > 3 || stage.inputs < 1 || stage.outputs < 1) {
            error = "has a forward table with a stage of more than three channels";
            return nullptr;
        }
        switch (cmsStageType(s)) {
        case cmsSigCurveSetElemType: {
            stage.kind = Stage::Kind::Curves;
            const auto* data = static_cast<const _cmsStageToneCurvesData*>(cmsStageData(s));
            for (cmsUInt32Number c = 0; c < data->nCurves; ++c) {
                const cmsToneCurve* curve = data->TheCurves[c];
                if (cmsGetToneCurveParametricType(curve) != 0) {
                    stage.formulas.emplace_back(cmsDupToneCurve(curve));
                    stage.tables.emplace_back();
                    continue;
                }
                const cmsUInt32Number entries = cmsGetToneCurveEstimatedTableEntries(curve);
                const cmsUInt16Number* values = cmsGetToneCurveEstimatedTable(curve);
                if (entries < 2 || !values) {
                    error = "has a forward table with a curve of fewer than two entries";
                    return nullptr;
                }
                std::vector<double> table(entries);
                for (cmsUInt32Number i = 0; i < entries; ++i)
                    table[i] = values[i] / 65535.0;
                stage.formulas.emplace_back(nullptr);
                stage.tables.push_back(std::move(table));
            }
            break;
        }
        case cmsSigMatrixElemType: {
            stage.kind = Stage::Kind::Matrix;
            const auto* data = static_cast<const _cmsStageMatrixData*>(cmsStageData(s));
            stage.matrix.assign(data->Double, data->Double + stage.inputs * stage.outputs);
            if (data->Offset)
                stage.offset.assign(data->Offset, data->Offset + stage.outputs);
            break;
        }
        case cmsSigCLutElemType: {
            stage.kind = Stage::Kind::Lookup;
            const auto* data = static_cast<const _cmsStageCLutData*>(cmsStageData(s));
            std::size_t nodes = 1;
            for (int i = 0; i < stage.inputs; ++i) {
                const int n = static_cast<int>(data->Params->nSamples[i]);
                if (n < 2) {
                    error = "has a forward lookup table of fewer than two grid points a channel";
                    return nullptr;
                }
                stage.points.push_back(n);
                nodes *= static_cast<std::size_t>(n);
            }
            stage.grid.resize(nodes * static_cast<std::size_t>(stage.outputs));
            for (std::size_t i = 0; i < stage.grid.size(); ++i)
                stage.grid[i] = data->HasFloatValues ? data->Tab.TFloat[i] : data->Tab.T[i] / 65535.0;
            break;
        }
        default:
            error = "has a forward table with a stage other than curves, a matrix or a lookup table";
            return nullptr;
        }
        stages.push_back(std::move(stage));
    }
    return std::unique_ptr<TableModel>(new TableModel(std::move(stages), connection));
}

XyzColour TableModel::Forward(Rgb rgb) const
{
    double a[3] = {Clamp01(rgb.r), Clamp01(rgb.g), Clamp01(rgb.b)};
    double b[3] = {0, 0, 0};
    for (const Stage& stage : stages_) {
        stage.Apply(a, b);
        std::memcpy(a, b, sizeof a);
    }
    // The tables' values 0..1 stand for 16-bit codes of the connection
    // space's encoding (ICC.1 6.3.4).
    switch (connection_) {
    case Connection::Xyz: {
        // u1Fixed15: 0x8000 is 1.0.
        constexpr double scale = 65535.0 / 32768.0;
        return {a[0] * scale, a[1] * scale, a[2] * scale};
    }
    case Connection::LabV2:
    case Connection::LabV4: {
        cmsCIELab lab;
        if (connection_ == Connection::LabV2) {
            // L* 100 at 0xFF00, a* and b* 0 at 0x8000, 256 codes a unit.
            lab = {a[0] * 65535.0 / 65280.0 * 100.0, a[1] * 65535.0 / 256.0 - 128.0, a[2] * 65535.0 / 256.0 - 128.0};
        } else {
            // L* 100 at 0xFFFF, a* and b* 0 at 0x8080, 257 codes a unit.
            lab = {a[0] * 100.0, a[1] * 255.0 - 128.0, a[2] * 255.0 - 128.0};
        }
        cmsCIEXYZ xyz;
        cmsLab2XYZ(cmsD50_XYZ(), &xyz, &lab);
        return {xyz.X, xyz.Y, xyz.Z};
    }
    }
    return {0, 0, 0};
}

}  // namespace vsgv8
