#pragma once

#include <QString>

class QObject;

// The name a person reads for what a control did, for the change history:
// the control's accessible name ("DAP 1 volume"), else its caption with the
// panel or tool window it sits in ("EQ APPLY", "Mixer Settings OK"), else the
// panel that ran the handler. Mnemonic marks and trailing dots are dropped.
QString ActionName(const QObject* sender, const QObject* context);
