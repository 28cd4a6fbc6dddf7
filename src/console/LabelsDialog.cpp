#include "console/LabelsDialog.h"

#include "console/ErrorBox.h"
#include "console/OperatorLanguage.h"
#include "settings/RunLabel.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace chromamatch {

namespace {

bool Valid(const QString& text, bool required) { return text.isEmpty() ? !required : IsRunLabel(text.toStdString()); }

}  // namespace

LabelsDialog::LabelsDialog(const RunLabels& offered, QWidget* parent)
    : QDialog(parent), observer_(new QLineEdit(QString::fromStdString(offered.observer), this)),
      session_(new QLineEdit(QString::fromStdString(offered.session), this)),
      buttons_(new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this))
{
    // Not the main window's title alone, which tests and scripts look for.
    setWindowTitle(ProgramTitle() + QStringLiteral(": ") + OperatorText("a mérés címkéi"));
    observer_->setObjectName(QStringLiteral("observer"));
    session_->setObjectName(QStringLiteral("session"));
    for (QLineEdit* edit : {observer_, session_})
        edit->setMaxLength(int(RunLabelMaxLength));
    buttons_->button(QDialogButtonBox::Ok)->setText(OperatorText("Indítás"));
    buttons_->button(QDialogButtonBox::Cancel)->setText(OperatorText("Kilépés"));

    auto* form = new QFormLayout;
    form->addRow(OperatorText("Megfigyelő:"), observer_);
    form->addRow(OperatorText("Munkamenet:"), session_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(OperatorText("A mérés címkéi: a napló nevébe és a mérés leírásába kerülnek."), this));
    layout->addLayout(form);
    auto* forms = new QLabel(OperatorText("Legfeljebb 64 jel: A-Z a-z 0-9 . _ -, nem kezdődhet . vagy - jellel. "
                                          "A munkamenet üresen is maradhat."),
        this);
    forms->setWordWrap(true);
    layout->addWidget(forms);
    layout->addWidget(buttons_);

    connect(buttons_, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons_, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(observer_, &QLineEdit::textChanged, this, [this] { Check(); });
    connect(session_, &QLineEdit::textChanged, this, [this] { Check(); });
    Check();
}

RunLabels LabelsDialog::Labels() const { return {observer_->text().toStdString(), session_->text().toStdString()}; }

bool LabelsDialog::CanStart() const { return buttons_->button(QDialogButtonBox::Ok)->isEnabled(); }

void LabelsDialog::Check()
{
    buttons_->button(QDialogButtonBox::Ok)
        ->setEnabled(Valid(observer_->text(), true) && Valid(session_->text(), false));
}

std::optional<RunLabels> AskRunLabels(const RunLabels& offered)
{
    LabelsDialog dialog(offered);
    if (QScreen* screen = QGuiApplication::primaryScreen())
        dialog.move(screen->geometry().center() - dialog.rect().center());
    dialog.activateWindow();
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.Labels();
}

}  // namespace chromamatch
