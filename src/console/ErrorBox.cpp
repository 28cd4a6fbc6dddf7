#include "console/ErrorBox.h"

#include <QApplication>
#include <QMessageBox>

std::string ErrorBoxText(const std::string& message)
{
    if (message.empty() || static_cast<unsigned char>(message.back()) <= '.')
        return message;
    return message + ".";
}

void MessageBoxPresenter::ShowError(const std::string& text, const std::string& detail)
{
    QMessageBox box(QMessageBox::Critical, QString::fromUtf8(ErrorBoxCaption), QString::fromStdString(text),
                    QMessageBox::Ok, QApplication::activeWindow());
    box.setInformativeText(QString::fromStdString(detail));
    box.setWindowModality(Qt::ApplicationModal);
    QMessageBox* const outer = open_;
    open_ = &box;
    box.exec();
    open_ = outer;
}

void MessageBoxPresenter::Dismiss()
{
    if (open_ != nullptr)
        open_->done(QMessageBox::Ok);
}
