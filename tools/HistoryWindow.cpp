/*
 * Shows the change history as a two-level tree: one top-level item per history entry, each with a
 * child per register it changed, plus a "Start" item at the barrier that undo cannot cross. Every
 * item stores under TargetRole how many entries should be done after choosing it, and Choose hands
 * that count to moveTo_. Rebuild clears and refills the tree from the history on every show and
 * after every choice. A choice usually comes from the tree's own activation signal, so the refill
 * after it is queued until that handler returns.
 */
#include "HistoryWindow.h"

#include "ChangeHistory.h"
#include "HandlerGuard.h"
#include "RegisterCompare.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Where choosing a row takes the history: this many entries done.
constexpr int TargetRole = Qt::UserRole;

// ColumnCount stays last so that it equals the number of columns (4) given to the tree.
enum Column { StepColumn, RegisterColumn, BeforeColumn, AfterColumn, ColumnCount };

QString Text(const std::string& text) {
    return QString::fromStdString(text);
}

// "00 00 00 50 (-2 dB)": the bytes and, where the tool knows, their value.
QString Value(int subAddress, const std::vector<uint8_t>& bytes) {
    const std::string value = DecodeRegister(subAddress, bytes);
    return Text(BytesText(bytes) + (value.empty() ? "" : " (" + value + ")"));
}

QString RegisterText(const TRegisterChange& change) {
    // The sub-address is padded to at least two lower-case hex digits, so it reads 0x0a rather
    // than 0xa, and the register's name follows it.
    return QString("0x%1 %2").arg(change.subAddress, 2, 16, QLatin1Char('0')).arg(Text(change.name));
}

} // namespace

THistoryForm::THistoryForm(TChangeHistory& history, std::function<void(size_t)> moveTo, QWidget* parent)
    : QWidget(parent, Qt::Window), history_(history), moveTo_(std::move(moveTo)) {
    setObjectName("HistoryForm");
    setWindowTitle("History");
    auto* layout = new QVBoxLayout(this);

    summary_ = new QLabel(this);
    summary_->setObjectName("HistorySummaryLabel");
    summary_->setWordWrap(true);
    layout->addWidget(summary_);

    tree_ = new QTreeWidget(this);
    tree_->setObjectName("HistoryTree");
    tree_->setAccessibleName("Steps and the registers each changed");
    tree_->setColumnCount(ColumnCount);
    tree_->setHeaderLabels({"Step", "Register", "Before", "After"});
    tree_->header()->setSectionResizeMode(QHeaderView::Interactive);
    // Only the first three widths are set; the After column, as the header's last section, takes
    // the remaining width.
    tree_->setColumnWidth(StepColumn, 280);
    tree_->setColumnWidth(RegisterColumn, 170);
    tree_->setColumnWidth(BeforeColumn, 200);
    layout->addWidget(tree_, 1);

    auto* buttons = new QHBoxLayout;
    goButton_ = new QPushButton("Go to step", this);
    goButton_->setObjectName("HistoryGoButton");
    goButton_->setToolTip("Undo or redo until the device is as right after the chosen step.");
    auto* close = new QPushButton("CLOSE", this);
    close->setObjectName("CloseButton");
    buttons->addWidget(goButton_);
    buttons->addStretch();
    buttons->addWidget(close);
    layout->addLayout(buttons);

    ConnectGuarded(goButton_, &QPushButton::clicked, this, &THistoryForm::GoButtonClick);
    ConnectGuarded(close, &QPushButton::clicked, this, &THistoryForm::CloseButtonClick);
    ConnectGuarded(tree_, &QTreeWidget::itemActivated, this,
                   [this](QTreeWidgetItem* item, int) { Choose(item); });
    resize(900, 420);
}

void THistoryForm::showEvent(QShowEvent* event) {
    // The tree is refilled on every show, so changes made while the window was hidden are picked
    // up here, since ScheduleRebuild does nothing then.
    Rebuild();
    QWidget::showEvent(event);
}

