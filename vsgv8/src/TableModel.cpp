#include "TableModel.h"

#include <lcms2_plugin.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace vsgv8 {

namespace {

// ICC lut16Type ('mft2'), whose Lab encoding is the ICC v2 one.
constexpr cmsTagTypeSignature Lut16Type = cmsSigLut16Type;

// A tetrahedron of the lookup table whose edges' volume, against the
// product of their lengths, is below this is flat: the table clips or folds
// there, and it has no unique RGB. The ratio is that of the sine of the
// edges' angles, so it does not depend on the table's scale or grid size.
constexpr double FlatTetrahedron = 1e-9;
// How far outside a tetrahedron (in its own coordinates) or a cell's box a
// colour may lie and count as inside: the doubles' rounding over a table.
constexpr double Slack = 1e-9;
// Bisection steps inverting a parametric curve: to the doubles' resolution.
constexpr int CurveBisections = 64;

double Clamp01(double v) { return v < 0 ? 0.0 : (v > 1 ? 1.0 : v); }

struct CurveFree {
    void operator()(cmsToneCurve* curve) const { cmsFreeToneCurve(curve); }
};

using Vector = std::array<double, 3>;
using Columns = std::array<Vector, 3>;

double Determinant(const Columns& c)
{
    return c[0][0] * (c[1][1] * c[2][2] - c[1][2] * c[2][1]) - c[1][0] * (c[0][1] * c[2][2] - c[0][2] * c[2][1]) +
        c[2][0] * (c[0][1] * c[1][2] - c[0][2] * c[1][1]);
}

// x with sum_i x[i] * columns[i] = r, by Cramer's rule; false when the
// columns are (relative to their lengths) flat.
bool SolveColumns(const Columns& columns, const Vector& r, Vector& x)
{
    const double d = Determinant(columns);
    const double lengths = std::hypot(columns[0][0], columns[0][1], columns[0][2]) *
        std::hypot(columns[1][0], columns[1][1], columns[1][2]) *
        std::hypot(columns[2][0], columns[2][1], columns[2][2]);
    if (!std::isfinite(d) || !(std::fabs(d) > FlatTetrahedron * lengths))
        return false;
    for (std::size_t i = 0; i < 3; ++i) {
        Columns replaced = columns;
        replaced[i] = r;
        x[i] = Determinant(replaced) / d;
    }
    return true;
}

}  // namespace

// ICC.1:2010 10.18 parametricCurveType, in doubles: Little CMS's types 1 to
// 5 are the ICC's function types 0 to 4, the parameters g, a, b, c, d, e, f
// in that order. The result is clipped to 0..1, as the ICC asks.
double EvaluateParametric(int type, const double* p, double x)
{
    const auto power = [](double base, double g) { return base > 0 ? std::pow(base, g) : 0.0; };
    double y = 0;
    switch (type) {
    case 1:
        y = power(x, p[0]);
        break;
    case 2:
        y = x >= -p[2] / p[1] ? power(p[1] * x + p[2], p[0]) : 0.0;
        break;
    case 3:
        y = x >= -p[2] / p[1] ? power(p[1] * x + p[2], p[0]) + p[3] : p[3];
        break;
    case 4:
        y = x >= p[4] ? power(p[1] * x + p[2], p[0]) : p[3] * x;
        break;
    case 5:
        y = x >= p[4] ? power(p[1] * x + p[2], p[0]) + p[5] : p[3] * x + p[6];
        break;
    default:
        return std::nan("");
    }
    return Clamp01(y);
}

// One stage of the table, copied out of Little CMS's pipeline so that the
// model outlives the profile.
struct TableModel::Stage {
    enum class Kind { Curves, Matrix, Lookup } kind;
    int inputs = 0, outputs = 0;
    // Curves: per channel either a table of values 0..1 (interpolated
    // linearly between equally spaced entries), an ICC parametric curve
    // (type and parameters, evaluated here in doubles), or a curve of
    // another kind that Little CMS evaluates (in single precision).
    std::vector<std::vector<double>> tables;
    std::vector<int> formulaTypes;  // 0 where the channel has no ICC parametric curve
    std::vector<std::array<double, 7>> parameters;
    std::vector<std::unique_ptr<cmsToneCurve, CurveFree>> others;  // null where the channel has none
    // Matrix: outputs x inputs, row-major, then the offsets.
    std::vector<double> matrix, offset;
    // Lookup: grid points per input, and the outputs at each grid point, the
    // first input varying slowest (ICC order), as values 0..1; and each
    // cell's bounding box of its corners' outputs (lowest then highest).
    std::vector<int> points;
    std::vector<double> grid;
    std::vector<std::array<double, 6>> boxes;

