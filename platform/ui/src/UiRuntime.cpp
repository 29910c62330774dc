#include "UiRuntime.h"

#include "QueueSync.h"

#include <QApplication>

namespace {

// Every event's delivery sees what its sender did before queueing it (for the thread sanitizer).
class SuiteApplication : public QApplication {
public:
    using QApplication::QApplication;
    bool notify(QObject* receiver, QEvent* event) override {
        platform::ui::QueueAcquire();
        return QApplication::notify(receiver, event);
    }
};
int g_argc = 1;
char g_name[] = "suite";
char* g_argv[] = {g_name, nullptr};
}  // namespace

void platform::EnsureUiRuntime(int argc, char** argv) {
    if (QApplication::instance()) return;
    if (argc > 0 && argv) {
        g_argc = argc;
        new SuiteApplication(g_argc, argv);
    } else {
        new SuiteApplication(g_argc, g_argv);
    }
}
