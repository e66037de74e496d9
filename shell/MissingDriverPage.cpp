#include "shell/MissingDriverPage.h"

bool ShowMissingDriverPage() {
    return false;
}
