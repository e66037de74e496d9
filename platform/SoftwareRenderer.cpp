#include "platform/SoftwareRenderer.h"

#include <cstdlib>
#include <initializer_list>

namespace {

// llvmpipe starts one rasterizer thread per core. The 640x480 frame keeps only a few of
// them busy; the others wake up and wait every frame, at the cost of a core's share for
// nothing.
constexpr const char* kRasterizerThreads = "2";
constexpr const char* kThreadsVariable = "LP_NUM_THREADS";

// Whether the cap in the environment is the game's own (and not the user's choice).
bool g_capped = false;

char LowerCase(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Whether the text holds the word, ASCII letters compared without case: driver strings are
// ASCII, and no locale may turn their letters into others.
bool ContainsIgnoringCase(const char* text, const char* word) {
    if (text == nullptr) {
        return false;
    }
    for (; *text != '\0'; ++text) {
        size_t i = 0;
        while (word[i] != '\0' && LowerCase(text[i]) == word[i]) {
            ++i;
        }
        if (word[i] == '\0') {
            return true;
        }
    }
    return false;
}

} // namespace

bool IsSoftwareRenderer(const char* vendor, const char* renderer) {
    if (ContainsIgnoringCase(vendor, "microsoft corporation")) {
        return true;
    }
    for (const char* name :
         {"gdi generic", "llvmpipe", "softpipe", "swrast", "software rasterizer"}) {
        if (ContainsIgnoringCase(renderer, name)) {
            return true;
        }
    }
    return false;
}

void CapSoftwareRendererThreads() {
    if (std::getenv(kThreadsVariable) == nullptr) {
        g_capped = setenv(kThreadsVariable, kRasterizerThreads, 0) == 0;
    }
}

void EndSoftwareRendererThreadCap() {
    if (g_capped) {
        unsetenv(kThreadsVariable);
        g_capped = false;
    }
}
