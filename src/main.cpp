#include "flow/main_loop.h"

int main() { RunProgram(); }
