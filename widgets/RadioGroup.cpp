#include "RadioGroup.h"

#include "Accessibility.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QRadioButton>

#include <algorithm>

RadioGroup::RadioGroup(const QString& caption, QWidget* parent)
    : QGroupBox(caption, parent), buttons_(new QButtonGroup(this)) {
    EnableAccessibleClicks();
    // Inside another group box it would otherwise be read as that box.
    NameAfterTitle(this);
    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(8, 4, 8, 4);
    layout->setVerticalSpacing(2);
    connect(buttons_, &QButtonGroup::idClicked, this, &RadioGroup::SetItemIndex);
    connect(this, &QObject::objectNameChanged, this, &RadioGroup::NameButtons);
}

void RadioGroup::SetItems(const QStringList& items) {
    items_ = items;
    itemIndex_ = -1;
    Rebuild();
}

void RadioGroup::SetItemIndex(int index) {
    if (index < 0 || index >= items_.size())
        index = -1;
    if (index == itemIndex_)
        return;
    itemIndex_ = index;
    ShowSelection();
    // Clearing the selection is not a click: no item was chosen, and a click
    // handler always finds a valid item.
    if (itemIndex_ >= 0)
        emit Click();
}

void RadioGroup::SetColumns(int columns) {
    columns_ = std::max(1, columns);
    Rebuild();
}

void RadioGroup::Rebuild() {
    // The old buttons may be the sender of the click that led here, so they
    // are only detached now and deleted once control is back in the event loop.
    for (QAbstractButton* button : buttons_->buttons()) {
        buttons_->removeButton(button);
        layout()->removeWidget(button);
        button->setObjectName(QString());
        button->hide();
        button->deleteLater();
    }
    auto* grid = static_cast<QGridLayout*>(layout());
    const int rows = (static_cast<int>(items_.size()) + columns_ - 1) / columns_;
    for (int i = 0; i < items_.size(); ++i) {
        auto* button = new QRadioButton(items_[i], this);
        buttons_->addButton(button, i);
        grid->addWidget(button, i % rows, i / rows);
        // Shown at once, not once control is back in the event loop: a
        // hidden button has no place in the layout yet, and whatever is set
        // over an item (a cover over a missing channel) needs its place now.
        button->show();
    }
    NameButtons();
    ShowSelection();
}

void RadioGroup::ShowSelection() {
    if (itemIndex_ >= 0) {
        buttons_->button(itemIndex_)->setChecked(true);
        return;
    }
    // An exclusive group never lets its last checked button go.
    buttons_->setExclusive(false);
    for (QAbstractButton* button : buttons_->buttons())
        button->setChecked(false);
    buttons_->setExclusive(true);
}

void RadioGroup::NameButtons() {
    const QString group = objectName();
    for (QAbstractButton* button : buttons_->buttons()) {
        const int id = buttons_->id(button);
        button->setObjectName(group.isEmpty() ? QString() : group + "Item" + QString::number(id));
        // An item without a caption (a channel the rate mode leaves out)
        // still has a name a screen reader can say.
        button->setAccessibleName(button->text().isEmpty() ? QString("%1 item %2 (empty)").arg(title()).arg(id + 1)
                                                           : QString());
    }
}
