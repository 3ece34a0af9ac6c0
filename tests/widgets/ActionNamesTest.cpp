// The names the change history gives the user's actions, from the control
// that was used.

#include "ActionNames.h"

#include "BlockPanel.h"
#include "RadioGroup.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

TEST(ActionNames, SayWhichControlAndWhatWasChosen) {
    QWidget toolWindow;
    toolWindow.setWindowTitle("Mixer Settings");
    // The & mnemonic is dropped from the name, which is prefixed by the tool window's title.
    auto* ok = new QPushButton("&OK", &toolWindow);
    auto* panel = new BlockPanel("PanelBiquad", "EQ CONTROL");
    auto* apply = new QPushButton("APPLY", panel);
    // An accessible name stands in for the panel title plus the button text.
    auto* named = new QPushButton("0 dB", panel);
    named->setAccessibleName("DAP 1 0 dB");
    // A radio group is named by its title, then a colon and the chosen item.
    auto* group = new RadioGroup("DRC Control (0x96, 0x97)", panel);
    group->SetItems({"DRC Off", "DRC On"});
    group->SetItemIndex(1);
    auto* combo = new QComboBox(panel);
    combo->setAccessibleName("Bass Management Options");
    combo->addItems({"Bass Management 1", "Bass Management 2"});
    combo->setCurrentIndex(1);
    // A check box adds "on" to its accessible name when checked.
    auto* box = new QCheckBox("mute", panel);
    box->setAccessibleName("DAP 2 soft mute");
    box->setChecked(true);
    // An action without a parent is named by its text, without the & or the trailing dots.
    QAction load("&Config File...", nullptr);

    const struct {
        const QObject* sender;
        QString name;
    } cases[] = {
        {ok, "Mixer Settings OK"},
        {apply, "EQ CONTROL APPLY"},
        {named, "DAP 1 0 dB"},
        {group, "DRC Control (0x96, 0x97): DRC On"},
        {combo, "Bass Management Options: Bass Management 2"},
        {box, "DAP 2 soft mute on"},
        {&load, "Config File"},
        {nullptr, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ActionName(c.sender, nullptr), c.name) << c.name.toStdString();
    // With no sender, the panel passed as the handler's owner supplies the name.
    EXPECT_EQ(ActionName(nullptr, panel), "EQ CONTROL")
        << "without a control, the panel that ran the handler";
    // The panel has no parent, so it is deleted by hand, which also deletes the controls created
    // inside it.
    delete panel;
}

} // namespace
