#include "shell/3dstart.h"

int main() { return WinMain(nullptr, nullptr, nullptr, 1); }
