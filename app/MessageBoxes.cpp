/*
 * Qt versions of the modal boxes. Each call builds a standard QMessageBox, shows it modally and
 * turns the button pressed into the interface's answer. ShowCurrentError passes the text of the
 * error being handled to the error box.
 */
#include "MessageBoxes.h"

#include "HandlerGuard.h"

#include <QApplication>
#include <QMessageBox>

void ShowCurrentError(IMessageBoxes& boxes, QWidget* parent) {
    boxes.ShowError(parent, CurrentErrorText());
}

HrCheckAnswer QtMessageBoxes::AskHrCheck(QWidget* parent, const QString& message) {
    QMessageBox box(QMessageBox::Question, "HRCHECK: ", message,
                    QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, parent);
    box.setWindowModality(Qt::ApplicationModal);
    // Only Yes and No map to their own answers; any other result, such as Cancel, becomes Cancel.
    switch (box.exec()) {
    case QMessageBox::Yes:
        return HrCheckAnswer::Yes;
    case QMessageBox::No:
        return HrCheckAnswer::No;
    default:
        return HrCheckAnswer::Cancel;
    }
}

void QtMessageBoxes::ShowError(QWidget* parent, const QString& message) {
    QMessageBox::critical(parent, QString(), message);
}

bool QtMessageBoxes::AskYesNo(QWidget* parent, const QString& question) {
    // No is the default button, so pressing Enter without choosing gives false.
    return QMessageBox::question(parent, QApplication::applicationName(), question,
                                 QMessageBox::Yes | QMessageBox::No, QMessageBox::No) == QMessageBox::Yes;
}

void QtMessageBoxes::ShowMessage(QWidget* parent, const QString& message) {
    QMessageBox::information(parent, QApplication::applicationName(), message, QMessageBox::Ok);
}
