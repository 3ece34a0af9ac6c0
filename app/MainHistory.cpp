// The Edit menu: undo, redo and the history of the user's changes.

#include "Mainunit.h"

#include "ActionNames.h"
#include "HistoryWindow.h"
#include "RegisterCompare.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

namespace {

// A one-word register's value for step names ("-2 dB", "MUTE"); longer
// registers (biquads, mixer rows) would make a name no one reads.
std::string WordValue(int subAddress, std::span<const uint8_t> bytes) {
    if (bytes.size() != 4)
        return {};
    return DecodeRegister(subAddress, std::vector<uint8_t>(bytes.begin(), bytes.end()));
}

} // namespace

void TMainForm::BuildEditMenu() {
    QMenu* edit = menuBar()->addMenu("&Edit");
    edit->setObjectName("EditMenu");
    undoAction_ = edit->addAction("&Undo");
    undoAction_->setObjectName("EditUndo");
    undoAction_->setShortcut(QKeySequence("Ctrl+Z"));
    redoAction_ = edit->addAction("&Redo");
    redoAction_->setObjectName("EditRedo");
    redoAction_->setShortcuts({QKeySequence("Ctrl+Shift+Z"), QKeySequence("Ctrl+Y")});
    QAction* history = edit->addAction("&History\u2026");
    history->setObjectName("EditHistory");
    ConnectGuarded(undoAction_, &QAction::triggered, &TMainForm::UndoClick);
    ConnectGuarded(redoAction_, &QAction::triggered, &TMainForm::RedoClick);
    ConnectGuarded(history, &QAction::triggered, &TMainForm::HistoryClick);
    history_->SetValueText(WordValue);
    history_->SetOnChange([this] {
        UpdateEditActions();
        if (historyWindow_)
            historyWindow_->ScheduleRebuild();
    });
    UpdateEditActions();
}

void TMainForm::StartHistory() {
    SetHandlerActions({[this](QObject* sender, QObject* context) {
                           history_->BeginStep(ActionName(sender, context).toStdString(), sender);
                       },
                       [this] { history_->EndStep(); }});
}

void TMainForm::UpdateEditActions() {
    const auto& entries = history_->Entries();
    const size_t position = history_->Position();
    // A step's name may hold "&", which a menu would take for a mnemonic.
    auto named = [this](const char* verb, const THistoryEntry& step) {
        return QString(verb) + ' ' + QString::fromStdString(history_->DisplayName(step)).replace('&', "&&");
    };
    undoAction_->setEnabled(history_->CanUndo());
    redoAction_->setEnabled(history_->CanRedo());
    undoAction_->setText(history_->CanUndo() ? named("&Undo", entries[position - 1]) : "&Undo");
    redoAction_->setText(history_->CanRedo() ? named("&Redo", entries[position]) : "&Redo");
}

void TMainForm::MoveHistoryTo(size_t position) {
    const size_t from = history_->Position();
    const TChangeHistory::Outcome outcome = history_->MoveTo(position);
    UpdateGainIndicators();
    RefreshAll();
    const QString verb = position < from ? "Undo" : "Redo";
    if (outcome.failed)
        SetComment(verb + " stopped: a transfer failed (Edit > History shows the step).");
    else if (outcome.moved > 0)
        SetComment(
            QString("%1 done: %2 step%3").arg(verb).arg(outcome.moved).arg(outcome.moved == 1 ? "" : "s"));
}

void TMainForm::UndoClick() {
    if (!history_->CanUndo()) {
        // Steps before a RESET, REINIT or new adapter stay in the history
        // but are not written back: the device no longer holds what they left.
        if (history_->Barrier() > 0)
            SetComment("Nothing to undo since " +
                       QString::fromStdString(history_->Entries()[history_->Barrier() - 1].name) + ".");
        return;
    }
    MoveHistoryTo(history_->Position() - 1);
}

void TMainForm::RedoClick() {
    if (history_->CanRedo())
        MoveHistoryTo(history_->Position() + 1);
}

void TMainForm::HistoryClick() {
    ShowToolWindow(historyWindow_);
}
