#include "console/OperatorLanguage.h"

#include <QCoreApplication>

namespace chromamatch {

QString OperatorText(const char* source) { return QCoreApplication::translate(OperatorTextContext, source); }

OperatorLanguage::OperatorLanguage(Language language)
{
    if (language == Language::Hungarian)
        return;
    // Built from translations/chromamatch_en.ts into the program's resources.
    loaded_ = translator_.load(QStringLiteral(":/i18n/chromamatch_en.qm"));
    if (loaded_)
        installed_ = QCoreApplication::installTranslator(&translator_);
}

OperatorLanguage::~OperatorLanguage()
{
    if (installed_)
        QCoreApplication::removeTranslator(&translator_);
}

}  // namespace chromamatch
