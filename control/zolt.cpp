/*
 * Passes the command line to main_code, whose result becomes the exit status.
 */
#include "control/main.h"

int main(int argc, char** argv) { return main_code(argc, argv); }
