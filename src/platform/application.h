#pragma once

#include <QApplication>
#include <exception>

namespace platform {

// The application object. An exception that escapes an event handler ends only that handler:
// its text is shown in a message box and the program goes on. Also makes the bundled
// look-alike fonts available, and keeps accessible input away from windows a modal window
// blocks.
class Application : public QApplication {
    Q_OBJECT
public:
    Application(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;

    // The general error report: an error box captioned with the application's title.
    static void reportError(const QString& text);
    // The same for an exception a handler caught to finish its own work first. Reporting
    // here, rather than rethrowing into Qt's event dispatch, leaves Qt's event state intact.
    static void reportException(const std::exception_ptr& error);
};

} // namespace platform
