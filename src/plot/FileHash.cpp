#include "plot/FileHash.h"

#include <QCryptographicHash>
#include <QFile>

namespace chromamatch {

std::string Sha256OfFile(const std::string& path)
{
    QFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(&file);
    return hash.result().toHex().toStdString();
}

}  // namespace chromamatch
