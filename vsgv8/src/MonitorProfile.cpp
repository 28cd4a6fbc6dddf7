#include "MonitorProfile.h"

#include <QCryptographicHash>
#include <QFile>

#include <ctime>
#include <memory>
#include <type_traits>

namespace vsgv8 {

namespace {

// A display profile of a 33-point table of doubles in both directions is
// under 2 MiB; a larger file is no profile (or a device that never ends).
constexpr qint64 LargestProfile = 64 * 1024 * 1024;

}  // namespace

std::optional<MonitorProfile> MonitorProfile::Read(const std::string& path, std::string& error)
{
    MonitorProfile profile;
    profile.path_ = path;
    QFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::ReadOnly)) {
        error = "cannot read " + profile.Name() + ": " + file.errorString().toStdString();
        return std::nullopt;
    }
    const QByteArray bytes = file.read(LargestProfile + 1);
    if (file.error() != QFileDevice::NoError) {
        error = "cannot read " + profile.Name() + ": " + file.errorString().toStdString();
        return std::nullopt;
    }
    if (bytes.size() > LargestProfile) {
        error = profile.Name() + " is larger than 64 MiB, which no display profile is";
        return std::nullopt;
    }
    profile.bytes_.assign(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    return profile;
}

MonitorProfile MonitorProfile::FromBytes(std::string path, std::string bytes)
{
    MonitorProfile profile;
    profile.path_ = std::move(path);
    profile.bytes_ = std::move(bytes);
    return profile;
}

std::string MonitorProfile::Name() const
{
    return BuiltIn() ? std::string("the built-in sRGB profile") : "the ICC profile \"" + path_ + "\"";
}

cmsHPROFILE MonitorProfile::Open(cmsContext context) const
{
    if (BuiltIn())
        return cmsCreate_sRGBProfileTHR(context);
    return cmsOpenProfileFromMemTHR(context, bytes_.data(), static_cast<cmsUInt32Number>(bytes_.size()));
}

std::string MonitorProfile::Sha256() const
{
    if (BuiltIn())
        return {};
    const QByteArray digest = QCryptographicHash::hash(
        QByteArrayView(bytes_.data(), static_cast<qsizetype>(bytes_.size())), QCryptographicHash::Sha256);
    return digest.toHex().toStdString();
}

ProfileFacts DescribeProfile(const MonitorProfile& profile)
{
    ProfileFacts facts;
    facts.sha256 = profile.Sha256();
    const std::unique_ptr<std::remove_pointer_t<cmsContext>, void (*)(cmsContext)> context(
        cmsCreateContext(nullptr, nullptr), cmsDeleteContext);
    if (!context)
        return facts;
    // Facts of a profile the conversion has accepted: its errors were told then.
    cmsSetLogErrorHandlerTHR(context.get(), [](cmsContext, cmsUInt32Number, const char*) {});
    cmsHPROFILE handle = profile.Open(context.get());
    if (!handle)
        return facts;
    char text[512] = {};
    cmsGetProfileInfoASCII(handle, cmsInfoDescription, "en", "US", text, sizeof text);
    facts.description = profile.BuiltIn() ? "built-in sRGB" : text;
    facts.deviceClass = cmsGetDeviceClass(handle) == cmsSigOutputClass ? "output" : "display";
    // The conversion's own rule: a forward table before matrix and curves.
    const bool table = cmsIsTag(handle, cmsSigAToB1Tag) || cmsIsTag(handle, cmsSigAToB0Tag);
    facts.kind = profile.BuiltIn()           ? ProfileKind::BuiltInSrgb
        : !table                             ? ProfileKind::ShaperMatrix
        : cmsGetPCS(handle) == cmsSigLabData ? ProfileKind::LabTable
                                             : ProfileKind::XyzTable;
    facts.calibrationCurves = cmsIsTag(handle, cmsSigVcgtTag) != 0;
    if (const auto* white = static_cast<const cmsCIEXYZ*>(cmsReadTag(handle, cmsSigMediaWhitePointTag));
        white && white->X + white->Y + white->Z > 0) {
        cmsCIExyY xyY{};
        cmsXYZ2xyY(&xyY, white);
        facts.whiteX = xyY.x;
        facts.whiteY = xyY.y;
    }
    // An all-zero date (a profile made without one) has month 0.
    if (struct tm date{}; cmsGetHeaderCreationDateTime(handle, &date) && date.tm_mon >= 0 && date.tm_year > 0) {
        char text[24] = {};
        std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &date);
        facts.created = text;
    }
    cmsCloseProfile(handle);
    return facts;
}

void CollectLittleCmsError(cmsContext context, cmsUInt32Number, const char* text)
{
    auto* message = static_cast<std::string*>(cmsGetContextUserData(context));
    if (message && text)
        *message = text;
}

}  // namespace vsgv8
