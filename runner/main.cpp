/*
 * Passes the process arguments to runnerMain and returns its exit code.
 */
#include "runner_main.h"

int main(int argc, char **argv) { return runnerMain(argc, argv); }
