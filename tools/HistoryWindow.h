#pragma once

#include <QWidget>

#include <cstddef>
#include <functional>

class QLabel;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;
class TChangeHistory;

// Edit > History: every step the history holds, oldest first, each with the
// registers it changed (name, bytes before, bytes after, and what they stand
// for where the tool knows). Choosing a step (double click, Enter, or "Go to
// step") undoes or redoes until the device is as right after that step;
// "Start" undoes everything undo can reach. Steps undone are shown grey,
// steps a transfer failed in say so, and a RESET, REINIT or new adapter is a
// row of its own: the steps above it stay for reading but cannot be undone.
//
// Created once at start-up; the list is rebuilt while the window is shown.
class THistoryForm : public QWidget {
    Q_OBJECT
public:
    // `moveTo` undoes or redoes until the given number of entries is done
    // (the main window's way, with the refresh after it).
    THistoryForm(TChangeHistory& history, std::function<void(size_t)> moveTo, QWidget* parent = nullptr);

    // Brings the list in line with the history now.
    void Rebuild();
    // The same once the running handler has returned (the list may be what
    // it was called from).
    void ScheduleRebuild();

    void GoButtonClick();
    void CloseButtonClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void Choose(QTreeWidgetItem* item);
    QTreeWidgetItem* AddEntry(size_t index);

    TChangeHistory& history_;
    std::function<void(size_t)> moveTo_;
    QTreeWidget* tree_ = nullptr;
    QLabel* summary_ = nullptr;
    QPushButton* goButton_ = nullptr;
    bool rebuildQueued_ = false;
};
