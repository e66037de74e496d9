#include "shell/Application.h"

int main() {
    return RunPikabo();
}
