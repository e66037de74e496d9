#include "shell/StartupDialog.h"

bool ShowStartupDialog() {
    return true;
}
void ShowHelp() {}
