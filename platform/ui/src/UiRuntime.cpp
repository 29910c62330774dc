#include "UiRuntime.h"

#include <QApplication>

namespace {
int g_argc = 1;
char g_name[] = "suite";
char* g_argv[] = {g_name, nullptr};
}  // namespace

void platform::EnsureUiRuntime(int argc, char** argv) {
    if (QApplication::instance()) return;
    if (argc > 0 && argv) {
        g_argc = argc;
        new QApplication(g_argc, argv);
    } else {
        new QApplication(g_argc, g_argv);
    }
}