QTreeWidgetItem* THistoryForm::AddEntry(size_t index) {
    const THistoryEntry& entry = history_.Entries()[index];
    auto* item = new QTreeWidgetItem(tree_);
    QString name = Text(history_.DisplayName(entry));
    // An entry is reachable when its target (index + 1) is at least the barrier. With barrier 3,
    // entries 0 and 1 are greyed and disabled, and entry 2, whose target is 3, can still be
    // chosen.
    const bool reachable = index + 1 >= history_.Barrier();
    // Stranded entries count as undone even when they lie before the position.
    const bool undone = index >= history_.Position() || entry.stranded;
    if (entry.kind == THistoryEntry::Kind::Mark) {
        // Mark rows get their own text and never the undone or incomplete suffixes, though the
        // font and colour below still apply to them.
        name = "\u2014 " + name + ": the device may no longer match the steps above \u2014";
    } else {
        if (undone)
            name += "  (undone)";
        if (!entry.problem.empty())
            name += "  (incomplete)";
    }
    item->setText(StepColumn, name);
    item->setToolTip(StepColumn, Text(entry.problem));
    item->setData(StepColumn, TargetRole, static_cast<qulonglong>(index + 1));
    QFont font = item->font(StepColumn);
    font.setItalic(undone);
    // Bold marks the newest done entry: with position 4, that is index 3.
    font.setBold(index + 1 == history_.Position());
    item->setFont(StepColumn, font);
    if (undone || !reachable)
        item->setForeground(StepColumn, palette().brush(QPalette::Disabled, QPalette::Text));
    if (!reachable)
        item->setFlags(item->flags() & ~Qt::ItemIsEnabled);
    for (const TRegisterChange& change : entry.changes) {
        auto* row = new QTreeWidgetItem(item);
        row->setText(RegisterColumn, RegisterText(change));
        row->setText(BeforeColumn, Value(change.subAddress, change.before));
        row->setText(AfterColumn, Value(change.subAddress, change.after));
        // Register rows carry their step's target, so activating one moves the history exactly as
        // activating the step would.
        row->setData(StepColumn, TargetRole, static_cast<qulonglong>(index + 1));
        if (!reachable)
            row->setFlags(row->flags() & ~Qt::ItemIsEnabled);
    }
    return item;
}

void THistoryForm::Rebuild() {
    tree_->clear();
    // "Start" stands where undo can go back to: the top, or right after the
    // newest RESET, REINIT or new adapter.
    auto addStart = [this] {
        auto* start = new QTreeWidgetItem(tree_);
        start->setText(StepColumn, "Start");
        start->setToolTip(StepColumn, "Undo every step undo can reach.");
        // Start's target is the barrier itself, so choosing it undoes every entry from the barrier
        // on.
        start->setData(StepColumn, TargetRole, static_cast<qulonglong>(history_.Barrier()));
        return start;
    };
    QTreeWidgetItem* current = nullptr;
    const size_t count = history_.Entries().size();
    for (size_t i = 0; i < count; ++i) {
        // Start goes just before the entry at the barrier and is current until a later done entry
        // replaces it; when the position equals the barrier, Start stays current.
        if (i == history_.Barrier())
            current = addStart();
        QTreeWidgetItem* item = AddEntry(i);
        if (history_.Entries()[i].kind == THistoryEntry::Kind::Mark)
            item->setFirstColumnSpanned(true);
        // Only a done entry past the barrier can become current, because entries before the
        // barrier are disabled.
        if (i + 1 == history_.Position() && i + 1 > history_.Barrier())
            current = item;
    }
    // When the barrier equals the entry count (nothing done since the last RESET, for example),
    // Start is placed last and is the current item.
    if (history_.Barrier() == count)
        current = addStart();
    tree_->setCurrentItem(current);
    size_t steps = 0, done = 0;
    // Only entries from the barrier on are counted: barrier 2, position 4 and six entries give "2
    // of 4 steps done".
    for (size_t i = history_.Barrier(); i < count; ++i) {
        ++steps;
        done += i < history_.Position() ? 1 : 0;
    }
    summary_->setText(QString("%1 of %2 steps done since the start or the last RESET, REINIT or new adapter. "
                              "Double-click a step to undo or redo until the device is as right after it.")
                          .arg(done)
                          .arg(steps));
}

void THistoryForm::Choose(QTreeWidgetItem* item) {
    // A missing item or a disabled one, that is, one before the barrier, does nothing.
    if (!item || !(item->flags() & Qt::ItemIsEnabled))
        return;
    moveTo_(static_cast<size_t>(item->data(StepColumn, TargetRole).toULongLong()));
    // The rebuild is queued because Choose usually runs inside the tree's itemActivated handler,
    // and clearing the tree there would delete the item being handled.
    ScheduleRebuild();
}

void THistoryForm::ScheduleRebuild() {
    // Several requests collapse into one queued rebuild. Hidden windows are skipped because
    // showEvent rebuilds on the next show.
    if (rebuildQueued_ || !isVisible())
        return;
    rebuildQueued_ = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            rebuildQueued_ = false;
            Rebuild();
        },
        Qt::QueuedConnection);
}

void THistoryForm::GoButtonClick() {
    Choose(tree_->currentItem());
}

void THistoryForm::CloseButtonClick() {
    close();
}