    // Appends a channel's curve; false for a table of fewer than two entries.
    bool Add(const cmsToneCurve* curve);
    double Curve(std::size_t c, double v) const;
    void Apply(const double* in, double* out) const;
    void Interpolate(const double* in, double* out) const;
    // The input whose output is `out`, for curves and a square matrix;
    // false where there is none.
    bool Invert(const Vector& out, Vector& in) const;
    // The inputs in 0..1 of the tetrahedra whose interpolation gives `out`.
    void Solve(const Vector& out, std::vector<Vector>& inputs) const;
    void Bound();
    std::array<std::size_t, 3> Strides() const;
};

bool TableModel::Stage::Add(const cmsToneCurve* curve)
{
    const int type = cmsGetToneCurveParametricType(curve);
    const bool parametric = type >= 1 && type <= 5;
    tables.emplace_back();
    formulaTypes.push_back(parametric ? type : 0);
    parameters.emplace_back();
    others.emplace_back(nullptr);
    if (parametric) {
        std::copy_n(cmsGetToneCurveParams(curve), 7, parameters.back().begin());
        return true;
    }
    if (type != 0) {
        others.back().reset(cmsDupToneCurve(curve));
        return true;
    }
    const cmsUInt32Number entries = cmsGetToneCurveEstimatedTableEntries(curve);
    const cmsUInt16Number* values = cmsGetToneCurveEstimatedTable(curve);
    if (entries < 2 || !values)
        return false;
    tables.back().resize(entries);
    for (cmsUInt32Number i = 0; i < entries; ++i)
        tables.back()[i] = values[i] / 65535.0;
    return true;
}

double TableModel::Stage::Curve(std::size_t c, double v) const
{
    if (formulaTypes[c] != 0)
        return EvaluateParametric(formulaTypes[c], parameters[c].data(), v);
    if (const cmsToneCurve* other = others[c].get())
        return cmsEvalToneCurveFloat(other, static_cast<cmsFloat32Number>(v));
    const std::vector<double>& table = tables[c];
    const double position = v * static_cast<double>(table.size() - 1);
    const std::size_t below = std::min(static_cast<std::size_t>(position), table.size() - 2);
    const double t = position - static_cast<double>(below);
    return table[below] + t * (table[below + 1] - table[below]);
}

