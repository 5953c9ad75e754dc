/* comm: main.c */
#include "comm.h"

int comm_main(void) { return 0; }
