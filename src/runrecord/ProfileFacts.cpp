#include "runrecord/ProfileFacts.h"

#include <QCryptographicHash>
#include <QFile>

#include <lcms2.h>

#include <memory>
#include <type_traits>

#include <sys/stat.h>

namespace chromamatch {

namespace {

// 'vcgt': the video card gamma tag, which Little CMS reads but does not name.
constexpr cmsTagSignature VideoCardGammaTag = static_cast<cmsTagSignature>(0x76636774);

std::string ClassName(cmsProfileClassSignature signature)
{
    switch (signature) {
    case cmsSigInputClass:
        return "input";
    case cmsSigDisplayClass:
        return "display";
    case cmsSigOutputClass:
        return "output";
    case cmsSigLinkClass:
        return "link";
    case cmsSigAbstractClass:
        return "abstract";
    case cmsSigColorSpaceClass:
        return "colour space";
    case cmsSigNamedColorClass:
        return "named colour";
    }
    return "unknown";
}

std::string Description(cmsHPROFILE profile)
{
    char text[512] = {};
    cmsGetProfileInfoASCII(profile, cmsInfoDescription, "en", "US", text, sizeof text);
    return text;
}

void Describe(cmsHPROFILE profile, ProfileFacts& facts)
{
    facts.description = Description(profile);
    facts.deviceClass = ClassName(cmsGetDeviceClass(profile));
    const bool table = cmsIsTag(profile, cmsSigAToB0Tag) || cmsIsTag(profile, cmsSigBToA0Tag);
    facts.kind = table ? "table" : cmsIsMatrixShaper(profile) ? "matrix" : "unknown";
    facts.calibrationCurves = cmsIsTag(profile, VideoCardGammaTag) != 0;
}

FileVersion VersionOf(const struct stat& status)
{
    return FileVersion{status.st_dev, status.st_ino, status.st_size, status.st_mtim, status.st_ctim};
}

std::optional<FileVersion> VersionOfOpen(int descriptor)
{
    struct stat status {};
    if (::fstat(descriptor, &status) != 0)
        return std::nullopt;
    return VersionOf(status);
}

// Errors are kept, not printed: the record says the file could not be read,
// and the stimulus library has already said why when it could not use it.
void IgnoreError(cmsContext, cmsUInt32Number, const char*) {}

}  // namespace

ProfileFacts ReadProfileFacts(const std::string& path)
{
    ProfileFacts facts;
    facts.path = path;
    facts.kind = "unknown";
    const std::unique_ptr<std::remove_pointer_t<cmsContext>, void (*)(cmsContext)> context(
        cmsCreateContext(nullptr, nullptr), cmsDeleteContext);
    cmsSetLogErrorHandlerTHR(context.get(), IgnoreError);

    if (path.empty()) {
        cmsHPROFILE profile = cmsCreate_sRGBProfileTHR(context.get());
        Describe(profile, facts);
        facts.description = "built-in sRGB";
        cmsCloseProfile(profile);
        return facts;
    }
    QFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::ReadOnly)) {
        facts.error = file.errorString().toStdString();
        return facts;
    }
    // The same version before and after the read: no write came between.
    const std::optional<FileVersion> before = VersionOfOpen(file.handle());
    const QByteArray bytes = file.readAll();
    if (before && before == VersionOfOpen(file.handle()))
        facts.version = before;
    facts.sha256 = QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex().toStdString();
    cmsHPROFILE profile =
        cmsOpenProfileFromMemTHR(context.get(), bytes.constData(), static_cast<cmsUInt32Number>(bytes.size()));
    if (profile == nullptr) {
        facts.error = "not an ICC profile Little CMS can read";
        return facts;
    }
    Describe(profile, facts);
    cmsCloseProfile(profile);
    return facts;
}

bool FileVersion::operator==(const FileVersion& other) const
{
    const auto same = [](const timespec& a, const timespec& b) {
        return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
    };
    return device == other.device && inode == other.inode && size == other.size && same(modified, other.modified) &&
        same(changed, other.changed);
}

bool ProfileUnchangedSinceRead(const ProfileFacts& facts)
{
    if (facts.path.empty())
        return true;
    struct stat status {};
    if (!facts.version || ::stat(facts.path.c_str(), &status) != 0)
        return false;
    return VersionOf(status) == facts.version;
}

}  // namespace chromamatch
