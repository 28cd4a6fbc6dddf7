#include "console/ErrorBox.h"

#include <QApplication>
#include <QFileInfo>
#include <QMessageBox>

namespace chromamatch {

QString ProgramTitle(const QString& executablePath)
{
    const QString fileName = QFileInfo(executablePath).fileName();
    // Leading dots skipped, so that a hidden file still gets a title.
    const QString title = fileName.section(QLatin1Char('.'), 0, 0, QString::SectionSkipEmpty);
    return title.left(1) + title.mid(1).toLower();
}

QString ProgramTitle() { return ProgramTitle(QCoreApplication::applicationFilePath()); }

std::string ErrorBoxText(const std::string& message)
{
    if (message.empty() || static_cast<unsigned char>(message.back()) <= '.')
        return message;
    return message + ".";
}

void MessageBoxPresenter::ShowError(const std::string& text, const std::string& detail)
{
    // The end has begun: nobody is waited for, and the text is already on
    // standard error or in what the end reports.
    if (dismissed_)
        return;
    QMessageBox box(QMessageBox::Critical, ProgramTitle(), QString::fromStdString(text), QMessageBox::Ok,
        QApplication::activeWindow());
    box.setInformativeText(QString::fromStdString(detail));
    box.setWindowModality(Qt::ApplicationModal);
    open_.push_back(&box);
    box.exec();
    open_.pop_back();
}

void MessageBoxPresenter::Dismiss()
{
    dismissed_ = true;
    for (QMessageBox* box : open_)
        box->done(QMessageBox::Ok);
}

}  // namespace chromamatch
