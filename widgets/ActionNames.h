#pragma once

#include <QString>

class QObject;

// The name a person reads for what a control did, for the change history:
// the control's accessible name ("DAP 1 volume"), else its caption with the
// panel or tool window it sits in ("EQ CONTROL APPLY"), else the panel that
// ran the handler. A choice says what was chosen (a radio group's item, a
// combo box's text, a check box "on" or "off"). Mnemonic marks and trailing
// dots are dropped.
QString ActionName(const QObject* sender, const QObject* context);
