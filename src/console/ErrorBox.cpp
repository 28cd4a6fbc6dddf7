#include "console/ErrorBox.h"

#include <QApplication>
#include <QMessageBox>

std::string ErrorBoxText(const std::string& message)
{
    if (message.empty() || static_cast<unsigned char>(message.back()) <= '.')
        return message;
    return message + ".";
}

void MessageBoxPresenter::ShowError(const std::string& text)
{
    QMessageBox box(QMessageBox::Critical, QString::fromUtf8(ErrorBoxCaption), QString::fromStdString(text),
                    QMessageBox::Ok, QApplication::activeWindow());
    box.setWindowModality(Qt::ApplicationModal);
    box.exec();
}
