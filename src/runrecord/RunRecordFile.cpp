#include "runrecord/RunRecordFile.h"

#include "filesystem/ReplaceFile.h"

#include <string_view>

namespace chromamatch {

int WriteRunRecord(const std::string& path, const QByteArray& text)
{
    // 0600: the record names the observer.
    return ReplaceFile(
        path, std::string_view(text.constData(), static_cast<std::size_t>(text.size())), Staging::Automatic, 0600);
}

}  // namespace chromamatch