void TableModel::Stage::Apply(const double* in, double* out) const
{
    switch (kind) {
    case Kind::Curves:
        for (int c = 0; c < inputs; ++c)
            out[c] = Curve(static_cast<std::size_t>(c), Clamp01(in[c]));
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
    const auto stride = Strides();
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

bool TableModel::Stage::Invert(const Vector& out, Vector& in) const
{
    if (inputs != 3 || outputs != 3)
        return false;
    if (kind == Kind::Matrix) {
        Columns columns{};
        Vector right{};
        for (std::size_t r = 0; r < 3; ++r) {
            right[r] = out[r] - (offset.empty() ? 0.0 : offset[r]);
            for (std::size_t c = 0; c < 3; ++c)
                columns[c][r] = matrix[r * 3 + c];
        }
        return SolveColumns(columns, right, in);
    }
    if (kind != Kind::Curves)
        return false;
    for (std::size_t c = 0; c < 3; ++c) {
        const double y = out[c];
        if (formulaTypes[c] == 0 && !others[c]) {
            // The first segment of the table that holds y, solved exactly.
            const std::vector<double>& table = tables[c];
            bool found = false;
            for (std::size_t i = 0; i + 1 < table.size() && !found; ++i) {
                const double low = std::min(table[i], table[i + 1]), high = std::max(table[i], table[i + 1]);
                if (y < low - Slack || y > high + Slack)
                    continue;
                const double t = table[i + 1] == table[i] ? 0.0 : Clamp01((y - table[i]) / (table[i + 1] - table[i]));
                in[c] = (static_cast<double>(i) + t) / static_cast<double>(table.size() - 1);
                found = true;
            }
            if (!found)
                return false;
            continue;
        }
        // A parametric curve is monotone: bisection.
        const double atLow = Curve(c, 0), atHigh = Curve(c, 1);
        const bool rising = atHigh >= atLow;
        if (y < std::min(atLow, atHigh) - Slack || y > std::max(atLow, atHigh) + Slack)
            return false;
        double low = 0, high = 1;
        for (int i = 0; i < CurveBisections; ++i) {
            const double middle = 0.5 * (low + high);
            ((Curve(c, middle) < y) == rising ? low : high) = middle;
        }
        in[c] = 0.5 * (low + high);
    }
    return true;
}

std::array<std::size_t, 3> TableModel::Stage::Strides() const
{
    std::array<std::size_t, 3> stride{};
    std::size_t step = static_cast<std::size_t>(outputs);
    for (int i = inputs - 1; i >= 0; --i) {
        stride[static_cast<std::size_t>(i)] = step;
        step *= static_cast<std::size_t>(points[static_cast<std::size_t>(i)]);
    }
    return stride;
}

void TableModel::Stage::Bound()
{
    if (inputs != 3 || outputs != 3)
        return;
    const auto stride = Strides();
    boxes.clear();
    for (int i = 0; i + 1 < points[0]; ++i)
        for (int j = 0; j + 1 < points[1]; ++j)
            for (int k = 0; k + 1 < points[2]; ++k) {
                std::array<double, 6> box = {HUGE_VAL, HUGE_VAL, HUGE_VAL, -HUGE_VAL, -HUGE_VAL, -HUGE_VAL};
                for (int corner = 0; corner < 8; ++corner) {
                    const std::size_t at = static_cast<std::size_t>(i + (corner >> 2 & 1)) * stride[0] +
                        static_cast<std::size_t>(j + (corner >> 1 & 1)) * stride[1] +
                        static_cast<std::size_t>(k + (corner & 1)) * stride[2];
                    for (std::size_t o = 0; o < 3; ++o) {
                        box[o] = std::min(box[o], grid[at + o]);
                        box[3 + o] = std::max(box[3 + o], grid[at + o]);
                    }
                }
                boxes.push_back(box);
            }
}

void TableModel::Stage::Solve(const Vector& out, std::vector<Vector>& inputs) const
{
    if (boxes.empty())
        return;
    const auto stride = Strides();
    const auto value = [&](std::size_t at) { return Vector{grid[at], grid[at + 1], grid[at + 2]}; };
    constexpr std::array<std::array<std::size_t, 3>, 6> Orders = {
        {{0, 1, 2}, {0, 2, 1}, {1, 0, 2}, {1, 2, 0}, {2, 0, 1}, {2, 1, 0}}};
    std::size_t cell = 0;
    for (int i = 0; i + 1 < points[0]; ++i)
        for (int j = 0; j + 1 < points[1]; ++j)
            for (int k = 0; k + 1 < points[2]; ++k, ++cell) {
                const std::array<double, 6>& box = boxes[cell];
                bool holds = true;
                for (std::size_t o = 0; o < 3; ++o)
                    holds = holds && out[o] >= box[o] - Slack && out[o] <= box[3 + o] + Slack;
                if (!holds)
                    continue;
                const std::array<int, 3> lower = {i, j, k};
                const std::size_t base = static_cast<std::size_t>(i) * stride[0] +
                    static_cast<std::size_t>(j) * stride[1] + static_cast<std::size_t>(k) * stride[2];
                // The tetrahedron of the fractions falling along axes a, b,
                // c: corners base, + a, + a + b, + a + b + c, as Interpolate
                // walks them.
                for (const auto& order : Orders) {
                    std::array<Vector, 4> corner{};
                    std::size_t at = base;
                    corner[0] = value(at);
                    for (std::size_t e = 0; e < 3; ++e) {
                        at += stride[order[e]];
                        corner[e + 1] = value(at);
                    }
                    Columns edges{};
                    Vector right{};
                    for (std::size_t o = 0; o < 3; ++o) {
                        for (std::size_t e = 0; e < 3; ++e)
                            edges[e][o] = corner[e + 1][o] - corner[e][o];
                        right[o] = out[o] - corner[0][o];
                    }
                    Vector f{};
                    if (!SolveColumns(edges, right, f))
                        continue;
                    if (!(f[0] <= 1 + Slack && f[0] >= f[1] - Slack && f[1] >= f[2] - Slack && f[2] >= -Slack))
                        continue;
                    Vector in{};
                    for (std::size_t e = 0; e < 3; ++e) {
                        const std::size_t axis = order[e];
                        in[axis] = Clamp01((lower[axis] + Clamp01(f[e])) / (points[axis] - 1));
                    }
                    inputs.push_back(in);
                }
            }
}

TableModel::TableModel(std::vector<Stage> stages, Connection connection)
    : stages_(std::move(stages)), connection_(connection)
{
    int lookups = 0;
    for (std::size_t i = 0; i < stages_.size(); ++i)
        if (stages_[i].kind == Stage::Kind::Lookup) {
            lookup_ = static_cast<int>(i);
            ++lookups;
        }
    if (lookups > 1)
        lookup_ = -2;  // no exact inverse
}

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
                if (!stage.Add(data->TheCurves[c])) {
                    error = "has a forward table with a curve of fewer than two entries";
                    return nullptr;
                }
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
            stage.Bound();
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
    case Connection::PlainXyz:
        // Matrix and curves: the matrix's columns are the colorants' PCS XYZ.
        return {a[0], a[1], a[2]};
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

std::array<double, 3> TableModel::Encode(XyzColour colour) const
{
    switch (connection_) {
    case Connection::Xyz: {
        constexpr double scale = 32768.0 / 65535.0;
        return {colour.X * scale, colour.Y * scale, colour.Z * scale};
    }
    case Connection::PlainXyz:
        return {colour.X, colour.Y, colour.Z};
    case Connection::LabV2:
    case Connection::LabV4: {
        const cmsCIEXYZ xyz = {colour.X, colour.Y, colour.Z};
        cmsCIELab lab;
        cmsXYZ2Lab(cmsD50_XYZ(), &lab, &xyz);
        if (connection_ == Connection::LabV2)
            return {lab.L / 100.0 * 65280.0 / 65535.0, (lab.a + 128.0) * 256.0 / 65535.0,
                (lab.b + 128.0) * 256.0 / 65535.0};
        return {lab.L / 100.0, (lab.a + 128.0) / 255.0, (lab.b + 128.0) / 255.0};
    }
    }
    return {0, 0, 0};
}

std::vector<Rgb> TableModel::Preimages(XyzColour target) const
{
    std::vector<Rgb> found;
    if (lookup_ == -2 || !std::isfinite(target.X) || !std::isfinite(target.Y) || !std::isfinite(target.Z))
        return found;
    Vector value = Encode(target);
    const int stages = static_cast<int>(stages_.size());
    const auto invertDown = [&](int from, int to, Vector& v) {
        for (int s = from; s >= to; --s) {
            Vector in{};
            if (!stages_[static_cast<std::size_t>(s)].Invert(v, in))
                return false;
            v = in;
        }
        return true;
    };
    if (lookup_ < 0) {
        if (invertDown(stages - 1, 0, value) &&
            std::all_of(value.begin(), value.end(), [](double v) { return v >= -Slack && v <= 1 + Slack; }))
            found.push_back({Clamp01(value[0]), Clamp01(value[1]), Clamp01(value[2])});
        return found;
    }
    if (!invertDown(stages - 1, lookup_ + 1, value))
        return found;
    std::vector<Vector> inputs;
    stages_[static_cast<std::size_t>(lookup_)].Solve(value, inputs);
    for (Vector& in : inputs)
        if (invertDown(lookup_ - 1, 0, in))
            found.push_back({Clamp01(in[0]), Clamp01(in[1]), Clamp01(in[2])});
    return found;
}

Rgb TableModel::ClippedInverse(XyzColour target) const
{
    const double nan = std::nan("");
    Vector value = Encode(target);
    if (lookup_ != -1)
        return {nan, nan, nan};
    for (auto stage = stages_.rbegin(); stage != stages_.rend(); ++stage) {
        if (stage->kind == Stage::Kind::Curves)
            for (std::size_t c = 0; c < 3; ++c) {
                const double atLow = stage->Curve(c, 0), atHigh = stage->Curve(c, 1);
                value[c] = std::clamp(value[c], std::min(atLow, atHigh), std::max(atLow, atHigh));
            }
        Vector in{};
        if (!stage->Invert(value, in))
            return {nan, nan, nan};
        value = in;
    }
    return {Clamp01(value[0]), Clamp01(value[1]), Clamp01(value[2])};
}

std::unique_ptr<TableModel> TableModel::ReadMatrixShaper(void* handle, std::string& error)
{
    auto* profile = static_cast<cmsHPROFILE>(handle);
    Stage curves;
    curves.kind = Stage::Kind::Curves;
    curves.inputs = curves.outputs = 3;
    Stage matrix;
    matrix.kind = Stage::Kind::Matrix;
    matrix.inputs = matrix.outputs = 3;
    matrix.matrix.assign(9, 0.0);
    const cmsTagSignature trcs[] = {cmsSigRedTRCTag, cmsSigGreenTRCTag, cmsSigBlueTRCTag};
    const cmsTagSignature colorants[] = {cmsSigRedColorantTag, cmsSigGreenColorantTag, cmsSigBlueColorantTag};
    for (std::size_t c = 0; c < 3; ++c) {
        const auto* curve = static_cast<const cmsToneCurve*>(cmsReadTag(profile, trcs[c]));
        const auto* colorant = static_cast<const cmsCIEXYZ*>(cmsReadTag(profile, colorants[c]));
        if (!curve || !colorant) {
            error = "has no matrix and curves that can be read";
            return nullptr;
        }
        if (!curves.Add(curve)) {
            error = "has a tone curve of fewer than two entries";
            return nullptr;
        }
        matrix.matrix[0 * 3 + c] = colorant->X;
        matrix.matrix[1 * 3 + c] = colorant->Y;
        matrix.matrix[2 * 3 + c] = colorant->Z;
    }
    std::vector<Stage> stages;
    stages.push_back(std::move(curves));
    stages.push_back(std::move(matrix));
    return std::unique_ptr<TableModel>(new TableModel(std::move(stages), Connection::PlainXyz));
}

}  // namespace vsgv8
