#include "Application.h"

#include "HandlerGuard.h"
#include "MessageBoxes.h"
#include "ProgramIcon.h"

#include <exception>

TApplication::TApplication(int& argc, char** argv, IMessageBoxes& boxes)
    : QApplication(argc, argv), boxes_(boxes) {
    // Task bars and switchers show the tool's icon and tie its windows to
    // the desktop entry it is installed under.
    setWindowIcon(ProgramIcon());
    setDesktopFileName(ProgramDesktopId);
    // Handlers of every window and panel report through the same boxes.
    SetHandlerErrorReport([this](QWidget* window, const QString& message) {
        boxes_.ShowError(window ? window : activeWindow(), message);
    });
}

TApplication::~TApplication() {
    SetHandlerErrorReport({});
}

bool TApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        ShowCurrentError(boxes_, activeWindow());
    }
    return false;
}
